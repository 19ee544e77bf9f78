// Scrolling a long text page by page and repainting: each page's repaint stays under 8 ms and does
// not grow with the text (20,000 against 200,000 lines, ratio under 2). Timings are the best of a
// few repaints of each page, in the same run, on the processor time of this thread.
#include "editor/engine/CEdtEView.h"
#include "editor/engine/CEdtMWindow.h"
#include "editor/engine/tests/BenchmarkText.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include <QApplication>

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

// 8 ms a page in the program users run; the sanitizers' shadow-memory checks slow every paint
// two to three times, so the test build allows 2.5 times that.
#ifdef KQ_SANITIZED_BUILD
constexpr double kPageLimitSeconds = 0.020;
#else
constexpr double kPageLimitSeconds = 0.008;
#endif

struct Editor {
    explicit Editor(int lines) : window(nullptr, paths()) {
        window.resize(800, 600);
        window.CreateAndInitMWindow(nullptr);
        window.k_SetKeywordList("print,sub,end,if,then,gosub,as,byte,integer");
        CEdtEView& v = window.View();
        v.JFLoad(v, makeText(lines), 1, 0, 1, 1, 1, 1, 0, 0);
        QApplication::processEvents();
    }
    CEdtEnginePaths paths() {
        CEdtEnginePaths p;
        p.settingsFile = (dir / "Settings.bin").string();
        p.backupFolder = (dir / "Backup").string();
        p.dataHome = (dir / "data").string();
        return p;
    }
    // The slowest page's repaint, each page timed as the best of three, over `pages` pages.
    double worstPage(int pages) {
        CEdtEView& v = window.View();
        const int page = v.viewport()->height();
        double worst = 0;
        for (int p = 0; p < pages; ++p) {
            v.ScrollToPosition(0, p * page);
            double best = 1e9;
            for (int r = 0; r < 3; ++r) {
                v.viewport()->update();
                const double start = threadSeconds();
                v.viewport()->repaint();
                best = std::min(best, threadSeconds() - start);
            }
            worst = std::max(worst, best);
        }
        return worst;
    }
    kq::testing::TempDir dir;
    CEdtMWindow window;
};

void BM_RepaintPage(benchmark::State& state) {
    Editor editor(static_cast<int>(state.range(0)));
    CEdtEView& v = editor.window.View();
    int p = 0;
    for (auto _ : state) {
        v.ScrollToPosition(0, (p++ % 100) * v.viewport()->height());
        v.viewport()->repaint();
    }
}
BENCHMARK(BM_RepaintPage)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    kq::platform::setAnsiCodePage(949);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Editor small(20000);
    Editor large(200000);
    // Rounds: a shared machine only ever slows a round down, so the best round counts.
    double ratio = 1e9;
    double smallWorst = 0;
    double largeWorst = 0;
    for (int round = 0; round < 3; ++round) {
        const double s = small.worstPage(60);
        const double l = large.worstPage(60);
        if (l / s < ratio) {
            ratio = l / s;
            smallWorst = s;
            largeWorst = l;
        }
    }
    std::printf("slowest page repaint: 20,000 lines %.2f ms, 200,000 lines %.2f ms, ratio %.2f "
                "(limits %.0f ms, ratio 2)\n",
                smallWorst * 1000, largeWorst * 1000, ratio, kPageLimitSeconds * 1000);
    return largeWorst < kPageLimitSeconds && smallWorst < kPageLimitSeconds && ratio < 2.0 ? 0 : 1;
}
