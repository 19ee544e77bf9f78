// Where a small window beside the caret's line goes so that it shows whole on the screen.
#pragma once

#include <QRect>

namespace kq::edt {

// A rectangle of `size` below the screen rectangle `line` (the caret's line), or above it when
// `preferAbove` is set; it goes to the other side when its own does not fit on the line's screen,
// and moves left or right so that it lies on that screen.
QRect PlaceBesideLine(const QSize& size, const QRect& line, bool preferAbove);

} // namespace kq::edt
