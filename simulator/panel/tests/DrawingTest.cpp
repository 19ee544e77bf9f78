// The drawing, text and picture commands on the engine window's off-screen picture, checked by
// its pixels; full-screen mode with its timed notice; the dump label.
#include "simulator/panel/BmpFile.h"
#include "simulator/panel/CQlwMWindow.h"
#include "simulator/panel/CQlwTimedDlg.h"
#include "simulator/panel/PanelColor.h"
#include "simulator/panel/tests/TestBitmaps.h"

#include "framework/qt/FxQtText.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace kq {
namespace {

namespace fs = std::filesystem;

// Each test sends panel commands as text to a real window through run(), then checks the result in
// the pixels of the off-screen bitmap behind ScreenDC() or in window state such as currentX,
// textRect and timed.pendingMessage. SetUp builds a fresh window for every test, so tests do not
// affect one another. Within one test the picture and the drawing style carry over between run()
// calls, so a later command inherits the colour, dot size, font and cursor of earlier ones. Where
// something is painted over the picture rather than into it, the whole widget is rendered instead.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(card.path());
        window = std::make_unique<CQlwMWindow>(nullptr, &clock, nullptr);
        window->resize(800, 480);
        // With these timers stopped, nothing periodic changes the picture between a command and
        // its check. A test that needs a tick calls OnTimer itself.
        for (auto id : {CQlwMWindow::kTimerDrain, CQlwMWindow::kTimerDemo, CQlwMWindow::kTimerSysMessage})
            window->Timer(id)->stop();
        window->InitMWindow(2, nullptr, nullptr, card.path().string());
        testing::renderWidget(*window); // the first paint makes the picture
    }
    // The checks read pixels straight after this call, so they rely on the commands having been
    // carried out by the time it returns. The bytes are parsed as multi-byte text, so anything
    // beyond ASCII must already be in the panel's code page.
    void run(const std::string& commands) {
        window->SHCMParseMBCSNoTimeOut(reinterpret_cast<const unsigned char*>(commands.data()),
                                       static_cast<int>(commands.size()), 1);
    }
    QColor at(int x, int y) const { return window->ScreenDC()->bitmap().pixelColor(x, y); }
    const QImage& picture() const { return window->ScreenDC()->bitmap(); }
    int count(const QColor& c, const QRect& area) const { return testing::countPixels(picture(), c, area); }

    testing::ScopedXdgHome home;
    testing::TempDir card;
    platform::FakeClock clock;
    // Declared last so that it is destroyed first: the window holds a pointer to the clock and
    // works on the card folder, and both must outlive it.
    std::unique_ptr<CQlwMWindow> window;
};

// Command colours put blue in the high byte and red in the low one, the reverse of QColor's
// argument order, hence the &H values beside the two colours below.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);  // &H0000FF
const QColor kBlue(0, 0, 255); // &HFF0000

TEST_F(DrawingTest, BoxCoversBothCornersWhicheverWayTheyAreGiven) {
    // The first box is given from bottom right to top left, the second is the same box in normal
    // order, 100 pixels to the right. The loop can therefore check both with one offset.
    run("box 10,10,5,5;box 105,5,110,10;");
    for (int dx : {0, 100}) {
        EXPECT_EQ(at(5 + dx, 5), kBlack);
        EXPECT_EQ(at(10 + dx, 10), kBlack);
        EXPECT_EQ(at(10 + dx, 5), kBlack);
        // Both corners belong to the box: 5 to 10 is six pixels wide, so column 11 is the first
        // one outside.
        EXPECT_EQ(at(11 + dx, 10), kWhite);
        EXPECT_EQ(at(7 + dx, 7), kWhite);
    }
    EXPECT_EQ(picture().copy(5, 5, 6, 6), picture().copy(105, 5, 6, 6));
}

