// A module that prints without pause: 1 MB arriving at full speed over a pseudo-terminal. The
// terminal must keep its window responsive (its event loop never stalls for 50 ms) and take time in
// proportion to the bytes (the pane is bounded and repainted once per batch), so 1 MB may cost
// about eight times 128 KB, never the square of it. Each round receives both sizes; the medians of
// the rounds count.
#include "TermRig.h"

#include "framework/qt/CMSComm.h"
#include "terminal/CDlgTerm.h"
#include "terminal/CQtrMainWnd.h"
#include "terminal/CTermRichEdit.h"
#include "testing/BenchmarkLimits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace kq;

struct Run {
    double seconds = 0;
    qint64 longestStallMs = 0;
    std::size_t paneSize = 0;
    bool finished = false;
};

// Lines of a counting program, with a screen code now and then; ends with a mark.
std::string output(std::size_t bytes) {
    std::string out;
    out.reserve(bytes + 64);
    for (int i = 0; out.size() < bytes; ++i) {
        out += "Counter " + std::to_string(i) + " value " + std::to_string(i * 7) + "\r\n";
        if (i % 500 == 499)
            out += "\x04\x03\x07";
    }
    out.resize(bytes);
    return out + "\r\nEND-OF-RUN";
}

Run receive(std::size_t bytes) {
    termtest::PortRig rig;
    testing::PtyPair& module = rig.pty(1);
    termtest::MessageRecorder messages;
    CQtrMainWnd window;
    window.SetMessageHost(&messages);
    window.SetBell([] {});
    window.i_SetPort(1, 1);
    window.Create(nullptr, FxRect{0, 0, 600, 400});
    window.resize(600, 400);
    window.show();
    termtest::pumpUntil([&] { return window.m_bFirstPaint == 0; });
    Run run;
    if (!window.Comm()->IsPortOpened())
        return run;

    // The window's own timer shows how long its events had to wait.
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { run.longestStallMs = std::max(run.longestStallMs, sinceTick.restart()); });
    probe.start();

    const std::string data = output(bytes);
    QElapsedTimer clock;
    clock.start();
    std::thread writer([&] { module.writeMaster(data); });
    const TermScreen& screen = window.m_pDlgTerm->m_reRx->Screen();
    run.finished = termtest::pumpUntil(
        [&] {
            const std::u32string& line = screen.line(screen.caretLine());
            const std::size_t end = screen.caretColumn();
            return end >= 10 && line.compare(end - 10, 10, U"END-OF-RUN") == 0;
        },
        120000);
    run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    writer.join();
    run.paneSize = screen.size();
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    kq::testing::BenchVerdict verdict;
    using kq::testing::format;
    using kq::testing::median;

    std::vector<double> ratios, stalls, smallTimes, largeTimes;
    for (int round = 0; round < verdict.runs(5, 3); ++round) {
        const Run small = receive(128 * 1024);
        const Run large = receive(1024 * 1024);
        std::printf("round %d: 128 KB %.3f s, 1 MB %.3f s, longest stall %lld ms, pane %zu chars\n", round,
                    small.seconds, large.seconds, static_cast<long long>(large.longestStallMs),
                    large.paneSize);
        verdict.check(small.finished && large.finished, "the output did not all arrive in the pane");
        verdict.check(large.paneSize < TermScreen::kFullMark,
                      format("the pane holds %zu characters", large.paneSize));
        if (!small.finished || !large.finished)
            return verdict.exitCode();
        ratios.push_back(large.seconds / std::max(small.seconds, 1e-3));
        stalls.push_back(static_cast<double>(large.longestStallMs));
        smallTimes.push_back(small.seconds);
        largeTimes.push_back(large.seconds);
    }
    const double ratio = median(ratios), stall = median(stalls);
    verdict.goal("terminal: 1 MB at full speed, longest event-loop stall (median of rounds)",
                 format("%.0f ms", stall), "< 50 ms", stall < 50);
    verdict.goal("terminal: 1 MB against 128 KB (median of rounds)",
                 format("%.3f s vs %.3f s, ratio %.1f", median(largeTimes), median(smallTimes), ratio),
                 "ratio <= 10", ratio <= 10);
    verdict.check(ratio <= 20,
                  format("the receive path grows faster than the bytes: ratio %.1f (bound 20)", ratio));
    return verdict.exitCode();
}
