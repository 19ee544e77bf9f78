// Event packets: their bytes in both modes, press and release pairing, event locks, the virtual
// link's readable lines, the display-state limit and slider reports.
#include "simulator/panel/tests/PanelTestEngine.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

std::string hex(const std::string& bytes) {
    std::string out = HexBytesWithBlanks(bytes);
    // The helper puts a blank after each byte, the last one too. The check matters because
    // pop_back() on an empty string is undefined.
    if (!out.empty())
        out.pop_back();
    return out;
}

struct PacketCase {
    const char* what;
    std::string packet;
    const char* bytes;
};

// An ordinary packet has a fixed size. Binary is 02, the code, five payload bytes and 03, eight
// bytes in all. Text is 02, two hex digits for the code, seven payload characters and 03, eleven
// in all. Numbers go high part first, so 300 is 01 2C in binary and "12C" in text.
TEST(EventPacketTest, PacketsAsBytes) {
    // Three hex digits hold a coordinate up to 4095, as the touch up case shows. File-read packets
    // differ: FF comes first, then the length of the whole packet, then the code. With 20 data
    // bytes the binary packet is 26 long, written 00 1A. With "ab" the text packet is 12 long,
    // written "000C".
    const std::vector<PacketCase> cases = {
        {"touch down binary", BuildEventPacket(0x84, TouchPayload(true, 1, 300, 200), 0, true),
         "02 84 01 01 2C 00 C8 03"},
        {"touch down text", BuildEventPacket(0x84, TouchPayload(false, 1, 300, 200), 0, false),
         "02 38 34 31 31 32 43 30 43 38 03"},
        {"touch up text", BuildEventPacket(0x84, TouchPayload(false, 0, 5, 4095), 0, false),
         "02 38 34 30 30 30 35 46 46 46 03"},
        {"key A text", BuildEventPacket(0x85, KeyPayload(false, 'A'), 0, false),
         "02 38 35 41 2A 2A 2A 2A 2A 2A 03"},
        {"key A binary", BuildEventPacket(0x85, KeyPayload(true, 'A'), 0, true), "02 85 41 00 00 00 00 03"},
        {"click down text", BuildEventPacket(0x81, ButtonPayload(false, 5, 1), 0, false),
         "02 38 31 30 35 31 2A 2A 2A 2A 03"},
        {"click up binary", BuildEventPacket(0x81, ButtonPayload(true, 5, 0), 0, true),
         "02 81 05 00 00 00 00 03"},
        {"position binary", BuildEventPacket(0x83, PositionPayload(true, 2, 300), 0, true),
         "02 83 02 01 2C 00 00 03"},
        {"position text", BuildEventPacket(0x83, PositionPayload(false, 2, 300), 0, false),
         "02 38 33 30 32 30 31 32 43 2A 03"},
        {"lcd text", BuildEventPacket(0x8A, LcdStatePayload(false), 0, false),
         "02 38 41 31 2A 2A 2A 2A 2A 2A 03"},
        {"warning binary", BuildEventPacket(0x88, FillerPayload(true), 0, true), "02 88 00 00 00 00 00 03"},
        {"date text", BuildEventPacket(0x86, DatePayload(false, 2026, 12, 5), 0, false),
         "02 38 36 37 45 41 43 30 35 2A 03"},
        {"file read binary", BuildEventPacket(0x41, std::string(20, 'x'), 26, true).substr(0, 5),
         "02 FF 00 1A 41"},
        {"file read text", BuildEventPacket(0x41, "ab", 12, false), "02 46 46 30 30 30 43 34 31 61 62 03"},
    };
    for (const PacketCase& c : cases)
        EXPECT_EQ(hex(c.packet), c.bytes) << c.what;
}

class EventSendTest : public ::testing::Test {
protected:
    // Each test gets a fresh engine, so locks and unfinished presses do not pass from one test to
    // the next.
    testing::PanelTestEngine engine;
};

TEST_F(EventSendTest, TouchesSetTheirVariablesAndGoOutPaired) {
    // Mode 2 sends binary packets. Tests that leave the mode alone get text packets.
    engine.settings.recvmode = 2;
    engine.OnTouch(0, 10, 10); // a release without its press
    EXPECT_EQ(engine.takeSent(), "");
    engine.OnTouch(1, 300, 200);
    EXPECT_EQ(hex(engine.takeSent()), "02 84 01 01 2C 00 C8 03");
    EXPECT_EQ(engine.variables["#sys_touch_x"], "300");
    EXPECT_EQ(engine.variables["#sys_touch_y"], "200");
    EXPECT_EQ(engine.variables["#sys_down"], "1");
    // The release carries its own position, not that of the press: 301 is 01 2D.
    engine.OnTouch(0, 301, 200);
    EXPECT_EQ(hex(engine.takeSent()), "02 84 00 01 2D 00 C8 03");
    EXPECT_EQ(engine.variables["#sys_down"], "0");
    // Once the release is out the pair is closed, so a further release would be dropped like the
    // first one in this test.
    EXPECT_EQ(engine.input.touchDownSent, 0);
}

