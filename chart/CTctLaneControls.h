// The header zone's two controls of a lane: the owner-drawn check box that switches its polling,
// and the name button that shows its relay and opens the Channel Setting dialog.
#pragma once

#include "framework/qt/CFxButton.h"

#include <QPushButton>

namespace kq {

class CTctLaneCheck : public CFxButton {
public:
    CTctLaneCheck(int lane, QWidget* parent);
    int GetLane() const { return m_lane; }

private:
    int m_lane;
};

class CTctLaneButton : public QPushButton {
public:
    explicit CTctLaneButton(QWidget* parent) : QPushButton(parent) {}
    void SetLane(int lane) { m_lane = lane; }
    int GetLane() const { return m_lane; }

private:
    int m_lane = -1;
};

} // namespace kq
