// The lane check box: a check-box button with the lane glyphs on a see-through background.
#include "chart/CTctLaneControls.h"

#include "chart/ChartIcons.h"

namespace kq {

CTctLaneCheck::CTctLaneCheck(int lane, QWidget* parent) : CFxButton(parent), m_lane(lane) {
    PreSubclassWindow(kBsAutoCheckBox);
    SetIconHandles(ChartIcon(kIconLaneOn), ChartIcon(kIconLaneOff));
    UseTransparentBackground(false);
    setProperty("controlId", 34849 + lane);
}

} // namespace kq
