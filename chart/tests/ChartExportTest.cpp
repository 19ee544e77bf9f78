// The library as its host sees it: only the exported classes, in the host's order of calls.
#include "chart/CTctMainWnd.h"
#include "chart/CTctSTZone.h"
#include "framework/qt/CFxMLEventWnd.h"
#include "platform/Folders.h"
#include "testing/TempDir.h"
#include "testing/simmodule/SimModule.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kq {
namespace {

// Takes one heap-allocated chart from setup through sampling to removal, the way an embedding
// program would. The host object records each chart message and deletes the chart on
// WM_TCT_FINISHED, so its chart pointer doubles as the sign that closing is over. The test keeps
// the event loop running until that pointer turns null.
class Host : public QObject {
public:
    std::vector<unsigned> messages;
    CTctMainWnd* chart = nullptr;

protected:
    bool event(QEvent* e) override {
        if (e->type() != CTctMainWnd::HostMessageType())
            return QObject::event(e);
        const unsigned m = FxWindowMessageEvent::received(e).m_message;
        messages.push_back(m);
        if (m == WM_TCT_FINISHED) {
            delete chart;
            chart = nullptr;
        }
        return true;
    }
};

TEST(ChartExports, AHostRunsTheChartAndClosesItOnItsMessages) {
    testing::ScopedXdgHome home;
    testing::SimConfig cfg;
    cfg.chartPolls = true;
    testing::SimModule module(cfg);
    const std::string ports = (platform::settingsDir() / "ports.ini").string();
    testing::writeFile(ports, "[Ports]\nCOM1=" + module.portPath() + "\n");

    Host host;
    host.chart = new CTctMainWnd();
    host.chart->SetPortSettingsFile(ports);
    EXPECT_EQ(host.chart->InitMainWnd(), 1);
    host.chart->SetDeviceGroup(3);
    host.chart->m_hHostWnd = &host;
    host.chart->show();
    host.chart->GAlter();
    EXPECT_EQ(host.chart->SignalZone()->GetState() == kZoneStopped, false);
    // At the default interval of 40 ms, five polls take about 200 ms, well inside the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return module.chartPollCount() >= 5; }, 3000));
    // What the host does on WM_TCT_EXIT.
    host.chart->WantClose();
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.chart == nullptr; }, 3000));
    // Calling WantClose directly skips the WM_TCT_EXIT that a click on the Exit button would have
    // sent first.
    EXPECT_EQ(host.messages, (std::vector<unsigned>{WM_TCT_FINISHED}));
    EXPECT_TRUE(std::filesystem::exists(platform::appDataDir() / "Trevalis" / "cht_goptions.dat"));
}

} // namespace
} // namespace kq
