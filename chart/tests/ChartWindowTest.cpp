// The chart window hosted as a host program would: first start, sampling eight live lanes from a
// simulated module, stopping and closing within one interval, the cursors and their times, the
// bars, the saved options and the screen file.
#include "ChartFixture.h"

#include "chart/CTctCursorBar.h"
#include "chart/ChartGeometry.h"
#include "chart/ChartOptionsFile.h"
#include "framework/qt/FxQtMessageBox.h"
#include "platform/SerialPort.h"
#include "testing/FullDisk.h"
#include "testing/ScopedCodePage.h"
#include "testing/qt/MessageBoxAnswerer.h"
#include "testing/qt/PendingEvents.h"
#include "testing/qt/ScreenShot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace kq {
namespace {

using test::ChartTest;
using Clock = std::chrono::steady_clock;

int laneSignalPixels(const CTctSTZone& zone, int lane) {
    const int H = zone.height();
    const QRect rows(0, ChartLaneTop(lane, H), zone.Picture().width(), ChartLaneHeight(H));
    return testing::countPixels(zone.Picture(), QColor(160, 160, 255), rows);
}

void setLane(CTctMainWnd& chart, int i, const char* area, int number, int busy) {
    CTctDTLane* lane = chart.Lanes().LaneAt(i);
    lane->SetString("pldomain", area);
    lane->SetInt("bikey", number);
    lane->SetInt("tsbusy", busy);
}

TEST_F(ChartTest, FirstStartShowsTheDefaults) {
    auto chart = makeChart();
    EXPECT_EQ(chart->Options().GetInt("ztime", 0), 40);
    EXPECT_EQ(chart->Options().GetInt("tsewidth", 0), 5);
    EXPECT_EQ(chart->Options().GetString("portnum"), "COM1");
    CTctSHZone* header = chart->HeaderZone();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(header->Button(i)->text(), "P0");
        EXPECT_EQ(header->Check(i)->GetCheckState(), i == 0 ? 1 : 0);
    }
    CTctControlBar* bar = chart->ControlBar();
    EXPECT_EQ(bar->m_btnStartStop->text(), "Start   ");
    EXPECT_EQ(bar->m_edtTime->text(), "40");
    EXPECT_EQ(bar->m_sldTime->value(), 40);
    // The port box shows the device each port opens; the option keeps the port's name.
    EXPECT_EQ(bar->m_cmbPort->currentText().toStdString(), "COM1  " + module->portPath());
    chart->Options().ControlToVariable(bar->m_cmbPort, false, false, "", false, true);
    EXPECT_EQ(chart->Options().GetString("portnum"), "COM1");
    EXPECT_EQ(bar->m_cmbDevice->currentIndex(), 0);
    EXPECT_EQ(chart->SignalZone()->GetState(), kZoneStopped);
    EXPECT_EQ(chart->SignalZone()->objectName(), "szone");
    EXPECT_EQ(chart->HeaderZone()->objectName(), "hzone");
    // The layout: the header zone left of the signal zone, both between the bars.
    EXPECT_EQ(chart->SignalZone()->x(), 90);
    EXPECT_EQ(chart->ControlBar()->geometry().topLeft(), QPoint(5, 5));
    EXPECT_EQ(chart->CursorBar()->geometry().bottom(), chart->height() - 6);
    EXPECT_EQ(chart->SignalZone()->geometry().top(), chart->ControlBar()->geometry().bottom() + 3);
}

