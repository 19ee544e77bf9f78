// The serial receive path: warning and overflow levels, the reset markers, the demo's end.
#include "simulator/panel/tests/PanelTestEngine.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

class ReceivePathTest : public ::testing::Test {
protected:
    // Writes to the ring directly, past OnReceive, so that filling it raises no event or notice of
    // its own.
    void fillRing(int bytes) {
        engine.stream.receiveRing.AppendText(std::string(static_cast<std::size_t>(bytes), ' '));
    }
    testing::PanelTestEngine engine;
};

TEST_F(ReceivePathTest, AboveTheOverflowLevelChunksAreRefusedWithOneEventAndNoticeEvery3s) {
    // One byte more than 1024 * 1024.
    fillRing(1048577);
    engine.receive("clear;");
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 1048577);
    EXPECT_EQ(engine.takeSent(), std::string("\x02"
                                             "89*******\x03"));
    const PendingSysMessage m = engine.takeNotice();
    EXPECT_EQ(m.text, "Buffer overflow !  Commands will be broken. Please slow your sending !!");
    EXPECT_EQ(m.timeMs, 5000);
    EXPECT_EQ(m.colour, 0x6464FF);

    // At exactly 3000 ms the chunk is still refused silently; one millisecond later the event goes
    // out again.
    engine.testClock().advance(3000);
    engine.receive("clear;");
    EXPECT_EQ(engine.takeSent(), "");
    EXPECT_EQ(engine.takeNotice().text, "");
    engine.testClock().advance(1);
    engine.receive("clear;");
    // Start byte, two digits of code, seven filler characters and end byte make 11.
    EXPECT_EQ(engine.takeSent().size(), 11u);
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 1048577);
}

TEST_F(ReceivePathTest, AboveTheWarningLevelChunksAreTakenWithOneEventEvery3s) {
    engine.settings.recvmode = 2;
    // One byte more than 512 * 1024; the two chunks below bring it to 524291.
    fillRing(524289);
    engine.receive("a");
    EXPECT_EQ(engine.takeSent(), std::string("\x02\x88\0\0\0\0\0\x03", 8));
    engine.receive("b");
    EXPECT_EQ(engine.takeSent(), "");
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 524291);
    EXPECT_EQ(engine.takeNotice().text, "");
}

TEST_F(ReceivePathTest, TheLevelsFollowTheEngineSettings) {
    engine.stream.warningBytes = 10;
    fillRing(10);
    // The level is compared with what waits before the chunk is added: x finds 10 bytes, not above
    // 10, and y finds 11. By the time z comes 12 are waiting, above the new overflow level of 11,
    // so z is refused.
    engine.receive("x");
    EXPECT_EQ(engine.takeSent(), "");
    engine.receive("y");
    EXPECT_EQ(engine.takeSent().size(), 11u);
    engine.stream.overflowBytes = 11;
    engine.receive("z");
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 12);
    EXPECT_EQ(engine.takeNotice().text.substr(0, 17), "Buffer overflow !");
}

TEST_F(ReceivePathTest, TheDiscardMarkerEmptiesTheRingAndResetsTheParser) {
    engine.receive("box 1,2,");
    // Drains the ring so that the parser holds a half command, while "junk" later waits in the
    // ring: the marker has to clear both places.
    engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1);
    engine.receive("junk");
    engine.receive("#@#@clear;");
    EXPECT_EQ(engine.stream.receiveRing.ToBytes(), "clear;");
    EXPECT_EQ(engine.GetState(), CQlwHCParser::kIdle);
    // The raw copy goes too, which HCPInitialize alone would leave in place.
    EXPECT_EQ(engine.GetRawBytes(), "");
}

TEST_F(ReceivePathTest, TheResetMarkerMayArriveInPieces) {
    engine.receive("line 1,");
    engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1);
    engine.receive("!@");
    EXPECT_EQ(engine.stream.receiveRing.ToBytes(), "!@");
    // Half a marker is ordinary text so far: the parser still stands inside its command.
    EXPECT_EQ(engine.GetState(), CQlwHCParser::kBetween);
    engine.receive("!@box 0,0,9,9;");
    // One "!@" is left instead of two, and the half-read line is gone from the parser.
    EXPECT_EQ(engine.stream.receiveRing.ToBytes(), "!@box 0,0,9,9;");
    EXPECT_EQ(engine.GetState(), CQlwHCParser::kIdle);
}

TEST_F(ReceivePathTest, AMarkerCountsOnlyAtTheStartOfAChunk) {
    engine.receive("line !@!@");
    EXPECT_EQ(engine.stream.receiveRing.ToBytes(), "line !@!@");
    engine.receive("!@x");
    engine.receive("!@");
    EXPECT_EQ(engine.stream.receiveRing.ToBytes(), "line !@!@!@x!@"); // "x" broke the first match
}

TEST_F(ReceivePathTest, TheDiscardMarkerRecoversAnOverflowingEngine) {
    fillRing(1048577);
    // The marker has to be recognised before the overflow level refuses the chunk, or a full ring
    // could never be emptied this way. The "clear;" behind it is lost here, unlike below the
    // level, so it has to be sent again.
    engine.receive("#@#@clear;");
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 0);
    engine.receive("clear;");
    EXPECT_EQ(engine.stream.receiveRing.ToBytes(), "clear;");
}

TEST_F(ReceivePathTest, TheFirstSerialChunkEndsTheDemonstration) {
    engine.stream.demoState = 2;
    engine.FeedDemo();
    // A colour other than 0, so that the reset to 0 can be seen.
    engine.color = 0x123456;
    const std::int64_t before = engine.testClock().monotonicMs();
    engine.receive("clear;");
    EXPECT_EQ(engine.stream.demoState, 1);
    EXPECT_EQ(engine.stream.receiveRing.ToBytes(), "clear;");
    EXPECT_EQ(engine.color, 0);
    EXPECT_EQ(engine.widgetRemovals, 1);
    // The fake clock moves only when it is told to, so these 50 ms are spent inside receive.
    EXPECT_EQ(engine.testClock().monotonicMs() - before, 50);
}

} // namespace
} // namespace kq
