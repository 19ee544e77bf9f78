// The drawn icons and lamp bitmaps of the terminal dialog.
#include "terminal/TermIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace kq {

// Draws the terminal's small pictures with QPainter. TermIcon gives a 15 x 15 image with a
// transparent ground, which stays empty for an id it does not know. TermLampBitmap gives a 9 x 9
// lamp on magenta.
QImage TermIcon(int id) {
    QImage image(15, 15, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (id) {
    case kIconClear: // an eraser: a slanted block
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(230, 120, 120));
        p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(8, 3), QPointF(13, 7), QPointF(7, 13)}));
        p.setBrush(Qt::white);
        // Drawn over the red block, sharing its two lower left corners.
        p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(5, 6.5), QPointF(10, 10.5), QPointF(7, 13)}));
        break;
    case kIconResume: // play
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 128, 0));
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(12, 7.5), QPointF(4, 13)}));
        break;
    case kIconPause:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        p.drawRect(QRectF(3, 2, 3, 11));
        p.drawRect(QRectF(9, 2, 3, 11));
        break;
    case kIconRefresh: { // a round arrow
        p.setPen(QPen(QColor(0, 100, 0), 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: the arc
        // runs from 60 to 340 degrees, and the arrowhead sits at its 60 degree end.
        p.drawArc(QRectF(2.5, 2.5, 10, 10), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 100, 0));
        p.drawPolygon(QPolygonF({QPointF(9, 0.5), QPointF(13.5, 3.5), QPointF(9, 6.5)}));
        break;
    }
    default:
        break;
    }
    return image;
}

// Left without antialiasing, so no edge pixel blends with the magenta and the see-through colour
// stays exact.
QImage TermLampBitmap(bool on) {
    QImage image(9, 9, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(on ? QColor(0, 255, 0) : QColor(0, 96, 0));
    p.drawEllipse(0, 0, 7, 7);
    // Without a pen the rectangle fills exactly one pixel, the highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 1, 1);
    return image;
}

} // namespace kq