TEST_F(EventSendTest, ALockDropsPressesButLetsADueReleaseThrough) {
    engine.OnTouch(1, 1, 1);
    // Takes the press out of the sent data, so that the next check sees the release alone.
    engine.takeSent();
    engine.feed("lockevent 1,$on_touch,0;");
    engine.OnTouch(0, 1, 1); // its press went out before the lock
    EXPECT_EQ(engine.takeSent().size(), 11u);
    // With the last argument 0 the lock holds whether or not data waits. The press is dropped, so
    // its release has no partner and is dropped too.
    engine.OnTouch(1, 2, 2);
    engine.OnTouch(0, 2, 2);
    EXPECT_EQ(engine.takeSent(), "");

    // With the last argument 1 the lock only holds while received data waits in the ring.
    engine.feed("lockevent 1,$on_touch,1;");
    engine.OnTouch(1, 3, 3);
    EXPECT_EQ(engine.takeSent().size(), 11u); // the ring is empty
    // One waiting byte is enough to make the lock hold. The release still goes out because its
    // press did.
    engine.stream.receiveRing.AppendText("x");
    engine.OnTouch(0, 3, 3);
    EXPECT_EQ(engine.takeSent().size(), 11u); // a due release
    engine.OnTouch(1, 4, 4);
    EXPECT_EQ(engine.takeSent(), ""); // data waits
}

TEST_F(EventSendTest, LockingAllCodesAndUnlockingOne) {
    // Without a code the command locks all 256 codes, and the unlock below takes out just 0x81.
    engine.feed("lockevent;");
    EXPECT_EQ(engine.input.eventLocks.size(), 256u);
    engine.feed("lockevent 0,$on_click;");
    EXPECT_EQ(engine.input.eventLocks.size(), 255u);
    EXPECT_EQ(engine.input.eventLocks.count(0x81), 0u);
    // Unlocking clicks must not free keys, so this press is dropped.
    engine.OnKeyChar('A');
    EXPECT_EQ(engine.takeSent(), "");
    engine.feed("lockevent 0;");
    EXPECT_TRUE(engine.input.eventLocks.empty());
    engine.OnKeyChar('A');
    EXPECT_EQ(hex(engine.takeSent()), "02 38 35 41 2A 2A 2A 2A 2A 2A 03");
    // The variable holds the character code in decimal, while the packet carries the character
    // itself as 41.
    EXPECT_EQ(engine.variables["#sys_ascii"], "65");
}

TEST_F(EventSendTest, ClickReleasesPairWithTheirPresses) {
    engine.TCSend(0x81, ButtonPayload(false, 5, 0), 0);
    EXPECT_EQ(engine.takeSent(), "");
    engine.TCSend(0x81, ButtonPayload(false, 5, 1), 0);
    engine.TCSend(0x81, ButtonPayload(false, 5, 0), 0);
    // Two text packets of eleven characters: the press and its release. The earlier release had no
    // press and sent nothing.
    EXPECT_EQ(engine.takeSent().size(), 22u);
}

