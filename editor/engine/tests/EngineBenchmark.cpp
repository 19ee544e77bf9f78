// Editor engine timings in processor time of this thread: loading a 10 MB text of 200,000 lines
// into the model against QPlainTextEdit::setPlainText of the same text in the same round, and
// typing one character (with its undo step and the re-colouring of its line) and undoing it at
// line 100,000, which must take under 1 ms each and must not grow with the length of the text.
#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/tests/BenchmarkText.h"
#include "platform/CodePage.h"
#include "testing/BenchmarkLimits.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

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

// Processor seconds of each typed character (with its undo step and the re-colouring of its line)
// and of each undo at line `line`; false when the text after the undo is not the text before.
bool typeAndUndo(Engine& engine, int line, int reps, std::vector<double>& typeSeconds,
                 std::vector<double>& undoSeconds) {
    CEdtEViewCore& v = engine.view;
    std::string before, typed, after;
    v.GetTLText(line, before);
    for (int r = 0; r < reps; ++r) {
        v.m_caret.SetNPosition(line, 10);
        v.ClearAnchor();
        v.m_lastEditTime = 0;
        double t = threadSeconds();
        v.AsVEdit(0, 'x', 1, 0, 0, 1);
        v.RCIAssignByXJCIndex(v, line);
        typeSeconds.push_back(threadSeconds() - t);
        if (r == 0)
            v.GetTLText(line, typed);
        t = threadSeconds();
        v.YUndo(1, 1);
        undoSeconds.push_back(threadSeconds() - t);
    }
    v.GetTLText(line, after);
    return typed == before.substr(0, 10) + "x" + before.substr(10) && after == before;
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
    std::vector<double> t, u;
    for (auto _ : state)
        typeAndUndo(engine, 10000, 1, t, u);
}
BENCHMARK(BM_TypeAndUndo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kq::platform::setAnsiCodePage(949);
    kq::testing::BenchVerdict verdict;
    kq::testing::runRegisteredBenchmarks(argc, argv, verdict);
    using kq::testing::format;
    using kq::testing::median;

    // Each round loads both texts into the engine and the large one into QPlainTextEdit, so the
    // ratios pair runs made under the same load from other work.
    const std::string small = makeText(20000);
    const std::string text = makeText(200000);
    const QString utf8Text = QString::fromUtf8(kq::platform::toUtf8(949, text));
    std::vector<double> loads, qts, againstQt, growth;
    for (int round = 0; round < verdict.runs(5, 2); ++round) {
        Engine smallEngine, engine;
        const double s = loadSeconds(smallEngine, small);
        const double load = loadSeconds(engine, text);
        const double qt = setPlainTextSeconds(utf8Text);
        loads.push_back(load);
        qts.push_back(qt);
        againstQt.push_back(load / qt);
        growth.push_back(load / s);
        std::string last;
        engine.view.GetTLText(199999, last);
        verdict.check(engine.view.GetLineCount() == 200000 && last == text.substr(text.rfind("\r\n") + 2),
                      "the 200,000-line text did not load whole");
    }
    const double ratio = median(againstQt);
    verdict.goal("editor engine: load 10 MB, 200,000 lines, against QPlainTextEdit::setPlainText",
                 format("%.3f s vs %.3f s, ratio %.2f", median(loads), median(qts), ratio), "ratio <= 1",
                 ratio <= 1.0);
    // Loading is linear: ten times the text takes about ten times as long.
    verdict.check(median(growth) <= 20,
                  format("200,000 lines load %.1f times 20,000 lines (bound 20)", median(growth)));

    Engine smallEngine, large;
    smallEngine.view.JFLoad(smallEngine.view, small, 0, 0, 0, 1, 0, 0, 0, 0);
    large.view.JFLoad(large.view, text, 0, 0, 0, 1, 0, 0, 0, 0);
    std::vector<double> smallType, smallUndo, largeType, largeUndo;
    const int reps = verdict.runs(400, 100);
    // Alternating blocks, so that a spell of load falls on both sizes alike.
    for (int block = 0; block < 4; ++block) {
        verdict.check(typeAndUndo(smallEngine, 10000, reps / 4, smallType, smallUndo) &&
                          typeAndUndo(large, 100000, reps / 4, largeType, largeUndo),
                      "a typed character and its undo did not give the text back");
    }
    const double type95 = kq::testing::percentile(largeType, 95);
    const double undo95 = kq::testing::percentile(largeUndo, 95);
    verdict.goal("editor engine: keystroke at line 100,000 (95th percentile)",
                 format("%.1f us", type95 * 1e6), "< 1000 us", type95 < 1e-3);
    verdict.goal("editor engine: undo at line 100,000 (95th percentile)", format("%.1f us", undo95 * 1e6),
                 "< 1000 us", undo95 < 1e-3);
    const double typeRatio = median(largeType) / median(smallType);
    const double undoRatio = median(largeUndo) / median(smallUndo);
    verdict.goal("editor engine: keystroke and undo, 200,000 against 20,000 lines (medians)",
                 format("type %.2f, undo %.2f", typeRatio, undoRatio), "ratio < 2",
                 typeRatio < 2 && undoRatio < 2);
    verdict.check(
        typeRatio < 4 && undoRatio < 4,
        format("a keystroke or undo grows with the text: ratios %.2f, %.2f (bound 4)", typeRatio, undoRatio));
    return verdict.exitCode();
}
