// The engine window headless: creation with its option file, the "Not Initialized" picture,
// draining by timer 1, touches and keys as packets on the virtual link, and the notice popup.
#include "simulator/panel/CQlwMWindow.h"
#include "simulator/panel/CQlwSysMsgDlg.h"

#include "platform/Clock.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace kq {
namespace {

// Pixels of the text's ink (antialiased, so not only pure black).
int darkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    // QRect::bottom() and right() are the last row and column inside the area, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                ++n;
    return n;
}

std::vector<CQlwSysMsgDlg*> popupsOf(QWidget& window) {
    std::vector<CQlwSysMsgDlg*> out;
    // children() lists direct children only. The popups belong to the window, so the returned
    // pointers must not be deleted or used after it is gone.
    for (QObject* child : window.children())
        if (auto* popup = dynamic_cast<CQlwSysMsgDlg*>(child))
            out.push_back(popup);
    return out;
}

// Collects the texts of message boxes, so that a test can check what was said and how often.
class RecordingMessages : public FxMessageHost {
public:
    void messageBox(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

class EngineWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window gets plain pointers to the clock and the message host. Both are declared
        // before it in the fixture and so are destroyed after it. Keep that order.
        window = std::make_unique<CQlwMWindow>(nullptr, &clock, &messages);
        window->resize(800, 480);
        for (auto id : {CQlwMWindow::kTimerDrain, CQlwMWindow::kTimerDemo, CQlwMWindow::kTimerSysMessage})
            window->Timer(id)->stop(); // the tests call the handlers themselves
        rx.resize(400, 200);
        check.setChecked(true);
    }
    testing::ScopedXdgHome home;
    platform::FakeClock clock;
    RecordingMessages messages;
    std::unique_ptr<CQlwMWindow> window;
    QTextEdit rx;
    QCheckBox check;
};

TEST_F(EngineWindowTest, BeforeInitMWindowThePanelIsWhiteAndSaysNotInitialized) {
    // The checks below hold with InitMWindow not yet called: by the time the first picture is
    // rendered, the background is ready and the size variables are set.
    const QImage picture = testing::renderWidget(*window);
    testing::saveScreen(picture, "panel_engine_not_initialized");
    EXPECT_EQ(window->drawing.backgroundReady, 1);
    EXPECT_EQ(window->variables["#sys_screen_width"], "800");
    EXPECT_EQ(window->variables["#sys_screen_height"], "480");
    // Nine tenths of the 384000 pixels is 345600, which leaves room for the text on the white
    // ground.
    EXPECT_GT(testing::countPixels(picture, Qt::white), 800 * 480 * 9 / 10);
    EXPECT_GT(darkPixels(picture, QRect(0, 50, 200, 20)), 20);

    window->InitMWindow(2, &rx, &check, "/card");
    const QImage ready = testing::renderWidget(*window);
    testing::saveScreen(ready, "panel_engine_ready");
    // The same area that held the text must now be free of ink, so the notice has to be painted
    // over and not merely left out of later drawing.
    EXPECT_EQ(darkPixels(ready, QRect(0, 50, 200, 20)), 0);
    EXPECT_EQ(window->files.storageFolder, "/card");
    EXPECT_EQ(window->drawing.systemCursor, 1);
}

TEST_F(EngineWindowTest, TimerOneDrainsTheRingThroughThePipeline) {
    testing::renderWidget(*window);
    int lines = 0;
    // A counter takes the place of the real executor, so the test sees how often the pipeline ran
    // the command and does not depend on drawing.
    window->SetExecutor(kCmdLine, [&lines](CQlwHCCommand&) {
        ++lines;
        return true;
    });
    // Text goes straight into the ring, as if it had been received. The unknown "foo" comes last
    // and must neither stay in the ring nor count as a line. It ends up as the pending notice.
    window->stream.receiveRing.AppendText("line 0,0,10,10;line 1,1,2,2;foo;");
    window->OnTimer(CQlwMWindow::kTimerDrain);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(window->stream.receiveRing.GetCount(), 0);
    EXPECT_EQ(window->timed.pendingMessage.text, "Unknown command :   foo");
}

