// Editor engine timings, each a ratio measured in this run: loading a 10 MB text of 200,000 lines
// into the model against QPlainTextEdit::setPlainText of the same text, and typing one character
// (with its undo step and the re-colouring of its line) and undoing it at line 100,000, which must
// take under 1 ms each and must not grow with the length of the text.
#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/tests/BenchmarkText.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace kq::edt;

using bench::makeText;
using bench::threadSeconds;

struct Engine {
    Engine() {
        options.SetDefaults(1, 1, 1);
        options.AddKeywords(
            {"print", "sub", "end", "dim", "as", "byte", "integer", "long", "if", "then", "gosub"}, 0);
    }
    CEdtGOption options;
    CEdtEViewCore view{1, &options, &options, nullptr, nullptr};
};

double loadSeconds(Engine& engine, const std::string& text) {
    const double start = threadSeconds();
    engine.view.JFLoad(engine.view, text, 0, 0, 0, 1, 0, 0, 0, 0);
    return threadSeconds() - start;
}

double setPlainTextSeconds(const QString& text) {
    QPlainTextEdit edit;
    const double start = threadSeconds();
    edit.setPlainText(text);
    return threadSeconds() - start;
}

// Seconds per typed character and per undo at line `line`, averaged over `reps` of each.
void typeAndUndo(Engine& engine, int line, int reps, double& typeSeconds, double& undoSeconds) {
    CEdtEViewCore& v = engine.view;
    typeSeconds = undoSeconds = 0;
    for (int r = 0; r < reps; ++r) {
        v.m_caret.SetNPosition(line, 10);
        v.ClearAnchor();
        v.m_lastEditTime = 0;
        double t = threadSeconds();
        v.AsVEdit(0, 'x', 1, 0, 0, 1);
        v.RCIAssignByXJCIndex(v, line);
        typeSeconds += threadSeconds() - t;
        t = threadSeconds();
        v.YUndo(1, 1);
        undoSeconds += threadSeconds() - t;
    }
    typeSeconds /= reps;
    undoSeconds /= reps;
}

void BM_Load(benchmark::State& state) {
    const std::string text = makeText(static_cast<int>(state.range(0)));
    Engine engine;
    for (auto _ : state)
        engine.view.JFLoad(engine.view, text, 0, 0, 0, 1, 0, 0, 0, 0);
}
BENCHMARK(BM_Load)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TypeAndUndo(benchmark::State& state) {
    Engine engine;
    engine.view.JFLoad(engine.view, makeText(20000), 0, 0, 0, 1, 0, 0, 0, 0);
    double t = 0, u = 0;
    for (auto _ : state)
        typeAndUndo(engine, 10000, 1, t, u);
}
BENCHMARK(BM_TypeAndUndo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kq::platform::setAnsiCodePage(949);

    const std::string text = makeText(200000);
    const QString utf8Text = QString::fromUtf8(kq::platform::toUtf8(949, text));
    // The best of a few rounds counts: a shared machine only ever slows single runs.
    double load = 1e9, qt = 1e9;
    for (int round = 0; round < 3; ++round) {
        Engine engine;
        load = std::min(load, loadSeconds(engine, text));
        qt = std::min(qt, setPlainTextSeconds(utf8Text));
    }
    bool ok = true;
    std::printf("load 10 MB, 200,000 lines: engine %.3f s, QPlainTextEdit::setPlainText %.3f s, ratio %.2f "
                "(limit 1)\n",
                load, qt, load / qt);
    ok = ok && load <= qt;

    Engine small, large;
    small.view.JFLoad(small.view, makeText(20000), 0, 0, 0, 1, 0, 0, 0, 0);
    large.view.JFLoad(large.view, text, 0, 0, 0, 1, 0, 0, 0, 0);
    double smallType = 1e9, smallUndo = 1e9, largeType = 1e9, largeUndo = 1e9;
    for (int round = 0; round < 5; ++round) {
        double t, u;
        typeAndUndo(small, 10000, 200, t, u);
        smallType = std::min(smallType, t);
        smallUndo = std::min(smallUndo, u);
        typeAndUndo(large, 100000, 200, t, u);
        largeType = std::min(largeType, t);
        largeUndo = std::min(largeUndo, u);
    }
    std::printf(
        "type at line 100,000: %.1f us, undo %.1f us (limit 1000 us); against 20,000 lines: type ratio "
        "%.2f, undo ratio %.2f (limit 2)\n",
        largeType * 1e6, largeUndo * 1e6, largeType / smallType, largeUndo / smallUndo);
    ok = ok && largeType < 1e-3 && largeUndo < 1e-3 && largeType / smallType < 2 && largeUndo / smallUndo < 2;
    return ok ? 0 : 1;
}
