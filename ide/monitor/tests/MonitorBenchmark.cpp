// Polls a board full of monitored cells against the simulated module pacing its bytes at 115,200
// baud; fails when one full refresh takes longer than a poll tick at MonSpeed 5 (600 ms), or when
// the host thread burns 5% or more of the wall time while monitoring at that speed.
#include "MonitorRig.h"
#include "ide/settings/OptionRules.h"
#include "testing/BenchmarkLimits.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

namespace kq::monitor::test {
namespace {

bool gLimitExceeded = false;

// Draws nothing: the benchmark weighs the polls, not a painter.
class NullCanvas : public MonitorCanvas {
public:
    int width() const override { return 20000; }
    int height() const override { return 12000; }
    void fill(int, int, int, int, const ladder::Rgb&) override { ++ops; }
    void line(int, int, int, int, const ladder::Rgb&, int) override { ++ops; }
    void text(int, int, std::string_view, const ladder::Rgb&, bool) override { ++ops; }
    int textWidth(std::string_view t, bool) const override { return static_cast<int>(t.size()) * 100; }
    int textHeight(std::string_view) const override { return 200; }
    long ops = 0;
};

// Every cell of the rows in view monitors something: contacts of each bit area, words, double
// words and timer boxes, so that every kind of request is on the line.
void fillBoard(MonitorRig& r, int rows) {
    const int16_t kinds[][3] = {{6, 0, 1},  {7, 3, 2},  {8, 1, 0},  {9, 0, 4},  {10, 0, 5}, {12, 2, 7},
                                {15, 5, 0}, {13, 2, 0}, {14, 3, 0}, {22, 1, 0}, {23, 4, 0}, {18, 6, 0},
                                {3, 7, 0},  {5, 8, 0},  {11, 1, 3}, {2, 9, 12}};
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < 16; ++c) {
            const auto& k = kinds[(row + c) % 16];
            const int16_t kind = k[0] == 3 || k[0] == 5 || k[0] == 13 || k[0] == 14 || k[0] == 15 ||
                                         k[0] == 18 || k[0] == 22 || k[0] == 23
                                     ? ladder::Box
                                     : ladder::NoContact;
            r.cell(row, c, kind, k[0], k[1], k[2], static_cast<int16_t>(row * 16 + c + 1));
        }
}

void BM_FullBoardRefresh(benchmark::State& state) {
    constexpr int kTicks = 5;
    for (auto _ : state) {
        testing::SimConfig cfg;
        cfg.pace = true;
        cfg.baud = 115200;
        MonitorRig r(cfg);
        NullCanvas canvas;
        LadderMonitor monitor(r.control, canvas);
        const int pitch = r.view.SymbolHeight + r.view.Csai;
        r.host.boardHeight = r.view.SymbolHeight + 14 * pitch; // 15 rows in view
        fillBoard(r, 16);
        testing::SimScan scan(r.ram, std::chrono::milliseconds(10), [](testing::SimRam& m, int n) {
            m.setWord(m.layout().D, 5, static_cast<std::uint16_t>(n));
            m.setBit(m.layout().M, 27, n % 2 == 0);
        });
        r.control.StartMonitoring();
        const int interval = monitorIntervalMs(r.monSpeed);

        double slowest = 0, cpu = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int t = 0; t < kTicks; ++t) {
            const auto due = t0 + std::chrono::milliseconds(interval * t);
            std::this_thread::sleep_until(due);
            r.h.sim.clearTranscript();
            const double c0 = testing::threadCpuSeconds();
            const auto w0 = std::chrono::steady_clock::now();
            monitor.tmrMon_Timer();
            slowest = std::max(slowest,
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
            cpu += testing::threadCpuSeconds() - c0;
        }
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(interval * kTicks));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::size_t requests = r.h.sim.sent().size();

        state.SetIterationTime(wall);
        state.counters["refresh_s"] = slowest;
        state.counters["cpu_share"] = cpu / wall;
        state.counters["reply_bytes_last_tick"] = static_cast<double>(requests);
        if (!r.h.link.monitoring || !r.host.messages.empty()) {
            gLimitExceeded = true;
            state.SkipWithError("a poll failed");
        } else if (slowest > interval / 1000.0) {
            gLimitExceeded = true;
            std::fprintf(stderr, "a full refresh took %.3f s, the tick is %.3f s\n", slowest,
                         interval / 1000.0);
            state.SkipWithError("a refresh does not fit in a tick");
        } else if (!testing::hostCpuUnderFivePercent(state, cpu, wall)) {
            gLimitExceeded = true;
        }
    }
}
BENCHMARK(BM_FullBoardRefresh)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace kq::monitor::test

int main(int argc, char** argv) {
    return kq::testing::runBenchmarks(argc, argv, kq::monitor::test::gLimitExceeded);
}