TEST_F(ChartTest, EightLiveLanesAreSampledAndDrawn) {
    // Each bit of byte 0 flips at its own pace; bit 7 stays on.
    std::vector<testing::RelayToggle> toggles;
    for (int bit = 0; bit < 7; ++bit)
        toggles.push_back({0, static_cast<std::uint8_t>(1u << bit), 80 * (bit + 1), 40});
    module->setRam(0, 0x80);
    module->setRelaySchedule(toggles);
    auto chart = makeChart();
    for (int i = 0; i < 8; ++i)
        setLane(*chart, i, "P", i, 1);
    chart->HeaderZone()->ShowLanes();
    chart->ChannelsChanged();

    QTest::mouseClick(chart->ControlBar()->m_btnStartStop, Qt::LeftButton);
    EXPECT_EQ(chart->SignalZone()->GetState() == kZoneStopped, false);
    EXPECT_EQ(chart->ControlBar()->m_btnStartStop->text(), "Stop   ");
    waitUntil([&] { return chart->Lanes().MinSampleCount() >= 60; }, 20000);
    QTest::mouseClick(chart->ControlBar()->m_btnStartStop, Qt::LeftButton);
    EXPECT_EQ(chart->SignalZone()->GetState(), kZoneStopped);
    EXPECT_EQ(chart->ControlBar()->m_btnStartStop->text(), "Start   ");

    const ChartLaneSamples& always = chart->Lanes().LaneAt(7)->Samples();
    ASSERT_GE(always.Count(), 60);
    // Every lane has every tick, one request a tick served all eight, and lanes 0..6 moved. A late
    // step's fillers, polled in no lane, are no edge.
    for (int i = 0; i < 8; ++i) {
        const ChartLaneSamples& s = chart->Lanes().LaneAt(i)->Samples();
        EXPECT_EQ(s.Count(), always.Count());
        int edges = 0;
        int before = -1;
        for (int n = 0; n < s.Count(); ++n) {
            if (!(s.At(n) & kSamplePolled))
                continue;
            edges += before >= 0 && (s.At(n) & kSampleHigh) != (s.At(before) & kSampleHigh);
            before = n;
        }
        if (i < 7)
            EXPECT_GE(edges, 2) << "lane " << i;
        else
            EXPECT_EQ(edges, 0);
        EXPECT_GT(laneSignalPixels(*chart->SignalZone(), i), 50) << "lane " << i;
    }
    EXPECT_LE(module->chartPollCount(), always.Count() + 2);
    // The cursors are drawn while stopped.
    EXPECT_GT(testing::countPixels(chart->SignalZone()->Picture(), QColor(255, 230, 180)), 100);
    testing::saveScreen(*chart, "chart_main");
}

TEST_F(ChartTest, StoppingReleasesThePortWithinOneInterval) {
    testing::SimFaults silent;
    silent.silent = true;
    module->setFaults(silent);
    auto chart = makeChart();
    chart->SignalZone()->GAlter(true);
    ASSERT_TRUE(module->waitReceived(2, std::chrono::milliseconds(10000))); // a poll now waits
    waitUntil([&] { return chart->SignalZone()->GetState() == kZonePending; }, 500);
    EXPECT_EQ(chart->SignalZone()->GetState(), kZonePending);
    const auto t0 = Clock::now();
    chart->SignalZone()->GAlter(true);                            // pending: pauses
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500)); // not the poll's 1500 ms
    EXPECT_EQ(chart->SignalZone()->GetState(), kZoneStopped);
    platform::SerialPort again(module->portPath());
    EXPECT_TRUE(again.open()) << again.lastError();
}

TEST_F(ChartTest, WantCloseFinishesOnceTheWaitingPollHasEnded) {
    testing::SimFaults silent;
    silent.silent = true;
    module->setFaults(silent);
    auto chart = makeChart();
    CTctMainWnd* raw = chart.get();
    bool busyAtFinish = true;
    host.onMessage = [&](unsigned m) {
        if (m == WM_TCT_FINISHED)
            busyAtFinish = raw->Threads().CountBusy() != 0;
    };
    chart->SignalZone()->GAlter(true);
    ASSERT_TRUE(module->waitReceived(2, std::chrono::milliseconds(10000)));
    // The Exit button asks the host; the host answers with WantClose.
    QTest::mouseClick(chart->CursorBar()->m_btnExit, Qt::LeftButton);
    waitUntil([&] { return !host.messages.empty(); }, 10000);
    ASSERT_EQ(host.messages, std::vector<unsigned>{WM_TCT_EXIT});
    const auto t0 = Clock::now();
    chart->WantClose();
    waitUntil([&] { return host.messages.size() == 2; }, 10000);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1], WM_TCT_FINISHED);
    EXPECT_FALSE(busyAtFinish);
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500)); // not the poll's 1500 ms
    chart.reset();
}

TEST_F(ChartTest, ExitWithoutAHostClosesTheWindowThatHoldsTheChart) {
    QWidget top;
    auto* chart = new CTctMainWnd(&top);
    chart->SetMessageHost(&boxes);
    chart->SetPortSettingsFile(portFile);
    chart->InitMainWnd();
    top.show();
    ASSERT_TRUE(top.isVisible());
    QTest::mouseClick(chart->CursorBar()->m_btnExit, Qt::LeftButton);
    waitUntil([&] { return !top.isVisible(); }, 10000);
    EXPECT_FALSE(top.isVisible());
}

