// The virtual communication panel: typed commands and samples into the engine's ring, the
// engine's answers as lines in the RX view, the buttons' states, the demonstration and the reset.
#include "SimTestSupport.h"

#include "framework/qt/CFxButton.h"
#include "simulator/host/SimHostOptions.h"
#include "simulator/panel/CQlwWidgets.h"
#include "testing/WaveFile.h"
#include "testing/qt/ScreenShot.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kq {
namespace {

class SimPanelTest : public ::testing::Test, protected testing::SimLibraryFixture {
protected:
    void SetUp() override { h = &create(1); }
    void TearDown() override { library->SimExit(); }
    CSimPanelDlg& panel() { return h->panel(); }
    CQlwMWindow& engine() { return h->engine(); }
    std::string ring() const { return h->engine().stream.receiveRing.ToBytes(); }
    std::string rx() { return panel().m_rx->toPlainText().toStdString(); }
    // Stops the engine's drain so that what the panel appended stays in the ring.
    void holdDrain() { engine().Timer(CQlwMWindow::kTimerDrain)->stop(); }
    CSimHostDlg* h = nullptr;
};

TEST_F(SimPanelTest, SendAndSweepNeedText) {
    panel().SetTxText("");
    EXPECT_FALSE(panel().m_send->isEnabled());
    EXPECT_FALSE(panel().m_sweep->isEnabled());
    EXPECT_EQ(panel().m_demo->text(), "Start Demo");
    QTest::keyClicks(panel().m_tx, "getlcdstate;");
    EXPECT_TRUE(panel().m_send->isEnabled());
    EXPECT_TRUE(panel().m_sweep->isEnabled());
    QTest::mouseClick(panel().m_sweep, Qt::LeftButton);
    EXPECT_EQ(panel().TxText(), "");
    EXPECT_FALSE(panel().m_send->isEnabled());
}

TEST_F(SimPanelTest, TypedCommandsGoToTheRingAsTheyAre) {
    holdDrain();
    panel().SetTxText("line 0,0,10,10;\r\nbox 1,1,5,5;");
    QTest::mouseClick(panel().m_send, Qt::LeftButton);
    EXPECT_EQ(ring(), "line 0,0,10,10;\r\nbox 1,1,5,5;");
    EXPECT_EQ(panel().TxText(), "line 0,0,10,10;\r\nbox 1,1,5,5;"); // the box keeps its text
    QTest::mouseClick(panel().m_send, Qt::LeftButton);
    EXPECT_EQ(ring().size(), 2 * std::string("line 0,0,10,10;\r\nbox 1,1,5,5;").size());
}

TEST_F(SimPanelTest, SamplesAreSentAndEchoed) {
    holdDrain();
    QTest::mouseClick(panel().m_clear, Qt::LeftButton);
    EXPECT_EQ(ring(), "Clear;");
    EXPECT_EQ(panel().TxText(), "Clear;");
    struct Sample {
        CFxButton* button;
        const char* begins;
    } samples[] = {{panel().m_line, ";Line "},       {panel().m_box, ";Box "},
                   {panel().m_boxFill, ";BoxFill "}, {panel().m_roundBoxFill, ";Roundboxfill "},
                   {panel().m_print, ";TextPos "},   {panel().m_createCtrls, "Button 1,20,40,90,70"}};
    for (const Sample& s : samples) {
        engine().stream.receiveRing.Clear();
        QTest::mouseClick(s.button, Qt::LeftButton);
        const std::string sent = ring();
        EXPECT_NE(sent.find(s.begins), std::string::npos) << sent;
        EXPECT_EQ(panel().TxText(), sent);
    }
    const std::string script = ring();
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 7);
}

