// Placing a pop-up beside the caret's line on the screen that shows it.
#include "editor/engine/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace kq::edt {

// Puts a pop-up below or above the caret's line: it takes the preferred side unless only the other
// one fits, then shifts the rectangle onto the screen's available area.
QRect PlaceBesideLine(const QSize& size, const QRect& line, bool preferAbove) {
    const QScreen* screen = QGuiApplication::screenAt(line.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect below(QPoint(line.left(), line.bottom() + 1), size);
    const QRect above(QPoint(line.left(), line.top() - size.height()), size);
    if (!screen)
        return preferAbove ? above : below;
    const QRect area = screen->availableGeometry();
    const bool fitsBelow = below.bottom() <= area.bottom();
    const bool fitsAbove = above.top() >= area.top();
    QRect r =
        preferAbove ? (fitsAbove || !fitsBelow ? above : below) : (fitsBelow || !fitsAbove ? below : above);
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    // With an area of rows 0 to 1079 and a height of 200 the top is at most 880; a pop-up taller
    // than the area keeps its top edge visible.
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

} // namespace kq::edt
