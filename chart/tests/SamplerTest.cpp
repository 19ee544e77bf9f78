// Sampling steps on a made-up line (fillers, disabled and failed lanes, time bases), and the
// sampling loop against a simulated module whose relays toggle on a known schedule.
#include "chart/ChartLaneSamples.h"
#include "chart/ChartPollRequest.h"
#include "chart/ChartSampler.h"
#include "testing/simmodule/SimModule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <utility>

namespace kq {
namespace {

using Ms = std::chrono::milliseconds;

// Answers from a RAM image; addresses listed in `failAt` time out.
class FakeLine : public ChartPollLine {
public:
    ChartPollStatus Exchange(std::uint8_t low, std::uint8_t high, std::uint8_t reply[2]) override {
        const int address = low | high << 8;
        requests.push_back(address);
        if (failAt.count(address))
            return ChartPollStatus::TimeOut;
        reply[0] = ram[static_cast<std::size_t>(address)];
        reply[1] = ram[static_cast<std::size_t>(address + 1)];
        return ChartPollStatus::Ok;
    }
    std::vector<std::uint8_t> ram = std::vector<std::uint8_t>(0x10000, 0);
    std::vector<int> requests;
    std::set<int> failAt;
};

ChartChannels lanesP0to7() {
    ChartChannels c;
    for (int i = 0; i < kChartLaneCount; ++i)
        c[static_cast<std::size_t>(i)] = {"P", i, true};
    return c;
}

std::vector<int> column(const std::deque<ChartSampleRow>& rows, int lane) {
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.samples[static_cast<std::size_t>(lane)]);
    return out;
}

const int P = kSamplePolled, H = kSampleHigh | kSamplePolled;

TEST(LaneSamples, GlyphKindsFollowTheRuns) {
    struct Case {
        std::vector<std::uint8_t> samples;
        std::vector<int> kinds;
    } cases[] = {
        {{P, H, H, P}, {5, 1, 2, 5}},
        {{P, H, P}, {5, 4, 5}},
        {{H, H, H}, {1, 3, 2}},
        {{P, H, H}, {5, 1, 2}},
        {{H}, {4}},
        {{0, 0x80}, {5, 4}},
    };
    for (const auto& c : cases) {
        ChartLaneSamples lane;
        for (auto s : c.samples)
            lane.Append(s);
        std::vector<int> kinds;
        for (int i = 0; i < lane.Count(); ++i)
            kinds.push_back(lane.GetBIVGType(i));
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(lane.GetBIVGType(lane.Count()), kGlyphNone);
    }
    EXPECT_EQ(ChartLaneSamples().GetBIVGType(0), kGlyphNone);
}

TEST(SamplerStep, LateStepsFillTheTicksTheyMissed) {
    FakeLine line;
    line.ram[0] = 0x01;
    ChartSampler sampler(line);
    sampler.SetChannels(lanesP0to7());
    sampler.Start(0);
    EXPECT_EQ(sampler.Sample(1000), 0); // the time base
    EXPECT_EQ(sampler.Sample(1039), 0); // nothing due before one interval
    EXPECT_EQ(sampler.Sample(1040), 1);
    // The next poll came three intervals later: two unpolled fillers, then the real sample.
    EXPECT_EQ(sampler.Sample(1160), 3);
    const auto rows = sampler.TakeRows();
    EXPECT_EQ(column(rows, 0), (std::vector<int>{H, 0, 0, H}));
    EXPECT_EQ(column(rows, 1), (std::vector<int>{P, 0, 0, P}));
    // One request a step: every lane lies in byte 0.
    EXPECT_EQ(line.requests, (std::vector<int>{0, 0}));
}

TEST(SamplerStep, DisabledEmptyAndUnplacedLanes) {
    FakeLine line;
    line.ram[64] = 0xFF;
    ChartSampler sampler(line);
    auto lanes = lanesP0to7();
    lanes[1].busy = false;     // disabled: an unpolled sample keeps the lanes the same length
    lanes[2].area = "";        // no area: no sample at all
    lanes[3] = {"Y", 0, true}; // no "Y" relays in group 0: never polled
    lanes[4] = {"M", 3, true};
    sampler.SetChannels(lanes);
    sampler.Start(0);
    sampler.Sample(0);
    ASSERT_EQ(sampler.Sample(40), 1);
    const auto row = sampler.TakeRows().front().samples;
    EXPECT_EQ(row[0], P);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[2], -1);
    EXPECT_EQ(row[3], 0);
    EXPECT_EQ(row[4], H);
    EXPECT_EQ(line.requests, (std::vector<int>{0, 64}));
}

