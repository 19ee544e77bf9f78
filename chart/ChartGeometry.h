// Sizes the chart's windows share: dialog units of its templates in pixels, and the lane rows that
// the signal zone and the header zone both follow.
#pragma once

#include <QRect>

namespace kq {

// The templates' 8-point font: four horizontal units a 6-pixel character, eight vertical units a
// 13-pixel line.
inline int ChartDluX(int units) {
    return units * 6 / 4;
}
inline int ChartDluY(int units) {
    return units * 13 / 8;
}
inline QRect ChartDluRect(int x, int y, int w, int h) {
    return {ChartDluX(x), ChartDluY(y), ChartDluX(w), ChartDluY(h)};
}

// Lane i of a zone window H pixels high occupies [top, top + h) with top = i * (h + 1).
inline int ChartLaneHeight(int zoneHeight) {
    return (zoneHeight - 15) / 8 - 1;
}
inline int ChartLaneTop(int lane, int zoneHeight) {
    return lane * (ChartLaneHeight(zoneHeight) + 1);
}

} // namespace kq
