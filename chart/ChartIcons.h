// The chart's small icons, drawn in code: 160 and 161 for the lane check boxes, 29004 (start) and
// 29006 (stop) for the Start/Stop button.
#pragma once

#include <QImage>

namespace kq {

enum : int { kIconLaneOff = 160, kIconLaneOn = 161, kIconStart = 29004, kIconStop = 29006 };

QImage ChartIcon(int id);

} // namespace kq