TEST(SamplerStep, AFailedPollSkipsTheRestOfTheStepOnly) {
    FakeLine line;
    ChartSampler sampler(line);
    auto lanes = lanesP0to7();
    lanes[2] = {"M", 0, true}; // byte 64 times out
    sampler.SetChannels(lanes);
    line.failAt = {64};
    sampler.Start(0);
    sampler.Sample(0);
    sampler.Sample(40);
    line.failAt.clear();
    sampler.Sample(80);
    const auto rows = sampler.TakeRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].samples[1], P);
    EXPECT_EQ(rows[0].samples[2], P); // failed: polled, shown low
    for (int lane = 3; lane < kChartLaneCount; ++lane) {
        EXPECT_EQ(rows[0].samples[static_cast<std::size_t>(lane)], 0) << lane;
        EXPECT_EQ(rows[1].samples[static_cast<std::size_t>(lane)], P) << lane;
    }
}

TEST(SamplerStep, ANewIntervalStartsANewTimeBase) {
    FakeLine line;
    ChartSampler sampler(line);
    sampler.SetChannels(lanesP0to7());
    sampler.Start(0);
    sampler.Sample(0);
    EXPECT_EQ(sampler.Sample(40), 1);
    sampler.SetInterval(100);
    EXPECT_EQ(sampler.Sample(500), 0); // the new base
    EXPECT_EQ(sampler.Sample(599), 0);
    EXPECT_EQ(sampler.Sample(600), 1);
    // Stopped: nothing is sampled, and a step that a stop overtook is dropped.
    sampler.Stop();
    EXPECT_EQ(sampler.Sample(2000), 0);
    EXPECT_EQ(sampler.TakeRows().size(), 2u);
}

class SampledModule : public ::testing::Test {
protected:
    testing::SimModule module{[] {
        testing::SimConfig cfg;
        cfg.chartPolls = true;
        return cfg;
    }()};
    ChartLink link;
    ChartSampler sampler{link};
    std::thread worker;

    void start(const ChartChannels& lanes, int intervalMs) {
        ASSERT_EQ(link.Open(module.portPath(), kChartLineSettings), "");
        sampler.SetChannels(lanes);
        sampler.SetInterval(intervalMs);
        worker = std::thread([this] { sampler.Run(); });
        sampler.Start(0);
    }
    void TearDown() override {
        sampler.EndLoop();
        link.Close();
        if (worker.joinable())
            worker.join();
    }
    std::deque<ChartSampleRow> collect(std::size_t count, Ms limit) {
        std::deque<ChartSampleRow> rows;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (rows.size() < count && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(Ms(20));
            for (auto& r : sampler.TakeRows())
                rows.push_back(r);
        }
        return rows;
    }
};

