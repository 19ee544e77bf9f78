// A block of lines separated by CR LF, measured and drawn as one piece.
#pragma once

#include <QRect>
#include <QString>

class QFont;
class QPainter;

namespace kq {

// The block's rectangle inside `rect` for the alignment flags (Qt::AlignHCenter or AlignRight,
// Qt::AlignVCenter or AlignBottom; else left and top). An empty line keeps the height of a blank.
QRect MeasureTextBlock(const QFont& font, const QRect& rect, const QString& text, Qt::Alignment flags);
// Draws each line in a rectangle as wide as the block and as high as the line, with the caller's
// horizontal alignment. Returns the block's rectangle.
QRect DrawTextBlock(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment flags);

} // namespace kq
