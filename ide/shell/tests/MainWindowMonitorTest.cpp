// The ladder monitor in the main window: a rung built and downloaded to the simulated module, then
// F2, the live colours on the rendered board as the module's RAM changes, forced I/O from the
// board's right click, and F2 again.
#include "ScriptedDialogs.h"
#include "ShellFakes.h"

#include "ide/ladder/qt/LadderToolbar.h"
#include "ide/monitor/LadderMonitorWindows.h"
#include "ide/monitor/WatchLines.h"
#include "ide/monitor/frmModify.h"
#include "ide/monitor/frmWatch.h"
#include "ide/shell/frmMain.h"
#include "platform/Profile.h"
#include "testing/DeviceAlias.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"
#include "testing/simmodule/SimRam.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace kq::shell::test {
namespace {

const QColor kLit(0, 255, 0); // the white board's monitor-on colour

struct MonitoredWindow {
    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    ScriptedDialogs dialogs;
    // The module and its RAM; the module can go away and come back on another device.
    std::unique_ptr<testing::SimModule> sim = std::make_unique<testing::SimModule>();
    std::optional<testing::SimRam> ram{std::in_place, *sim, layout()};
    std::unique_ptr<frmMain> w;

    static const testing::SimRamLayout& layout() {
        static const testing::SimRamLayout qm520 =
            *testing::ramLayoutForModel(testing::scanTableFolder(), "QM520");
        return qm520;
    }
    static void set(const char* section, const char* key, const std::string& value) {
        platform::writePrivateProfileString(section, key, value, "qmstudio.ini");
    }
    // Each module is known by a device name of its own, as by-id names are: the kernel may give a
    // later module the pseudo-terminal of an earlier one, never its name.
    std::vector<std::unique_ptr<testing::DeviceAlias>> names;
    void nameModule() {
        names.push_back(std::make_unique<testing::DeviceAlias>());
        names.back()->pointTo(sim->portPath());
        set("Ports", "COM1", names.back()->path());
    }
    // The old line hangs up and its name goes; the module answers under a new name, which the
    // settings give for COM1.
    void moveModule() {
        ram.reset();
        sim = std::make_unique<testing::SimModule>();
        ram.emplace(*sim, layout());
        names.back()->pointTo("/nonexistent/tty");
        nameModule();
    }
    void open(const std::string& ladder) {
        set("Setup", "AutoSave", "0");
        set("Setup", "PortNum", "0");
        nameModule();
        w = std::make_unique<frmMain>();
        w->setDialogs(&dialogs);
        const std::string path = writeProject(w->records(), dir, "pump", ladder,
                                              "DIM A AS INTEGER\r\nSET LADDER ON\r\nA = 1\r\nEND\r\n");
        w->Form_Load(path, true);
        w->show();
        w->tabMain->setCurrentIndex(1);
        QApplication::processEvents();
    }
    // The board's pixel at a place given in units from a cell's origin.
    QColor at(int row, int column, int unitsRight, int unitsDown) const {
        const auto& v = w->records().view;
        const int x = (column + 1) * v.CellWidth + unitsRight * v.Unit;
        const int y = v.SymbolHeight + (row - v.TopRow) * v.rowPitch() + unitsDown * v.Unit;
        return w->picBoard->image().pixelColor(x / 15, y / 15);
    }
    // Inside a contact's mark, beside the slash of a normally-closed one.
    QColor mark(int row, int column) const { return at(row, column, 11, 4); }
    QColor wire(int row, int column) const { return at(row, column, 12, 5); }
};

TEST(MainWindowMonitor, LiveColoursForcedIoAndTheToggle) {
    MonitoredWindow m;
    m.open("@1\n|P0| - |/M5| - - - - - - - - - - - (M0)\n[END]");
    IdeRecords& r = m.w->records();
    m.w->menuItem("mnuMonitor")->trigger();
    ASSERT_EQ(m.dialogs.shown.size(), 1u); // nothing downloaded yet
    EXPECT_EQ(m.dialogs.shown[0].text, "Don't have information about device. You need to download first");
    m.dialogs.shown.clear();

    m.w->menuItem("mnuRun")->trigger();
    for (const auto& box : m.dialogs.shown)
        ADD_FAILURE() << box.title << ": " << box.text;
    ASSERT_EQ(r.grid.at(1, 0).Area, 6);
    ASSERT_EQ(r.grid.at(1, 2).Area, 7);

    m.ram->setBit(m.ram->layout().P, 0, true);
    m.w->menuItem("mnuMonitor")->trigger();
    ASSERT_TRUE(r.linkState.monitoring);
    EXPECT_TRUE(m.w->tmrMon->isActive());
    EXPECT_EQ(m.w->tmrMon->interval(), 600);
    EXPECT_EQ(m.w->menuItem("mnuMonitor")->text(), QStringLiteral("Ladder &Monitor off"));
    EXPECT_TRUE(ladder::ladderToolbarButton(*m.w->tbrLadder, 18)->isVisible());
    EXPECT_FALSE(ladder::ladderToolbarButton(*m.w->tbrLadder, 3)->isVisible());

    m.w->tmrMon_Timer();
    EXPECT_EQ(m.mark(1, 0), kLit);
    EXPECT_EQ(m.mark(1, 2), kLit); // M5 off: the normally-closed contact conducts
    EXPECT_EQ(m.wire(1, 1), kLit);
    EXPECT_EQ(m.wire(1, 5), kLit);
    QApplication::processEvents(); // the toolbar lays out its monitoring set
    testing::saveScreen(*m.w, QStringLiteral("frmMain_ladder_monitor"));

    // The arrows move the cursor under the monitor: its frame and its place show at once.
    const auto cursorFrame = [&](int row, int column) {
        const auto& v = r.view;
        const int left = ((column + 1) * v.CellWidth + 30) / 15;
        const int top = (row - v.TopRow) * v.rowPitch() / 15; // the reference line less one symbol
        return testing::countPixels(m.w->picBoard->image(), QColor(255, 0, 0),
                                    QRect(left - 2, top + 4, 5, 8));
    };
    const int row = r.view.CursorRow + 2, column = r.view.CursorCol;
    EXPECT_EQ(cursorFrame(row, column), 0);
    QTest::keyClick(m.w->picBoard, Qt::Key_Down);
    QTest::keyClick(m.w->picBoard, Qt::Key_Down);
    EXPECT_TRUE(r.linkState.monitoring);
    EXPECT_EQ(m.w->panel(3)->text(), QStringLiteral("X:%1  Y:%2").arg(column).arg(row));
    EXPECT_GT(cursorFrame(row, column), 0);
    m.w->tmrMon_Timer();
    EXPECT_EQ(m.mark(1, 0), kLit);

    // The module's relay drops: the rung goes dark on the next tick.
    m.ram->setBit(m.ram->layout().P, 0, false);
    m.w->tmrMon_Timer();
    EXPECT_EQ(m.mark(1, 0), QColor(Qt::white));
    EXPECT_NE(m.wire(1, 1), kLit);
    EXPECT_NE(m.wire(1, 5), kLit);

    // A right click on P0 stops the monitor and offers the Force I/O popup; forcing it on lights
    // the rung again once the module's scan applies the force.
    const auto& v = r.view;
    const QPoint onP0((v.CellWidth * 3 / 2) / 15, (2 * v.rowPitch() - v.Csai + v.rowPitch() / 2) / 15);
    QTest::mouseClick(m.w->picBoard, Qt::RightButton, {}, onP0);
    EXPECT_FALSE(r.linkState.monitoring);
    EXPECT_TRUE(m.w->mnuForceIO->isVisible());
    testing::saveScreen(*m.w->mnuForceIO, QStringLiteral("mnuForceIO"));
    m.w->mnuForceIO->hide();
    m.w->menuItem("mnuForceOn")->trigger();
    EXPECT_EQ(m.ram->byte(m.ram->layout().ForceMask), 0x01);
    EXPECT_EQ(m.ram->byte(m.ram->layout().ForceValue), 0x01);
    EXPECT_TRUE(r.linkState.monitoring);
    EXPECT_EQ(r.monitorImage.ForceImage[0], 0x01);
    m.ram->applyForces();
    m.w->tmrMon_Timer();
    EXPECT_EQ(m.mark(1, 0), kLit);
    EXPECT_EQ(m.wire(1, 5), kLit);
    testing::saveScreen(*m.w, QStringLiteral("frmMain_ladder_forced"));

    m.w->menuItem("mnuMonitor")->trigger();
    EXPECT_FALSE(r.linkState.monitoring);
    EXPECT_FALSE(m.w->tmrMon->isActive());
    EXPECT_FALSE(r.port.isOpen());
    EXPECT_EQ(m.w->menuItem("mnuMonitor")->text(), QStringLiteral("Ladder &Monitoring Start"));
    EXPECT_NE(m.mark(1, 0), kLit);

    // The watch window opens the port and is shown modally; the monitor stays off.
    const int modals = m.dialogs.modals;
    m.w->toolbarButton(20)->trigger();
    EXPECT_EQ(m.dialogs.modals, modals + 1);
    EXPECT_TRUE(r.port.isOpen());
    EXPECT_FALSE(r.linkState.monitoring);
    for (const auto& box : m.dialogs.shown)
        ADD_FAILURE() << box.title << ": " << box.text;
}

// Every command that opens the port opens the device that [Ports] gives for PortNum at that moment:
// the watch window of a fresh window reads the module with no command before it, and after the
// module moves to another device each opener reaches the new one at once.
TEST(MainWindowMonitor, EveryOpenerReachesTheDeviceTheSettingsGiveWhenItOpens) {
    MonitoredWindow m;
    m.open("@1\n|P0| - - - - - - - - - - - - (M0)\n[END]");
    IdeRecords& r = m.w->records();
    const auto noBoxes = [&](const std::string& opener) {
        for (const auto& box : m.dialogs.shown)
            ADD_FAILURE() << opener << ": " << box.title << ": " << box.text;
        m.dialogs.shown.clear();
    };
    // The watch window's D0 row as it stands when the window has come up.
    const auto watchD0 = [&] {
        std::string row;
        m.dialogs.onModal = [&](QDialog& d) {
            if (auto* watch = dynamic_cast<monitor::frmWatch*>(&d))
                row = watch->printedRow(1);
        };
        m.w->menuItem("mnuWatchwindow")->trigger();
        m.dialogs.onModal = nullptr;
        return row;
    };
    const auto d0Row = [](std::uint16_t value) {
        return monitor::watchRowText(0, 0, static_cast<unsigned char>(value & 0xFF),
                                     static_cast<unsigned char>(value >> 8));
    };

    m.ram->setWord(m.ram->layout().D, 0, 0x1234);
    EXPECT_EQ(watchD0(), d0Row(0x1234));
    noBoxes("first watch window");

    // The ladder monitor wants a download first; it goes to the same module.
    m.w->menuItem("mnuRun")->trigger();
    noBoxes("Download and Run");
    r.view.CursorRow = 1; // on P0, for the force commands
    r.view.CursorCol = 0;

    struct Opener {
        const char* name;
        std::function<void()> open;
        std::function<bool()> reached; // the new module shows what the opener did
    };
    const std::uint16_t mark = 0x2A5C;
    std::string watched;
    const std::vector<Opener> openers = {
        {"F2",
         [&] {
             m.ram->setByte(m.ram->layout().ForceMask, 0x5A);
             m.w->menuItem("mnuMonitor")->trigger();
         },
         [&] { return r.linkState.monitoring && r.monitorImage.ForceImage[0] == 0x5A; }},
        {"Watch window",
         [&] {
             m.ram->setWord(m.ram->layout().D, 0, mark);
             watched = watchD0();
         },
         [&] { return watched == d0Row(mark); }},
        {"Forced I/O", [&] { m.w->menuItem("mnuForceOn")->trigger(); },
         [&] {
             return (m.ram->byte(m.ram->layout().ForceMask) & 0x01) &&
                    (m.ram->byte(m.ram->layout().ForceValue) & 0x01);
         }},
        {"Data Modify",
         [&] {
             m.dialogs.onModal = [&](QDialog& d) {
                 if (auto* modify = dynamic_cast<monitor::frmModify*>(&d)) {
                     modify->txtMadr->setText(QStringLiteral("D3"));
                     modify->txtMdata->setText(QStringLiteral("77"));
                     modify->cmdOK->click();
                 }
             };
             ladder::ladderToolbarButton(*m.w->tbrLadder, 21)->trigger();
             m.dialogs.onModal = nullptr;
         },
         [&] { return m.ram->word(m.ram->layout().D, 3) == 77; }},
        {"Ladder toolbar's Stop", [&] { ladder::ladderToolbarButton(*m.w->tbrLadder, 24)->trigger(); },
         [&] { return (m.ram->byte(m.ram->layout().F + 15) & 0x80) != 0; }},
    };
    for (const Opener& opener : openers) {
        m.moveModule();
        opener.open();
        EXPECT_TRUE(opener.reached()) << opener.name;
        noBoxes(opener.name);
    }
}

} // namespace
} // namespace kq::shell::test
