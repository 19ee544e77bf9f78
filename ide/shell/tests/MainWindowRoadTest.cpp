// End to end: the main window opens a project and runs Download and Run from the Run menu against
// the simulated module; the status bar shows the usage and the module holds the image.
#include "ScriptedDialogs.h"
#include "ShellFakes.h"

#include "ide/link/Rs232.h"
#include "ide/shell/frmMain.h"
#include "platform/Profile.h"
#include "testing/TempDir.h"
#include "testing/simmodule/SimModule.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QLabel>

#include <gtest/gtest.h>

namespace kq::shell::test {
namespace {

TEST(MainWindowRoad, DownloadAndRunFromTheMenuLoadsTheModule) {
    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    testing::SimModule sim;
    const auto set = [](const char* section, const char* key, const std::string& value) {
        platform::writePrivateProfileString(section, key, value, "qmstudio.ini");
    };
    set("Setup", "PortNum", "0");
    set("Ports", "COM1", sim.portPath());
    set("Setup", "AutoSave", "0");
    frmMain w;
    ScriptedDialogs dialogs;
    w.setDialogs(&dialogs);
    // A project with a ladder: its build moves the ladder cursor.
    writeProject(w.records(), dir, "pump", "|P0| - (M0)\n[END]", "DIM A AS INTEGER\r\nA = 5\r\nEND\r\n");
    w.Form_Load((dir / "pump.kql").string(), true);
    ASSERT_TRUE(dialogs.shown.empty());
    w.menuItem("mnuRun")->trigger();

    for (const auto& box : dialogs.shown)
        ADD_FAILURE() << box.title << ": " << box.text;
    const std::string object = dir.read("pump.obj");
    ASSERT_GT(object.size(), 15u);
    const std::size_t size = static_cast<unsigned char>(object[6]) |
                             static_cast<unsigned char>(object[7]) << 8 |
                             static_cast<std::size_t>(static_cast<unsigned char>(object[8])) << 16;
    // The file holds the bytes up to and including index `size`; the module gets the image's `size` bytes.
    ASSERT_EQ(object.size(), 15 + size + 1);
    ASSERT_EQ(static_cast<std::int32_t>(size), w.records().compiler.image.size);
    const std::vector<unsigned char> image(object.begin() + 15,
                                           object.begin() + 15 + static_cast<long>(size));
    const std::vector<unsigned char> program = sim.program();
    ASSERT_GE(program.size(), image.size());
    const auto differ = std::mismatch(image.begin(), image.end(), program.begin());
    EXPECT_EQ(differ.first - image.begin(), static_cast<long>(image.size()));

    const std::string usage = w.panel(5)->text().toStdString();
    EXPECT_EQ(usage.rfind("Program :  " + std::to_string(w.records().compiler.image.size) +
                              " /  81920 Bytes,  Data :  ",
                          0),
              0u)
        << usage;
    EXPECT_EQ(w.panel(2)->text().toStdString(),
              "F/W Id : " + std::to_string(link::Rs232::ExpectedFirmwareChecksum("QM520")));
    EXPECT_TRUE(w.menuItem("mnuRun")->isEnabled());
    EXPECT_FALSE(w.records().compiler.target.NotYetDownloaded);

    // The panels show what belongs to the view and the project in front of the user: the BASIC
    // view's position is the editor's line, never the ladder cursor the build moved.
    const QString line = w.panel(3)->text();
    w.drawCursor();
    EXPECT_EQ(w.panel(3)->text(), line);
    EXPECT_FALSE(line.startsWith(QStringLiteral("X:"))) << line.toStdString();
    // A wide window shows the usage line whole.
    w.resize(1400, 700);
    w.show();
    QApplication::processEvents();
    EXPECT_GE(w.panel(5)->width(), w.panel(5)->sizeHint().width());
    // In a narrow window no panel lies over another, the progress box included.
    w.resize(w.minimumWidth(), 500);
    QApplication::processEvents();
    std::vector<QWidget*> row = {w.gagStatus};
    for (int n = 1; n <= 5; ++n)
        row.push_back(w.panel(n));
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
        EXPECT_LE(row[i]->geometry().right(), row[i + 1]->geometry().left()) << i;
    EXPECT_LE(row.back()->geometry().right(), w.statusBar()->width());
    // A new project has no build of its own yet.
    w.menuItem("mnuNew")->trigger();
    EXPECT_TRUE(w.panel(2)->text().isEmpty()) << w.panel(2)->text().toStdString();
    EXPECT_TRUE(w.panel(5)->text().isEmpty()) << w.panel(5)->text().toStdString();
}

// Check Syntax leaves a ladder program's image without its ladder code: Save Object stores nothing
// then. The image Clear All Memory sends replaces it, and that one Save Object stores.
TEST(MainWindowRoad, SaveObjectStoresNoLadderProgramWithoutItsLadderCode) {
    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    testing::SimModule sim;
    platform::writePrivateProfileString("Setup", "PortNum", "0", "qmstudio.ini");
    platform::writePrivateProfileString("Ports", "COM1", sim.portPath(), "qmstudio.ini");
    frmMain w;
    ScriptedDialogs dialogs;
    w.setDialogs(&dialogs);
    writeProject(w.records(), dir, "pump", "|P0| - (M0)\n[END]",
                 "DIM A AS INTEGER\r\nSET LADDER ON\r\nA = 5\r\nEND\r\n");
    w.Form_Load((dir / "pump.kql").string(), true);

    w.menuItem("mnuCheckSyntax")->trigger();
    for (const auto& box : dialogs.shown)
        ADD_FAILURE() << box.title << ": " << box.text;
    ASSERT_EQ(w.panel(2)->text().toStdString(), "Syntax is OK");
    dialogs.files = {(dir / "saved").string(), (dir / "saved").string()};
    w.menuItem("mnuSaveObject")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "NO Compiled code. RUN first !");
    EXPECT_EQ(dialogs.shown[0].title, "Keldar Studio  Error !");
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    EXPECT_FALSE(dir.exists("saved.OBJ"));

    dialogs.shown.clear();
    w.menuItem("mnuClearAllMemory")->trigger();
    w.menuItem("mnuSaveObject")->trigger();
    for (const auto& box : dialogs.shown)
        ADD_FAILURE() << box.title << ": " << box.text;
    const std::string object = dir.read("saved.OBJ");
    ASSERT_EQ(object.size(), 15u + 32 + 1);
    EXPECT_EQ(object.substr(6, 3), std::string("\x20\x00\x00", 3));
    EXPECT_EQ(object.substr(15 + 16, 4), std::string("\xF1\x10\xC0\x00", 4));
}

} // namespace
} // namespace kq::shell::test
