// A module that prints without pause: 1 MB arriving at full speed over a pseudo-terminal. The
// terminal must keep its window responsive and take time in proportion to the bytes (the pane is
// bounded and repainted once per batch), so 1 MB may cost about eight times 128 KB, never the
// square of it. Exits non-zero when it does not.
#include "TermRig.h"

#include "framework/qt/CMSComm.h"
#include "terminal/CDlgTerm.h"
#include "terminal/CQtrMainWnd.h"
#include "terminal/CTermRichEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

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
    const Run small = receive(128 * 1024);
    const Run large = receive(1024 * 1024);
    const double ratio = large.seconds / std::max(small.seconds, 1e-3);
    std::printf("128 KB: %.3f s, longest stall %lld ms\n1 MB: %.3f s, longest stall %lld ms, pane %zu chars\n"
                "ratio %.1f\n",
                small.seconds, static_cast<long long>(small.longestStallMs), large.seconds,
                static_cast<long long>(large.longestStallMs), large.paneSize, ratio);
    bool ok = true;
    if (!small.finished || !large.finished) {
        std::printf("FAIL: the output did not all arrive in the pane\n");
        ok = false;
    }
    if (ratio > 20) {
        std::printf("FAIL: 1 MB took %.1f times 128 KB; the receive path grows faster than the bytes\n",
                    ratio);
        ok = false;
    }
    if (large.longestStallMs > 1000) {
        std::printf("FAIL: the window's events waited %lld ms\n",
                    static_cast<long long>(large.longestStallMs));
        ok = false;
    }
    if (large.paneSize >= TermScreen::kFullMark) {
        std::printf("FAIL: the pane holds %zu characters\n", large.paneSize);
        ok = false;
    }
    return ok ? 0 : 1;
}
