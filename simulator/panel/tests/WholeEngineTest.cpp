// One realistic panel program through the receive ring and timer 1: drawing, text, a picture,
// variables, widgets and a screen; the picture by its pixels, the replies by their packets.
#include "platform/CodePage.h"
#include "simulator/panel/CQlwCommandTable.h"
#include "simulator/panel/CQlwSysMsgDlg.h"
#include "simulator/panel/CQlwWidgets.h"
#include "simulator/panel/tests/PanelWindowFixture.h"

#include <QTest>

namespace kq {
namespace {

using testing::PanelWindowTest;

// Runs whole programs through the real window: receive() puts the bytes into the receive ring and
// fires the drain timer by hand until the ring is empty, so nothing waits on real time. Results
// are then read from the screen bitmap, the variables, the widget table and the bytes sent to the
// host. The bitmap holds what commands drew but not the controls, which appear only when the
// window itself is rendered. The tests cover a full panel, the notice popup, the demo script and
// extreme coordinates.
class WholeEngineTest : public PanelWindowTest {
protected:
    void receive(const std::string& program) {
        window->OnReceive(reinterpret_cast<const unsigned char*>(program.data()),
                          static_cast<int>(program.size()));
        // One timer tick need not empty the ring, so it is repeated; the loop ends only when
        // nothing is left.
        while (window->stream.receiveRing.GetCount() > 0)
            window->OnTimer(CQlwMWindow::kTimerDrain);
    }
    QColor at(int x, int y) const { return window->ScreenDC()->bitmap().pixelColor(x, y); }
};

TEST_F(WholeEngineTest, AProgramDrawsItsPanelAndAnswersItsHost) {
    // The picture is 120 by 60 and is drawn at 660,80, so the pixel tested at 720,110 is at its
    // middle.
    testing::writeSolidBmp(card / "logo.bmp", 120, 60, 0xFFA000);
    // Panel colours are written blue, green, red: &H402010 is checked below as red 10, green 20,
    // blue 40.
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
    // An empty notice shows that no command of the program was refused.
    EXPECT_EQ(takeNotice(), "");
    testing::saveScreen(testing::renderWidget(*window), "panel_engine_demo");

    EXPECT_EQ(at(400, 300), QColor(0x10, 0x20, 0x40)); // the cleared panel
    EXPECT_EQ(at(400, 30), QColor(0x00, 0x40, 0x80));  // the title bar
    EXPECT_EQ(at(720, 110), QColor(0xFF, 0xA0, 0x00)); // the picture
    // The box starts at x 10 with a pen 3 wide, and y 105 is halfway down its side, away from the
    // rounded corners.
    EXPECT_EQ(at(10, 105), QColor(0xFF, 0xC0, 0x00));  // the rounded box's left side
    EXPECT_EQ(window->variables["#temp"], "75");
    EXPECT_EQ(window->WidgetCount(), 5);
    // setctrl read the position from #temp, so the bar shows 72 + 3.
    EXPECT_EQ(dynamic_cast<QProgressBar*>(window->FindById(4)->control)->value(), 75);
    // The reply carries 83, the control id 03 and the position 75 as the hex digits 004B. The text
    // from sendstr follows with no packet around it.
    EXPECT_EQ(takeSent(), packet("8303004B*") + "ready");

    // The host hears the Start button, not the disabled Stop button.
    auto* start = dynamic_cast<CQlwPushButton*>(window->FindById(1)->control);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseClick(window->FindById(2)->control, Qt::LeftButton);
    // After 81 and the id 01 comes 1 for the press and 0 for the release. The click on control 2
    // adds nothing because it is disabled.
    EXPECT_EQ(takeSent(), packet("81011****") + packet("81010****"));

    // A screen replaces the panel; its area answers instead of the bare panel.
    testing::writeSolidBmp(card / "menu.bmp", 800, 480, 0x202020);
    // The area spans x 0 to 200 and y 400 to 480, so the click at 50,450 below falls inside it.
    testing::writeFile(card / "menu.txt", "common main_image=menu.bmp\r\narea id=4; rect=0,400,200,480\r\n");
    receive("clear;definescreen 'menu.txt',3;startscreen 3;");
    EXPECT_EQ(window->WidgetCount(), 0);
    // This point belonged to the title bar and now shows the menu picture.
    EXPECT_EQ(at(400, 30), QColor(0x20, 0x20, 0x20));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(50, 450));
    // The packet names screen 03 and area 04, then 1 for the press and 0 for the release.
    EXPECT_EQ(takeSent(), packet("8C03041**") + packet("8C03040**"));
}

TEST_F(WholeEngineTest, ANoticeWithoutTimeShowsError721InTheInformationColour) {
    window->ShowSysMessage("lost", 0, -1);
    // The popup is created by this timer and not looked for before it has fired.
    window->OnTimer(CQlwMWindow::kTimerSysMessage);
    CQlwSysMsgDlg* popup = nullptr;
    for (QObject* child : window->children())
        if (auto* p = dynamic_cast<CQlwSysMsgDlg*>(child))
            popup = p;
    ASSERT_NE(popup, nullptr);
    // The text given to ShowSysMessage is replaced, and the display time of -1 becomes 1500 ms.
    EXPECT_EQ(popup->Text(), "Error 721");
    EXPECT_EQ(popup->DisplayTimeMs(), 1500);
    EXPECT_EQ(popup->BackColor(), 0xFFC8C8);
    EXPECT_EQ(window->drawing.wholeRedraw, 1);
    // The next command copies the whole panel and clears the flag.
    run("moveto 1,1;");
    EXPECT_EQ(window->drawing.wholeRedraw, 0);
}

// The demonstration's first page: its caption, and the Korean line under it, stay in view, clear of
// the page's own controls and of each other.
TEST_F(WholeEngineTest, TheDemoCaptionStaysInViewBesideTheShowcase) {
    for (const auto& [language, codePage] : {std::pair{"eng", 1252}, std::pair{"kor", 949}}) {
        SCOPED_TRACE(language);
        // Set before the script is built and kept while its commands run, then put back to 0 so
        // that later tests do not inherit it.
        platform::setAnsiCodePage(codePage);
        const std::string script = BuildDemoScript({language, {}, {}});
        // The first page ends where the script moves control 3 to 1000; if that text were absent,
        // substr would return the whole script.
        const std::string showcase = script.substr(0, script.find("SetCtrl 3,$position,1000;"));
        // One command at a time, to take the rectangle of each printed line but the title.
        std::vector<QRect> captions;
        // Splits at each semicolon, which works only as long as no printed text on the page
        // contains one.
        for (std::size_t start = 0, end; (end = showcase.find(';', start)) != std::string::npos;
             start = end + 1) {
            const std::string command = showcase.substr(start, end + 1 - start);
            run(command);
            if (command.rfind("Print '", 0) == 0 && command.find("Lumiscreen Demo") == std::string::npos) {
                const CQlwRect& r = window->drawing.drawnRect;
                // drawnRect excludes its right and bottom edges while this QRect constructor
                // includes both corners, hence the - 1.
                captions.emplace_back(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
            }
        }
        platform::setAnsiCodePage(0);
        EXPECT_EQ(takeNotice(), "");
        // Korean prints its own line under the caption, so two rectangles are expected there and
        // one in English.
        ASSERT_EQ(captions.size(), language == std::string("kor") ? 2u : 1u);
        EXPECT_EQ(window->WidgetCount(), 7);

        const QImage shown = testing::renderWidget(*window);
        // The same panel without its controls. Where the rendered window differs from it inside a
        // caption, a control lies over the text.
        const QImage& picture = window->ScreenDC()->bitmap();
        for (const QRect& caption : captions) {
            EXPECT_TRUE(QRect(0, 0, 800, 480).contains(caption)) << caption.top() << " " << caption.bottom();
            int covered = 0;
            // Each differing pixel adds 1, so a failure reports how much of the caption is hidden.
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                for (int x = caption.left(); x <= caption.right(); ++x)
                    covered += shown.pixel(x, y) != picture.pixel(x, y);
            EXPECT_EQ(covered, 0) << "of " << caption.width() << " x " << caption.height() << " at "
                                  << caption.left() << "," << caption.top();
        }
        if (captions.size() == 2) {
            EXPECT_FALSE(captions[0].intersects(captions[1]));
        }
        testing::saveScreen(shown, QString("panel_demo_showcase_") + language);
    }
}

// Coordinates at both ends of the integer range: each command draws what falls on the panel, and
// the engine still answers.
TEST_F(WholeEngineTest, CoordinatesAtTheEndsOfTheIntegerRange) {
    testing::writeSolidBmp(card / "dot.bmp", 4, 4, 0xFF0000);
    // kEither makes no claim about pixels; such a row checks only that the commands run without a
    // notice and the engine still answers.
    enum Drawn { kNothing, kSomething, kEither };
    struct Case {
        // MAX and MIN stand for the largest and smallest integers, LOW for one above the smallest,
        // which is the mark of a parameter not given.
        const char* commands;
        Drawn drawn;
    } cases[] = {
        {"pset MAX,MAX;", kNothing},
        {"pset MIN,MIN;", kNothing},
        {"pset MIN,MAX;", kNothing},
        {"line MAX,MAX,MAX,MAX;", kNothing},
        {"line MIN,MIN,MAX,MAX;", kSomething},
        {"moveto MIN,MIN;lineto MAX,MAX;", kSomething},
        {"moveto MAX,MAX;lineto MAX,MIN;", kNothing},
        {"box MAX,MAX,MIN,MIN;", kNothing},
        {"box MAX,MAX,MAX,MAX;", kNothing},
        {"boxfill MIN,MIN,MAX,MAX;", kSomething},
        {"boxfill MAX,MAX,MAX,MAX,$pop,MAX,MAX;", kNothing},
        {"boxfill MIN,MIN,MIN,MIN,&HFF,MAX;", kNothing},
        {"circle MIN,MIN,MAX,MAX;", kEither},
        {"circle MAX,MAX,MAX,MAX;", kNothing},
        {"circlefill MIN,MIN,MAX,MAX;", kSomething},
        {"circlefill MAX,MAX,MAX,MAX,&HFF,MAX;", kNothing},
        {"circlefill MIN,MIN,MIN,MIN,&HFF,MIN;", kNothing},
        {"arc MIN,MIN,MAX,MAX,MIN,MAX;", kEither},
        {"arc MAX,MAX,MAX,MAX,0,359;", kNothing},
        {"bezier MIN,MIN,MAX,MAX,MIN,MAX,MAX,MIN;", kEither},
        {"bezier MAX,MAX,MAX,MAX,MAX,MAX,MAX,MAX;", kNothing},
        {"roundbox MIN,MIN,MAX,MAX,MAX,MAX;", kEither},
        {"roundbox MAX,MAX,MAX,MAX,MAX;", kNothing},
        {"roundboxfill MIN,MIN,MAX,MAX,MAX,MAX,$push,MAX;", kEither},
        {"roundboxfill MAX,MAX,MAX,MAX,MAX,MAX;", kNothing},
        {"roundboxfill MIN,MIN,MIN,MIN,MIN,MIN;", kNothing},
        {"dotsize MAX;line MIN,MIN,MAX,MAX;box MAX,MAX,MAX,MAX;dotsize 1;", kEither},
        {"print 'x',MAX,MAX;", kNothing},
        {"print 'x',LOW,LOW;", kNothing},
        {"print 'x',MIN,MIN;", kSomething}, // at the text cursor
        {"printchr 65,MAX,MAX;", kNothing},
        {"textpos MAX,MAX;print 'x';", kNothing},
        {"textpos MIN,MIN,MAX,MAX;print 'x';", kEither},
        {"drawimage 'dot.bmp',MAX,MAX;", kNothing},
        {"drawimage 'dot.bmp',LOW,LOW;", kNothing},
        {"capturescreen MIN,MIN,MAX,MAX,1;paste MAX,MAX,1;", kNothing},
        {"capturescreen 0,0,9,9,2;paste MIN,MIN,2,MIN,MIN,MAX,MAX;", kNothing},
        {"button 9,MIN,MIN,MAX,MAX,'b';movectrl 9,MAX,MAX,MIN,MIN;delctrl 9;", kEither},
        {"static 9,MAX,MAX,MAX,MAX,'s';delctrl 9;", kEither},
    };
    // Built once, since the same reply is expected after each row.
    const std::string lcd = BuildEventPacket(kEventLcdState, LcdStatePayload(false), 0, false);
    for (const Case& c : cases) {
        std::string commands = c.commands;
        // The names are in capitals and the commands in lower case, so only the placeholders
        // match. No value contains a name, so the search comes to an end.
        for (const auto& [name, value] : {std::pair{"MAX", "2147483647"}, std::pair{"MIN", "-2147483648"},
                                          std::pair{"LOW", "-2147483647"}})
            for (std::size_t at; (at = commands.find(name)) != std::string::npos;)
                commands.replace(at, 3, value);
        SCOPED_TRACE(commands);
        receive("clear;");
        // A copy of its own, because the commands go on drawing into the bitmap that ScreenDC()
        // returns.
        const QImage before = window->ScreenDC()->bitmap().copy();
        receive(commands);
        EXPECT_EQ(takeNotice(), ""); // every command was taken and run
        const QImage& after = window->ScreenDC()->bitmap();
        if (c.drawn == kNothing) {
            EXPECT_TRUE(after == before);
        } else if (c.drawn == kSomething) {
            EXPECT_FALSE(after == before);
        }
        // Moves the clock past the LCD state interval, so the query in this row is not held back
        // by the one in the row before.
        clock.advance(CQlwPanelEngine::kLcdStateIntervalMs);
        // Throws away what the row's own commands may have sent, leaving only the reply to
        // getlcdstate.
        takeSent();
        receive("getlcdstate;");
        EXPECT_EQ(takeSent(), lcd);
    }
}

} // namespace
} // namespace kq