TEST_F(DrawingTest, LinesFollowTheCurrentPointAndDotSize) {
    run("color &H0000FF;dotsize 1;line 0,100,50,100;lineto 50,150;moveto 200,100;lineto 250,100;pset "
        "300,300;");
    EXPECT_EQ(at(25, 100), kRed);
    EXPECT_EQ(at(50, 125), kRed);
    EXPECT_EQ(at(225, 100), kRed);
    EXPECT_EQ(at(150, 100), kWhite); // moveto drew nothing
    EXPECT_EQ(at(300, 300), kRed);
    // The last command was pset at 300,300, yet the current point is still the end of the lineto
    // before it: pset does not move it.
    EXPECT_EQ(window->currentX, 250);
    run("dotsize 5;line 400,200,500,200;");
    // A strip one pixel wide and eleven high across the line at y 200, so the count of red pixels
    // is the line's thickness.
    EXPECT_EQ(count(kRed, QRect(450, 195, 1, 11)), 5);
}

TEST_F(DrawingTest, CircleStopsBeforeItsRightEdgeCirclefillReachesIt) {
    run("circle 0,0,10,10;color &HFF0000;circlefill 20,0,30,10;circlefill 40,0,60,20,&H0000FF,2;");
    // Column 10 is the right edge given in the command. The outline ends in column 9, while the
    // filled shape below does reach its given edge at column 30.
    EXPECT_EQ(count(kBlack, QRect(10, 0, 1, 11)), 0);
    EXPECT_GT(count(kBlack, QRect(9, 0, 1, 11)), 0);
    EXPECT_GT(count(kBlue, QRect(30, 0, 1, 11)), 0);
    EXPECT_EQ(at(25, 5), kBlue); // filled
    EXPECT_EQ(at(50, 10), kBlue);
    EXPECT_GT(count(kRed, QRect(40, 0, 22, 22)), 20); // its border
}

TEST_F(DrawingTest, BoxfillPlainAndBevelled) {
    run("color &H00FF00;boxfill;");
    EXPECT_EQ(count(QColor(0, 255, 0), QRect(0, 0, 800, 480)), 800 * 480);

    // A grey with equal channels leaves room to move both ways, so the light and dark sides of the
    // bevel can each be told from the fill.
    const COLORREF c = 0x808080;
    run("color &H808080;boxfill 0,0,9,9,$pop,100;boxfill 20,0,29,9,$push,100,50;boxfill "
        "40,0,49,9,&HFF0000,2;");
    // Two frames: the outer carries half the percentage, the inner none.
    EXPECT_EQ(at(0, 0), FxQColor(FxAddToColor(c, 25)));
    EXPECT_EQ(at(9, 9), FxQColor(FxSubtractFromColor(c, 25)));
    EXPECT_EQ(at(1, 1), FxQColor(c));
    // A pushed bevel swaps the shades of a popped one: dark at the top left, light at the bottom
    // right. The shift is 25 for both boxes, although the first leaves out the final 50.
    EXPECT_EQ(at(20, 0), FxQColor(FxSubtractFromColor(c, 25)));
    EXPECT_EQ(at(29, 9), FxQColor(FxAddToColor(c, 25)));
    EXPECT_EQ(at(40, 0), kBlue);
    EXPECT_EQ(at(41, 1), kBlue);
    // The border of 2 takes columns 40 and 41, so the grey fill starts at 42.
    EXPECT_EQ(at(42, 2), FxQColor(c));
}

TEST_F(DrawingTest, RoundedBoxesKeepTheirRadiiWithinTheBox) {
    // Radii of 50 do not fit in a box of 20, so they are cut down until the shape is round. The
    // middle of each side is still reached, while the corner stays empty.
    run("color &H0000FF;roundboxfill 0,0,20,20,50,50;");
    EXPECT_EQ(at(0, 0), kWhite); // outside the rounded corner
    EXPECT_EQ(at(10, 0), kRed);
    EXPECT_EQ(at(0, 10), kRed);
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(21, 10), kWhite);
    run("color &H808080;roundboxfill 100,0,140,40,10,10,$pop,40;");
    // Column 120 is midway along the top and bottom edges, clear of the corners of radius 10, so
    // each sample sees a single bevel shade.
    EXPECT_EQ(at(120, 0), FxQColor(FxScaleColorUp(0x808080, 40)));   // top edge: light
    EXPECT_EQ(at(120, 40), FxQColor(FxDarkenColorBy(0x808080, 40))); // bottom edge: dark
    run("color 0;roundbox 200,0,220,20,50;");
    EXPECT_EQ(at(210, 0), kBlack);
    EXPECT_EQ(at(200, 0), kWhite);
    EXPECT_EQ(at(210, 10), kWhite);
}