TEST_F(SampledModule, EdgesFallOnTheSampleOfTheirTime) {
    const int interval = 40;
    // P0 flips every 200 ms (five ticks), M9 (byte 65, bit 1) every 120 ms (three ticks).
    const testing::RelayToggle p0{0, 0x01, 200, 100}, m9{65, 0x02, 120, 60};
    module.setRelaySchedule({p0, m9});
    ChartChannels lanes;
    lanes[0] = {"P", 0, true};
    lanes[1] = {"M", 9, true};
    lanes[2] = {"P", 1, true};
    start(lanes, interval);
    const auto rows = collect(40, Ms(5000));
    ASSERT_GE(rows.size(), 40u);
    const auto origin = module.relayScheduleOrigin();

    int edgesChecked = 0;
    for (const auto& [lane, toggle] : {std::pair{0, p0}, std::pair{1, m9}}) {
        const auto samples = column(rows, lane);
        std::size_t before = 0; // the last polled sample (a late step leaves unpolled fillers)
        for (std::size_t k = 1; k < samples.size(); ++k) {
            if (!(samples[k] & kSamplePolled))
                continue;
            const bool edge = (samples[k] & kSampleHigh) != (samples[before] & kSampleHigh);
            const std::size_t prev = std::exchange(before, k);
            if (!edge)
                continue;
            // The edge shows on the first sample polled after the flip: the flip lies after the
            // sample before began and before the step after this one began (a poll is answered
            // after its step began, however late).
            const std::int64_t after =
                k + 1 < rows.size() ? rows[k + 1].timeMs : std::numeric_limits<std::int64_t>::max() - 15;
            bool explained = false;
            for (int f = 0; f < 100 && !explained; ++f) {
                const auto flip = std::chrono::duration_cast<Ms>(
                                      testing::RelaySchedule::flipTime(toggle, origin, f).time_since_epoch())
                                      .count();
                explained = flip > rows[prev].timeMs - 15 && flip <= after + 15;
            }
            EXPECT_TRUE(explained) << "lane " << lane << " edge at sample " << k;
            ++edgesChecked;
        }
    }
    EXPECT_GE(edgesChecked, 16);
    // The sample times keep the interval: a step may come late, but then it adds the ticks it
    // missed as fillers, so the n-th row of a run stays within one interval of its due time.
    std::size_t first = 0;
    while (!(rows[first].samples[0] & kSamplePolled))
        ++first;
    for (std::size_t k = first; k < rows.size(); ++k) {
        if (!(rows[k].samples[0] & kSamplePolled))
            continue; // a filler carries the time of the late step that made it
        const auto due = static_cast<std::int64_t>(k - first) * interval;
        EXPECT_LE(std::abs(rows[k].timeMs - rows[first].timeMs - due), interval) << "row " << k;
    }
    // Lane 2 never flips and shares P0's request; a filler leaves every lane unpolled.
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k].samples[2], rows[k].samples[0] & kSamplePolled) << "row " << k;
    EXPECT_LE(module.chartPollCount(), static_cast<int>(2 * rows.size() + 4));
}

TEST_F(SampledModule, ALostPortStopsSampling) {
    ChartChannels lanes;
    lanes[0] = {"P", 0, true};
    start(lanes, 40);
    ASSERT_FALSE(collect(2, Ms(2000)).empty());
    link.Close(); // as if the cable were pulled under a running chart
    const auto end = std::chrono::steady_clock::now() + Ms(2000);
    while (sampler.IsRunning() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(Ms(5));
    EXPECT_FALSE(sampler.IsRunning());
    EXPECT_TRUE(sampler.TakePortLost());
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST_F(SampledModule, SamplingAt40MsLeavesTheProcessorAlone) {
    ChartChannels lanes = lanesP0to7();
    lanes[5] = {"M", 40, true};
    start(lanes, 40);
    collect(2, Ms(2000));
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const auto rows = collect(50, Ms(4000));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double share = (cpuSeconds() - cpu0) / wall;
    EXPECT_GE(rows.size(), 45u);
    // Chart, module and this test's own polling together: a spinning worker alone would take 100%.
    std::printf("sampling at 40 ms: %.2f%% of one processor\n", share * 100);
    EXPECT_LT(share, 0.05) << share * 100 << "% over " << wall << " s";
}

} // namespace
} // namespace kq