TEST_F(EngineWindowTest, TheNoticePopupShowsTheMessageInItsColourOverThePanel) {
    window->show();
    window->ShowSysMessage("Unknown command :   foo", kErrorNoticeMs, kErrorNoticeColor);
    // The notice waits in pendingMessage until this handler runs and opens the popup. The timer
    // itself is stopped in SetUp, so the call is needed here.
    window->OnTimer(CQlwMWindow::kTimerSysMessage);
    const auto popups = popupsOf(*window);
    ASSERT_EQ(popups.size(), 1u);
    CQlwSysMsgDlg* popup = popups.front();
    EXPECT_EQ(popup->Text(), "Unknown command :   foo");
    EXPECT_EQ(popup->DisplayTimeMs(), 2500);
    const QImage picture = testing::renderWidget(*popup);
    testing::saveScreen(picture, "panel_engine_notice");
    // More than half of the area is enough, since the text covers part of the ground colour.
    EXPECT_GT(testing::countPixels(picture, QColor(0xFF, 0xD7, 0xD7)),
              picture.width() * picture.height() / 2);
    // Clearing the pending text keeps the next tick from opening the same notice again. The redraw
    // flag makes the panel draw the whole picture again.
    EXPECT_EQ(window->timed.pendingMessage.text, "");
    EXPECT_EQ(window->drawing.wholeRedraw, 1);
}

TEST_F(EngineWindowTest, TouchesAndKeysBecomePacketsOnTheVirtualLink) {
    window->InitMWindow(2, &rx, &check, "/card");
    window->show();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::keyClicks(window.get(), "A");
    // In text mode the bytes are characters: 38 34 is the code "84", 31 the pressed state, 31 32
    // 43 is "12C" for 300 and 30 43 38 is "0C8" for 200. The key packet fills its unused places
    // with 2A, an asterisk.
    EXPECT_EQ(rx.toPlainText().toStdString(),
              "02 38 34 31 31 32 43 30 43 38 03 : $on_touch (down : 300,200)\n"
              "02 38 34 30 31 32 43 30 43 38 03 : $on_touch (up : 300,200)\n"
              "02 38 35 41 2A 2A 2A 2A 2A 2A 03 : $on_key_press (ascii code=&H41)\n");
    EXPECT_EQ(window->variables["#sys_touch_x"], "300");
    testing::saveScreen(rx, "panel_engine_virtual_link");

    check.setChecked(false); // the serial line now, with no port open: nothing is shown
    QTest::keyClick(window.get(), Qt::Key_B);
    // The three lines from before must still be there, with none added by the key just typed.
    EXPECT_EQ(rx.toPlainText().count('\n'), 3);
}

TEST_F(EngineWindowTest, TheVirtualViewKeepsABoundedHistoryOfWholeLines) {
    window->InitMWindow(2, &rx, &check, "/card");
    // A line is about 100 characters long, so the loop appends about twice the limit and the view
    // has to drop old text.
    const int lines = 2 * CQlwMWindow::kRxViewMaxChars / 100;
    for (int i = 0; i < lines; ++i)
        window->AppendToRxView("line " + std::to_string(i) + " " + std::string(88, '.') + "\r\n", 0);
    const QString text = rx.toPlainText();
    EXPECT_LE(rx.document()->characterCount(), CQlwMWindow::kRxViewMaxChars);
    // Old text is dropped down to about kRxViewKeepChars. Since whole lines are removed, up to one
    // line more may go, hence the allowance of 100.
    EXPECT_GE(rx.document()->characterCount(), CQlwMWindow::kRxViewKeepChars - 100);
    // A cut in the middle of a line would leave a fragment at the top. The text must start with a
    // complete line and end with the newest.
    EXPECT_TRUE(text.startsWith(QStringLiteral("line "))) << text.left(20).toStdString();
    EXPECT_TRUE(text.endsWith(
        QString::fromStdString("line " + std::to_string(lines - 1) + " " + std::string(88, '.') + "\n")));
}

