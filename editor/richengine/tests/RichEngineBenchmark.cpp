// Loading a 2 MB BASIC text of code page 932 with colouring on: the call returns at once (within
// 0.2 of the whole load), the background colouring finishes, and the time grows linearly (2 MB
// within 11 times 200 KB). Timings are wall time, as the colouring runs on a worker thread; each
// round loads both sizes, taking turns which goes first, and the median of 15 rounds' ratios counts.
#include "editor/richengine/CQntMainWnd.h"
#include "editor/richengine/RichEditUtil.h"
#include "platform/CodePage.h"
#include "testing/BenchmarkLimits.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace kq::qnt;

// BASIC lines of about 50 bytes, some with Japanese text and half-width katakana.
std::string makeText(std::size_t bytes) {
    static const char* const kLines[] = {
        "    count = count + 1 ' \x8e\x9f\x82\xcc\x83\x54\x83\x93\x83\x76\x83\x8b\r\n",
        "    print \"\x93\xfa\x96\x7b\x8c\xea \xb1\xb2\xb3\", value, &H1F, total / 2\r\n",
        "sub Measure(channel as byte, limit as integer)\r\n",
        "    if value > limit then gosub Alarm_Handler : value = 0\r\n",
        "\tdim buffer(16) as byte, index as integer, sum as long\r\n",
        "end sub\r\n",
    };
    std::string out;
    out.reserve(bytes + 64);
    for (int i = 0; out.size() < bytes; ++i)
        out += kLines[i % 6];
    return out;
}

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Timing {
    double call = 0;  // seconds until i_MakeText returned
    double total = 0; // seconds until the colouring ended
    double cpu = 0;   // processor seconds of every thread of the program until then
    bool complete = false;
};

Timing load(const std::string& text) {
    CQntMainWnd engine;
    engine.i_SetKeywordList("print,sub,end,dim,as,byte,integer,long,if,then,gosub");
    QElapsedTimer t;
    const double cpu0 = processCpuSeconds();
    t.start();
    engine.i_MakeText(text.c_str());
    Timing timing;
    timing.call = t.nsecsElapsed() * 1e-9;
    while (engine.IsLoading())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    timing.total = t.nsecsElapsed() * 1e-9;
    timing.cpu = processCpuSeconds() - cpu0;
    timing.complete = FxRichEditGetTextLength(*engine.m_richEdit) > 0;
    return timing;
}

void BM_Load200K(benchmark::State& state) {
    const std::string text = makeText(200 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(load(text).total);
}
BENCHMARK(BM_Load200K)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kq::platform::setAnsiCodePage(932);
    kq::testing::BenchVerdict verdict;
    kq::testing::runRegisteredBenchmarks(argc, argv, verdict);
    using kq::testing::format;
    using kq::testing::median;

    const std::string small = makeText(200 * 1024);
    const std::string large = makeText(2 * 1024 * 1024);
    std::vector<double> smallTotals, largeTotals, ratios, callShares;
    // Wall time on a shared machine wanders from round to round: many rounds, and each size in
    // turn loaded first, so that the median speaks for the program.
    for (int round = 0; round < verdict.runs(15, 2); ++round) {
        Timing a, b;
        if (round % 2 == 0) {
            a = load(small);
            b = load(large);
        } else {
            b = load(large);
            a = load(small);
        }
        verdict.check(a.complete && b.complete, "a text did not load");
        smallTotals.push_back(a.total);
        largeTotals.push_back(b.total);
        ratios.push_back(b.total / a.total);
        std::printf("round %d: wall %.3f s vs %.3f s (%.2f), processor %.3f s vs %.3f s (%.2f)\n", round,
                    b.total, a.total, b.total / a.total, b.cpu, a.cpu, b.cpu / a.cpu);
        callShares.push_back(b.call / b.total);
    }
    const double ratio = median(ratios), share = median(callShares);
    verdict.goal("rich-text engine: load and colour 2 MB against 200 KB (median of rounds)",
                 format("%.3f s vs %.3f s, ratio %.2f", median(largeTotals), median(smallTotals), ratio),
                 "ratio <= 11", ratio <= 11);
    verdict.goal("rich-text engine: the 2 MB call against its whole load (median)", format("%.3f", share),
                 "< 0.2", share < 0.2);
    verdict.check(ratio <= 22, format("loading grows faster than the text: ratio %.2f (bound 22)", ratio));
    verdict.check(share < 0.4,
                  format("the call waits for the colouring: %.3f of the load (bound 0.4)", share));
    return verdict.exitCode();
}
