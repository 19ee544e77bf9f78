// The read requests on the wire and their failures, and switching the monitor on and off.
#include "MonitorRig.h"

#include "ide/link/ModuleProtocol.h"
#include "ide/monitor/MonitorMessages.h"

#include <gtest/gtest.h>

namespace kq::monitor::test {
namespace {

using namespace std::chrono_literals;

TEST(MonitorReads, AWordAndAByteOnTheWireWithTheirReplies) {
    MonitorRig r;
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    r.ram.setWord(572, 10, 0x1234);
    r.ram.setByte(0x02A4, 0x5A);
    MonitorReads& reads = r.control.reads();
    // A word takes two bytes, so word 10 of the area at 572 starts at byte 572 + 2 * 10 = 592;
    // ReadWord takes that byte address, not the word index.
    EXPECT_EQ(reads.ReadWord(572 + 20), 0);
    EXPECT_EQ(r.h.link.ReplyLow, 0x34);
    EXPECT_EQ(r.h.link.ReplyHigh, 0x12);
    EXPECT_EQ(reads.ReadByte(0x02A4), 0);
    EXPECT_EQ(r.h.link.ReplyLow, 0x5A);
    // 592 = 0x0250; the low byte 0xA4 of 0x02A4 is a command byte and travels escaped.
    EXPECT_EQ(r.received(), std::string("\x02\x50\xA4", 3) + std::string("\x02\x14\xE0\xA9", 4));
}

// Two stray bytes wait in the port before the request goes out. Were pending input not dropped
// first, the read would report Ok with 0x77 and 0x66 in place of the 0x02 and 0x01 that make up
// 0x0102.
TEST(MonitorReads, ALateByteFromAnEarlierPollIsNeverTakenForTheReply) {
    MonitorRig r;
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    r.ram.setWord(572, 0, 0x0102);
    r.h.sim.print(std::string("\x77\x66", 2)); // the answer to a poll that gave up waiting
    ASSERT_TRUE(r.h.port.waitReadable(500ms));
    // waitReadable can return on the first stray byte; the pause lets the second arrive too.
    std::this_thread::sleep_for(20ms);
    ASSERT_EQ(r.control.reads().readWord(572), ReadResult::Ok);
    EXPECT_EQ(r.h.link.ReplyLow, 0x02);
    EXPECT_EQ(r.h.link.ReplyHigh, 0x01);
}

// A failed read leaves ReplyLow and ReplyHigh alone, so a caller must look at the result before
// using them: after the failures they still hold 0x0A0B from the good read. readWord tells a
// silent module (NoReply) from a closed port (PortError), while ReadByte answers the silent module
// with -1.
TEST(MonitorReads, NoReplyAndAClosedPortFailAndKeepTheLastReply) {
    MonitorRig r;
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    r.ram.setWord(572, 0, 0x0A0B);
    ASSERT_EQ(r.control.reads().readWord(572), ReadResult::Ok);
    r.h.sim.setFaults({.silent = true});
    EXPECT_EQ(r.control.reads().readWord(572), ReadResult::NoReply);
    EXPECT_EQ(r.control.reads().ReadByte(572), -1);
    EXPECT_EQ(r.h.link.ReplyLow, 0x0B);
    EXPECT_EQ(r.h.link.ReplyHigh, 0x0A);
    r.h.port.close();
    EXPECT_EQ(r.control.reads().readWord(572), ReadResult::PortError);
}

TEST(MonitorControl, RefusalsOfTheToggle) {
    {
        MonitorRig r;
        // The rig clears this flag, so the refusal has to be set up by hand.
        r.h.target.NotYetDownloaded = true;
        r.control.mnuMonitor_Click();
        ASSERT_EQ(r.host.messages.size(), 1u);
        EXPECT_EQ(r.host.messages[0].text, "Don't have information about device. You need to download first");
        EXPECT_EQ(r.host.messages[0].title, "Keldar Studio  Message");
        EXPECT_FALSE(r.h.link.monitoring);
        EXPECT_FALSE(r.h.port.isOpen());
    }
    {
        // The terminal opened by hand for a program without DEBUG keeps the port.
        MonitorRig r;
        r.h.link.debugTerminalHoldsPort = true;
        r.h.ctx.profile.korean = true;
        r.control.mnuMonitor_Click();
        ASSERT_EQ(r.host.messages.size(), 1u);
        EXPECT_EQ(
            r.host.messages[0].text,
            "다른곳에서 COM포트를 사용중에 있습니다. 타임차트 모니터 또는 디버그 터미널을 종료하십시요");
        EXPECT_FALSE(r.h.link.monitoring);
    }
    {
        // With DEBUG in the program the toggle closes the terminal and starts.
        MonitorRig r;
        r.h.link.debugTerminalHoldsPort = true;
        r.h.target.UsesDebug = true;
        r.control.mnuMonitor_Click();
        EXPECT_TRUE(r.host.messages.empty());
        // Closing the terminal has to be the first host call: the recording host drops
        // debugTerminalHoldsPort there, and until then the port counts as taken.
        EXPECT_EQ(r.host.calls.front(), "closeDebugTerminal");
        EXPECT_TRUE(r.h.link.monitoring);
    }
}

TEST(MonitorControl, StartReadsTheForceMaskAndStopGivesThePortBack) {
    MonitorRig r;
    // Bit 5 (0x20) of mask byte 1 is point 1 * 8 + 5 = 13, the one forced(1, 5) asks for below.
    r.ram.setByte(536 + 1, 0x20); // P13 forced
    r.ram.setByte(536 + 15, 0x81);
    r.host.boardHeight = 7777;
    // Any value but 0 will do here, so that the check below proves the start resets it.
    r.h.link.ForcePopupPending = -1;
    r.control.mnuMonitor_Click();
    ASSERT_TRUE(r.h.link.monitoring);
    std::string expected;
    for (int n = 0; n < 16; ++n)
        expected += readByteFrame(static_cast<std::uint16_t>(536 + n));
    // The whole transcript must match: 16 byte reads from 536 to 551 in rising order and nothing
    // else, so no board poll belongs to the start itself.
    EXPECT_EQ(r.received(), expected);
    EXPECT_EQ(r.records.image.ForceImage[1], 0x20);
    EXPECT_EQ(r.records.image.ForceImage[15], 0x81);
    EXPECT_TRUE(r.records.image.forced(1, 5));
    EXPECT_EQ(r.h.link.PollBottom, 7777);
    EXPECT_EQ(r.h.link.ForcePopupPending, 0);
    EXPECT_EQ(r.host.caption, "Ladder &Monitor off");
    EXPECT_TRUE(r.host.monitorToolbar);
    EXPECT_EQ(r.host.calls.back(), "drawCursor");
    EXPECT_EQ(r.host.timerMs, 600);
    EXPECT_TRUE(r.h.port.isOpen());

    r.control.mnuMonitor_Click();
    EXPECT_FALSE(r.h.link.monitoring);
    EXPECT_FALSE(r.h.port.isOpen());
    EXPECT_EQ(r.host.caption, "Ladder &Monitoring Start");
    EXPECT_FALSE(r.host.monitorToolbar);
    EXPECT_EQ(r.host.timerMs, 0);
    EXPECT_EQ(r.host.calls.back(), "drawCursor");

    // Again: the port opens again and the mask is read afresh.
    r.h.sim.clearTranscript();
    r.ram.setByte(536 + 1, 0);
    // The speed is looked up at each start, so a change made while the monitor is off takes
    // effect: 5 gave 600 ms, 0 gives 100 ms.
    r.monSpeed = 0;
    r.control.mnuMonitor_Click();
    EXPECT_EQ(r.received(), expected);
    EXPECT_FALSE(r.records.image.forced(1, 5));
    EXPECT_EQ(r.host.timerMs, 100);

    // A mask byte without an answer keeps its value; every byte after it is still read.
    r.control.mnuMonitor_Click();
    r.h.sim.clearTranscript();
    r.ram.setByte(536 + 1, 0x20);
    r.ram.setByte(536 + 15, 0x02);
    r.h.sim.setFaults({.silentReads = {536}});
    // Marks the image byte so that a kept value can be told from one overwritten with 0.
    r.records.image.ForceImage[0] = 0x44;
    r.control.mnuMonitor_Click();
    ASSERT_TRUE(r.h.link.monitoring);
    EXPECT_EQ(r.received(), expected);
    EXPECT_EQ(r.records.image.ForceImage[0], 0x44);
    EXPECT_EQ(r.records.image.ForceImage[1], 0x20);
    EXPECT_EQ(r.records.image.ForceImage[15], 0x02);
}

TEST(MonitorControl, AStartThatCannotOpenThePortChangesNothing) {
    MonitorRig r;
    r.h.port.setDevicePath("/nonexistent/tty");
    r.control.mnuMonitor_Click();
    ASSERT_EQ(r.h.host.boxes.size(), 1u);
    EXPECT_EQ(r.h.host.boxes[0].text, "Invalid RS232C Port !!! ");
    EXPECT_FALSE(r.h.link.monitoring);
    EXPECT_EQ(r.host.caption, "");
    EXPECT_EQ(r.host.timerMs, 0);
}

TEST(MonitorControl, StopWhileOffStillRedrawsAndClosesThePort) {
    MonitorRig r;
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    r.control.StopMonitoring();
    EXPECT_FALSE(r.h.port.isOpen());
    // The whole list is compared, so the order counts: first the ladder, then the cursor, and no
    // other recorded call.
    EXPECT_EQ(r.host.calls, (std::vector<std::string>{"redrawLadder", "drawCursor"}));
}

// A busy link refuses the start with one message and before any mask byte is requested, so no
// monitor read gets mixed into the exchange under way.
TEST(MonitorControl, ACommandWaitingForTheModuleKeepsThePort) {
    MonitorRig r;
    r.h.link.busy = true;
    r.control.StartMonitoring();
    EXPECT_FALSE(r.h.link.monitoring);
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_TRUE(r.received().empty());
}

} // namespace
} // namespace kq::monitor::test
