// The ladder monitor in the main window: a rung built and downloaded to the simulated module, then
// F2, the live colours on the rendered board as the module's RAM changes, forced I/O from the
// board's right click, and F2 again.
#include "ScriptedDialogs.h"
#include "ShellFakes.h"

#include "ide/ladder/qt/LadderToolbar.h"
#include "ide/monitor/LadderMonitorWindows.h"
#include "ide/shell/frmMain.h"
#include "platform/Profile.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"
#include "testing/simmodule/SimRam.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace kq::shell::test {
namespace {

const QColor kLit(0, 255, 0); // the white board's monitor-on colour

struct MonitoredWindow {
    testing::ScopedXdgHome xdg;
    testing::TempDir dir;
    ScriptedDialogs dialogs;
    testing::SimModule sim;
    testing::SimRam ram{sim, *testing::ramLayoutForModel(testing::scanTableFolder(), "QM520")};
    std::unique_ptr<frmMain> w;

    void open(const std::string& ladder) {
        const auto set = [](const char* section, const char* key, const std::string& value) {
            platform::writePrivateProfileString(section, key, value, "qmstudio.ini");
        };
        set("Setup", "AutoSave", "0");
        set("Setup", "PortNum", "0");
        set("Ports", "COM1", sim.portPath());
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

    m.ram.setBit(m.ram.layout().P, 0, true);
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
    m.ram.setBit(m.ram.layout().P, 0, false);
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
    EXPECT_EQ(m.ram.byte(m.ram.layout().ForceMask), 0x01);
    EXPECT_EQ(m.ram.byte(m.ram.layout().ForceValue), 0x01);
    EXPECT_TRUE(r.linkState.monitoring);
    EXPECT_EQ(r.monitorImage.ForceImage[0], 0x01);
    m.ram.applyForces();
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

} // namespace
} // namespace kq::shell::test