TEST_F(DrawingTest, ArcsAndTheirAngles) {
    // 370 degrees is the same direction as 10, so the start and the end of this arc coincide.
    run("arc 0,0,100,100,370,10;");
    EXPECT_EQ(count(kBlack, QRect(0, 0, 101, 101)), 0); // one vertex: nothing
    // Going from 300 to 60 passes through 0, a sweep of 120 degrees. With radius 50 around x 250
    // the arc ends at x 275, so the strip from 280 lies wholly within it and the left side stays
    // empty.
    run("arc 200,0,300,100,300,60;");
    EXPECT_GT(count(kBlack, QRect(280, 0, 21, 101)), 30); // around 0 degrees, on the right
    EXPECT_EQ(count(kBlack, QRect(200, 0, 30, 101)), 0);  // nothing on the left
    run("arc 400,0,500,100,30,-1;");                      // the second part is the whole ellipse
    EXPECT_GT(count(kBlack, QRect(400, 0, 10, 101)), 5);
}

TEST_F(DrawingTest, HugeArcsAndShapesEndAndDrawWhatFallsOnThePanel) {
    // The arc is 4000000000 wide and the box spans the whole int range, so neither width fits in a
    // signed 32-bit number. Stepping through such shapes pixel by pixel would also keep the test
    // from ending in reasonable time.
    run("arc -2000000000,-2000000000,2000000000,2000000000,0,359;"
        "circle -100000,-100000,100000,100000;box -2147483648,0,2147483647,5;");
    // The arc and the circle are centred on 0,0 with radii far beyond the panel, so their outlines
    // miss it. The black pixels come from the box's top and bottom edges in rows 0 and 5.
    EXPECT_GT(count(kBlack, QRect(0, 0, 800, 6)), 700);
}

TEST_F(DrawingTest, BezierDrawsAndIsRefusedWithAThickPen) {
    run("bezier 0,200,100,100,200,300,300,200;");
    EXPECT_GT(count(kBlack, QRect(0, 100, 301, 201)), 150);
    // The refusal is not returned to the caller but left as a pending message, which is where this
    // file looks for errors of other commands too.
    run("dotsize 2;bezier 0,0,1,1,2,2,3,3;");
    EXPECT_EQ(window->timed.pendingMessage.text, "Too Big Dot Size for Bezier ! (maximum=1)");
}

TEST_F(DrawingTest, ClearUsesTheNewBackgroundAndResetsTheStyle) {
    run("color &H0000FF;dotsize 3;textcolor &HFF0000;clear &HFF0000;");
    EXPECT_EQ(count(kBlue, QRect(0, 0, 800, 480)), 800 * 480);
    EXPECT_EQ(window->color, 0);
    EXPECT_EQ(window->dotSize, 1);
    // The background is kept in panel byte order, so 0xFF0000 here is the blue counted above.
    EXPECT_EQ(window->backColor, 0xFF0000);
}

// Ink of the text: pixels that differ from the background.
int ink(const QImage& image, const QRect& area, const QColor& back) {
    int n = 0;
    // Both loops include the last row and column, since QRect's bottom() and right() are the last
    // ones inside. Keep the area within the image: outside it pixelColor gives an invalid colour,
    // which differs from the background and would count as ink.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != back)
                ++n;
    return n;
}

TEST_F(DrawingTest, PrintInCursorModeMovesTheCursorAlongTheLine) {
    run("textpos 20,20;print 'Hello';");
    // In cursor mode textRect.left is the cursor: print moves it past the text it has drawn.
    const int afterFirst = window->textRect.left;
    EXPECT_GT(afterFirst, 40);
    run("print 'World',300;"); // only x: the cursor again
    EXPECT_GT(window->textRect.left, afterFirst + 20);
    EXPECT_EQ(window->textRect.top, 20);
    EXPECT_GT(ink(picture(), QRect(20, 20, afterFirst - 20, 20), kWhite), 20);
    // This strip runs from the first cursor position to the second, so ink in it shows that
    // 'World' followed 'Hello' and did not start at the given x of 300.
    EXPECT_GT(ink(picture(), QRect(afterFirst, 20, window->textRect.left - afterFirst, 20), kWhite), 20);
    run("print 'Fixed',500,400;");
    EXPECT_GT(ink(picture(), QRect(500, 400, 60, 20), kWhite), 20);
    EXPECT_EQ(window->textRect.top, 20); // a given position leaves the cursor
}

