// The widget commands and controls in the engine window: creation and the table, getctrl and
// setctrl with their notices, the buttons' packets and looks, toggles, sliders, by QTest and pixels.
#include "simulator/panel/CQlwWidgets.h"
#include "simulator/panel/tests/PanelWindowFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace kq {
namespace {

using testing::PanelWindowTest;

// Creates controls by command in the engine window, works them with QTest events and compares the
// packets, variables and pixels that result. widget<T>() fetches a control by its id and gives
// null when the id is unknown or the control is of another type. The clock is advanced by hand and
// control timers are fired through OnTimer, so rate limits and repeats are tested without waiting.
// Tests take the sent bytes between steps, and each comparison therefore covers only what happened
// since the last take.
template <class T> T* widget(CQlwMWindow& w, int id) {
    const CQlwWidgetEntry* e = w.FindById(id);
    return e ? dynamic_cast<T*>(e->control) : nullptr;
}

// Counts the rows of the area that hold at least one pixel unlike the background; a row is left at
// its first such pixel. The area's last row and column are included.
int inkRows(const QImage& image, const QRect& area, const QColor& back) {
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = image.pixelColor(x, y) != back;
        rows += ink ? 1 : 0;
    }
    return rows;
}

// The key packets (0x85) among what the panel sent.
int keyPackets(const std::string& sent) {
    // A key packet is recognised by its first three bytes, the start byte 0x02 and the digits 85.
    const std::string start = std::string(1, '\x02') + "85";
    int n = 0;
    for (std::size_t at = sent.find(start); at != std::string::npos; at = sent.find(start, at + 1))
        ++n;
    return n;
}

class WidgetTest : public PanelWindowTest {};

TEST_F(WidgetTest, AWidgetCoversBothCornersAndItsIdIsFreeAgainAfterDelctrl) {
    run("button 5,30,40,10,20,'Go';");
    auto* button = widget<CQlwPushButton>(*window, 5);
    ASSERT_NE(button, nullptr);
    // The corners may come in either order and both belong to the widget: 10 to 30 is 21 pixels.
    EXPECT_EQ(button->geometry(), QRect(10, 20, 21, 21));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->entry->ctrlId, 5);

    run("button 5,0,0,9,9;");
    EXPECT_EQ(takeNotice(), "Ctrl ID (5) Duplication Error");
    // The refused duplicate leaves the first button in place.
    EXPECT_EQ(window->WidgetCount(), 1);
    run("delctrl 5;button 5,0,0,9,9;");
    EXPECT_EQ(takeNotice(), "");
    EXPECT_EQ(widget<CQlwPushButton>(*window, 5)->geometry(), QRect(0, 0, 10, 10));

    run("movectrl 5,100,50;");
    // With one point only the position changes and the size of 10 by 10 stays.
    EXPECT_EQ(widget<QWidget>(*window, 5)->geometry(), QRect(100, 50, 10, 10));
    run("movectrl 5,60,70,40,30;showctrl 5,0;enablectrl 5,0;");
    // With two points the widget is resized as well: x 40 to 60 gives 21 pixels, y 30 to 70 gives
    // 41.
    EXPECT_EQ(widget<QWidget>(*window, 5)->geometry(), QRect(40, 30, 21, 41));
    EXPECT_FALSE(widget<QWidget>(*window, 5)->isVisible());
    EXPECT_FALSE(widget<QWidget>(*window, 5)->isEnabled());
    // Commands for an id that does not exist are passed over without a notice or a reply.
    run("movectrl 6,1,1;showctrl 6,1;delctrl 6;getctrl 6,$on_check;setctrl 6,$caption,'x';");
    EXPECT_EQ(takeNotice(), "");
    EXPECT_EQ(takeSent(), "");
    run("clear;");
    EXPECT_EQ(window->WidgetCount(), 0);
}

TEST_F(WidgetTest, WidgetsTakeTheControlColoursOfTheirCreation) {
    // ctrlcolor acts on widgets created after it, so static 1 keeps the default face colour.
    run("static 1,10,10,109,29,'old';ctrlcolor &HFFFFFF,&H0000FF;static 2,10,40,109,59,'new';");
    EXPECT_EQ(window->FindById(1)->backColor, kButtonFaceColor);
    EXPECT_EQ(window->FindById(2)->backColor, 0x0000FF);
    EXPECT_EQ(window->FindById(2)->textColor, 0xFFFFFF);
    const QImage panel = testing::renderWidget(*window);
    EXPECT_EQ(panel.pixelColor(105, 12), QColor(0xF0, 0xF0, 0xF0));
    // &H0000FF is red, as the lowest byte is the red one.
    EXPECT_EQ(panel.pixelColor(105, 42), QColor(255, 0, 0));
}

