// Polls a board full of monitored cells against the simulated module pacing its bytes at 115,200
// baud. The goals: a full refresh fits in a poll tick at MonSpeed 5 (600 ms) at the 95th percentile
// of the ticks, and the host thread uses under 5% of the wall time while monitoring at that speed.
// The test build polls a few ticks and holds each refresh to the time its bytes take on the line.
#include "MonitorRig.h"
#include "ide/settings/OptionRules.h"
#include "testing/BenchmarkLimits.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>
#include <vector>

namespace kq::monitor::test {
namespace {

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

struct Polls {
    bool ok = false;
    std::vector<double> refresh;  // wall seconds of each tick's refresh
    std::vector<double> overWire; // each refresh against the line time of its bytes
    double cpuShare = 0;
    int interval = 0; // ms between ticks
};

Polls poll(int ticks) {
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
    Polls polls;
    polls.interval = monitorIntervalMs(r.monSpeed);

    double cpu = 0;
    bool talked = true;
    const auto t0 = std::chrono::steady_clock::now();
    for (int t = 0; t < ticks; ++t) {
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(polls.interval * t));
        r.h.sim.clearTranscript();
        const double c0 = testing::threadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        monitor.tmrMon_Timer();
        const double refresh = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        cpu += testing::threadCpuSeconds() - c0;
        const std::size_t bytes = r.h.sim.received().size() + r.h.sim.sent().size();
        talked = talked && r.h.sim.sent().size() > 0;
        polls.refresh.push_back(refresh);
        polls.overWire.push_back(
            refresh / std::chrono::duration<double>(testing::SimModule::wireTime(bytes, cfg.baud)).count());
    }
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(polls.interval * ticks));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    polls.cpuShare = cpu / wall;
    polls.ok = talked && r.h.link.monitoring && r.host.messages.empty();
    return polls;
}

} // namespace
} // namespace kq::monitor::test

int main() {
    using namespace kq::monitor::test;
    kq::testing::BenchVerdict verdict;
    using kq::testing::format;
    using kq::testing::median;

    const Polls polls = poll(verdict.runs(40, 8));
    verdict.check(polls.ok, "a poll failed or brought no answer");
    const double tick = polls.interval / 1000.0;
    const double refresh95 = kq::testing::percentile(polls.refresh, 95);
    const double overWire = median(polls.overWire);
    std::printf(
        "%zu ticks of %.3f s: refresh median %.3f s, 95th percentile %.3f s; %.2f times the line time\n",
        polls.refresh.size(), tick, median(polls.refresh), refresh95, overWire);
    verdict.goal("monitor: full board refresh at MonSpeed 5 (95th percentile of ticks)",
                 format("%.3f s", refresh95), format("<= %.3f s tick", tick), refresh95 <= tick);
    verdict.goal("monitor: host CPU against wall time", format("%.2f%%", 100 * polls.cpuShare), "< 5%",
                 polls.cpuShare < 0.05);
    verdict.check(overWire <= 3,
                  format("a refresh takes %.2f times the line time of its bytes (bound 3)", overWire));
    verdict.check(polls.cpuShare < 0.10,
                  format("the host used %.1f%% of the wall time (bound 10%%)", 100 * polls.cpuShare));
    return verdict.exitCode();
}