TEST_F(DrawingTest, TextColoursBackgroundsAndBoxAlignment) {
    // The second textcolor leaves its first argument empty, which keeps the blue text and changes
    // just the background.
    run("textcolor &HFF0000,&H0000FF;print 'Opaque',10,10;textcolor ,$transparent;print 'Clear',10,60;");
    EXPECT_GT(count(kRed, QRect(10, 10, 60, 19)), 200); // the text background
    EXPECT_GT(count(kBlue, QRect(10, 10, 60, 19)), 10);
    EXPECT_EQ(count(kRed, QRect(10, 60, 60, 19)), 0);
    EXPECT_GT(count(kBlue, QRect(10, 60, 60, 19)), 10);

    run("textcolor 0,$transparent;textpos 100,200,300,240,$left;print 'I';");
    const int leftInk = ink(picture(), QRect(100, 200, 60, 41), kWhite);
    run("textpos 400,200,600,240,$right;print 'I';");
    EXPECT_GT(leftInk, 0);
    EXPECT_EQ(ink(picture(), QRect(400, 200, 150, 41), kWhite), 0);
    EXPECT_GT(ink(picture(), QRect(550, 200, 51, 41), kWhite), 0);
    run("textpos 10,300;");
    // A textpos with a point alone puts the alignment back to centred, dropping the $right of the
    // command before.
    EXPECT_EQ(window->textAlign, kKeyCenter);
}

TEST_F(DrawingTest, BoxModeTextIsCutAtTheBoxEdges) {
    run("textcolor 0,&HC0C0C0;textpos 100,100,140,120,$left;print 'WWWWWWWWWWWWWWWWWWWW';");
    // The box includes column 140, so the check starts at 141. Measured against white, it would
    // catch the grey text background spilling over as well as the letters.
    EXPECT_EQ(ink(picture(), QRect(141, 95, 200, 30), kWhite), 0);
    EXPECT_GT(ink(picture(), QRect(100, 100, 41, 21), QColor(0xC0, 0xC0, 0xC0)), 20);
}

TEST_F(DrawingTest, FontsFollowTheTextFontAndAreClamped) {
    run("textfont 8;print 'Small',10,10;");
    const QRect small = QRect(10, 10, 200, 60);
    const int smallInk = ink(picture(), small, kWhite);
    run("textfont 40;print 'Small',10,100;");
    // Five times the font size grows the letters in both directions, so ink should rise far more
    // than fivefold. The factor 4 leaves room for differences in how small text is rendered.
    EXPECT_GT(ink(picture(), QRect(10, 100, 400, 80), kWhite), 4 * smallInk);
    run("textfont ,'NanumGothic';textfont 600;");
    EXPECT_EQ(window->textFont.size, 600);
    EXPECT_EQ(window->textFont.face, "NanumGothic");
    run("print 'x',0,470;");
    // The limit is applied when text is printed, not when the font is set: textfont stores 600,
    // and print brings it down to 500.
    EXPECT_EQ(window->textFont.size, 500);
    // 31 is a control code, one below the space. The rfind with position 0 tests that the message
    // starts with the given words.
    run("printchr 31;");
    EXPECT_EQ(window->timed.pendingMessage.text.rfind("Parameter Error", 0), 0u);
}

TEST_F(DrawingTest, ShowcaseScreensInEnglishAndKorean) {
    run("clear &HF0F0F0;color &H808080;boxfill 20,20,220,120,$pop,60;roundboxfill "
        "240,20,440,120,20,20,$push,60;"
        "color &HC00000;circlefill 460,20,560,120,&H000000,2;color 0;arc 580,20,680,120,30,300;"
        "bezier 20,300,120,150,220,450,320,300;color &H0000C0;dotsize 3;box 350,150,780,460;dotsize 1;"
        "textfont 24,'NanumGothic',1;textcolor &H800000,$transparent;print 'Lumiscreen',360,170;"
        "textpos 360,240,770,280,$center;textcolor 0,&HFFFFC0;print 'Centred in its box';");
    testing::saveScreen(*window, "panel_drawing");

    // The code page must be set before run(), because the Korean text is passed as code page 949
    // bytes. It is put back at the end so that other tests do not inherit it, and a failed EXPECT
    // does not skip that step.
    platform::setAnsiCodePage(949);
    const std::string korean = platform::fromUtf8(949, "패널 화면 시험 : 한글");
    run("clear &HFFFFFF;textfont 28,'NanumGothic';textcolor 0,$transparent;print '" + korean + "',40,200;");
    testing::saveScreen(*window, "panel_text_korean");
    EXPECT_GT(ink(picture(), QRect(40, 200, 400, 50), kWhite), 300);
    platform::setAnsiCodePage(0);
}

