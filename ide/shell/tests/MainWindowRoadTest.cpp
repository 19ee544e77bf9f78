// End to end: the main window opens a project and runs Download and Run from the Run menu against
// the simulated module; the status bar shows the usage and the module holds the image.
#include "ScriptedDialogs.h"

#include "ide/link/Rs232.h"
#include "ide/shell/frmMain.h"
#include "platform/Profile.h"
#include "testing/TempDir.h"
#include "testing/simmodule/SimModule.h"

#include <QAction>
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
    dir.write("pump.kql", "X");
    dir.write("pump.KQb", "DIM A AS INTEGER\r\nA = 5\r\nEND\r\n");

    frmMain w;
    ScriptedDialogs dialogs;
    w.setDialogs(&dialogs);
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
}

} // namespace
} // namespace kq::shell::test
