// Forced I/O on the cursor cell: the mask frames on the wire, the force image, the restart of the
// monitor, the refusals; and the monitored cell's click.
#include "MonitorRig.h"

#include "ide/link/ModuleProtocol.h"

#include <gtest/gtest.h>

namespace kq::monitor::test {
namespace {

namespace proto = link::protocol;

// Checks the force commands and the monitored cell's click against a simulated module. A command
// works on the cell under the cursor and changes single bits by mask: the bytes from 536 say which
// relays are forced, those from 552 to what value. SetUp puts the cursor on P13, which is byte 1,
// bit 5, so its mask is 32 to set and 255 - 32 = 223 to clear. A successful command starts the
// monitor again, which adds the 16 reads of restart() to the transcript.
struct Forced : ::testing::Test {
    MonitorRig r;
    void SetUp() override {
        r.cell(3, 2, ladder::NoContact, 6, 1, 5, 1); // P13
        ladder::placeCursor(r.view, 3, 2);
    }
    // The start that follows a successful command reads the 16 mask bytes again.
    static std::string restart() {
        std::string s;
        for (int n = 0; n < 16; ++n)
            s += readByteFrame(static_cast<std::uint16_t>(536 + n));
        return s;
    }
};

TEST_F(Forced, OnOffAndReleaseOfP13) {
    r.forced.mnuForceOn_Click();
    EXPECT_EQ(r.received(),
              maskFrame(536 + 1, 32, proto::OrBits) + maskFrame(552 + 1, 32, proto::OrBits) + restart());
    EXPECT_EQ(r.ram.byte(536 + 1), 32);
    EXPECT_EQ(r.ram.byte(552 + 1), 32);
    EXPECT_TRUE(r.records.image.forced(1, 5));
    EXPECT_TRUE(r.h.link.monitoring);
    EXPECT_TRUE(r.host.messages.empty());
    // The module's scan gives the forced relay its force value.
    r.ram.applyForces();
    EXPECT_TRUE(r.ram.bit(0, 13));

    r.h.sim.clearTranscript();
    // The last command left the monitor running; it is stopped so that the next one shows its own
    // restart.
    r.control.StopMonitoring();
    r.forced.mnuForceOff_Click();
    // Forcing off still sets the bit at 536, as the relay remains forced; only the value bit at
    // 552 is cleared.
    EXPECT_EQ(r.received(),
              maskFrame(536 + 1, 32, proto::OrBits) + maskFrame(552 + 1, 223, proto::AndBits) + restart());
    EXPECT_EQ(r.ram.byte(552 + 1), 0);
    r.ram.applyForces();
    EXPECT_FALSE(r.ram.bit(0, 13));

    r.h.sim.clearTranscript();
    r.control.StopMonitoring();
    r.forced.mnuForcerelease_Click();
    // Release clears the bit at 536 and sends nothing for the value byte.
    EXPECT_EQ(r.received(), maskFrame(536 + 1, 223, proto::AndBits) + restart());
    EXPECT_EQ(r.ram.byte(536 + 1), 0);
    EXPECT_FALSE(r.records.image.forced(1, 5));
    EXPECT_TRUE(r.h.link.monitoring);
}

TEST_F(Forced, AMissingAcknowledgeLeavesTheMonitorOffWithTheImageChanged) {
    r.h.sim.setFaults({.silent = true});
    r.forced.mnuForceOn_Click();
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "ACK Communication Error ");
    // The first frame went unanswered, so neither the value mask nor the restart follows.
    EXPECT_EQ(r.received(), maskFrame(536 + 1, 32, proto::OrBits));
    EXPECT_TRUE(r.records.image.forced(1, 5));
    EXPECT_FALSE(r.h.link.monitoring);
    EXPECT_FALSE(r.h.link.busy);

    r.host.messages.clear();
    r.forced.mnuForcerelease_Click();
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "Communication Error ");
    // The image follows the command even when the module does not answer, for release as for
    // force.
    EXPECT_FALSE(r.records.image.forced(1, 5));
}

TEST_F(Forced, RefusalsSendNothing) {
    // Byte 16 gives 16 * 8 = 128, one past P127, the last relay that the 16 mask bytes cover.
    r.cell(3, 2, ladder::NoContact, 6, 16, 0, 1); // P128 has no force bit
    r.forced.mnuForceOn_Click();
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "Wrong position ");
    EXPECT_TRUE(r.received().empty());

    MonitorRig k;
    k.h.ctx.profile.korean = true;
    k.h.port.setDevicePath("/nonexistent/tty");
    k.cell(1, 0, ladder::NoContact, 6, 0, 0, 1);
    ladder::placeCursor(k.view, 1, 0);
    k.forced.mnuForceOn_Click();
    // Two hosts are involved: the port reports to the link's, the force command to the monitor's.
    ASSERT_EQ(k.h.host.boxes.size(), 1u); // the port's own message first
    ASSERT_EQ(k.host.messages.size(), 1u);
    EXPECT_EQ(k.host.messages[0].text, "Com포트 오픈에러입니다.");
}

TEST_F(Forced, ClicksOnMonitoredCells) {
    r.cell(5, 4, ladder::Box, 15, 10, 0, 1);     // D10
    r.cell(6, 4, ladder::Box, 18, 7, 0, 1);      // D7 double word
    r.cell(7, 0, ladder::NoContact, 7, 0, 1, 1); // M1
    // Not monitoring: nothing.
    r.forced.MonitorCellClick();
    EXPECT_TRUE(r.host.calls.empty());

    r.control.StartMonitoring();
    r.forced.MonitorCellClick();
    EXPECT_FALSE(r.h.link.monitoring);
    EXPECT_EQ(r.h.link.ForcePopupPending, -1);
    EXPECT_EQ(r.host.calls.back(), "popupForceMenu");

    for (auto [row, name] : {std::pair{5, "D10"}, std::pair{6, "D7"}}) {
        // Each click on a D box stops the monitor, so it is started again for the next one.
        r.control.StartMonitoring();
        ladder::placeCursor(r.view, row, 4);
        r.forced.MonitorCellClick();
        EXPECT_EQ(r.records.DataModifyRequest, name);
        EXPECT_EQ(r.host.calls.back(), "showDataModify");
        EXPECT_FALSE(r.h.link.monitoring);
    }

    r.control.StartMonitoring();
    ladder::placeCursor(r.view, 7, 0);
    // Emptied after the start, so that a call made by the click alone would show.
    r.host.calls.clear();
    r.forced.MonitorCellClick();
    EXPECT_TRUE(r.h.link.monitoring);
    // The loop left "D7" here, so the request has been cleared since then.
    EXPECT_TRUE(r.records.DataModifyRequest.empty());
    EXPECT_TRUE(r.host.calls.empty());
}

} // namespace
} // namespace kq::monitor::test