TEST_F(SimPanelTest, TheEnginesAnswersBecomeReadableLines) {
    panel().SetTxText("getlcdstate;");
    QTest::mouseClick(panel().m_send, Qt::LeftButton);
    ASSERT_TRUE(testing::waitFor([&] { return rx().find("$on_lcd_state") != std::string::npos; }));
    EXPECT_NE(rx().find("02 38 41 31 2A 2A 2A 2A 2A 2A 03 : $on_lcd_state"), std::string::npos) << rx();

    // A touch on the bare panel, both ways.
    QTest::mouseClick(&engine(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_NE(rx().find(" : $on_touch (down : 300,200)"), std::string::npos) << rx();
    EXPECT_NE(rx().find(" : $on_touch (up : 300,200)"), std::string::npos) << rx();

    // Nothing went to a serial line: none is open.
    EXPECT_FALSE(h->IsPortOpen());
}

TEST_F(SimPanelTest, TheDemonstrationStartsAndStops) {
    QTest::mouseClick(panel().m_demo, Qt::LeftButton);
    EXPECT_EQ(engine().stream.demoState, 2);
    EXPECT_EQ(panel().m_demo->text(), "End Demo");
    panel().SetTxText("clear;");
    EXPECT_FALSE(panel().m_send->isEnabled());
    EXPECT_TRUE(panel().m_sweep->isEnabled());
    for (CFxButton* b : {panel().m_clear, panel().m_line, panel().m_box, panel().m_boxFill,
                         panel().m_roundBoxFill, panel().m_print, panel().m_createCtrls})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    ASSERT_TRUE(testing::waitFor([&] { return engine().stream.demoPosition > 0; }));

    QTest::mouseClick(panel().m_demo, Qt::LeftButton);
    EXPECT_EQ(engine().stream.demoState, 1);
    EXPECT_EQ(engine().stream.demoPosition, 0);
    EXPECT_EQ(engine().stream.receiveRing.GetCount(), 0);
    EXPECT_EQ(panel().m_demo->text(), "Start Demo");
    EXPECT_TRUE(panel().m_send->isEnabled());
    EXPECT_TRUE(panel().m_createCtrls->isEnabled());
}

TEST_F(SimPanelTest, LeavingVirtualModeResetsTheEngine) {
    QTest::mouseClick(panel().m_demo, Qt::LeftButton);
    ASSERT_TRUE(testing::waitFor([&] { return engine().stream.demoPosition > 0; }));
    holdDrain();
    engine().stream.receiveRing.Append(reinterpret_cast<const BYTE*>("clear;"), 6);
    engine().HCPInitialize();
    const BYTE partial[] = "box 1,2";
    engine().SHCMParseMBCSNoTimeOut(partial, 7, 1);
    auto* widget = new QWidget(&engine());
    CQlwWidgetEntry entry;
    entry.ctrlId = 9;
    entry.kind = kWidgetStatic;
    entry.control = widget;
    engine().AddWidgetEntry(entry);
    engine().backColor = 0x0000FF;

    h->m_virtual->click();
    EXPECT_EQ(engine().stream.demoState, 1);
    EXPECT_EQ(engine().stream.demoPosition, 0);
    EXPECT_EQ(engine().stream.receiveRing.GetCount(), 0);
    EXPECT_EQ(engine().WidgetCount(), 0);
    EXPECT_EQ(engine().backColor, 0xFFFFFF);
    EXPECT_FALSE(panel().isVisible());
    // The parser was idle again: the half command is gone, a whole one after it parses alone.
    engine().stream.receiveRing.Append(reinterpret_cast<const BYTE*>("getlcdstate;"), 12);
    h->m_virtual->click();
    engine().OnTimer(CQlwMWindow::kTimerDrain);
    EXPECT_NE(rx().find("$on_lcd_state"), std::string::npos) << rx();
}

// The simulator may end while the panel's sound still loads, with a repeating button held: the
// engine's player then waits for the load as the engine goes, after the panel and its RX view have
// gone. Nothing of the program runs in that wait, so the button's repeat cannot write its event
// into that view.
TEST_F(SimPanelTest, EndingWhileASoundLoadsRunsNoButtonRepeat) {
    testing::TempDir dir;
    testing::writeWaveFile(dir.path() / "click.wav");
    panel().SetTxText("button 2,0,0,79,29,'Rep';buttonautorepeat 2,1,10,1;");
    QTest::mouseClick(panel().m_send, Qt::LeftButton);
    ASSERT_TRUE(testing::waitFor([&] { return engine().FindById(2) != nullptr; }));
    auto* button = dynamic_cast<CQlwPushButton*>(engine().FindById(2)->control);
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(
        testing::waitFor([&] { return button->Timer(CQlwPushButton::kTimerRepeatStep)->isActive(); }));
    ASSERT_NE(rx().find("$on_click"), std::string::npos) << rx();
    ASSERT_TRUE(engine().PlaySound(dir.path() / "click.wav"));
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the repeat is due
    bool ranMeanwhile = false;
    QObject scope; // the call never outlives the test
    QTimer::singleShot(0, &scope, [&] { ranMeanwhile = true; });
    EXPECT_EQ(library->SimExit(), 1);
    EXPECT_FALSE(ranMeanwhile);
    EXPECT_EQ(library->IsSimulatorActive(), 0);
}

TEST_F(SimPanelTest, PanelLookAndScreen) {
    EXPECT_EQ(panel().geometry(),
              QRect(6, engine().geometry().bottom() + 9, 802, panel().m_line->geometry().bottom() + 6));
    EXPECT_EQ(panel().m_rx->geometry().right(), panel().width() - 8);
    const QImage picture = testing::renderWidget(panel());
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(136, 136, 136));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(182, 182, 182));
    EXPECT_EQ(picture.pixelColor(panel().width() - 1, panel().height() - 1), QColor(255, 255, 255));
    EXPECT_EQ(picture.pixelColor(panel().width() - 2, panel().height() - 2), QColor(241, 241, 241));
    testing::saveScreen(picture, "simulator_virtual_panel");
}

// The host as a person sees it in virtual mode: commands typed and sent from the TX box are drawn
// on the panel, and its answers stand in the RX view.
TEST_F(SimPanelTest, TheHostDialogWithADrawnPanel) {
    panel().SetTxText("color &HFF0000;boxfill 40,40,380,200;color &H00A000;line 420,40,760,440;"
                      "color &H0000FF;box 60,260,360,440;getlcdstate;");
    QTest::mouseClick(panel().m_send, Qt::LeftButton);
    ASSERT_TRUE(testing::waitFor([&] { return engine().stream.receiveRing.GetCount() == 0; }));
    QTest::mouseClick(&engine(), Qt::LeftButton, {}, QPoint(600, 120));
    ASSERT_TRUE(testing::waitFor([&] { return rx().find("$on_lcd_state") != std::string::npos; }));
    const QImage picture = testing::renderWidget(*h);
    testing::saveScreen(picture, "simulator_host_virtual");
    EXPECT_NE(rx().find("$on_touch (up : 600,120)"), std::string::npos) << rx();
    if (!engine().FindExecutor(kCmdBoxFill))
        GTEST_SKIP() << "the engine draws nothing yet: its drawing commands are not built";
    const QRect e = engine().geometry();
    EXPECT_EQ(picture.pixelColor(e.topLeft() + QPoint(200, 120)), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(e.topLeft() + QPoint(60, 350)), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(e.topLeft() + QPoint(200, 350)), QColor(255, 255, 255));
    EXPECT_GT(testing::countPixels(picture, QColor(0, 160, 0), e), 300);
}

} // namespace
} // namespace kq
