// The port, the waits and the address frames.
#include "LinkTestSupport.h"

#include "platform/Profile.h"
#include "testing/PtyPair.h"

#include <ctime>
#include <gtest/gtest.h>

namespace kq::link::test {
namespace {

// Takes numbers because a frame may hold 0x00, which would end a plain string literal, and values
// above 0x7F.
std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v)
        s += static_cast<char>(b);
    return s;
}

// Counts the calling thread alone, so the work of other threads does not blur the check that a
// wait blocks instead of spinning.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

TEST(AddressFrames, GoOutEscapedAndActOnModuleRam) {
    Harness h;
    ASSERT_EQ(h.rs.OpenPort(), 0);
    struct Case {
        const char* what;
        std::function<void()> send;
        std::string wire;
    };
    // A frame is the address high byte first, then any data, then the command code. A data or
    // address byte that equals a code is sent as two: 0xA1 becomes 0x11 0xE0, 0xAC becomes 0x1C
    // 0xE0 and 0xE0 itself becomes 0x1E 0xE0. The closing command code is never escaped. A 0x11
    // without 0xE0 after it stands for itself, which the second case checks.
    const Case cases[] = {
        {"WriteWord escapes A1 and E0", [&] { h.rs.SendWriteWord(0x00A1, 0xE0E0); },
         bytes({0x00, 0x11, 0xE0, 0x1E, 0xE0, 0x1E, 0xE0, 0xA1})},
        {"an escape code goes alone, a negative word in two's complement",
         [&] { h.rs.SendWriteWord(0x0011, static_cast<std::uint16_t>(-2)); },
         bytes({0x00, 0x11, 0xFF, 0xFE, 0xA1})},
        {"ReadByte", [&] { h.rs.SendReadByte(0x1234); }, bytes({0x12, 0x34, 0xA9})},
        {"ReadWord of an escaped address", [&] { h.rs.SendReadWord(0xACA6); },
         bytes({0x1C, 0xE0, 0x16, 0xE0, 0xA4})},
        {"AndBits", [&] { h.rs.SendAndBits(0x003F, 0x7F); }, bytes({0x00, 0x3F, 0x7F, 0xA6})},
        {"OrBits", [&] { h.rs.SendOrBits(0x003F, 0x80); }, bytes({0x00, 0x3F, 0x80, 0xAC})},
    };
    // The module's record grows over all cases, so this offset marks where the current frame
    // starts.
    std::size_t seen = 0;
    for (const auto& c : cases) {
        c.send();
        ASSERT_TRUE(h.sim.waitReceived(seen + c.wire.size(), std::chrono::seconds(2))) << c.what;
        EXPECT_EQ(h.sim.received().substr(seen), c.wire) << c.what;
        seen += c.wire.size();
        EXPECT_EQ(h.rs.WaitForBytes(1), 0) << c.what; // every frame has a reply
    }
    // The module stored the first word low byte first at 0x00A1.
    EXPECT_EQ(h.sim.ram(0x00A1), 0xE0);
    EXPECT_EQ(h.sim.ram(0x00A2), 0xE0);
    // Here the order of storage is visible: 0xFFFE leaves 0xFE at the lower address, while the two
    // equal bytes of 0xE0E0 could not tell.
    EXPECT_EQ(h.sim.ram(0x0011), 0xFE);
    EXPECT_EQ(h.sim.ram(0x0012), 0xFF);
}

TEST(AddressFrames, ReadWordJoinsLowThenHighByte) {
    Harness h;
    h.sim.setRam(0x0200, 0x34);
    h.sim.setRam(0x0201, 0x12);
    ASSERT_EQ(h.rs.OpenPort(), 0);
    h.rs.SendReadWord(0x0200);
    ASSERT_EQ(h.rs.WaitForWordReply(), 0);
    const std::string& r = h.rs.receiveBuffer();
    // The casts keep bytes of 0x80 and above from being sign-extended into the joined word; here
    // 0x34 | 0x12 << 8 gives 0x1234.
    EXPECT_EQ(static_cast<unsigned char>(r[0]) | static_cast<unsigned char>(r[1]) << 8, 0x1234);
}

TEST(AddressFrames, BitFramesChangeOnlyTheirBits) {
    Harness h;
    // 0x35 has bit 7 clear: OR with 0x80 gives 0xB5, and AND with 0x7F brings back 0x35 with the
    // other bits untouched.
    h.sim.setRam(63, 0x35);
    ASSERT_EQ(h.rs.OpenPort(), 0);
    h.rs.SendOrBits(63, 0x80);
    ASSERT_EQ(h.rs.WaitForBytes(1), 0);
    EXPECT_EQ(h.sim.ram(63), 0xB5);
    h.rs.SendAndBits(63, 0x7F);
    ASSERT_EQ(h.rs.WaitForBytes(1), 0);
    EXPECT_EQ(h.sim.ram(63), 0x35);
}

