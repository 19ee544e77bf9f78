// Downloads an 80 KiB image to the simulated module pacing its bytes at 115,200 baud, and fails
// when the download, less the pauses the protocol itself asks for, takes more than 1.05 times the
// time the line and the module need, or when the host thread burns 5% or more of the wall time. It
// reports that ratio and the plain one, the whole wall time against wire and module write time.
// The instrumented test build spends more host time and is allowed kHostCpuScale times the margin.
#include "LinkTestSupport.h"
#include "testing/BenchmarkLimits.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace kq::link::test {
namespace {

bool gLimitExceeded = false;

void BM_DownloadEightyKiB(benchmark::State& state) {
    constexpr int kBaud = 115200;
    constexpr int kPageWriteMs = 8; // erase and write of an AVR flash page, about 4 ms each
    constexpr std::int32_t kSize = 80 * 1024;
    for (auto _ : state) {
        testing::SimConfig cfg;
        cfg.pace = true;
        cfg.baud = kBaud;
        cfg.pageWriteMs = kPageWriteMs;
        Harness h(cfg, LinkTimings{});
        const auto image = patternImage(kSize + 1, 11);

        const std::int64_t pausedBefore = h.rs.pausedMs();
        const double cpu0 = testing::threadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const int result = h.rs.DownloadProgram(image, kSize);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = testing::threadCpuSeconds() - cpu0;

        // The protocol's own pauses (resets, the checksum pause) are time the module asks for.
        const double pauses = static_cast<double>(h.rs.pausedMs() - pausedBefore) / 1000.0;
        const std::size_t bytesOnWire = h.sim.received().size() + h.sim.sent().size();
        const double wire =
            std::chrono::duration<double>(testing::SimModule::wireTime(bytesOnWire, kBaud)).count();
        const double moduleWrite = h.sim.pagesWritten() * kPageWriteMs / 1000.0;
        const double limit = 1.0 + 0.05 * testing::kHostCpuScale;
        const double allowed = limit * (wire + moduleWrite);

        state.SetIterationTime(wall);
        state.counters["wall_s"] = wall;
        state.counters["wire_s"] = wire;
        state.counters["module_write_s"] = moduleWrite;
        state.counters["pauses_s"] = pauses;
        state.counters["cpu_share"] = cpu / wall;
        const double needed = wire + moduleWrite;
        state.counters["ratio_less_pauses"] = (wall - pauses) / needed;
        state.counters["ratio_plain"] = wall / needed;
        std::printf(
            "download %.3f s, of it %.3f s of the protocol's pauses; wire %.3f s + module write %.3f s;\n"
            "ratio without the pauses %.3f (limit %.2f), plain ratio of wall time to wire and module "
            "write time %.3f\n",
            wall, pauses, wire, moduleWrite, (wall - pauses) / needed, limit, wall / needed);
        if (result != 1 || !h.host.boxes.empty()) {
            gLimitExceeded = true;
            state.SkipWithError("the download failed");
        } else if (wall - pauses > allowed) {
            gLimitExceeded = true;
            std::fprintf(stderr,
                         "download took %.3f s (%.3f s of pauses) but the line and module need %.3f s\n",
                         wall, pauses, wire + moduleWrite);
            state.SkipWithError("slower than the limit x wire and module time");
        } else if (!testing::hostCpuUnderFivePercent(state, cpu, wall)) {
            gLimitExceeded = true;
        }
    }
}
BENCHMARK(BM_DownloadEightyKiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace kq::link::test

int main(int argc, char** argv) {
    return kq::testing::runBenchmarks(argc, argv, kq::link::test::gLimitExceeded);
}