TEST_F(WidgetTest, SetctrlChangesWhatAKindAcceptsAndNamesTheRest) {
    run("xprogress 3,0,0,99,9,1000;static 4,0,20,99,39,'a';xslider 7,0,50,119,79,100;button "
        "8,0,90,60,120,'b';");
    // A kind names the property it cannot change, except for $on_check on a progress bar, which is
    // ignored without a notice.
    struct Case {
        const char* command;
        const char* notice;
    } cases[] = {
        {"setctrl 3,$caption,'x';", "Cannot change the caption of the ctrl 3"},
        {"setctrl 3,$backcolor,255;", "Cannot change the back color of the ctrl 3"},
        {"setctrl 7,$fontcolor,255;", "Cannot change the font color of the ctrl 7"},
        {"setctrl 4,$position,1;", "Cannot change the position of the ctrl4"},
        {"setctrl 8,$align,$right;", "Cannot change the align of the ctrl8"},
        {"buttonautorepeat 9;", "ButtonAutoRepeat error :  Button must be created first [Ctrl ID=9]"},
        {"setctrl 3,$on_check,1;", ""},
    };
    for (const Case& c : cases) {
        run(c.command);
        EXPECT_EQ(takeNotice(), c.notice) << c.command;
    }

    run("setctrl 3,$position,500;");
    EXPECT_EQ(widget<QProgressBar>(*window, 3)->value(), 500);
    run("setctrl 4,$align,$right;");
    EXPECT_TRUE(widget<QLabel>(*window, 4)->alignment() & Qt::AlignRight);
    // After U:: each character is four hex digits with the low byte first, so 6100 is 'a' and 2700
    // the apostrophe, which is shown as a blank.
    run("setctrl 4,$caption,'U::61002700620027006300';"); // a'b'c
    EXPECT_EQ(widget<QLabel>(*window, 4)->text(), "a b c");

    run("setctrl 7,$backcolor,&HFF0000;");
    EXPECT_EQ(window->FindById(7)->backColor, 0xFF0000);
    const QImage slider = widget<QWidget>(*window, 7)->grab().toImage();
    EXPECT_EQ(slider.pixelColor(1, 1), QColor(0, 0, 255));

    // A button has no answer to either query, so nothing is sent.
    run("getctrl 8,$on_click;getctrl 8,$position;");
    EXPECT_EQ(takeSent(), "");
}

TEST_F(WidgetTest, AVerticalSliderCountsFromItsBottom) {
    run("yslider 6,0,0,29,119,100;");
    auto* slider = widget<CQlwKSlider>(*window, 6);
    ASSERT_NE(slider, nullptr);
    // The control's own value runs from the top down and is the range minus the panel's position:
    // position 0 is value 100, position 30 is value 70.
    EXPECT_EQ(slider->value(), 100); // the thumb at the bottom end
    run("getctrl 6,$position;");
    EXPECT_EQ(takeSent(), packet("83060000*"));
    run("setctrl 6,$position,30;");
    EXPECT_EQ(slider->value(), 70);
    run("getctrl 6,$on_position;");
    // $on_position asks for the same thing as $position, and 30 is 001E in hex.
    EXPECT_EQ(takeSent(), packet("8306001E*"));
    // The channel starts 10 pixels from the top, and 120 pixels less 10 at each end leave one
    // pixel per step.
    EXPECT_EQ(slider->ThumbRect().center().y(), 10 + 70);
}

TEST_F(WidgetTest, AClickOnTheChannelMovesTheThumbThereAndReportsIt) {
    run("xslider 2,0,0,119,29,100;");
    auto* slider = widget<CQlwKSlider>(*window, 2);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(60, 15));
    // The channel begins at x 10 with one pixel per step, so a click at 60 gives 50, sent as 0032.
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(takeSent(), packet("83020032*"));
    EXPECT_EQ(window->variables["#sys_position"], "50");
    // Back to where it was within 130 ms: nothing, then the same position is never sent again.
    clock.advance(50);
    // Only 50 ms after the report, so position 0 is held back. By the time the timer fires the
    // thumb is at 50 again, equal to the last position sent, and nothing goes out.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(5, 15));
    EXPECT_EQ(slider->value(), 0);
    clock.advance(20);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(60, 15));
    clock.advance(200);
    window->OnTimer(CQlwMWindow::kTimerSliders);
    EXPECT_EQ(takeSent(), "");

    // Dragging reports the latest position, at most once per 130 ms.
    clock.advance(130);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(20, 15));
    // Enough time has passed for the press itself to report: 20 - 10 is 10, or 000A.
    EXPECT_EQ(takeSent(), packet("8302000A*"));
    // A move has no button of its own; the held left button is passed in the buttons argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 15), slider->mapToGlobal(QPointF(90, 15)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    EXPECT_EQ(slider->value(), 80);
    clock.advance(130);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(90, 15));
    // The drag to 80 came too early to be sent, so the release after another 130 ms delivers it as
    // 0050.
    EXPECT_EQ(takeSent(), packet("83020050*"));
}

