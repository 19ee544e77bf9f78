// Drawing of the pin list's marks: small raised buttons with a circular arrow or a triangle.
#include "controls/pinview/PinMarks.h"

#include "controls/pinview/PinGridModel.h"

#include <QPainter>
#include <QPolygon>

namespace kq {

namespace {

void drawButtonFace(QPainter& p) {
    p.fillRect(0, 0, kMarkWidth, kMarkHeight, QColor(212, 208, 200));
    p.setPen(Qt::white);
    p.drawLine(0, 0, kMarkWidth - 2, 0);
    p.drawLine(0, 0, 0, kMarkHeight - 2);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, kMarkHeight - 2, kMarkWidth - 2, kMarkHeight - 2);
    p.drawLine(kMarkWidth - 2, 1, kMarkWidth - 2, kMarkHeight - 2);
    p.setPen(Qt::black);
    p.drawLine(0, kMarkHeight - 1, kMarkWidth - 1, kMarkHeight - 1);
    p.drawLine(kMarkWidth - 1, 0, kMarkWidth - 1, kMarkHeight - 1);
}

} // namespace

QPixmap PinMarkBitmap(int id) {
    if (id != kMarkDirection && id != kMarkGroup)
        return {};
    QPixmap pm(kMarkWidth, kMarkHeight);
    QPainter p(&pm);
    drawButtonFace(p);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    if (id == kMarkGroup) {
        p.drawPolygon(QPolygon({QPoint(3, 5), QPoint(9, 5), QPoint(6, 8)}));
    } else {
        // A circle open at the top right, with the arrow head on its end.
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRect(3, 2, 7, 7), 60 * 16, 270 * 16);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(11, 3), QPoint(8, 5)}));
    }
    return pm;
}

} // namespace kq
