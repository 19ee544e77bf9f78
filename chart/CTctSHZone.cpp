// The header zone: lane controls placed on the signal zone's rows, the check boxes' and name
// buttons' actions, and the state marks.
#include "chart/CTctSHZone.h"

#include "chart/CTctDTLane.h"
#include "chart/ChartFrame.h"
#include "chart/ChartGeometry.h"
#include "framework/qt/FxQtText.h"

#include <QPainter>

namespace kq {

// Builds one check box and one name button per lane and keeps them in line with the lane objects,
// which hold the real data. ShowLanes copies lane data to the controls; a click goes the other way
// and ends in ChannelsChanged, so the worker's view follows. The constructor already calls
// ShowLanes, so the owner must be able to supply its lanes by then. Painting reads the newest
// sample straight from the lanes.
CTctSHZone::CTctSHZone(ChartFrame& owner, QWidget* parent)
    : QWidget(parent), m_owner(owner), m_font("Arial", 9) {
    for (int i = 0; i < 8; ++i) {
        m_buttons[i] = new CTctLaneButton(this);
        m_buttons[i]->SetLane(i);
        m_buttons[i]->setFont(m_font);
        m_buttons[i]->setFocusPolicy(Qt::TabFocus);
        m_buttons[i]->setProperty("controlId", 30753 + i);
        QObject::connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { OnButtonClicked(i); });
        m_checks[i] = new CTctLaneCheck(i, this);
        QObject::connect(m_checks[i], &QPushButton::clicked, this, [this, i] { OnCheckClicked(i); });
    }
    ShowLanes();
}

CTctSHZone::~CTctSHZone() = default;

void CTctSHZone::ShowLanes() {
    for (int i = 0; i < 8; ++i) {
        const CTctDTLane* lane = m_owner.Lanes().LaneAt(i);
        if (!lane)
            continue;
        m_buttons[i]->setText(FxToQString(lane->Caption()));
        m_checks[i]->SetCheckState(lane->GetInt("tsbusy", 0), true);
    }
}

QRect CTctSHZone::LaneRow(int lane) const {
    // The height comes from the signal zone, not this widget, so both zones share rows. A height
    // of 415 gives lanes of 49 pixels; lane 1 spans y 50 to 98, and 52 to 96 after shrinking.
    const int zoneHeight = m_owner.SignalZoneHeight();
    const int top = ChartLaneTop(lane, zoneHeight);
    return QRect(QPoint(0, top), QPoint(width() - 1, top + ChartLaneHeight(zoneHeight) - 1))
        .adjusted(2, 2, -2, -2);
}

QRect CTctSHZone::StateMark(int lane) const {
    const QRect row = LaneRow(lane);
    return QRect(row.right() + 1 - 8, row.top(), 8, row.height());
}

void CTctSHZone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (int i = 0; i < 8; ++i) {
        const QRect row = LaneRow(i);
        m_checks[i]->setGeometry(row.left(), row.center().y() - 10, 20, 20);
        // In a zone 100 wide the row ends at x 97, the button covers 24 to 87 and the mark 90 to
        // 97. The max calls stop a tiny zone from giving negative sizes.
        m_buttons[i]->setGeometry(row.left() + 22, row.top(),
                                  std::max(0, row.right() + 1 - 10 - (row.left() + 22)),
                                  std::max(0, row.height()));
        m_checks[i]->show();
        m_buttons[i]->show();
    }
}

void CTctSHZone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < 8; ++i) {
        const CTctDTLane* lane = m_owner.Lanes().LaneAt(i);
        const int count = lane ? lane->Samples().Count() : 0;
        // The count test also guards against a missing lane, whose count is 0.
        const bool on = count > 0 && (lane->Samples().At(count - 1) & kSampleHigh);
        p.fillRect(StateMark(i), on ? QColor(160, 160, 255) : QColor(70, 70, 70));
    }
}

void CTctSHZone::UpdateStateMarks(bool force) {
    const std::int64_t now = ChartSampler::NowMs();
    // A refused call leaves m_lastMarks alone, so steady calls cannot postpone the next repaint.
    if (!force && now - m_lastMarks < 100)
        return;
    m_lastMarks = now;
    for (int i = 0; i < 8; ++i)
        update(StateMark(i));
}

void CTctSHZone::OnCheckClicked(int lane) {
    if (CTctDTLane* l = m_owner.Lanes().LaneAt(lane)) {
        l->SetInt("tsbusy", m_checks[lane]->GetCheckState());
        m_owner.ChannelsChanged();
    }
}

void CTctSHZone::OnButtonClicked(int lane) {
    m_owner.PauseSignals();
    m_owner.UpdateStartStop();
    if (CTctDTLane* l = m_owner.Lanes().LaneAt(lane))
        l->UAcceptTSChannel();
    // Runs whatever the channel call returned; sampling stays paused afterwards.
    ShowLanes();
    m_owner.ChannelsChanged();
}

} // namespace kq