TEST_F(ChartTest, AnUnusablePortShowsItsNumberAndStaysStopped) {
    auto chart = makeChart();
    chart->Options().SetString("portnum", "COM77");
    chart->SignalZone()->GAlter(true);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Cannot open COM77 port.");
    EXPECT_EQ(boxes.boxes[0].caption, "Cannot Open Port");
    EXPECT_EQ(chart->SignalZone()->GetState(), kZoneStopped);
    // A second start while running does nothing.
    chart->Options().SetString("portnum", "COM1");
    chart->SignalZone()->GProceed();
    EXPECT_EQ(chart->SignalZone()->GetState(), kZoneRunning);
    chart->SignalZone()->GProceed();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    chart->SignalZone()->GPause();
}

TEST_F(ChartTest, CursorTimesAndSnapping) {
    auto chart = makeChart();
    CTctSTZone* zone = chart->SignalZone();
    chart->Options().SetInt("tsewidth", 10);
    chart->Options().SetInt("ztime", 40);
    ASSERT_EQ(zone->ScrollX(), 0);
    zone->SetCursorX(0, 25); // logical 250
    zone->SetCursorX(1, 74); // logical 740
    zone->SetCursorX(2, 100);
    zone->DrawDTZone(true, true, false, true);
    EXPECT_EQ(chart->CursorBar()->TimeText(0), "160 ms");
    EXPECT_EQ(chart->CursorBar()->TimeText(1), "280 ms"); // (1000 - 250) div 100 = 7
    EXPECT_EQ(chart->CursorBar()->TimeText(2), "80 ms");  // (1000 - 740) div 100 = 2
    EXPECT_EQ(zone->MAGModifySNTVReal(124), 120);         // logical 1240 -> 1200
    EXPECT_EQ(zone->MAGModifySNTVReal(125), 130);         // logical 1250 -> 1300

    // Dragging A past the right edge stops 20 pixels before it; releasing snaps to a sample.
    const int width = zone->viewport()->width();
    QWidget* view = zone->viewport();
    // Qt drops a move to where the pointer already is, as it is when the test runs again.
    QTest::mouseMove(view, QPoint(300, 50));
    QTest::mouseMove(view, QPoint(27, 50));
    EXPECT_EQ(zone->GetDragMode(), kNearA);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(27, 50));
    EXPECT_EQ(zone->GetDragMode(), kDragA);
    QMouseEvent move(QEvent::MouseMove, QPointF(width + 30, 50), QPointF(), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(zone->GetCursorX(0), width - 20);
    QMouseEvent left(QEvent::MouseMove, QPointF(3, 50), QPointF(), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &left);
    EXPECT_EQ(zone->GetCursorX(0), 20);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 50));
    EXPECT_EQ(zone->GetDragMode(), kNearA);
    EXPECT_EQ(zone->GetCursorX(0), 20);
    EXPECT_EQ(chart->CursorBar()->TimeText(0), "200 ms"); // (740 - 200) div 100 = 5
    // The A label sits centred on cursor A.
    QLabel* a = chart->ControlBar()->m_lblCursor[0];
    EXPECT_NEAR(a->mapToGlobal(QPoint(a->width() / 2, 0)).x(), view->mapToGlobal(QPoint(20, 0)).x(), 1);
}