TEST_F(WidgetTest, APushButtonReportsPressAndReleaseNotTooOften) {
    run("button 1,0,0,79,29,'Go',500;");
    auto* button = widget<CQlwPushButton>(*window, 1);
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(window->variables["#sys_down"], "1");
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(takeSent(), packet("81011****") + packet("81010****"));
    EXPECT_EQ(window->variables["#sys_ctrl_id"], "1");
    clock.advance(300);
    QTest::mouseClick(button, Qt::LeftButton);
    // The last button parameter is the shortest time between accepted presses, and a press that is
    // refused takes its release with it.
    EXPECT_EQ(takeSent(), ""); // within 500 ms: neither press nor release
    clock.advance(300);
    QTest::mouseClick(button, Qt::LeftButton);
    // 600 ms after the accepted press but only 300 ms after the ignored one, so an ignored press
    // does not restart the interval.
    EXPECT_EQ(takeSent(), packet("81011****") + packet("81010****"));

    window->settings.recvmode = 2;
    run("enablectrl 1,0;");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(takeSent(), "");
    run("enablectrl 1,1;");
    // Gets clear of the 500 ms limit, so that only the receive mode shapes what is sent.
    clock.advance(600);
    QTest::mousePress(button, Qt::LeftButton);
    // With recvmode 2 the packet is eight raw bytes. The length is given because the text contains
    // zeros, at which a plain C string would end.
    EXPECT_EQ(takeSent(), std::string("\x02\x81\x01\x01\x00\x00\x00\x03", 8));
    QTest::mouseRelease(button, Qt::LeftButton);
}

TEST_F(WidgetTest, AHeldAutoRepeatButtonRepeatsAndSendsNoFinalRelease) {
    // The parameters after the id are the switch, the delay before repeating and the interval
    // between repeats, both in milliseconds.
    run("button 2,0,0,79,29,'Rep';buttonautorepeat 2,1,1200,300;");
    auto* button = widget<CQlwPushButton>(*window, 2);
    const std::string press = packet("81021****");
    const std::string release = packet("81020****");
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(takeSent(), press);
    EXPECT_EQ(button->Timer(CQlwPushButton::kTimerRepeatStart)->interval(), 1200);
    button->OnTimer(CQlwPushButton::kTimerRepeatStart);
    // The first repeat closes the press that was already sent and then adds a full press and
    // release. Later steps add one such pair each.
    EXPECT_EQ(takeSent(), release + press + release);
    EXPECT_EQ(button->Timer(CQlwPushButton::kTimerRepeatStep)->interval(), 300);
    button->OnTimer(CQlwPushButton::kTimerRepeatStep);
    button->OnTimer(CQlwPushButton::kTimerRepeatStep);
    EXPECT_EQ(takeSent(), press + release + press + release);
    QTest::mouseRelease(button, Qt::LeftButton);
    // The last repeat already sent its release, so letting go must not send a second one.
    EXPECT_EQ(takeSent(), "");
    EXPECT_FALSE(button->Timer(CQlwPushButton::kTimerRepeatStep)->isActive());

    // Let go before the delay: press and release, and the delay's timer finds nothing to do.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    button->OnTimer(CQlwPushButton::kTimerRepeatStart);
    // Exactly one pair: the late timer call must not start repeating on a button that is up.
    EXPECT_EQ(takeSent(), press + release);
}

