// Icons as 16 x 16 pictures: a lane glyph, a play triangle and a stop square.
#include "chart/ChartIcons.h"

#include <QPainter>
#include <QPolygon>

namespace kq {

QImage ChartIcon(int id) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    switch (id) {
    case kIconLaneOff:
    case kIconLaneOn: {
        // A square wave, lit when the lane is polled.
        const QColor c = id == kIconLaneOn ? QColor(160, 160, 255) : QColor(120, 120, 120);
        p.setPen(QPen(c, 2));
        p.drawPolyline(QPolygon(
            {QPoint(1, 12), QPoint(5, 12), QPoint(5, 4), QPoint(10, 4), QPoint(10, 12), QPoint(15, 12)}));
        break;
    }
    case kIconStart:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 160, 60));
        p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(14, 8), QPoint(4, 14)}));
        break;
    case kIconStop:
        p.fillRect(QRect(3, 3, 10, 10), QColor(200, 50, 40));
        break;
    default:
        return {};
    }
    return icon;
}

} // namespace kq
