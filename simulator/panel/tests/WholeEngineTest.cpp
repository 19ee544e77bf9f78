// One realistic panel program through the receive ring and timer 1: drawing, text, a picture,
// variables, widgets and a screen; the picture by its pixels, the replies by their packets.
#include "simulator/panel/CQlwSysMsgDlg.h"
#include "simulator/panel/CQlwWidgets.h"
#include "simulator/panel/tests/PanelWindowFixture.h"

#include <QTest>

namespace kq {
namespace {

using testing::PanelWindowTest;

class WholeEngineTest : public PanelWindowTest {
protected:
    void receive(const std::string& program) {
        window->OnReceive(reinterpret_cast<const unsigned char*>(program.data()),
                          static_cast<int>(program.size()));
        while (window->stream.receiveRing.GetCount() > 0)
            window->OnTimer(CQlwMWindow::kTimerDrain);
    }
    QColor at(int x, int y) const { return window->ScreenDC()->bitmap().pixelColor(x, y); }
};

TEST_F(WholeEngineTest, AProgramDrawsItsPanelAndAnswersItsHost) {
    testing::writeSolidBmp(card / "logo.bmp", 120, 60, 0xFFA000);
    receive("clear &H402010;\r\n"
            "color &H804000;boxfill 0,0,799,59;\r\n"
            "textfont 28,'Tahoma',1;textcolor &HFFFFFF,$transparent;\r\n"
            "print 'Boiler room',20,12;\r\n"
            "setvar #temp,72;add #temp,3;\r\n"
            "textfont 20,'Tahoma',0;textcolor &H00FFFF,$transparent;\r\n"
            "print 'Temp.:',20,92;print #temp,200,92;\r\n"
            "color &H00C0FF;dotsize 3;roundbox 10,80,300,130,12;\r\n"
            "drawimage 'logo.bmp',660,80;\r\n"
            "ctrlfont 16,'Tahoma';ctrlcolor &H000000,&HE0E0E0;\r\n"
            "button 1,20,160,159,209,'Start';button 2,180,160,319,209,'Stop';enablectrl 2,0;\r\n"
            "xslider 3,20,240,319,269,100,&H00C000;setctrl 3,$position,75;\r\n"
            "xprogress 4,20,290,319,309,100;setctrl 4,$position,#temp;\r\n"
            "ctrlcolor &HFFFFFF,&H402010;static 5,360,160,779,189,'Pressure OK',$center;\r\n"
            "getctrl 3,$position;sendstr 'ready';\r\n");
    EXPECT_EQ(takeNotice(), "");
    testing::saveScreen(testing::renderWidget(*window), "panel_engine_demo");

    EXPECT_EQ(at(400, 300), QColor(0x10, 0x20, 0x40)); // the cleared panel
    EXPECT_EQ(at(400, 30), QColor(0x00, 0x40, 0x80));  // the title bar
    EXPECT_EQ(at(720, 110), QColor(0xFF, 0xA0, 0x00)); // the picture
    EXPECT_EQ(at(10, 105), QColor(0xFF, 0xC0, 0x00));  // the rounded box's left side
    EXPECT_EQ(window->variables["#temp"], "75");
    EXPECT_EQ(window->WidgetCount(), 5);
    EXPECT_EQ(dynamic_cast<QProgressBar*>(window->FindById(4)->control)->value(), 75);
    EXPECT_EQ(takeSent(), packet("8303004B*") + "ready");

    // The host hears the Start button, not the disabled Stop button.
    auto* start = dynamic_cast<CQlwPushButton*>(window->FindById(1)->control);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseClick(window->FindById(2)->control, Qt::LeftButton);
    EXPECT_EQ(takeSent(), packet("81011****") + packet("81010****"));

    // A screen replaces the panel; its area answers instead of the bare panel.
    testing::writeSolidBmp(card / "menu.bmp", 800, 480, 0x202020);
    testing::writeFile(card / "menu.txt", "common main_image=menu.bmp\r\narea id=4; rect=0,400,200,480\r\n");
    receive("clear;definescreen 'menu.txt',3;startscreen 3;");
    EXPECT_EQ(window->WidgetCount(), 0);
    EXPECT_EQ(at(400, 30), QColor(0x20, 0x20, 0x20));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(50, 450));
    EXPECT_EQ(takeSent(), packet("8C03041**") + packet("8C03040**"));
}

TEST_F(WholeEngineTest, ANoticeWithoutTimeShowsError721InTheInformationColour) {
    window->ShowSysMessage("lost", 0, -1);
    window->OnTimer(CQlwMWindow::kTimerSysMessage);
    CQlwSysMsgDlg* popup = nullptr;
    for (QObject* child : window->children())
        if (auto* p = dynamic_cast<CQlwSysMsgDlg*>(child))
            popup = p;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Text(), "Error 721");
    EXPECT_EQ(popup->DisplayTimeMs(), 1500);
    EXPECT_EQ(popup->BackColor(), 0xFFC8C8);
    EXPECT_EQ(window->drawing.wholeRedraw, 1);
    // The next command copies the whole panel and clears the flag.
    run("moveto 1,1;");
    EXPECT_EQ(window->drawing.wholeRedraw, 0);
}

} // namespace
} // namespace kq
