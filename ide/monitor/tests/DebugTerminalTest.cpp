// The debug terminal: its placements, the port hand-over and back, the Run menu's refusals, and
// the road that opens it after Download and Run of a program that uses DEBUG.
#include "ide/monitor/DebugTerminal.h"
#include "framework/qt/CMSComm.h"
#include "ide/link/tests/road/RoadRig.h"
#include "terminal/CDlgTerm.h"
#include "terminal/CTermRichEdit.h"
#include "terminal/tests/TermRig.h"
#include "testing/qt/ScreenShot.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kq::monitor {
namespace {

using termtest::pumpUntil;

// Exercises the debug terminal window from its placement up to a full download that opens it. The
// placement cases are pure calculations on rectangles. The window tests build an Ide, which stands
// for the main window and lends the terminal its link state and serial port; the port must pass to
// the terminal on opening and come back on closing. The last test drives the Run command on a
// simulated module, with host callbacks that show and unload the terminal. Much of the window's
// work happens in the event loop, so these tests pump it until a condition holds.
struct PlaceCase {
    const char* name;
    short docked;
    bool maximised;
    bool click, checked;
    PlaceRect expected;
    short dockedAfter;
};

class Placements : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placements, WhereTheTerminalGoes) {
    const PlaceCase& c = GetParam();
    PlacementFacts f;
    f.window = {5, 6, 400, 300};
    f.main = {100, 50, 800, 600};
    f.mainMaximised = c.maximised;
    f.screenWidth = 1920;
    f.screenHeight = 1080;
    short docked = c.docked;
    // Both functions take the docked flag by reference and may change it: -1 is docked, 0 is
    // floating. A maximised main window turns -1 into 0 at opening.
    const PlaceRect r = c.click ? PlaceOnFixClick(f, c.checked, docked) : PlaceAtOpening(f, docked);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(docked, c.dockedAfter);
}

