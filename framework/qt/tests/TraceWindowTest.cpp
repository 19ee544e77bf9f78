// The developer trace window by messages in and panes out, its loopback listener, and the trace
// client with the developer switch off and on.
#include "framework/qt/CFxTraceWnd.h"

#include "framework/FxPorts.h"
#include "framework/FxTraceClient.h"
#include "framework/qt/CFxWndUtil.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

namespace kq {
namespace {

// Messages go into the trace window through ParseCommand or its socket, and the tests read the
// panes back as text. The prefix picks the action: xts and xtd set and remove a watched value,
// xta1 and xta2 add a line to a log, xtclear empties the logs and xtrect moves the window. Log
// lines appear at once, but watched values reach their panes only through RefreshWatchPanes. The
// client tests add the sending side, where a marker file decides whether anything is sent.
std::string text(QTextEdit* pane) {
    return CFxWndUtil::GetWindowText(pane, false);
}

// Mirrors how the window spreads names over its three watch panes: the byte sum modulo 3. "a" is
// 97 and "d" is 100, so both fall in group 1. The unsigned type keeps bytes above 127 from
// counting as negative.
int groupOf(const std::string& name) {
    unsigned sum = 0;
    for (unsigned char c : name)
        sum += c;
    return static_cast<int>(sum % 3);
}

struct Window {
    Window() {
        // A counter replaces the random source, so the indent of a log line is known: a test sets
        // next to the number of blanks it expects.
        w.SetRandom([this] { return next++; });
        w.resize(600, 400);
    }
    // Both are declared before the window so that they outlive it: it draws numbers from next and
    // writes its position back to rect.
    int next = 0;
    FxRect rect{0, 0, 200, 700};
    CFxTraceWnd w{&rect};
};

TEST(TraceWindow, WatchedValuesGoToTheirPane) {
    Window t;
    for (const char* m : {"xts:speed=10", "xts:speed=12", "xts:a=b=c", "xts:=5", "xts:noequals", "bogus:x=1"})
        t.w.ParseCommand(m);
    // The later speed wins, the split is at the first equals sign, and an empty name is kept; a
    // message without an equals sign or with an unknown prefix stores nothing.
    EXPECT_EQ(t.w.Watched(), (StringMap{{"", "5"}, {"a", "b=c"}, {"speed", "12"}}));
    t.w.RefreshWatchPanes();
    EXPECT_NE(text(t.w.m_watch[groupOf("speed")]).find("speed=12"), std::string::npos);
    // A refresh rewrites the pane, so the old value must be gone.
    EXPECT_EQ(text(t.w.m_watch[groupOf("speed")]).find("speed=10"), std::string::npos);
    t.w.ParseCommand("xtd:speed");
    // Removing a name that was never set must do no harm.
    t.w.ParseCommand("xtd:absent");
    t.w.RefreshWatchPanes();
    EXPECT_EQ(text(t.w.m_watch[groupOf("speed")]).find("speed"), std::string::npos);
    // Two names of one group: comma and two blanks between them.
    Window two;
    two.w.ParseCommand("xts:a=1");
    two.w.ParseCommand("xts:d=2"); // 'a' + 3
    two.w.RefreshWatchPanes();
    EXPECT_EQ(text(two.w.m_watch[groupOf("a")]), "a=1,  d=2");
}

TEST(TraceWindow, LogLinesIndentColourAndTheDisplaySwitch) {
    Window t;
    t.w.ParseCommand("xta1:first");
    EXPECT_EQ(text(t.w.m_log1), "first\n"); // indent 0 from the first random number
    t.w.m_check->setChecked(false);
    // With the switch off a log line is not shown, while watched values still reach their pane.
    t.w.ParseCommand("xta1:hidden");
    t.w.ParseCommand("xts:n=1");
    t.w.RefreshWatchPanes();
    EXPECT_EQ(text(t.w.m_log1), "first\n");
    EXPECT_EQ(text(t.w.m_watch[groupOf("n")]), "n=1");
    t.w.m_check->setChecked(true);
    t.next = 3;
    // Percent signs must come through literally: the text is data, not a format.
    t.w.ParseCommand("xta2:second %s%n");
    EXPECT_EQ(text(t.w.m_log2), "   second %s%n\n");
    t.w.ParseCommand("xtclear");
    EXPECT_EQ(text(t.w.m_log1), "");
    EXPECT_EQ(text(t.w.m_log2), "");
}

TEST(TraceWindow, TimestampedLinesCarryTheTimeOfReceipt) {
    Window t;
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 7;
    // Minus one lets mktime work out daylight saving. Building the moment from local fields makes
    // the expected text hold in any time zone.
    local.tm_isdst = -1;
    platform::FakeClock clock;
    clock.setWallBase(std::chrono::system_clock::from_time_t(std::mktime(&local)));
    t.w.SetClock(&clock);
    t.next = 2;
    t.w.ParseCommand("xta1t:ready");
    EXPECT_EQ(text(t.w.m_log1), "  14:03:07 ready\n");
}

TEST(TraceWindow, RectanglesMoveTheWindowAndAreKept) {
    Window t;
    t.w.show();
    t.w.ParseCommand("xtrect:10,20,410,620");
    // The numbers are left, top, right and bottom, so the window becomes 410 - 10 = 400 wide and
    // 620 - 20 = 600 high.
    EXPECT_EQ(t.rect, (FxRect{10, 20, 410, 620}));
    EXPECT_EQ(t.w.geometry(), QRect(10, 20, 400, 600));
    t.w.ParseCommand("xtrect:10,20");
    // Numbers that are left out count as zero, and the short rectangle is stored all the same.
    EXPECT_EQ(t.rect, (FxRect{10, 20, 0, 0}));
    // An empty field and a non-number each give 0 and keep their place; the fifth field is
    // ignored.
    EXPECT_EQ(FxParseTraceRect("1,,x,4,9"), (FxRect{1, 0, 0, 4}));
}

TEST(TraceWindow, PanesFollowTheShapeOfTheWindow) {
    Window t;
    t.w.resize(600, 400);
    t.w.show();
    // The panes are laid out from resize events, which must be handled before the geometry is
    // read.
    QApplication::processEvents();
    // In the wide shape the watch panes are stacked on the left and the logs stand beside them. A
    // third of the height of 400 is 133, and the first pane starts 18 down.
    EXPECT_EQ(t.w.m_watch[0]->geometry(), QRect(1, 18, 238, 133 - 18));
    // QRect::bottom() is one less than top plus height, hence the added 1.
    EXPECT_EQ(t.w.m_watch[2]->geometry().bottom() + 1, 399);
    EXPECT_EQ(t.w.m_log1->geometry(), QRect(241, 0, 419 - 241, 400));
    EXPECT_EQ(t.w.m_log2->geometry(), QRect(421, 1, 599 - 421, 398));
    t.w.resize(400, 600);
    QApplication::processEvents();
    // In the tall shape the watch panes span the width in rows of 80, so the first log starts
    // below them at 3 * 80 = 240.
    EXPECT_EQ(t.w.m_watch[0]->geometry(), QRect(1, 18, 398, 80 - 18));
    EXPECT_EQ(t.w.m_log1->geometry().top(), 240);
    for (const char* m : {"xts:speed=12", "xts:port=COM3", "xts:state=running",
                          "xta1:GetAllAvailablePorts took 3", "xta2:download started", "xta2:page 1 of 40"})
        t.w.ParseCommand(m);
    t.w.RefreshWatchPanes();
    t.w.resize(600, 400);
    kq::testing::saveScreen(t.w, "fx_trace_window");
}

TEST(TraceWindow, LongLogsAreTrimmed) {
    Window t;
    t.w.m_check->setChecked(true);
    const std::string line(1000, 'x');
    // Even without indents, 820 lines of 1001 characters come to 820820, just enough to pass the
    // limit.
    for (int i = 0; i < 820; ++i)
        t.w.ParseCommand("xta1:" + line);
    // Trimmed to the last 10240 characters once it passed 819200, then a few more lines.
    const auto size = t.w.m_log1->toPlainText().size();
    EXPECT_GT(size, kTraceKeepChars);
    // Leaves room for ten lines of up to 1010 characters added after the trim.
    EXPECT_LT(size, kTraceKeepChars + 10 * 1010);
}

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(TraceWindow, ListensOnLoopbackOnlyAndBoundsWhatArrives) {
    Window t;
    // Port 0 lets the system choose a free one, which ListeningPort then reports to the sender.
    ASSERT_TRUE(t.w.Listen(0));
    EXPECT_EQ(t.w.ListeningAddress(), "127.0.0.1");
    auto sender = FxConnectTraceWindow(t.w.ListeningPort());
    ASSERT_TRUE(sender);
    sender->deliver("xta2:hello");
    // The length of 12 carries the zero byte and the tail over the connection; the value must end
    // at the zero.
    sender->deliver(std::string("xts:k=v\0tail", 12));
    sender->deliver("xta2:" + std::string(200000, 'y'));
    sender->deliver("xts:after=1");
    // The connection keeps its order, so once the last message has arrived the earlier ones have
    // been handled too.
    ASSERT_TRUE(waitFor([&] { return t.w.Watched().count("after"); }));
    EXPECT_EQ(t.w.Watched().at("k"), "v");
    const std::string log = text(t.w.m_log2);
    EXPECT_EQ(log.substr(0, 6), "hello\n");
    // The 200000 characters must be cut to the message bound; the extra 20 covers the hello line
    // and the indent.
    EXPECT_LE(log.size(), kTraceMaxMessage + 20);
}

class Recorder : public FxMessageBoxHost {
public:
    void showMessage(const std::string& text, const std::string& caption, unsigned) override {
        shown.emplace_back(text, caption);
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

// Stands in for the search for a window: find returns whatever the test stored, null by default,
// and create counts its calls and fails, which leads the client into its error path.
class RecordingWindows : public FxTraceWindows {
public:
    struct Target : FxTraceTarget {
        bool isVisible() override { return true; }
        void deliver(const std::string& m) override { sent.push_back(m); }
        std::vector<std::string> sent;
    };
    std::shared_ptr<FxTraceTarget> find() override { return found; }
    std::shared_ptr<FxTraceTarget> create(FxRect&) override {
        ++creates;
        return nullptr;
    }
    std::shared_ptr<Target> found;
    int creates = 0;
};

TEST(TraceClient, OffByDefaultAndOnWithTheSwitch) {
    kq::testing::TempDir dir;
    DebugMarker off((dir.path() / "absent").string());
    RecordingWindows windows;
    windows.found = std::make_shared<RecordingWindows::Target>();
    Recorder boxes;
    FxTraceClient quiet(&off, &boxes, &windows);
    quiet.FxTraceSend("x", false);
    quiet.FxEnsureTraceWindow();
    // With the marker absent the client does not even count as used, though a target was there to
    // be found.
    EXPECT_TRUE(quiet.IsFirstUse());
    EXPECT_TRUE(windows.found->sent.empty());

    // The file may be empty, as its presence alone turns tracing on. The temporary stream closes
    // at the end of the statement, before the client looks.
    std::ofstream(dir.path() / "marker") << "";
    DebugMarker on((dir.path() / "marker").string());
    FxTraceClient client(&on, &boxes, &windows);
    client.FxTraceSend("", false);
    client.FxTraceSend("ready", true);
    // Empty text still sends a line, and the flag adds the t that asks for a time.
    EXPECT_EQ(windows.found->sent, (std::vector<std::string>{"xta1:", "xta1t:ready"}));
    EXPECT_EQ(windows.creates, 0);

    // The port search reports its duration as one plain line.
    class NoPorts : public FxPortProbe {
    public:
        bool exists(int) override { return false; }
    } probe;
    StringArray ports;
    FxGetAllAvailablePorts(ports, "COM", probe,
                           [&](const std::string& line) { client.FxTraceSend(line.c_str(), false); });
    ASSERT_EQ(windows.found->sent.size(), 3u);
    // Searching backwards from position 0 tests for a prefix, since the duration after it varies.
    EXPECT_EQ(windows.found->sent[2].rfind("xta1:GetAllAvailablePorts took ", 0), 0u);

    RecordingWindows none;
    FxTraceClient failing(&on, &boxes, &none);
    failing.FxTraceSend("lost", false);
    failing.FxTraceSend("lost", false);
    // The second send neither tries to create a window again nor shows a second box.
    EXPECT_EQ(none.creates, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0],
              (std::pair<std::string, std::string>{"XTrace window could not be created", ""}));
}

TEST(TraceClient, FindsAnotherProcessWindowOrMakesItsOwn) {
    kq::testing::TempDir dir;
    std::ofstream(dir.path() / "marker") << "";
    DebugMarker on((dir.path() / "marker").string());
    // A window of "another process": listening, but not a window of this module's class.
    Window other;
    ASSERT_TRUE(other.w.Listen(0));
    FxQtTraceWindows windows(other.w.ListeningPort());
    FxTraceClient client(&on, nullptr, &windows);
    client.FxTraceSend("to the other", false);
    // The listener answered, so no window was made here.
    EXPECT_EQ(windows.OwnWindow(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !text(other.w.m_log1).empty(); }));
    EXPECT_NE(text(other.w.m_log1).find("to the other"), std::string::npos);

    // Nothing answers (port 0 takes no connection): the client makes its window and sends to it.
    FxQtTraceWindows own(0);
    FxTraceClient maker(&on, nullptr, &own);
    maker.FxTraceSend("first line", false);
    ASSERT_NE(own.OwnWindow(), nullptr);
    EXPECT_EQ(own.OwnWindow()->windowTitle(), "VudarORaror");
    EXPECT_EQ(own.OwnWindow()->size(), QSize(200, 700));
    // No event loop has run since the send, so a client's own window gets its lines directly.
    EXPECT_NE(text(own.OwnWindow()->m_log1).find("first line"), std::string::npos);
    own.OwnWindow()->close(); // the user closes it: later lines are dropped
    maker.FxTraceSend("dropped", false);
    // The closed window still exists, so its pane can be read.
    EXPECT_EQ(text(own.OwnWindow()->m_log1).find("dropped"), std::string::npos);
}

} // namespace
} // namespace kq