TEST_F(EngineWindowTest, AnOverflowLevelAboveTheLimitIsClampedWithAMessage) {
    kq::testing::TempDir dir;
    dir.write("brandel_option.ini", "[buffer]\r\noverflow_bytes=2000000\r\nwarning_bytes=10\r\n");
    // OnCreate is called directly, this time with an option file. 2000000 is above 1048576 (1024 *
    // 1024) and is lowered to it, while the warning level of 10 passes unchanged.
    window->OnCreate((dir / "brandel_option.ini").string());
    EXPECT_EQ(window->stream.overflowBytes, 1048576);
    EXPECT_EQ(window->stream.warningBytes, 10);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "BufferOverflowBytes cannot be more than 1048576 bytes");
}

TEST_F(EngineWindowTest, TheEngineResetClearsThePictureWidgetsAndParser) {
    testing::renderWidget(*window);
    // 17 is the length of the command with its closing semicolon. One character less would leave
    // the command unfinished and no widget would be made.
    window->SHCMParseMBCSNoTimeOut(reinterpret_cast<const unsigned char*>("static 9,0,0,9,9;"), 17, 1);
    EXPECT_TRUE(window->WidgetExists(9));
    // This is red, since a COLORREF keeps red in its low byte. It differs from the white that is
    // checked after the reset.
    window->backColor = 0x0000FF;
    window->SIInitialize();
    // An unfinished command is left waiting on purpose: the reset must also throw away text that
    // has not been run.
    window->stream.receiveRing.AppendText("box 1,");
    window->ResetEngine();
    EXPECT_FALSE(window->WidgetExists(9));
    EXPECT_EQ(window->stream.receiveRing.GetCount(), 0);
    EXPECT_EQ(window->screenDC->bitmap().pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(EngineWindowTest, TheFirmwareVersionVariableFollowsTheVersionNumbers) {
    testing::renderWidget(*window);
    EXPECT_EQ(window->variables["#sys_fw_ver"], "000"); // normal use: no version step

    // A developer's engine: the version step at creation fills the numbers from the built library.
    kq::testing::TempDir dir;
    // An empty file is enough as the library. The numbers expected below are those of
    // kEngineVersion, which could not be read from it.
    dir.write("engine.so", "");
    const std::filesystem::path config = std::filesystem::path(FxDebugMarkerPath()).parent_path();
    std::filesystem::create_directories(config);
    testing::writeFile(config / "panel-developer.ini",
                       "[paths]\nengine_library=" + (dir / "engine.so").string() + "\n");
    // The developer object below gets a pointer to this marker. Declared before the window, it is
    // destroyed after it.
    DebugMarker on((dir / "engine.so").string());
    auto dev = std::make_unique<CQlwMWindow>(nullptr, &clock, &messages);
    // This must be set before OnCreate, because the version step runs there.
    dev->developer = std::make_unique<CQlwDeveloper>(&on);
    dev->OnCreate("");
    dev->resize(800, 480);
    testing::renderWidget(*dev);
    const auto& v = dev->developer->version;
    EXPECT_EQ(v, kEngineVersion);
    // The three numbers are joined without separators, in the same form as the "000" of normal
    // use.
    EXPECT_EQ(dev->variables["#sys_fw_ver"],
              std::to_string(v[0]) + std::to_string(v[1]) + std::to_string(v[2]));
}

TEST(EngineWindowColours, InvertColorKeepsTheLow24Bits) {
    // Each byte is inverted: 12 becomes ED, 34 becomes CB and 56 becomes A9. The top byte must
    // come out as zero.
    EXPECT_EQ(CQlwMWindow::InvertColor(0xFF123456), 0xEDCBA9u);
}

} // namespace
} // namespace kq
