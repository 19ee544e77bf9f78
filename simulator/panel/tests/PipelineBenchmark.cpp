// Throughput of the command road: 100,000 short commands through the receive ring, the parser,
// the command table and validation. It must reach 20 times the byte rate of a 115,200-baud line
// (11,520 bytes a second with start and stop bits), so that a flood never backs up in the panel.
#include "platform/Clock.h"
#include "simulator/panel/CQlwPanelEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr int kCommands = 100000;
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;
// The budget is the optimised program's; the instrumented test build does the same work about
// twice as slowly and is held to half the factor.
#ifdef KQ_SANITIZED_BUILD
constexpr double kRequiredFactor = 10.0;
#else
constexpr double kRequiredFactor = 20.0;
#endif

std::string commandStream() {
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
    for (int i = 0; i < kCommands; ++i)
        out += samples[i % 12];
    return out;
}

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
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

void BM_CommandRoad(benchmark::State& state) {
    const std::string stream = commandStream();
    for (auto _ : state)
        if (!runOnce(stream))
            state.SkipWithError("a command was refused");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_CommandRoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The best of a few runs counts: other builds on a shared machine only ever slow a run down.
    const std::string stream = commandStream();
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const double start = threadSeconds();
        if (!runOnce(stream)) {
            std::fprintf(stderr, "a command of the stream was refused\n");
            return 1;
        }
        best = std::min(best, threadSeconds() - start);
    }
    const double rate = static_cast<double>(stream.size()) / best;
    const double factor = rate / kLineBytesPerSecond;
    std::printf(
        "%d commands, %zu bytes in %.3f s: %.0f bytes/s, %.1f times a 115,200-baud line (limit %.0f)\n",
        kCommands, stream.size(), best, rate, factor, kRequiredFactor);
    return factor >= kRequiredFactor ? 0 : 1;
}