TEST_F(ChartTest, AClearedLaneGoesBlankWhileTheOthersGoOn) {
    constexpr std::uint8_t kPolledHigh = kSampleHigh | kSamplePolled;
    module->setRam(0, 0x03);
    auto chart = makeChart();
    setLane(*chart, 1, "P", 1, 1);
    chart->HeaderZone()->ShowLanes();
    chart->ChannelsChanged();
    chart->SignalZone()->GAlter(true);
    waitUntil([&] { return chart->Lanes().MinSampleCount() >= 5; }, 10000);
    chart->SignalZone()->OnSamples();
    const int beforeClick = chart->Lanes().MinSampleCount();
    ASSERT_GE(beforeClick, 5);
    QTest::mouseClick(chart->HeaderZone()->Check(1), Qt::LeftButton);
    EXPECT_EQ(chart->Lanes().LaneAt(1)->GetInt("tsbusy", 1), 0);
    // Every row finished by now may still have polled the lane; so may the one step under way.
    chart->SignalZone()->OnSamples();
    const int blankFrom = chart->Lanes().MinSampleCount() + 1;
    const ChartLaneSamples& cleared = chart->Lanes().LaneAt(1)->Samples();
    const ChartLaneSamples& other = chart->Lanes().LaneAt(0)->Samples();
    auto polledSince = [&](int from) {
        int polled = 0;
        for (int n = from; n < other.Count(); ++n)
            polled += other.At(n) == kPolledHigh;
        return polled;
    };
    waitUntil([&] { return polledSince(blankFrom) >= 8; }, 20000);
    chart->SignalZone()->GPause();
    ASSERT_GE(polledSince(blankFrom), 8);
    EXPECT_EQ(cleared.Count(), other.Count());
    // Before the click both lanes were polled alike (a late step's fillers are blank in both).
    int high = 0;
    for (int n = 0; n < beforeClick; ++n) {
        EXPECT_EQ(cleared.At(n), other.At(n)) << n;
        high += cleared.At(n) == kPolledHigh;
    }
    EXPECT_GT(high, 0);
    for (int n = blankFrom; n < cleared.Count(); ++n) {
        EXPECT_EQ(cleared.At(n), 0) << n;
        EXPECT_TRUE(other.At(n) == kPolledHigh || other.At(n) == 0) << n;
    }
}

TEST_F(ChartTest, MovingTheIntervalSliderKeepsTheSamples) {
    auto chart = makeChart();
    chart->SignalZone()->GAlter(true);
    waitUntil([&] { return chart->Lanes().MinSampleCount() >= 10; }, 10000);
    chart->SignalZone()->OnSamples();
    const ChartLaneSamples& s = chart->Lanes().LaneAt(0)->Samples();
    std::vector<std::uint8_t> taken;
    for (int n = 0; n < s.Count(); ++n)
        taken.push_back(s.At(n));
    ASSERT_GE(taken.size(), 10u);
    chart->ControlBar()->m_sldTime->setValue(100);
    EXPECT_EQ(chart->Options().GetInt("ztime", 0), 100);
    EXPECT_EQ(chart->ControlBar()->m_edtTime->text(), "100");
    // The step under way when the interval changed may still come at the old pace; from the next
    // one on, the new time base allows one row per 100 ms, however late the rows are taken.
    const int settled = static_cast<int>(taken.size()) + 2;
    waitUntil([&] { return chart->Lanes().MinSampleCount() >= settled; }, 10000);
    chart->SignalZone()->OnSamples();
    const int from = chart->Lanes().MinSampleCount();
    const auto t0 = Clock::now();
    waitUntil([&] { return chart->Lanes().MinSampleCount() >= from + 5; }, 20000);
    chart->SignalZone()->OnSamples();
    const int rows = chart->Lanes().MinSampleCount() - from;
    const double elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    chart->SignalZone()->GPause();
    EXPECT_GE(rows, 5);
    EXPECT_LE(rows, elapsedMs / 100.0 + 2) << elapsedMs << " ms"; // no burst of catch-up samples
    // The samples taken before the change are all still there, as they were.
    ASSERT_GE(s.Count(), static_cast<int>(taken.size()));
    for (std::size_t n = 0; n < taken.size(); ++n)
        EXPECT_EQ(s.At(static_cast<int>(n)), taken[n]) << n;
}

TEST_F(ChartTest, AnIntervalOutOfRangeIsRefusedWhenTheEditIsLeft) {
    auto chart = makeChart();
    QLineEdit* edit = chart->ControlBar()->m_edtTime;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "12");
    EXPECT_TRUE(boxes.boxes.empty()); // typing on is fine
    QTest::keyClicks(edit, "0");
    EXPECT_EQ(chart->Options().GetInt("ztime", 0), 120);
    EXPECT_EQ(chart->ControlBar()->m_sldTime->value(), 120);
    edit->selectAll();
    QTest::keyClicks(edit, "9");
    emit edit->editingFinished();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Scan Interval must be 40~500.");
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(chart->Options().GetInt("ztime", 0), 120);
}