// Colours here are 0xRRGGBB, unlike in the commands, so 0x0000FF is blue. Width and height must be
// at least 1, as the first pixel is overwritten to show which way up the picture is drawn.
void writeBmp(const fs::path& path, int w, int h, std::uint32_t rgb, bool disguise = false) {
    PanelBitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w * h), rgb);
    b.pixels[0] = 0x00FF00; // the top left pixel green
    std::string bytes = EncodeBmp24(b);
    if (disguise)
        BmpToCmpBytes(bytes);
    testing::writeFile(path, bytes);
}

TEST_F(DrawingTest, DrawimageDrawsABitmapOfTheCard) {
    writeBmp(card / "logo.bmp", 20, 10, 0x0000FF);
    run("drawimage 'logo.bmp',100,50;");
    EXPECT_EQ(at(100, 50), QColor(0, 255, 0));
    EXPECT_EQ(at(119, 59), kBlue);
    EXPECT_EQ(at(120, 59), kWhite);
    // The right and bottom of drawnRect lie one past the picture: 100 + 20 is 120, though the last
    // pixel drawn is at 119.
    EXPECT_EQ(window->drawing.drawnRect, (CQlwRect{100, 50, 120, 60}));

    run("drawimage 'logo.bmp',200,50,&HFF0000;"); // blue is transparent
    EXPECT_EQ(at(200, 50), QColor(0, 255, 0));
    EXPECT_EQ(at(210, 55), kWhite);

    testing::writeFile(card / "junk.bmp", "not a picture");
    run("drawimage 'junk.bmp',5,6;");
    // A file that exists but is no picture still leaves a rectangle, the panel's 800 by 480 moved
    // to 5,6. A missing file gives an empty one.
    EXPECT_EQ(window->drawing.drawnRect, (CQlwRect{5, 6, 805, 486}));
    run("drawimage 'missing.bmp',5,6;");
    EXPECT_EQ(window->drawing.drawnRect, (CQlwRect{0, 0, 0, 0}));
}

TEST_F(DrawingTest, APictureTooLargeToHoldIsNeitherDrawnNorCaptured) {
    // 8192 by 8192 is 67108864 pixels, four times the limit, yet at one bit each the file is only
    // about 8 MiB.
    testing::writeFile(card / "huge.bmp", testing::oneBitBmp(8192, 8192));
    run("drawimage 'huge.bmp',0,0;");
    const std::string notice =
        "Image Too Big : " + card.path().string() + "\\huge.bmp (more than 16777216 pixels)";
    EXPECT_EQ(window->timed.pendingMessage.text, notice);
    // Cleared so that the second check cannot pass on the message left by drawimage.
    window->timed.pendingMessage = {};
    EXPECT_EQ(at(0, 0), kWhite);
    run("capturefile 'huge.bmp';paste 0,0;");
    EXPECT_EQ(window->timed.pendingMessage.text, notice);
    EXPECT_EQ(at(0, 0), kWhite);
}

