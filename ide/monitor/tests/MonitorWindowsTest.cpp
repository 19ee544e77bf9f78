// The watch window and the data-modify dialog against the simulated module, headless, with their
// screen files.
#include "MonitorRig.h"

#include "ide/monitor/frmModify.h"
#include "ide/monitor/frmWatch.h"
#include "testing/DeviceAlias.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kq::monitor::test {
namespace {

TEST(WatchWindow, ShowsTheLiveWordsOfTheSelectedArea) {
    MonitorRig r;
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    const auto& map = r.records.map;
    r.ram.setWord(map.DBase, 0, 0x1234);
    r.ram.setWord(map.DBase, 1, 255);
    frmWatch w(r.control);
    EXPECT_EQ(w.WatchArea(), 'D');
    EXPECT_TRUE(w.tmrWatch->isActive());
    EXPECT_EQ(w.tmrWatch->interval(), 300);
    EXPECT_EQ(w.printedRow(0), "               HEX       DEC ");
    EXPECT_EQ(w.printedRow(1), "  D0 =     1234      4660");
    EXPECT_EQ(w.printedRow(2), "  D1 =     00FF      255");
    EXPECT_EQ(w.vsbWatch->maximum(), 99);

    // The module's value changes; the next refresh shows it.
    r.ram.setWord(map.DBase, 1, 256);
    w.tmrWatch_Timer();
    EXPECT_EQ(w.printedRow(2), "  D1 =     0100      256");
    // Rows are printed in dark ink on white bands.
    const QImage pic = w.picture();
    EXPECT_GT(testing::countPixels(pic, Qt::white), 0);
    EXPECT_LT(testing::countPixels(pic, Qt::white, QRect(0, 0, pic.width(), 40)), pic.width() * 40);
    testing::saveScreen(w, "frmWatch");

    // Scrolled D, the T tab and back: D comes back from its row 10.
    w.vsbWatch->setValue(10);
    EXPECT_EQ(w.printedRow(1).rfind("  D10 =", 0), 0u);
    w.tabWatch->setCurrentIndex(1);
    EXPECT_EQ(w.WatchArea(), 'T');
    EXPECT_EQ(w.printedRow(1).substr(0, 6), "  T0 =");
    EXPECT_NE(w.printedRow(1).find("OFF"), std::string::npos);
    w.tabWatch->setCurrentIndex(0);
    EXPECT_EQ(w.vsbWatch->value(), 10);
    EXPECT_EQ(w.printedRow(1).rfind("  D10 =", 0), 0u);

    // The P tab scrolled to its last row shows the header and word 7.
    w.tabWatch->setCurrentIndex(3);
    w.vsbWatch->setValue(7);
    EXPECT_EQ(w.printedRow(1), "  WP7 =     0000      00000000   00000000 ");
    EXPECT_EQ(w.printedRow(2), "");
    testing::saveScreen(w, "frmWatch_P");

    // QM520 has no Y registers: the Y tab stays empty, without a header.
    w.tabWatch->setCurrentIndex(5);
    EXPECT_EQ(w.printedRow(0), "");

    w.cmdWCLose->click();
    EXPECT_FALSE(w.tmrWatch->isActive());
    EXPECT_TRUE(r.h.port.isOpen()); // the port stays open and the monitor off
    EXPECT_FALSE(r.h.link.monitoring);

    // Reopened, the window keeps the areas' top rows.
    frmWatch again(r.control);
    EXPECT_EQ(again.vsbWatch->value(), 10);
}

// Closed, the watch window leaves the port open; the module's line hangs up and comes back under
// the same device name. The ladder monitor then opens the port afresh and polls the module.
TEST(WatchWindow, ThePortItLeavesOpenIsOpenedAfreshAfterAHangUp) {
    MonitorRig r;
    testing::DeviceAlias adapter;
    std::optional<testing::SimModule> module(std::in_place);
    adapter.pointTo(module->portPath());
    r.h.port.setDevicePath(adapter.path());
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    {
        frmWatch w(r.control);
        w.cmdWCLose->click();
    }
    ASSERT_TRUE(r.h.port.isOpen());

    module.emplace(); // the old line hangs up, the module answers on a new one
    adapter.pointTo(module->portPath());
    r.control.StartMonitoring();
    EXPECT_TRUE(r.h.link.monitoring);
    EXPECT_TRUE(r.host.messages.empty());
    const std::string firstRead = readByteFrame(ramAddress(r.records.map.ForceMaskBase, 0));
    EXPECT_EQ(module->received().substr(0, firstRead.size()), firstRead);
    r.control.StopMonitoring();
}

// The watch window on the screen, over an open port.
class ShownWatchWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(r.h.rs.OpenPort(), 0);
        shown = std::make_unique<frmWatch>(r.control);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    }
    MonitorRig r;
    std::unique_ptr<frmWatch> shown;
    frmWatch& w() { return *shown; }
};

TEST_F(ShownWatchWindow, ATallerWindowAndAShortOne) {
    w().resize(w().width(), 50);
    EXPECT_EQ(w().height(), 1800 / 15);
    w().resize(600, 500);
    EXPECT_EQ(w().cmdWCLose->pos(), QPoint(600 - 1600 / 15, 500 - 640 / 15));
}

TEST_F(ShownWatchWindow, TheWheelOverTheRowsScrollsThemARowANotch) {
    QWidget* rows = w().vsbWatch->parentWidget();
    const auto turn = [&](int delta) {
        const QPointF at(20, 20);
        QWheelEvent wheel(at, rows->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(rows, &wheel);
        return w().vsbWatch->value();
    };
    EXPECT_EQ(turn(-120), 1);
    EXPECT_EQ(turn(-240), 3);
    EXPECT_EQ(w().printedRow(1).rfind("  D3 =", 0), 0u);
    EXPECT_EQ(turn(-60), 3);
    EXPECT_EQ(turn(-60), 4);
    EXPECT_EQ(turn(600), 0); // stops at the first row
}

TEST(DataModifyDialog, HandedOverRegisterAndEnterWrites) {
    MonitorRig r;
    r.records.DataModifyRequest = "D10";
    frmModify d(r.control);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.txtMadr->text(), "D10");
    EXPECT_EQ(d.focusWidget(), d.txtMdata);
    testing::saveScreen(d, "frmModify");
    QTest::keyClicks(d.txtMdata, "0123H");
    QTest::keyClick(d.txtMdata, Qt::Key_Return);
    EXPECT_EQ(r.ram.word(572, 10), 0x0123);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(r.h.link.monitoring); // closing starts the monitor again
}

TEST(DataModifyDialog, FromTheToolbarAndANoAckThenCanel) {
    MonitorRig r;
    r.h.sim.setFaults({.silent = true});
    frmModify d(r.control);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.focusWidget(), d.txtMadr);
    EXPECT_TRUE(d.txtMadr->text().isEmpty());
    d.txtMadr->setText("D3");
    d.txtMdata->setText("7");
    d.cmdOK->click();
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "NOACK Communication Error ");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtMdata->text(), "7");
    EXPECT_FALSE(r.h.link.monitoring);
    r.h.sim.setFaults({});
    d.cmdCanel->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(r.h.link.monitoring);
}

} // namespace
} // namespace kq::monitor::test
