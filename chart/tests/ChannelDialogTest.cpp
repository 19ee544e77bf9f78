// The Channel Setting dialog by keys and clicks: filling the following lanes, the number's range
// by device group, the checks at OK, opening it from a lane's name button, and its screen file.
#include "ChartFixture.h"

#include "chart/CTctChannelDlg.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kq {
namespace {

using test::ChartTest;

// Works the channel dialog through its controls and checks the lane captions, header buttons and
// recorded message boxes that follow. Small helpers choose an area, type a number and press OK.
// Three of the tests build the dialog themselves and show it without a modal loop, so each click
// can be checked straight away. The last one comes in through a header button, where the dialog
// blocks the click and has to be worked from a timer.
void chooseArea(CTctChannelDlg& dialog, const char* area) {
    QComboBox* box = dialog.m_cmbRelay;
    box->setCurrentIndex(box->findText(area));
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand.
    emit box->activated(box->currentIndex());
}

void typeNumber(CTctChannelDlg& dialog, const char* number) {
    // With the old text selected, the first key replaces it instead of adding to it.
    dialog.m_edtNumber->selectAll();
    QTest::keyClicks(dialog.m_edtNumber, number);
}

// Area and number given, then OK.
void enter(CTctChannelDlg& dialog, const char* area, const char* number) {
    chooseArea(dialog, area);
    typeNumber(dialog, number);
    QTest::mouseClick(dialog.m_btnOK, Qt::LeftButton);
}

TEST_F(ChartTest, FillingTheRestNumbersTheFollowingLanes) {
    auto chart = makeChart();
    CTctChannelDlg dialog(*chart, *chart->Lanes().LaneAt(2), chart.get());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Channel 2");
    EXPECT_EQ(dialog.m_cmbRelay->currentText(), "P");
    // Five lanes, 3 to 7, follow lane 2, so a fill from P0 would end at P5.
    EXPECT_EQ(dialog.m_chkFill->text(), "Fill the rest increased to ~P5");
    chooseArea(dialog, "M");
    typeNumber(dialog, "100");
    EXPECT_EQ(dialog.m_chkFill->text(), "Fill the rest increased to ~M105");
    QTest::mouseClick(dialog.m_chkFill, Qt::LeftButton);
    testing::saveScreen(dialog, "chart_channel_setting");
    QTest::mouseClick(dialog.m_btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.boxes.empty());
    // Lane 1 comes before the edited lane, so the fill must leave it alone.
    EXPECT_EQ(chart->HeaderZone()->Button(1)->text(), "P0");
    EXPECT_EQ(chart->HeaderZone()->Button(2)->text(), "M100");
    // Lane 3 gets 100 + 3 - 2 = M101, and lane 7 gets M105.
    for (int j = 3; j < 8; ++j)
        EXPECT_EQ(chart->HeaderZone()->Button(j)->text(), "M" + QString::number(100 + j - 2));
}

TEST_F(ChartTest, TheNumberRangeFollowsTheDeviceGroup) {
    auto chart = makeChart(1);
    CTctChannelDlg dialog(*chart, *chart->Lanes().LaneAt(0), chart.get());
    dialog.show();
    // 51 is one past the top of the range, so this checks the limit at its edge.
    enter(dialog, "C", "51");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Number must be 0~50.");
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    // A refused number leaves the dialog open, which lets the next entry use the same one.
    EXPECT_TRUE(dialog.isVisible());

    // "X" has no limit in any group.
    enter(dialog, "X", "3000");
    // Still one box, the one from the refused counter, so 3000 was accepted without a message.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(chart->Lanes().LaneAt(0)->Caption(), "X3000");
}

TEST_F(ChartTest, OkWantsANumber) {
    auto chart = makeChart();
    CTctChannelDlg dialog(*chart, *chart->Lanes().LaneAt(5), chart.get());
    dialog.show();
    dialog.m_edtNumber->clear();
    // Blanks alone must count as no number.
    QTest::keyClicks(dialog.m_edtNumber, "  ");
    QTest::mouseClick(dialog.m_btnOK, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Input number");
    EXPECT_EQ(boxes.boxes[0].caption, "Input");
    EXPECT_TRUE(dialog.isVisible());
    // Cancel leaves the lane as it was, whatever the controls held.
    enter(dialog, "F", "900");
    // The first box is still in the list, so the newest is read from the back.
    EXPECT_EQ(boxes.boxes.back().text, "Number must be 0~128.");
    QTest::mouseClick(dialog.m_btnCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(chart->Lanes().LaneAt(5)->Caption(), "P0");
}

TEST_F(ChartTest, TheNameButtonStopsSamplingAndOpensTheDialog) {
    auto chart = makeChart();
    chart->SignalZone()->GAlter(true);
    ASSERT_EQ(chart->SignalZone()->GetState() == kZoneStopped, false);
    QString title;
    // The timer has to be set before the click, because the click does not return until the dialog
    // closes; the dialog's own event loop then fires it.
    QTimer::singleShot(50, [&] {
        auto* dialog = dynamic_cast<CTctChannelDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The title is copied out here because the dialog is closed by the time the checks below
        // run.
        title = dialog->windowTitle();
        chooseArea(*dialog, "T");
        typeNumber(*dialog, "12");
        QTest::mouseClick(dialog->m_btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(chart->HeaderZone()->Button(3), Qt::LeftButton);
    EXPECT_EQ(title, "Channel 3");
    // Sampling stays stopped after OK; closing the dialog does not start it again.
    EXPECT_EQ(chart->SignalZone()->GetState(), kZoneStopped);
    EXPECT_EQ(chart->ControlBar()->m_btnStartStop->text(), "Start   ");
    // The caption keeps the "T" that was chosen, although timers are polled in area "U".
    EXPECT_EQ(chart->HeaderZone()->Button(3)->text(), "T12");
}

} // namespace
} // namespace kq
