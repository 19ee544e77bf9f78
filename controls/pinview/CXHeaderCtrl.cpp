// Painting of the grid's header, off-screen first so that it never flickers.
#include "controls/pinview/CXHeaderCtrl.h"

#include "controls/pinview/PinGridModel.h"

#include <QImage>
#include <QPainter>

namespace kq {

// Paints the column captions and separators from the grid model into an image, then copies that
// image to the widget in one step. Nothing about the columns is stored here: widths and captions
// are read from the model at each paint, so the model must outlive the header.
CXHeaderCtrl::CXHeaderCtrl(const PinGridModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setFixedHeight(kHeight);
    // Qt no longer clears the background with this attribute, so paintEvent must cover the whole
    // widget; the fill of the full image does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CXHeaderCtrl::paintEvent(QPaintEvent*) {
    QImage off(size(), QImage::Format_RGB32);
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button), light = pal.color(QPalette::Light),
                 shadow = pal.color(QPalette::Dark);
    {
        // The inner block ends this painter before the image is drawn to the widget.
        QPainter p(&off);
        p.fillRect(off.rect(), face);
        p.setFont(font());
        int x = 0;
        for (int c = 0; c < m_model.GetColumnCount(); ++c) {
            const int w = m_model.GetColumn(c).width;
            // Leaves 6 pixels free on both sides: a 50 pixel column at x = 35 gets text from 41,
            // 38 wide. Columns under 12 pixels get width 0 instead of a negative one.
            const QRect text(x + 6, 0, std::max(0, w - 12), height());
            const QString caption = QString::fromStdString(m_model.GetColumn(c).header);
            p.setPen(QColor(0, 0, 255));
            p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                       p.fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
            const int right = x + w;
            p.setPen(shadow);
            p.drawLine(right - 1, 2, right - 1, height() - 3);
            p.setPen(light);
            // The light line lies on the first pixel of the next column, which that column's text
            // never reaches because of its margin.
            p.drawLine(right, 2, right, height() - 3);
            x = right;
        }
        // A raised frame around the total width of the items.
        if (x > 0) {
            p.setPen(light);
            p.drawLine(0, 0, x - 1, 0);
            p.drawLine(0, 0, 0, height() - 1);
            p.setPen(shadow);
            p.drawLine(0, height() - 1, x - 1, height() - 1);
            p.drawLine(x - 1, 0, x - 1, height() - 1);
        }
    }
    QPainter(this).drawImage(0, 0, off);
}

} // namespace kq
