// Throughput of the command road: 100,000 short commands through the receive ring, the parser,
// the command table and validation. It must reach 20 times the byte rate of a 115,200-baud line
// (11,520 bytes a second with start and stop bits), so that a flood never backs up in the panel.
// Each round also runs a tenth of the stream, so that a road that grows faster than the stream
// shows in a ratio of the same run.
#include "platform/Clock.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "testing/BenchmarkLimits.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kCommands = 100000;
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;

std::string commandStream(int commands) {
    const char* samples[] = {
        "line 10,20,30,40;",
        "color &HFF00FF;",
        "print 'hello',10,20;",
        "setvar #a,12;",
        "boxfill 0,0,9,9,$push;",
        "textpos 5,6;",
        "cs 66;",
        "clear;",
        "circle 1,2,30,40;",
        "delay 0;",
        "sendstr 'ok';",
        "getlcdstate;",
    };
    std::string out;
    for (int i = 0; i < commands; ++i)
        out += samples[i % 12];
    return out;
}

// Parses and validates the stream once, as the window's timer would drain it; false when a
// command was refused.
bool runOnce(const std::string& stream) {
    kq::platform::SystemClock clock;
    kq::CQlwPanelEngine engine(clock);
    engine.InitCommandTable({});
    engine.SetVariable("#a", "1");
    engine.stream.receiveRing.AppendText(stream);
    while (engine.stream.receiveRing.GetCount() > 0)
        engine.SHCMParseMBCSTimeOut(engine.stream.receiveRing, 0);
    return engine.timed.pendingMessage.text.empty();
}

// Processor seconds of one run, or a negative value when a command was refused.
double secondsOf(const std::string& stream) {
    const double start = kq::testing::threadCpuSeconds();
    if (!runOnce(stream))
        return -1;
    return kq::testing::threadCpuSeconds() - start;
}

void BM_CommandRoad(benchmark::State& state) {
    const std::string stream = commandStream(kCommands);
    for (auto _ : state)
        if (!runOnce(stream))
            state.SkipWithError("a command was refused");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_CommandRoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    kq::testing::BenchVerdict verdict;
    kq::testing::runRegisteredBenchmarks(argc, argv, verdict);
    using kq::testing::format;
    using kq::testing::median;

    // The test build, some twenty times slower, runs a fifth of the stream.
    const int commands = verdict.goals() ? kCommands : kCommands / 5;
    const std::string stream = commandStream(commands);
    const std::string tenth = commandStream(commands / 10);
    std::vector<double> times, ratios;
    for (int round = 0; round < verdict.runs(9, 3); ++round) {
        const double small = secondsOf(tenth);
        const double large = secondsOf(stream);
        if (small < 0 || large < 0) {
            verdict.check(false, "a command of the stream was refused");
            return verdict.exitCode();
        }
        times.push_back(large);
        ratios.push_back(large / small);
    }
    const double rate = static_cast<double>(stream.size()) / median(times);
    const double factor = rate / kLineBytesPerSecond;
    verdict.goal(format("panel engine: %d commands against a 115,200-baud line (median of rounds)", commands),
                 format("%.0f bytes/s, %.1f times the line", rate, factor), ">= 20 times", factor >= 20);
    const double ratio = median(ratios);
    verdict.check(ratio <= 20,
                  format("%d commands take %.1f times a tenth of them (bound 20)", commands, ratio));
    return verdict.exitCode();
}