TEST_F(WidgetTest, AToggleFlipsOnlyWhenPressedAndReleasedInside) {
    run("toggle 3,0,0,79,29,'T';checkbox 4,0,40,99,59,'C';");
    auto* toggle = widget<CQlwCheckButton>(*window, 3);
    QTest::mousePress(toggle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(toggle->State(), CQlwCheckButton::kPressedAndInAndRedrawingProhibited);
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(10, 10));
    // The value flips at the release, and the packet carries the new value, not press and release.
    EXPECT_EQ(toggle->CheckValue(), 1);
    EXPECT_EQ(takeSent(), packet("82031****"));

    // Released outside: nothing.
    QTest::mousePress(toggle, Qt::LeftButton, {}, QPoint(10, 10));
    // The toggle is 80 pixels wide, so x 200 is outside.
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(toggle->CheckValue(), 1);

    // Out and back in before the release: the 20 ms look has ended the press.
    QTest::mousePress(toggle, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent out(QEvent::MouseMove, QPointF(200, 10), toggle->mapToGlobal(QPointF(200, 10)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toggle, &out);
    toggle->OnTimer(1);
    EXPECT_EQ(toggle->State(), CQlwCheckButton::kJustOutAndNotRedrawn);
    // repaint() draws at once, where update() would wait for the event loop, so the state after
    // drawing is reached before the pointer returns.
    toggle->repaint();
    QMouseEvent in(QEvent::MouseMove, QPointF(10, 10), toggle->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toggle, &in);
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, QPoint(10, 10));
    // Coming back inside does not revive the press, so the value stays and no packet is sent.
    EXPECT_EQ(toggle->CheckValue(), 1);
    EXPECT_EQ(takeSent(), "");

    auto* box = widget<CQlwCheckButton>(*window, 4);
    // Near the left edge at half height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(takeSent(), packet("82041****"));
    run("getctrl 3,$on_check;setctrl 4,$on_check,0;getctrl 4,$on_check;");
    // Two replies for three commands: setting the check by command reports nothing by itself.
    EXPECT_EQ(takeSent(), packet("82031****") + packet("82040****"));
    EXPECT_EQ(window->variables["#sys_down"], "0");
}

TEST_F(WidgetTest, ButtonLooksSolidPressedColoursTwoLinesAndAnEmbossedDisabledCaption) {
    // The first button has an empty caption, so its centre pixel shows the plain face colour.
    run("ctrlcolor &H000000,&HFF0000;buttonstylesolid;button 1,0,0,99,49,'';"
        "buttonstylenormal;ctrlcolor &H000000,&HFFFFFF;button 2,100,0,199,99,'One|Two';"
        "button 3,200,0,299,49,'Off';enablectrl 3,0;");
    auto* solid = widget<CQlwPushButton>(*window, 1);
    EXPECT_EQ(solid->grab().toImage().pixelColor(50, 25), QColor(0, 0, 255));
    QTest::mousePress(solid, Qt::LeftButton);
    EXPECT_EQ(solid->grab().toImage().pixelColor(50, 25), QColor(255, 255, 0)); // the inverse
    QTest::mouseRelease(solid, Qt::LeftButton);

    const QImage two = widget<QWidget>(*window, 2)->grab().toImage();
    const QColor white(255, 255, 255);
    // The bar in 'One|Two' breaks the caption, so both halves must hold text. The areas start 10
    // pixels in to keep the frame out of the count.
    EXPECT_GT(inkRows(two, QRect(10, 10, 80, 39), white), 4);
    EXPECT_GT(inkRows(two, QRect(10, 50, 80, 39), white), 4);
    // The normal look's raised frame: light on top and left, dark at the bottom and right.
    EXPECT_EQ(two.pixelColor(0, 0), white);
    EXPECT_LT(two.pixelColor(99, 99).lightness(), 200);

    const QImage off = widget<QWidget>(*window, 3)->grab().toImage();
    // The caption colour is black, yet a disabled button shows no black pixel; its text is drawn
    // in grey.
    EXPECT_EQ(testing::countPixels(off, QColor(0, 0, 0)), 0);
    EXPECT_GT(testing::countPixels(off, QColor(0xA0, 0xA0, 0xA0)), 5);
}

TEST_F(WidgetTest, AKeyOnAFocusedControlIsOnePacket) {
    window->show();
    run("button 1,0,0,79,29,'Go';checkbox 2,0,40,79,59,'Check';toggle 3,0,70,79,99,'T';"
        "xslider 4,0,110,199,139,100;");
    for (int id : {1, 2, 3, 4}) {
        QWidget* control = widget<QWidget>(*window, id);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_A, Qt::NoModifier);
        // Qt offers a key that a control does not take to its parent, so one press could be
        // counted twice. Comparing the whole output rules that out.
        EXPECT_EQ(takeSent(), packet("85a******")) << "control " << id;
    }
    QTest::keyClick(window.get(), Qt::Key_B); // and on the bare panel
    EXPECT_EQ(takeSent(), packet("85b******"));
}

