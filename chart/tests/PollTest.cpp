// Relay polls against the simulated module: the bytes on the wire for each relay kind, the bit
// taken from the reply, the per-step cache, time-outs and a port closed under a waiting poll.
#include "chart/ChartLink.h"
#include "chart/ChartPollRequest.h"
#include "chart/ChartSampler.h"
#include "testing/simmodule/SimModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kq {
namespace {

using testing::SimConfig;
using testing::SimModule;
using Ms = std::chrono::milliseconds;

SimConfig chartModule() {
    SimConfig cfg;
    cfg.chartPolls = true;
    return cfg;
}

struct PollCase {
    const char* area;
    int number;
    int group;
    int address;    // the byte the relay lives in
    int bitInReply; // which of the sixteen reply bits is the relay
};

class PollTest : public ::testing::TestWithParam<PollCase> {};

TEST_P(PollTest, RequestBytesAndBitMatchTheRelay) {
    const PollCase c = GetParam();
    SimModule module(chartModule());
    ChartLink link;
    ASSERT_EQ(link.Open(module.portPath(), kChartLineSettings), "");
    ChartRelayReader reader(link);
    reader.SetGroup(c.group);
    const bool counter = std::string(c.area) == "C";
    auto read = [&] {
        bool failed = true;
        reader.ClearCache();
        const int bit = counter ? reader.ReadCounterBit(c.area, c.number, failed)
                                : reader.ReadRelayBit(c.area, c.number, failed);
        EXPECT_FALSE(failed);
        return bit;
    };

    EXPECT_EQ(read(), 0);
    const std::string expected{static_cast<char>(c.address & 0xFF), static_cast<char>(c.address >> 8)};
    EXPECT_EQ(module.received(), expected);

    // Only the relay's own bit makes it read high; every other bit of the two bytes leaves it low.
    const auto at = static_cast<std::uint16_t>(c.address + c.bitInReply / 8);
    module.setRam(at, static_cast<unsigned char>(1u << (c.bitInReply % 8)));
    EXPECT_EQ(read(), 1);
    module.setRam(at, static_cast<unsigned char>(~(1u << (c.bitInReply % 8))));
    module.setRam(static_cast<std::uint16_t>(c.address + 1 - c.bitInReply / 8), 0xFF);
    EXPECT_EQ(read(), 0);
}

INSTANTIATE_TEST_SUITE_P(RelayKinds, PollTest,
                         ::testing::Values(PollCase{"P", 13, 1, 1, 5},      // P13: byte 1, bit 5
                                           PollCase{"T", 20, 0, 0x0552, 4}, // timer contacts in "U"
                                           PollCase{"C", 7, 3, 2623, 7},    // counter byte, bit 7
                                           PollCase{"C", 0, 1, 522, 7}, PollCase{"M", 17, 0, 66, 1},
                                           PollCase{"F", 9, 2, 49, 1}, PollCase{"X", 3, 1, 128, 3},
                                           PollCase{"D", 8, 3, 2717, 0}, PollCase{"S", 15, 0, 833, 7},
                                           PollCase{"Y", 10, 2, 1981, 2}, PollCase{"A", 0, 3, 3428, 0},
                                           PollCase{"B", 7, 2, 2280, 7}, PollCase{"K", 16, 3, 1618, 0}));

TEST(RelayAddress, AreasWithoutAPlaceInTheGroupHaveNoAddress) {
    EXPECT_EQ(FxRelayAreaBase("Y", 0), -1);
    EXPECT_EQ(FxRelayAreaBase("K", 1), -1);
    EXPECT_EQ(FxRelayAreaBase("P", 4), -1);
    EXPECT_EQ(FxRelayAreaBase("Q", 2), -1);
    EXPECT_EQ(FxRelayAddress("Y", 3, 0), -1);
    EXPECT_EQ(FxRelayAddress("T", 20, 0), 1362);
    EXPECT_EQ(ChartReplyToBitText(0x21, 0x80), "1000010000000001");
    EXPECT_EQ(ChartCacheKey(16, 5), "16,5");
}

TEST(RelayPoll, LanesInTheSameTwoBytesShareOneRequest) {
    SimModule module(chartModule());
    ChartLink link;
    ASSERT_EQ(link.Open(module.portPath(), kChartLineSettings), "");
    ChartRelayReader reader(link);
    bool failed = false;
    module.setRam(0, 0x81);
    module.setRam(1, 0x02);
    EXPECT_EQ(reader.ReadRelayBit("P", 0, failed), 1);
    EXPECT_EQ(reader.ReadRelayBit("P", 7, failed), 1);
    EXPECT_EQ(reader.RequestCount(), 1);
    // P9 lives in byte 1: a request of its own, although the reply to byte 0 held it as well.
    EXPECT_EQ(reader.ReadRelayBit("P", 9, failed), 1);
    EXPECT_EQ(reader.RequestCount(), 2);
    EXPECT_EQ(module.received(), std::string("\0\0\1\0", 4));
    // A new step asks again.
    reader.ClearCache();
    EXPECT_EQ(reader.ReadRelayBit("P", 1, failed), 0);
    EXPECT_EQ(reader.RequestCount(), 3);
}

TEST(RelayPoll, NoAnswerAThirdByteOrAClosedPortAreErrors) {
    SimModule module(chartModule());
    ChartLink link(300); // a short time-out keeps the test quick; the window uses 1500 ms
    ChartRelayReader reader(link);
    EXPECT_EQ(reader.PollWord(0, 0), kChartCannotOpenPort);
    EXPECT_TRUE(reader.SawPortClosed());
    reader.ResetPortClosed();
    ASSERT_EQ(link.Open(module.portPath(), kChartLineSettings), "");

    testing::SimFaults faults;
    faults.silent = true;
    module.setFaults(faults);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(reader.PollWord(4, 0), kChartTimeOut);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, Ms(290));

    faults = {};
    faults.chartExtraByte = true;
    module.setFaults(faults);
    EXPECT_EQ(reader.PollWord(5, 0), kChartTimeOut);

    // Errors are not cached: the same request goes out again once the module answers properly.
    module.setFaults({});
    module.setRam(5, 0x01);
    EXPECT_EQ(reader.PollWord(5, 0), "1000000000000000");
    EXPECT_EQ(reader.RequestCount(), 4);
    EXPECT_FALSE(reader.SawPortClosed());
}

TEST(RelayPoll, ClosingThePortEndsAWaitingPollAtOnce) {
    SimModule module(chartModule());
    testing::SimFaults faults;
    faults.silent = true;
    module.setFaults(faults);
    ChartLink link;
    ASSERT_EQ(link.Open(module.portPath(), kChartLineSettings), "");
    ChartRelayReader reader(link);
    std::string result;
    std::thread worker([&] { result = reader.PollWord(0, 0); });
    ASSERT_TRUE(module.waitReceived(2, Ms(1000)));
    const auto t0 = std::chrono::steady_clock::now();
    link.Close();
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, Ms(40));
    EXPECT_EQ(result, kChartCannotOpenPort);
    EXPECT_TRUE(reader.SawPortClosed());
    EXPECT_FALSE(link.IsOpen());
}

TEST(RelayPoll, AModuleThatGoesAwayClosesTheLine) {
    ChartLink link;
    {
        SimModule module(chartModule());
        ASSERT_EQ(link.Open(module.portPath(), kChartLineSettings), "");
    }
    ChartRelayReader reader(link);
    EXPECT_EQ(reader.PollWord(0, 0), kChartCannotOpenPort);
    EXPECT_TRUE(link.WasLost());
}

} // namespace
} // namespace kq
