// CTctSHZone: the header zone left of the signal zone: a check box and a name button per lane,
// and a state mark that shows whether the lane's newest sample is on.
#pragma once

#include "chart/CTctLaneControls.h"

#include <QFont>
#include <QWidget>

#include <cstdint>

namespace kq {

class ChartFrame;

class CTctSHZone : public QWidget {
public:
    CTctSHZone(ChartFrame& owner, QWidget* parent);
    ~CTctSHZone() override;

    CTctLaneCheck* Check(int lane) const { return m_checks[lane]; }
    CTctLaneButton* Button(int lane) const { return m_buttons[lane]; }
    // Renews the captions and check boxes from the lanes.
    void ShowLanes();
    // The state marks after a sampling step: at most once per 100 ms unless forced.
    void UpdateStateMarks(bool force);
    // Row i of the lanes, shrunk by 2 on every side, in this zone's pixels.
    QRect LaneRow(int lane) const;
    QRect StateMark(int lane) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnCheckClicked(int lane);
    void OnButtonClicked(int lane);

    ChartFrame& m_owner;
    QFont m_font;
    CTctLaneCheck* m_checks[8] = {};
    CTctLaneButton* m_buttons[8] = {};
    std::int64_t m_lastMarks = 0;
};

} // namespace kq