TEST_F(WidgetTest, AKeyPressedWhileAnotherIsDownIsAKeyOfItsOwn) {
    window->show();
    run("button 1,0,0,79,29,'Go';checkbox 2,0,40,79,59,'Check';");
    for (int id : {1, 2}) {
        QWidget* control = widget<QWidget>(*window, id);
        control->setFocus();
        QTest::keyPress(control, Qt::Key_Space); // the control takes the space for itself
        QTest::keyPress(control, Qt::Key_A);
        QTest::keyRelease(control, Qt::Key_A);
        QTest::keyRelease(control, Qt::Key_Space);
        const std::string sent = takeSent();
        // Searched for rather than compared whole, since the space also works the control and may
        // add that control's packets.
        EXPECT_NE(sent.find(packet("85 ******")), std::string::npos) << "control " << id;
        EXPECT_NE(sent.find(packet("85a******")), std::string::npos) << "control " << id;
    }
}

TEST_F(WidgetTest, AKeyAfterAPressWhoseControlWentAwayStillCounts) {
    window->show();
    run("button 1,0,0,79,29,'Go';button 2,0,40,79,69,'Next';");
    // The focus moves on before the release: the panel has the next key.
    QWidget* first = widget<QWidget>(*window, 1);
    first->setFocus();
    // The press gets no release on this control, so the panel must not treat the next space as a
    // repeat of it.
    QTest::keyPress(first, Qt::Key_Space);
    window->setFocus();
    QTest::keyPress(window.get(), Qt::Key_Space);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    // One packet for the press on the button and one for the press on the panel; the button's own
    // packets are not counted.
    EXPECT_EQ(keyPackets(takeSent()), 2);
    // The control goes (a screen change by the button) before its release.
    QWidget* second = widget<QWidget>(*window, 2);
    second->setFocus();
    QTest::keyPress(second, Qt::Key_Space);
    // Deletes the control while its key is still down, so its release can never arrive there.
    run("delctrl 2;");
    window->setFocus();
    QTest::keyPress(window.get(), Qt::Key_Space);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_EQ(keyPackets(takeSent()), 2);
}

TEST_F(WidgetTest, APressOnAStaticOrAProgressBarIsNoTouch) {
    window->show();
    run("static 1,20,20,139,39,'Label';xprogress 2,20,60,279,79,100;");
    for (int id : {1, 2}) {
        QWidget* control = widget<QWidget>(*window, id);
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(5, 5));
        // Qt passes a mouse event that a control ignores to its parent, where it could be taken
        // for a touch of the panel.
        EXPECT_EQ(takeSent(), "") << "control " << id;
    }
    // A touch of the bare panel released over a control still ends with its release.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(25, 25));
    // The coordinates are three hex digits each: 300 is 12C and 25 is 019. The digit after 84 is 1
    // for the press and 0 for the release.
    EXPECT_EQ(takeSent(), packet("84112C12C") + packet("840019019"));
    run("showctrl 1,0;"); // a hidden control leaves the panel bare
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(takeSent(), packet("841019019") + packet("840019019"));
}

TEST_F(WidgetTest, EveryKindOnThePanel) {
    run("clear &HF0E0D0;ctrlfont 12,'Tahoma';button 1,20,20,139,59,'Push';"
        "buttonstylesolid &HFFFFFF,&H008000,&H000000;button 2,160,20,279,59,'Solid';buttonstylenormal;"
        "checkbox 3,20,80,139,99,'Check';toggle 4,160,80,279,109,'Toggle';"
        "xprogress 5,20,130,279,149,100;setctrl 5,$position,60;yprogress 6,300,20,319,149,100;"
        "setctrl 6,$position,30;xslider 7,20,170,279,199,100,&H00C000,6,&H0000FF;setctrl 7,$position,40;"
        "yslider 8,340,20,369,149,100;setctrl 8,$position,75;"
        "ctrlcolor &H800000,&HC0FFFF;static 9,20,220,279,239,'Static, centred',$center;");
    EXPECT_EQ(window->WidgetCount(), 9);
    const QImage panel = testing::renderWidget(*window);
    testing::saveScreen(panel, "panel_engine_widgets");
    // &HC0FFFF has its blue byte first, so the static is pale yellow.
    EXPECT_EQ(panel.pixelColor(25, 235), QColor(0xFF, 0xFF, 0xC0));  // the static's back colour
    EXPECT_EQ(panel.pixelColor(500, 300), QColor(0xD0, 0xE0, 0xF0)); // the panel's
    const QImage progress = widget<QWidget>(*window, 5)->grab().toImage();
    // The bar is 260 pixels wide and stands at 60 of 100, so it is filled to about x 156: 60 lies
    // in the filled part and 240 beyond it.
    EXPECT_NE(progress.pixelColor(60, 10), progress.pixelColor(240, 10)); // filled part and empty part
}

} // namespace
} // namespace kq
