// The road of one command: draining the ring within its budget, the end-of-command step with its
// checksum, unknown-name and parameter notices, and the dispatch to a handler.
#include "simulator/panel/tests/PanelTestEngine.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// A clock that moves 1 ms with every reading, so that a drain sees its budget run out.
class TickingClock : public platform::FakeClock {
public:
    // Advances before it reads, so two readings in a row never give the same time.
    std::int64_t monotonicMs() override {
        advance(1);
        return FakeClock::monotonicMs();
    }
};

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only these three commands record a run. The id is captured by value because the loop
        // variable is gone by the time a handler is called.
        for (int id : {kCmdLine, kCmdBox, kCmdClear})
            engine.SetExecutor(id, [this, id](CQlwHCCommand&) {
                executed.push_back(id);
                return true;
            });
    }
    // Leaves the text waiting in the ring for a drain, whereas engine.feed goes straight to the
    // parser without touching the ring.
    void queue(const std::string& text) { engine.stream.receiveRing.AppendText(text); }
    testing::PanelTestEngine engine;
    std::vector<int> executed;
};

TEST_F(PipelineTest, OneDrainRunsEverythingThatArrivedWithinATick) {
    queue("line 0,0,10,10;");
    queue("box 0,0,20,20;");
    // The fake clock stands still during the drain, so the budget can't run out and one call
    // empties the ring.
    EXPECT_TRUE(engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 1));
    EXPECT_EQ(executed, (std::vector<int>{kCmdLine, kCmdBox}));
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 0);
}

TEST_F(PipelineTest, ADrainStopsAfterItsBudgetAndTheNextTickGoesOn) {
    TickingClock clock;
    class Engine : public CQlwPanelEngine {
    public:
        using CQlwPanelEngine::CQlwPanelEngine;
        int clears = 0;
    } ticking(clock);
    // This engine isn't a PanelTestEngine, so the picture flag and the command table have to be
    // set by hand; without the flag no command would run.
    ticking.drawing.backgroundReady = 1;
    ticking.InitCommandTable({});
    ticking.SetExecutor(kCmdClear, [&ticking](CQlwHCCommand&) {
        ++ticking.clears;
        return true;
    });
    for (int i = 0; i < 10000; ++i)
        ticking.stream.receiveRing.AppendText("clear;");
    int ticks = 0;
    while (ticking.stream.receiveRing.GetCount() > 0) {
        const std::int64_t start = clock.monotonicMs();
        // An assertion that ends the test, since a drain that failed and left bytes behind would
        // keep this loop going forever.
        ASSERT_TRUE(ticking.SHCMParseMBCSTimeOut(ticking.stream.receiveRing, 1));
        // The budget is tested after each byte; a byte and the test's own readings move the clock 4 ms.
        EXPECT_LE(clock.monotonicMs() - start, CQlwPanelEngine::kDrainBudgetMs + 4);
        ++ticks;
    }
    // The 60,000 bytes are cut at arbitrary places by the budget, often inside a word, so the
    // exact count shows that no command is lost or doubled between ticks.
    EXPECT_EQ(ticking.clears, 10000);
    EXPECT_GT(ticks, 100);
}

TEST_F(PipelineTest, UnknownNamesShowANoticeUnlessTheyBeginWithSm) {
    engine.feed("foo;");
    EXPECT_EQ(engine.takeNotice().text, "Unknown command :   foo");
    // The prefix counts in either case, and both names pass without a notice.
    engine.feed("sm_anything;SMfoo 1;");
    EXPECT_EQ(engine.takeNotice().text, "");
    engine.feed("GlobalEventOn $mousemove;");
    const PendingSysMessage m = engine.takeNotice();
    EXPECT_EQ(m.text, "Unknown command :   GlobalEventOn");
    EXPECT_EQ(m.timeMs, 2500);
    EXPECT_EQ(m.colour, 0xD7D7FF);
}

TEST_F(PipelineTest, AChecksumMismatchStopsTheCommandAndOnlyTheNextOneIsChecked) {
    // "cs 0" announces a sum of 0 for the next command, but "clear;" sums to 66.
    engine.feed("cs 0;clear;");
    const PendingSysMessage m = engine.takeNotice();
    EXPECT_EQ(m.text, "Checksum Error :    clear;");
    EXPECT_EQ(m.timeMs, 2000);
    EXPECT_EQ(m.colour, 0xFFAAFF);
    EXPECT_TRUE(executed.empty());
    // The checksum-error event went out too, with the filler payload of text mode.
    EXPECT_EQ(engine.takeSent(), std::string("\x02"
                                             "8B*******\x03"));

    // The failed command used up the pending check, so the same text without a cs in front now
    // runs.
    engine.feed("clear;");
    EXPECT_EQ(executed, std::vector<int>{kCmdClear});
    EXPECT_EQ(engine.takeNotice().text, "");
}