TEST_F(DrawingTest, CaptureAndPasteThroughTheSlots) {
    run("color &H0000FF;boxfill 10,10,19,19;capturescreen;clear;paste;");
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(20, 20), kWhite);
    EXPECT_EQ(window->bitmapSlots.SlotHandle(0).size(), QSize(800, 480));

    run("clear;paste 100,100,0,10,10,19,19;");
    // The source corners 10,10 and 19,19 are both included, so ten by ten pixels are copied out of
    // slot 0.
    EXPECT_EQ(count(kRed, QRect(0, 0, 800, 480)), 100);
    EXPECT_EQ(at(100, 100), kRed);
    EXPECT_EQ(at(109, 109), kRed);

    run("clear;paste 0,0,5;");
    EXPECT_EQ(count(kWhite, QRect(0, 0, 800, 480)), 800 * 480); // an empty slot draws nothing

    run("saveimage 'shot.bmp';paste 300,300,0,10,10,11,11;");
    EXPECT_EQ(at(300, 300), kRed); // the slot keeps its picture
    PanelBitmap saved;
    ASSERT_EQ(ReadPictureFile(card / "shot.bmp", saved), BmpStatus::kOk);
    EXPECT_EQ(saved.width, 800);
    // The screen was white when saveimage ran, so the red pixel shows that the file was written
    // from the slot and not from the screen.
    EXPECT_EQ(saved.at(15, 15), 0xFF0000u);

    writeBmp(card / "p.cmp", 30, 20, 0x00FF00, true);
    const std::string before = testing::readFile(card / "p.cmp");
    run("capturefile 'p.cmp',0,0,9,9,3;paste 500,400,3;");
    // After the file name come the corners and then the slot: 0,0 to 9,9 gives ten by ten pixels
    // in slot 3.
    EXPECT_EQ(window->bitmapSlots.SlotHandle(3).size(), QSize(10, 10));
    EXPECT_EQ(at(509, 409), QColor(0, 255, 0));
    EXPECT_EQ(testing::readFile(card / "p.cmp"), before);
    run("capturescreen 0,0,100000,100000,4;");
    EXPECT_TRUE(window->bitmapSlots.SlotHandle(4).isNull()); // too large to keep
}

TEST_F(DrawingTest, PicturesOutsideTheCardAreRefused) {
    // The picture really exists in a second folder, so the refusal is due to its place and not to
    // a missing file.
    testing::TempDir elsewhere;
    writeBmp(elsewhere / "x.bmp", 4, 4, 0x0000FF);
    run("drawimage '" + (elsewhere / "x.bmp").string() + "',0,0;");
    EXPECT_EQ(window->timed.pendingMessage.text.rfind("Path outside the Storage Card refused : ", 0), 0u);
    EXPECT_EQ(at(1, 1), kWhite);
}

TEST_F(DrawingTest, ClearmaxGoesFullScreenWithItsTimedNotice) {
    QWidget host;
    host.resize(800, 480);
    window->setParent(&host);
    window->hostWindow = &host;
    run("clearmax &H00FF00;");
    EXPECT_EQ(window->drawing.fullScreen, 1);
    // Going full screen takes the window out of its host, making it a top-level widget.
    EXPECT_EQ(window->parentWidget(), nullptr);
    ASSERT_TRUE(window->timedDlg);
    EXPECT_EQ(window->timedDlg->Text(), QString::fromUtf8(kFullScreenHint));
    testing::saveScreen(*window->timedDlg, "panel_fullscreen_notice");
    EXPECT_EQ(at(5, 5), QColor(0, 255, 0));
    // A QWidget deletes its children, and the local host is destroyed before the fixture's window.
    // Were the window still its child, it would be deleted twice.
    window->setParent(nullptr); // the host goes first
}

TEST_F(DrawingTest, TheDumpLabelBlinksOverTheCorner) {
    run("dump 1;");
    window->OnTimer(CQlwMWindow::kTimerDumpLabel);
    const QImage first = testing::renderWidget(*window);
    window->OnTimer(CQlwMWindow::kTimerDumpLabel);
    const QImage second = testing::renderWidget(*window);
    const QRect label = window->DumpLabelRect();
    const QColor a = FxQColor(CQlwMWindow::kDumpLabelColors[0]);
    const QColor b = FxQColor(CQlwMWindow::kDumpLabelColors[1]);
    // Which of the two colours the first tick shows is not assumed, so both are counted. The next
    // check needs just a change between the ticks.
    EXPECT_GT(testing::countPixels(first, b, label) + testing::countPixels(first, a, label), 500);
    EXPECT_NE(testing::countPixels(first, a, label), testing::countPixels(second, a, label));
    EXPECT_EQ(picture().pixelColor(label.center()), kWhite); // never in the picture itself
    testing::saveScreen(first, "panel_dumping");
}

} // namespace
} // namespace kq