TEST(OpenPort, AnOpenPortIsLeftAsItIs) {
    Harness h;
    ASSERT_EQ(h.rs.OpenPort(), 0);
    EXPECT_EQ(h.port.settings(), "115200,N,8,1");
    // A real open pauses for 100 ms, so an unchanged total after the second call proves that it
    // did nothing.
    EXPECT_EQ(h.rs.pausedMs(), 100);
    // The changed speed serves as a mark, since an open that applied its settings again would put
    // 115200 back.
    ASSERT_TRUE(h.port.setSettings("9600,N,8,1"));
    EXPECT_EQ(h.rs.OpenPort(), 0);
    EXPECT_EQ(h.rs.pausedMs(), 100);
    EXPECT_EQ(h.port.settings(), "9600,N,8,1");
}

TEST(OpenPort, AFailedOpenShowsItsBoxAndLeavesThePortClosed) {
    Harness h;
    platform::SerialPort other(h.sim.portPath());
    ASSERT_TRUE(other.open()); // someone else holds the line
    EXPECT_EQ(h.rs.OpenPort(), -1);
    EXPECT_FALSE(h.port.isOpen());
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_EQ(h.host.boxes[0].text, "Invalid RS232C Port !!! ");
    EXPECT_EQ(h.host.boxes[0].title, "Keldar Studio  Message");

    // The language is looked up when the box is shown, so changing it on an existing link takes
    // effect at the next failure.
    h.ctx.profile.korean = true;
    h.port.setDevicePath("/dev/nonexistent-kq-port");
    EXPECT_EQ(h.rs.OpenPort(), -1);
    EXPECT_EQ(h.host.boxes.back().text, "존재하지 않는 RS232C 포트입니다. ");
    EXPECT_FALSE(h.port.isOpen());
}

// With a device to choose, the open takes the device that [Ports] gives for PortNum at that moment;
// an open port whose line is alive stays on its device, and an index that names none is refused.
TEST(OpenPort, TakesTheDeviceTheSettingsGiveForPortNumWhenItOpens) {
    Harness h;
    testing::SimModule second;
    const std::string settings = (h.folder / "qmstudio.ini").string();
    const auto mapCom2 = [&](const std::string& device) {
        ASSERT_TRUE(platform::writePrivateProfileString("Ports", "COM2", device, settings));
    };
    // Naming the device lets the link choose a path at open time. In the other tests it is null
    // and the port keeps the path it was given.
    h.ctx.device = &h.port;
    h.ctx.portSettingsFile = settings;
    // PortNum counts from 0, so 1 stands for the COM2 entry.
    h.link.PortNum = 1;
    // This path cannot be opened, so a successful open proves that the path came from the
    // settings.
    h.port.setDevicePath("/dev/nonexistent-kq-port");
    mapCom2(h.sim.portPath());

    ASSERT_EQ(h.rs.OpenPort(), 0);
    EXPECT_EQ(h.port.devicePath(), h.sim.portPath());
    mapCom2(second.portPath());
    ASSERT_EQ(h.rs.OpenPort(), 0);
    EXPECT_EQ(h.port.devicePath(), h.sim.portPath());
    EXPECT_EQ(h.rs.pausedMs(), 100); // the open port was left as it was

    // Only after a close does the new mapping count.
    h.rs.closePort();
    ASSERT_EQ(h.rs.OpenPort(), 0);
    EXPECT_EQ(h.port.devicePath(), second.portPath());
    // The frame is 0x01 0x00 0xA9, three bytes. Their arrival at the second module shows that the
    // traffic moved and not just the reported path.
    h.rs.SendReadByte(0x0100);
    EXPECT_TRUE(second.waitReceived(3, std::chrono::seconds(5)));
    EXPECT_TRUE(h.host.boxes.empty());

    h.rs.closePort();
    h.link.PortNum = 499; // neither mapped nor found
    EXPECT_EQ(h.rs.OpenPort(), -1);
    EXPECT_FALSE(h.port.isOpen());
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_EQ(h.host.boxes[0].text, "Invalid RS232C Port !!! ");
}

// Waits over a bare pseudo-terminal, where the test plays the module.
struct BareLink {
    // Members are built in the order they are declared: the pseudo-terminal must exist before the
    // port asks for its path, and all that the context is given must come before the context and
    // the link.
    testing::PtyPair pty;
    platform::SerialPort port{pty.slavePath()};
    RecordingHost host;
    platform::SystemClock clock;
    platform::MessagePump pump;
    LinkState link;
    TargetState target;
    LinkContext ctx{port, host, clock, pump, link, target, {}, fastTimings(), {}, true, nullptr, {}};
    Rs232 rs{ctx};
};