TEST_F(EventSendTest, TheVirtualLinkShowsReadableLines) {
    engine.virtualLink = true;
    engine.OnKeyChar('A');
    engine.settings.recvmode = 2;
    engine.OnTouch(1, 300, 200);
    engine.OnTouch(0, 300, 200);
    // 26 is the whole packet: 20 data bytes and six for the frame. The reply must get a line of
    // its own with the next packet starting a new one.
    engine.TCSend(0x41, std::string(20, 'x'), 26); // a file-read reply, then a packet after it
    engine.TCSend(0x8A, LcdStatePayload(true), 0);
    // The payloads below are built as text, and their flag does not set the mode of the engine.
    // Change both together.
    engine.settings.recvmode = 1;
    engine.TCSend(0x87, TimePayload(false, 13, 5, 9), 0);
    engine.TCSend(0x86, DatePayload(false, 2026, 3, 3), 0);
    engine.TCSend(0x8C, ScreenTouchPayload(false, 2, 7, 1), 0);
    engine.TCSend(0x82, ButtonPayload(false, 12, 0), 0);
    engine.TCSend(0x83, PositionPayload(false, 4, 100), 0);
    engine.TCSend(0x88, FillerPayload(false), 0);
    // Raw data is shown as its bytes without a description: the four characters "00FF" become 30
    // 30 46 46.
    engine.XTCSend("00FF");
    EXPECT_EQ(engine.serial, "");
    const std::string expected =
        "02 38 35 41 2A 2A 2A 2A 2A 2A 03 : $on_key_press (ascii code=&H41)\r\n"
        "02 84 01 01 2C 00 C8 03 : $on_touch (down : 300,200)\r\n"
        "02 84 00 01 2C 00 C8 03 : $on_touch (up : 300,200)\r\n"
        "02 FF 00 1A 41 " +
        HexBytesWithBlanks(std::string(20, 'x')) +
        "03 : $on_file_read (26 bytes)\r\n"
        "02 8A 01 00 00 00 00 03 : $on_lcd_state\r\n"
        "02 38 37 30 44 30 35 30 39 2A 03 : $on_time (13:05:09)\r\n"
        "02 38 36 37 45 41 33 30 33 2A 03 : $on_date (2026/3/3)\r\n"
        "02 38 43 30 32 30 37 31 2A 2A 03 : $on_screen_touch (down : screen 2, ctrl 7)\r\n"
        "02 38 32 30 43 30 2A 2A 2A 2A 03 : $on_check (off : ctrl 12)\r\n"
        "02 38 33 30 34 30 30 36 34 2A 03 : $on_position (ctrl 4 : 100)\r\n"
        "02 38 38 2A 2A 2A 2A 2A 2A 2A 03 : $on_buffer_warning\r\n"
        "30 30 46 46\r\n";
    EXPECT_EQ(engine.rxView, expected);
}

TEST_F(EventSendTest, RawSendsGoOutUnframed) {
    // The data ends in 03, the closing byte of a packet, and must still go out unchanged and
    // without a frame.
    engine.XTCSend("AB\x03");
    EXPECT_EQ(engine.takeSent(), "AB\x03");
}

TEST_F(EventSendTest, TheDisplayStateIsReportedAtMostOncePerSecond) {
    // Two requests at the same clock time give one answer. After exactly 1000 ms the next is
    // answered again.
    engine.feed("getlcdstate;getlcdstate;");
    EXPECT_EQ(hex(engine.takeSent()), "02 38 41 31 2A 2A 2A 2A 2A 2A 03");
    engine.testClock().advance(1000);
    engine.feed("getlcdstate;");
    EXPECT_EQ(engine.takeSent().size(), 11u);
}

TEST_F(EventSendTest, SlidersReportTheirLatestNewPosition) {
    int vertical = 0, horizontal = 0;
    // The addresses of the two integers only serve as keys for the sliders. The vertical one
    // stands at 0 of 100 and reports 100 (0x64), while the horizontal one reports its 40 (0x28) as
    // it is.
    engine.sliders = {{&vertical, {5, 0, 100, true}}, {&horizontal, {6, 40, 100, false}}};
    engine.input.movedSliders = {&vertical};
    engine.EvenSTCSend();
    // The literal is split after \x02 because a hex escape takes in all hex digits that follow and
    // would swallow the "83".
    EXPECT_EQ(engine.takeSent(), std::string("\x02"
                                             "83050064*\x03")); // the top end reads as the maximum
    EXPECT_EQ(engine.variables["#sys_position"], "100");
    EXPECT_EQ(engine.variables["#sys_ctrl_id"], "5");

    engine.input.movedSliders = {&horizontal};
    engine.testClock().advance(100);
    engine.EvenSTCSend(); // within 130 ms of the last run
    EXPECT_EQ(engine.takeSent(), "");
    // 100 + 30 reaches the 130 ms. The call that came too early neither restarted the wait nor
    // lost the slider, which is still in the set.
    engine.testClock().advance(30);
    engine.EvenSTCSend();
    EXPECT_EQ(engine.takeSent(), std::string("\x02"
                                             "83060028*\x03"));

    engine.input.movedSliders = {&horizontal}; // moved away and back within one scan
    engine.testClock().advance(130);
    // The position is still the 40 reported last, so nothing is sent. The slider leaves the set
    // all the same, or it would be looked at again on every run.
    engine.EvenSTCSend();
    EXPECT_EQ(engine.takeSent(), "");
    EXPECT_TRUE(engine.input.movedSliders.empty());
}

} // namespace
} // namespace kq
