// Loading a 2 MB BASIC text of code page 932 with colouring on: the call returns at once, the
// background colouring finishes, and the time grows linearly (200 KB against 2 MB, ratio under
// 12). Timings are ratios measured in this run.
#include "editor/richengine/CQntMainWnd.h"
#include "editor/richengine/RichEditUtil.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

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

struct Timing {
    double call = 0;  // seconds until i_MakeText returned
    double total = 0; // seconds until the colouring ended
    bool complete = false;
};

Timing load(const std::string& text) {
    CQntMainWnd engine;
    engine.i_SetKeywordList("print,sub,end,dim,as,byte,integer,long,if,then,gosub");
    QElapsedTimer t;
    t.start();
    engine.i_MakeText(text.c_str());
    Timing timing;
    timing.call = t.nsecsElapsed() * 1e-9;
    while (engine.IsLoading())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    timing.total = t.nsecsElapsed() * 1e-9;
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const std::string small = makeText(200 * 1024);
    const std::string large = makeText(2 * 1024 * 1024);
    // The best of a few rounds counts: a shared machine only ever slows single runs.
    Timing s{1e9, 1e9, true}, l{1e9, 1e9, true};
    for (int round = 0; round < 2; ++round) {
        const Timing a = load(small);
        const Timing b = load(large);
        s.call = std::min(s.call, a.call);
        s.total = std::min(s.total, a.total);
        l.call = std::min(l.call, b.call);
        l.total = std::min(l.total, b.total);
        s.complete = s.complete && a.complete;
        l.complete = l.complete && b.complete;
    }
    const double ratio = l.total / s.total;
    std::printf(
        "load with colouring: 200 KB %.3f s (call %.3f s), 2 MB %.3f s (call %.3f s); ratio %.2f (limit 12), "
        "2 MB call against its load %.3f (limit 0.2)\n",
        s.total, s.call, l.total, l.call, ratio, l.call / l.total);
    const bool ok = s.complete && l.complete && ratio < 12 && l.call < 0.2 * l.total;
    return ok ? 0 : 1;
}