// A modal box takes the focus from the edit it refused, which finishes that edit once more: still
// one box for one refused entry, and the edit then shows the value in force.
TEST_F(ChartTest, ARefusedEntryIsToldOnceAndTheValueInForceShowsAgain) {
    auto chart = makeChart();
    FxQtMessageBoxHost modalBoxes;
    chart->SetMessageHost(&modalBoxes);
    CTctControlBar* bar = chart->ControlBar();
    struct Case {
        QLineEdit* edit;
        const char* name;
        std::string box;
    };
    for (const Case& c : {Case{bar->m_edtTime, "ztime", "Error: Scan Interval must be 40~500."},
                          Case{bar->m_edtZoom, "tsewidth", "Error: Zoom Level must be 4~50."}}) {
        const int inForce = chart->Options().GetInt(c.name, 0);
        testing::MessageBoxAnswerer answerer;
        chart->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(chart.get()));
        c.edit->setFocus();
        c.edit->selectAll();
        QTest::keyClicks(c.edit, "1");
        QTest::keyClick(c.edit, Qt::Key_Tab);
        // A second box would come from what the first one's end sets off: the chart activated again,
        // the focus moved back and on. All of that is delivered before the boxes are counted.
        ASSERT_TRUE(testing::deliverPendingEvents()) << c.name;
        EXPECT_EQ(answerer.shown, std::vector<std::string>{c.box}) << c.name;
        EXPECT_EQ(c.edit->text(), QString::number(inForce)) << c.name;
        EXPECT_EQ(chart->Options().GetInt(c.name, 0), inForce) << c.name;
    }
}

TEST_F(ChartTest, AModuleThatGoesAwayStopsTheChart) {
    auto chart = makeChart();
    chart->SignalZone()->GAlter(true);
    waitUntil([&] { return chart->Lanes().MinSampleCount() >= 3; });
    module.reset();
    waitUntil([&] { return chart->SignalZone()->GetState() == kZoneStopped; });
    EXPECT_EQ(chart->SignalZone()->GetState(), kZoneStopped);
    EXPECT_EQ(chart->ControlBar()->m_btnStartStop->text(), "Start   ");
}

TEST_F(ChartTest, OptionsAndLanesSurviveTheWindow) {
    {
        auto chart = makeChart();
        chart->ControlBar()->m_sldZoom->setValue(12);
        chart->SetDeviceGroup(2);
        setLane(*chart, 4, "M", 33, 1);
    }
    EXPECT_TRUE(std::filesystem::exists(ChartOptionsPath()));
    auto chart = makeChart(2);
    EXPECT_EQ(chart->Options().GetInt("tsewidth", 0), 12);
    EXPECT_EQ(chart->Options().GetInt("dvthrong", 0), 2);
    EXPECT_EQ(chart->ControlBar()->m_cmbDevice->currentIndex(), 2);
    EXPECT_EQ(chart->HeaderZone()->Button(4)->text(), "M33");
    EXPECT_EQ(chart->HeaderZone()->Check(4)->GetCheckState(), 1);
}

// Options that cannot be written when the window goes: the old file stays and the window says so,
// once, with the file as the user named it (a Korean folder in code page 949) and the reason.
TEST_F(ChartTest, OptionsThatCannotBeSavedAreReportedAndTheOldFileKept) {
    const testing::ScopedCodePage korean(949);
    testing::FullDisk disk;
    const std::string dataHome = (disk.folder() / "데이터").string();
    const char* savedHome = std::getenv("XDG_DATA_HOME");
    const std::string restore = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    {
        auto chart = makeChart();
        chart->ControlBar()->m_sldZoom->setValue(12);
    }
    ASSERT_TRUE(boxes.boxes.empty());
    const std::string path = ChartOptionsPath();
    const std::string before = testing::readFile(path);
    disk.fill();
    {
        auto chart = makeChart();
        chart->ControlBar()->m_sldZoom->setValue(30);
    }
    disk.free();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              disk.saveErrorText(disk.folder().string() +
                                 "/\xB5\xA5\xC0\xCC\xC5\xCD/KeldarStudio/Trevalis/cht_goptions.dat"));
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(testing::readFile(path), before);
    auto chart = makeChart();
    EXPECT_EQ(chart->Options().GetInt("tsewidth", 0), 12);
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
}

} // namespace
} // namespace kq
