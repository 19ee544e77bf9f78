// What the chart's window tests share: a host that answers the chart's two messages as a host
// program would, a message-box recorder, and a chart whose COM1 is a simulated module.
#pragma once

#include "chart/CTctControlBar.h"
#include "chart/CTctMainWnd.h"
#include "chart/CTctSHZone.h"
#include "chart/CTctSTZone.h"
#include "framework/qt/CFxMLEventWnd.h"
#include "platform/Folders.h"
#include "testing/TempDir.h"
#include "testing/simmodule/SimModule.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kq::test {

// Gives window tests a shown chart wired to a simulated module and to objects that record what it
// sends out. SetUp writes the port file, makeChart hands that file, the box recorder and the host
// to a new chart, and waitUntil runs the event loop while a test waits for a result. The chart
// holds plain pointers to the recorder and the host, so it must go before the fixture does.
class ChartHost : public QObject {
public:
    std::vector<unsigned> messages;
    std::function<void(unsigned)> onMessage;

protected:
    bool event(QEvent* e) override {
        if (e->type() == CTctMainWnd::HostMessageType()) {
            const unsigned m = static_cast<FxWindowMessageEvent*>(e)->m_message;
            messages.push_back(m);
            if (onMessage)
                onMessage(m);
            return true;
        }
        return QObject::event(e);
    }
};

// Returns at once instead of running a modal box, so a test goes on without an answer and the
// focus stays where it was.
class RecordedMessages : public FxMessageBoxHost {
public:
    struct Box {
        std::string text, caption;
    };
    std::vector<Box> boxes;
    void showMessage(const std::string& text, const std::string& caption, unsigned) override {
        boxes.push_back({text, caption});
    }
};

inline testing::SimConfig chartModuleConfig() {
    testing::SimConfig cfg;
    cfg.chartPolls = true;
    return cfg;
}

class ChartTest : public ::testing::Test {
protected:
    testing::ScopedXdgHome home;
    // Held by pointer so that a test can reset it in mid-run and make the device vanish.
    std::unique_ptr<testing::SimModule> module = std::make_unique<testing::SimModule>(chartModuleConfig());
    std::string portFile;
    RecordedMessages boxes;
    ChartHost host;

    // COM1 is the simulated module.
    void SetUp() override {
        portFile = (platform::settingsDir() / "ports.ini").string();
        testing::writeFile(portFile, "[Ports]\nCOM1=" + module->portPath() + "\n");
    }

    std::unique_ptr<CTctMainWnd> makeChart(int group = 0) {
        auto chart = std::make_unique<CTctMainWnd>();
        chart->SetMessageHost(&boxes);
        chart->SetPortSettingsFile(portFile);
        chart->resize(900, 560);
        // EXPECT rather than ASSERT, since a failing ASSERT returns no value and this function
        // must return a chart.
        EXPECT_EQ(chart->InitMainWnd(), 1);
        chart->SetDeviceGroup(group);
        chart->m_hHostWnd = &host;
        chart->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        return chart;
    }

    // Running out of time is not reported: the loop just ends, so callers must check the condition
    // again afterwards.
    static void waitUntil(const std::function<bool()>& done, int limitMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done() && std::chrono::steady_clock::now() < end)
            QTest::qWait(5);
    }
};

} // namespace kq::test