TEST_F(PipelineTest, AMatchingChecksumLetsTheCommandRun) {
    // The two blanks before the name are left out of the sum, so 66 still matches.
    engine.feed("cs 66;  clear;");
    EXPECT_EQ(executed, std::vector<int>{kCmdClear});
    EXPECT_EQ(engine.takeNotice().text, "");
    EXPECT_EQ(engine.takeSent(), "");
}

TEST_F(PipelineTest, ChecksumNoticeAndEventFollowTheirMode) {
    engine.settings.recvmode = 2;
    // The first number switches the notice and the second the event: 0,1 sends the packet
    // silently, 1,0 shows the notice and sends nothing.
    engine.feed("cserrnoticemode 0,1;cs 1;clear;");
    EXPECT_EQ(engine.takeNotice().text, "");
    // The length is given because the five zero bytes would otherwise end the literal after its
    // second byte.
    EXPECT_EQ(engine.takeSent(), std::string("\x02\x8B\0\0\0\0\0\x03", 8));

    engine.feed("cserrnoticemode 1,0;cs 1;clear;");
    EXPECT_EQ(engine.takeNotice().text, "Checksum Error :    clear;");
    EXPECT_EQ(engine.takeSent(), "");
    // The mode changes only how the error is reported; the command is stopped either way.
    EXPECT_TRUE(executed.empty());
}

TEST_F(PipelineTest, ACommandOfAnotherCommandFamilyIsValidatedAndEndsWithoutEffect) {
    engine.feed("setvar #a,1;");
    EXPECT_EQ(engine.takeNotice().text, "");
    // The recorded description shows that the command got as far as having its parameters read,
    // though no handler of this fixture saw it.
    EXPECT_EQ(engine.stream.lastCommandText, "Naked[#a]/Naked[1]");
    engine.feed("setvar #a;");
    EXPECT_EQ(engine.takeNotice().text, "Parameter Error :   setvar #a;");
}

TEST_F(PipelineTest, NothingRunsBeforeTheWindowHasItsPicture) {
    engine.drawing.backgroundReady = 0;
    // The cs is dropped along with the line, so no stale check waits for the first command after
    // the picture is ready.
    engine.feed("line 0,0,1,1;cs 5;");
    EXPECT_TRUE(executed.empty());
    EXPECT_EQ(engine.checksumPending, 0);
}

TEST_F(PipelineTest, ParsingWithoutExecuteChecksButRunsNothing) {
    const std::string text = "line 0,0,1,1;foo;";
    // Called directly because feed always asks for execution. The result is true even though foo
    // is refused: a refusal shows as a notice, not as a return value.
    EXPECT_TRUE(engine.SHCMParseMBCSNoTimeOut(reinterpret_cast<const unsigned char*>(text.data()),
                                              int(text.size()), 0));
    EXPECT_TRUE(executed.empty());
    EXPECT_EQ(engine.takeNotice().text, "Unknown command :   foo");
}

TEST_F(PipelineTest, TheDemoScriptIsValidThroughout) {
    // A second call builds the table anew, now with a language, fonts and a picture for the script
    // to use.
    engine.InitCommandTable({"kor", {"Tahoma", "Arial"}, {"/flash/demo_sample1.bmp"}});
    int notices = 0;
    // Byte by byte and without execution, so that a notice is seen right after the command that
    // raised it.
    for (char c : engine.commandTable.DemoScript()) {
        engine.THCParseMBCS(static_cast<unsigned char>(c), 0);
        if (!engine.timed.pendingMessage.text.empty()) {
            ADD_FAILURE() << engine.timed.pendingMessage.text;
            engine.timed.pendingMessage = {};
            // Gives up at the sixth notice, so that a script broken throughout doesn't flood the
            // log.
            if (++notices > 5)
                break;
        }
    }
    EXPECT_EQ(notices, 0);
}

TEST_F(PipelineTest, TheFeederTopsTheRingUpInPiecesAndStartsAgain) {
    engine.stream.demoState = 2;
    const int length = static_cast<int>(engine.commandTable.DemoScript().size());
    engine.FeedDemo();
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 1000);
    engine.FeedDemo(); // 1000 bytes wait: nothing more
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 1000);
    engine.stream.receiveRing.Clear();
    // Ten bytes before the end the feeder adds just those ten and goes back to position 0; the
    // piece isn't filled up from the start of the script.
    engine.stream.demoPosition = length - 10;
    engine.FeedDemo();
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 10);
    EXPECT_EQ(engine.stream.demoPosition, 0);

    engine.stream.receiveRing.Clear();
    // With the setting off nothing is added, although the ring is empty and demoState is still 2.
    engine.settings.enable_demo = 0;
    engine.FeedDemo();
    EXPECT_EQ(engine.stream.receiveRing.GetCount(), 0);
}

} // namespace
} // namespace kq