TEST(Waits, TakeEverythingWaitingAndKeepTheBufferOnTimeOut) {
    BareLink b;
    ASSERT_EQ(b.rs.OpenPort(), 0);
    b.pty.writeMaster("abcdef");
    // The wait ends once at least 4 bytes are there, but it takes all 6, so nothing is left over
    // to pass for the next reply.
    EXPECT_EQ(b.rs.WaitForBytes(4), 0);
    EXPECT_EQ(b.rs.receiveBuffer(), "abcdef");

    // The hook counts runs of the message loop. A wait of 400 ms in slices of 20 ms needs about 20
    // of them, and the limit below allows 23.
    int pumped = 0;
    b.pump.setHook([&] { ++pumped; });
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = threadCpuMs();
    EXPECT_EQ(b.rs.WaitForBytes(1), -1);
    const double cpu = threadCpuMs() - cpu0;
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(wall.count(), fastTimings().longWaitMs - 5); // millisecond clock granularity
    EXPECT_LT(cpu, wall.count() * 0.2);                    // blocked on the port, did not spin
    EXPECT_GT(pumped, 0);                                  // the message loop ran meanwhile
    // One run of the loop a slice: the last, partial millisecond of the wait is waited, not spun.
    EXPECT_LE(pumped, fastTimings().longWaitMs / fastTimings().sliceMs + 3);
    EXPECT_EQ(b.rs.receiveBuffer(), "abcdef");

    // A reply that comes in pieces is awaited to its last byte.
    std::thread late([&] {
        // A wait that stopped at the first bytes to arrive would return here with only "12".
        b.pty.writeMaster("12");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        b.pty.writeMaster("34");
    });
    EXPECT_EQ(b.rs.WaitForBytes(4), 0);
    // The thread must be joined before it goes out of scope, or the program would terminate. The
    // check above is an EXPECT, so a failure there still reaches this line.
    late.join();
    // A successful wait replaces the old buffer and does not append to it.
    EXPECT_EQ(b.rs.receiveBuffer(), "1234");
}

TEST(Waits, AClosedPortHasNoReply) {
    BareLink b;
    ASSERT_EQ(b.rs.OpenPort(), 0);
    b.pty.writeMaster("xy");
    ASSERT_EQ(b.rs.WaitForBytes(2), 0);
    b.port.close();
    // These bytes arrive after the close and must not show up in the buffer.
    b.pty.writeMaster("zz");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(b.rs.WaitForBytes(1), -1);
    EXPECT_EQ(b.rs.WaitForWordReply(), -1);
    // Both waits together take less than one short wait of 150 ms, so neither runs its time out on
    // a closed port.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(b.rs.receiveBuffer(), "xy");
}

// A line whose driver fails: it counts -1 bytes.
class FailingLine : public platform::SerialLine {
public:
    bool open() override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool setSettings(const std::string&) override { return true; }
    std::string settings() const override { return {}; }
    void setDtr(bool) override {}
    int inBufferCount() override { return -1; }
    // The text is bait: if it turned up in the receive buffer, the link would have read despite
    // the negative count.
    std::string input() override { return "ghost"; }
    bool output(const std::string&) override { return false; }
    void discardInput() override {}
    // Reports readable at once, so a wait on this line gets no blocking from it.
    bool waitReadable(std::chrono::milliseconds) override { return true; }
    const std::string& lastError() const override { return error_; }
    bool lineLost() override { return false; }

private:
    std::string error_ = "failed";
};

// A line that opens but refuses the line settings.
class RefusingSettingsLine : public FailingLine {
public:
    // The single = is meant: it marks the line open and returns true.
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool setSettings(const std::string&) override { return false; }

private:
    bool open_ = false;
};

TEST(OpenPort, APortThatRefusesItsSettingsIsClosedAgain) {
    RefusingSettingsLine line;
    RecordingHost host;
    platform::SystemClock clock;
    platform::MessagePump pump;
    LinkState link;
    TargetState target;
    LinkContext ctx{line, host, clock, pump, link, target, {}, fastTimings(), {}, true, nullptr, {}};
    Rs232 rs(ctx);
    EXPECT_EQ(rs.OpenPort(), -1);
    // The open itself succeeded, so the link has to undo it when the settings are refused.
    EXPECT_FALSE(line.isOpen());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Invalid RS232C Port !!! ");
}

TEST(Waits, AFailingPortHasNoReply) {
    FailingLine line;
    RecordingHost host;
    platform::SystemClock clock;
    platform::MessagePump pump;
    LinkState link;
    TargetState target;
    LinkContext ctx{line, host, clock, pump, link, target, {}, fastTimings(), {}, true, nullptr, {}};
    Rs232 rs(ctx);
    // No OpenPort is needed, because this line reports itself open from the start.
    EXPECT_EQ(rs.WaitForByteReply(), -1);
    EXPECT_EQ(rs.WaitForBytes(8), -1);
    EXPECT_TRUE(rs.receiveBuffer().empty());
}

} // namespace
} // namespace kq::link::test
