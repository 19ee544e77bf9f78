// Downloads an 80 KiB image to the simulated module pacing its bytes at 115,200 baud. The goals: the
// download takes at most 1.02 times what the line, the module's page writes and the protocol's own
// pauses (resets, the checksum pause) need, and the host thread uses under 5% of the wall time. The
// figures are the medians of several downloads; the test build downloads a smaller image.
#include "LinkTestSupport.h"
#include "testing/BenchmarkLimits.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace kq::link::test {
namespace {

constexpr int kBaud = 115200;
constexpr int kPageWriteMs = 8; // erase and write of an AVR flash page, about 4 ms each

struct Download {
    bool ok = false;
    double ratio = 0;    // wall time against wire + module write + pauses
    double cpuShare = 0; // host thread's processor time against the wall time
};

Download downloadOnce(std::int32_t size) {
    testing::SimConfig cfg;
    cfg.pace = true;
    cfg.baud = kBaud;
    cfg.pageWriteMs = kPageWriteMs;
    Harness h(cfg, LinkTimings{});
    const auto image = patternImage(static_cast<std::size_t>(size) + 1, 11);

    const std::int64_t pausedBefore = h.rs.pausedMs();
    const double cpu0 = testing::threadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const int result = h.rs.DownloadProgram(image, size);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = testing::threadCpuSeconds() - cpu0;

    const double pauses = static_cast<double>(h.rs.pausedMs() - pausedBefore) / 1000.0;
    const std::size_t bytesOnWire = h.sim.received().size() + h.sim.sent().size();
    const double wire =
        std::chrono::duration<double>(testing::SimModule::wireTime(bytesOnWire, kBaud)).count();
    const double moduleWrite = h.sim.pagesWritten() * kPageWriteMs / 1000.0;
    const auto program = h.sim.program();
    Download d;
    d.ok = result == 1 && h.host.boxes.empty() && program.size() >= static_cast<std::size_t>(size) &&
           std::equal(image.begin(), image.begin() + size, program.begin());
    d.ratio = wall / (wire + moduleWrite + pauses);
    d.cpuShare = cpu / wall;
    std::printf(
        "download %.3f s: wire %.3f s, module write %.3f s, pauses %.3f s; ratio %.3f, host CPU %.2f%%\n",
        wall, wire, moduleWrite, pauses, d.ratio, 100 * d.cpuShare);
    return d;
}

} // namespace
} // namespace kq::link::test

int main() {
    using namespace kq::link::test;
    kq::testing::BenchVerdict verdict;
    using kq::testing::format;
    using kq::testing::median;

    const std::int32_t size = verdict.goals() ? 80 * 1024 : 8 * 1024;
    std::vector<double> ratios, shares;
    for (int run = 0; run < verdict.runs(5, 3); ++run) {
        const Download d = downloadOnce(size);
        verdict.check(d.ok, "the download failed or the module holds another image");
        if (!d.ok)
            return verdict.exitCode();
        ratios.push_back(d.ratio);
        shares.push_back(d.cpuShare);
    }
    const double ratio = median(ratios), share = median(shares);
    verdict.goal(
        format("download: %d KiB at 115,200 baud against wire + module write + pauses (median)", size / 1024),
        format("ratio %.3f", ratio), "<= 1.02", ratio <= 1.02);
    verdict.goal("download: host CPU against wall time (median)", format("%.2f%%", 100 * share), "< 5%",
                 share < 0.05);
    // Twice the goals: a download that waits on itself or a host that spins crosses them.
    verdict.check(ratio <= 2.04,
                  format("the download took %.3f times what the line needs (bound 2.04)", ratio));
    verdict.check(share < 0.10, format("the host used %.1f%% of the wall time (bound 10%%)", 100 * share));
    return verdict.exitCode();
}
