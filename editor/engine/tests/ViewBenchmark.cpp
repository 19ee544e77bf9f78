// Scrolling a long text page by page and repainting: a page's repaint stays under 8 ms at the 95th
// percentile and does not grow with the text (200,000 against 20,000 lines, ratio under 2). The two
// texts are repainted page for page in turn, on the processor time of this thread, so that both
// meet the same load from other work.
#include "editor/engine/CEdtEView.h"
#include "editor/engine/CEdtMWindow.h"
#include "editor/engine/tests/BenchmarkText.h"
#include "platform/CodePage.h"
#include "testing/BenchmarkLimits.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QImage>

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
    // Scrolls to page `p` and repaints it `times` times, adding the processor time of each repaint;
    // false when the view did not come to the page's first line.
    bool repaintPage(int p, int times, std::vector<double>& seconds) {
        CEdtEView& v = window.View();
        const int page = v.viewport()->height();
        v.ScrollToPosition(0, p * page);
        for (int r = 0; r < times; ++r) {
            v.viewport()->update();
            const double start = threadSeconds();
            v.viewport()->repaint();
            seconds.push_back(threadSeconds() - start);
        }
        return v.GetETXJCIndex() == p * page / std::max(1, v.Options().m_lineHeight);
    }
    // Whether the page on show holds drawn text: more than one colour in the view.
    bool showsText() {
        const QImage image = window.View().viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return true;
        return false;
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
    kq::testing::BenchVerdict verdict;
    kq::testing::runRegisteredBenchmarks(argc, argv, verdict);
    using kq::testing::format;
    using kq::testing::percentile;

    Editor small(20000);
    Editor large(200000);
    std::vector<double> smallTimes, largeTimes;
    const int pages = verdict.runs(200, 20);
    bool scrolled = true;
    for (int p = 0; p < pages; ++p)
        scrolled = small.repaintPage(p, 2, smallTimes) && large.repaintPage(p, 2, largeTimes) && scrolled;
    verdict.check(scrolled && small.showsText() && large.showsText(),
                  "a repaint did not show the page scrolled to");
    const double small95 = percentile(smallTimes, 95), large95 = percentile(largeTimes, 95);
    const double ratio = large95 / small95;
    verdict.goal("editor view: page repaint, 200,000 lines (95th percentile)",
                 format("%.2f ms (median %.2f ms)", large95 * 1000, kq::testing::median(largeTimes) * 1000),
                 "< 8 ms", large95 < 0.008 && small95 < 0.008);
    verdict.goal("editor view: page repaint, 200,000 against 20,000 lines (95th percentiles)",
                 format("%.2f ms vs %.2f ms, ratio %.2f", large95 * 1000, small95 * 1000, ratio), "ratio < 2",
                 ratio < 2);
    verdict.check(ratio < 4, format("a repaint grows with the text: ratio %.2f (bound 4)", ratio));
    return verdict.exitCode();
}