// Docked, the window stands at x = 100 + 800 = 900 with the main window's height. Floating, x is
// (1920 - 400) / 2 = 760 and the height becomes 466. At opening, y is centred with the old height,
// (1080 - 300) / 2 = 390; after an uncheck the new height counts, (1080 - 466) / 2 = 307.
INSTANTIATE_TEST_SUITE_P(
    DebugTerminal, Placements,
    ::testing::Values(
        PlaceCase{"FloatingCentredWithTheOldHeight", 0, false, false, false, {760, 390, 400, 466}, 0},
        PlaceCase{"DockedBesideTheMainWindow", -1, false, false, false, {900, 50, 400, 600}, -1},
        PlaceCase{"MaximisedMainWindowFloats", -1, true, false, false, {760, 390, 400, 466}, 0},
        PlaceCase{"CheckDocks", 0, false, true, true, {900, 50, 400, 600}, -1},
        PlaceCase{"CheckWithMaximisedFloats", 0, true, true, true, {760, 390, 400, 466}, 0},
        PlaceCase{"UncheckCentresTheNewHeight", -1, false, true, false, {760, 307, 400, 466}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the text and caption of each box and answers Ok at once, so no test blocks on a modal box.
// The other host calls do nothing.
class BoxRecorder : public link::LinkHost {
public:
    link::MsgResult messageBox(const std::string& text, const std::string& title, link::MsgIcon,
                               link::MsgButtons) override {
        boxes.push_back({text, title});
        return link::MsgResult::Ok;
    }
    void setStatusPanel(int, const std::string&) override {}
    void progress(int, int) override {}
    void stopMonitoring() override {}
    void closeDebugTerminal() override {}
    void downloadAndRun() override {}
    std::vector<termtest::Shown> boxes;
};

// The main window's share: the link, its port, its boxes, the terminal's owner.
struct Ide {
    // The terminal is handed the members declared above it. It must stay the last member, so that
    // they are built before it and destroyed after it.
    Ide() : terminal({link, idePort, host, profile, &main, ""}) {
        main.setGeometry(100, 80, 700, 500);
        main.show();
    }
    termtest::PortRig ports;
    link::LinkState link;
    platform::SerialPort idePort;
    BoxRecorder host;
    link::ProductTexts profile;
    QWidget main;
    DebugTerminal terminal;
};

// Needs an open window: Window() is null once the terminal has closed.
CQtrMainWnd& termOf(DebugTerminal& t) {
    return t.Window()->TermView1->Terminal();
}

std::string screenLine(DebugTerminal& t, std::size_t i) {
    const TermScreen& s = termOf(t).m_pDlgTerm->m_reRx->Screen();
    return i < s.lineCount()
               ? QString::fromUcs4(s.line(i).data(), static_cast<qsizetype>(s.line(i).size())).toStdString()
               : "<none>";
}

TEST(DebugTerminal, TakesThePortFromTheIdeAndGivesItBack) {
    Ide ide;
    testing::PtyPair& module = ide.ports.pty(3);
    // PortNum counts from 0 and the terminal's port_num from 1, hence 2 here and 3 in the check
    // below.
    ide.link.PortNum = 2; // the terminal is told port 3
    ide.idePort.setDevicePath(module.slavePath());
    // Opened first, so that the test sees the terminal make the IDE let go of a port in use.
    ASSERT_TRUE(ide.idePort.open());

    ide.terminal.mnuBasicDebugTerminal_Click();
    ASSERT_NE(ide.terminal.Window(), nullptr);
    EXPECT_FALSE(ide.idePort.isOpen());
    EXPECT_TRUE(ide.link.debugTerminalHoldsPort);
    // The preferences and the port are checked only after the first paint has been handled in the
    // event loop.
    ASSERT_TRUE(pumpUntil([&] { return termOf(ide.terminal).m_bFirstPaint == 0; }));
    EXPECT_EQ(termOf(ide.terminal).m_pref.GetInt("port_num", 0), 3);
    EXPECT_EQ(termOf(ide.terminal).m_pref.GetInt("speed", 0), 115200);
    ASSERT_TRUE(termOf(ide.terminal).Comm()->IsPortOpened());

    // Bytes written to the master side reach the terminal as if the module had sent them.
    module.writeMaster("A = 5\r\n");
    EXPECT_TRUE(pumpUntil([&] { return screenLine(ide.terminal, 0) == "A = 5"; }));
    ide.terminal.Window()->resize(560, 466);
    testing::saveScreen(*ide.terminal.Window(), "debug_terminal");

    // A second open is refused while the terminal holds the port.
    ide.terminal.mnuBasicDebugTerminal_Click();
    ASSERT_EQ(ide.host.boxes.size(), 1u);
    EXPECT_EQ(ide.host.boxes[0].text,
              "You can't use Monitoring screen because another form use com port! : Time Chart Monitor");
    EXPECT_EQ(ide.host.boxes[0].caption, "Keldar Studio  Message");

    ide.terminal.Window()->cmdClose_Click();
    // The window goes away in the event loop, not within the click, so the test has to pump.
    ASSERT_TRUE(pumpUntil([&] { return ide.terminal.Window() == nullptr; }));
    EXPECT_FALSE(ide.link.debugTerminalHoldsPort);
    EXPECT_TRUE(ide.idePort.open()) << ide.idePort.lastError(); // the port is free again
}

TEST(DebugTerminal, RefusedWhileTheLadderMonitorRuns) {
    for (bool korean : {false, true}) {
        // A new Ide for each language starts with no boxes, so the count of one holds in both
        // passes.
        Ide ide;
        ide.profile.korean = korean;
        ide.link.monitoring = true;
        ide.terminal.mnuBasicDebugTerminal_Click();
        EXPECT_EQ(ide.terminal.Window(), nullptr);
        ASSERT_EQ(ide.host.boxes.size(), 1u);
        EXPECT_EQ(ide.host.boxes[0].text, korean
                                              ? "레더 모니터링중에는 DEBUG 터미널을 사용할 수 없습니다."
                                              : "Can't use DEBUG terminal because Ladder Monitor is running");
        EXPECT_EQ(ide.host.boxes[0].caption, "Keldar Studio  Error !");
        EXPECT_FALSE(ide.link.debugTerminalHoldsPort);
    }
}

TEST(DebugTerminal, FixRightSideDocksAndTheFlagOutlivesTheWindow) {
    Ide ide;
    ide.terminal.Show();
    frmDebug* w = ide.terminal.Window();
    w->chkFix->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called by hand.
    w->chkFix_Click();
    const QRect main = ide.main.frameGeometry();
    EXPECT_EQ(w->pos(), QPoint(main.x() + main.width(), main.y()));
    EXPECT_EQ(w->height(), main.height());
    // The flag lives in the terminal's context, not in the window, and so survives Unload.
    EXPECT_EQ(ide.terminal.Context().DebugTerminalDocked, -1);
    ide.terminal.Unload();
    EXPECT_FALSE(ide.link.debugTerminalHoldsPort);

    // The next opening docks at once, and shows the box checked.
    ide.terminal.Show();
    // Fetched again after each Show, since Unload discards the window that the old pointer named.
    w = ide.terminal.Window();
    EXPECT_EQ(w->pos(), QPoint(main.x() + main.width(), main.y()));
    EXPECT_TRUE(w->chkFix->isChecked());
    ide.terminal.Unload();

    // A maximised main window leaves no room: centred, 7000 twips high, unchecked.
    ide.main.showMaximized();
    ide.terminal.Show();
    w = ide.terminal.Window();
    EXPECT_EQ(w->height(), kFloatingHeight);
    EXPECT_FALSE(w->chkFix->isChecked());
    // Falling back to floating also clears the flag, so the docked state is lost and not merely
    // suspended.
    EXPECT_EQ(ide.terminal.Context().DebugTerminalDocked, 0);
}

TEST(DebugTerminalRoad, DownloadOfADebugProgramOpensTheTerminalOnTheModule) {
    link::roadtest::RoadRig rig;
    rig.project("DIM A AS INTEGER\r\nA = 5\r\nDEBUG A\r\nEND\r\n");
    DebugTerminal terminal({rig.link, rig.port, rig.host, rig.linkCtx.profile, nullptr, rig.settings.file()});
    // The road reaches the terminal only through these host callbacks, which here do the main
    // window's part.
    rig.host.onShowDebugTerminal = [&] { terminal.Show(); };
    rig.host.onCloseDebugTerminal = [&] { terminal.Unload(); };

    rig.road.mnuRun_Click();
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    ASSERT_NE(terminal.Window(), nullptr);
    EXPECT_TRUE(rig.link.debugTerminalHoldsPort);
    EXPECT_FALSE(rig.port.isOpen());
    ASSERT_TRUE(pumpUntil([&] { return termOf(terminal).m_bFirstPaint == 0; }));
    ASSERT_TRUE(termOf(terminal).Comm()->IsPortOpened());

    // What the program prints shows; what the user types reaches the module.
    rig.sim.print("A = 5\r\n");
    EXPECT_TRUE(pumpUntil([&] { return screenLine(terminal, 0) == "A = 5"; }));
    // Drops the bytes of the download, so that what is received below is just the typed text.
    rig.sim.clearTranscript();
    terminal.Window()->activateWindow();
    QPlainTextEdit* tx = termOf(terminal).m_pDlgTerm->m_reTx;
    tx->setFocus();
    // Activation and focus arrive through the event loop, so the keys wait until the input box
    // really has the focus.
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == tx; }));
    QTest::keyClicks(tx, "go");
    // The keys cross the serial line, so the module gets up to two seconds to see both bytes.
    EXPECT_TRUE(rig.sim.waitReceived(2, std::chrono::milliseconds(2000)));
    EXPECT_EQ(rig.sim.received(), "go");

    // Download and Run again: the terminal lets go first, and the IDE's port opens without a word.
    const int pages = rig.sim.pagesWritten();
    rig.road.mnuRun_Click();
    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    // More pages written shows that the second run really downloaded, which needs the port back
    // from the terminal.
    EXPECT_GT(rig.sim.pagesWritten(), pages);
    // One close in all: the first run found no terminal to close, the second closed the one it had
    // opened.
    EXPECT_EQ(rig.host.count("closeDebugTerminal"), 1);
    EXPECT_EQ(rig.host.count("showDebugTerminal"), 2);
    EXPECT_NE(terminal.Window(), nullptr);
}

} // namespace
} // namespace kq::monitor
