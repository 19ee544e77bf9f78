// Drawing the board's primitives with QPainter on the back buffer.
#include "ide/ladder/qt/QtBoardCanvas.h"

#include "platform/CodePage.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace kq::ladder {

// Draws lines, boxes and text with QPainter on a QImage, converting twips to pixels. The image,
// font and pen mode are references to the caller's objects, which must outlive the canvas; sizes,
// bold and XOR mode set here therefore carry over to the next canvas built on them. applyPen turns
// the pen mode into the painter's composition mode and must follow any change to either.
QColor toQColor(const Rgb& color) {
    return QColor(color.r, color.g, color.b);
}

QtBoardCanvas::QtBoardCanvas(QImage& image, QFont& font, bool& xorPen)
    : image_(image), font_(font), xorPen_(xorPen), painter_(&image) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setFont(font_);
    applyPen();
}

int QtBoardCanvas::px(int twips) {
    // Rounds to the nearest pixel: 22 twips give 1, 23 give 2.
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

void QtBoardCanvas::applyPen() {
    // With XOR, drawing the same shape twice restores what was beneath it.
    painter_.setCompositionMode(xorPen_ ? QPainter::RasterOp_SourceXorDestination
                                        : QPainter::CompositionMode_SourceOver);
}

void QtBoardCanvas::clear(const Rgb& color) {
    // Clearing must overwrite even in XOR mode; applyPen then restores the mode.
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(image_.rect(), toQColor(color));
    applyPen();
}

void QtBoardCanvas::setXorPen(bool on) {
    if (xorPen_ == on)
        return;
    xorPen_ = on;
    applyPen();
}

void QtBoardCanvas::line(int x1, int y1, int x2, int y2, const Rgb& color, int width) {
    QPen pen(toQColor(color), std::max(1, width));
    // Square caps lengthen thick lines by half their width, closing corners where two meet.
    pen.setCapStyle(width > 1 ? Qt::SquareCap : Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(px(x1), px(y1), px(x2), px(y2));
}

void QtBoardCanvas::rectangle(int x1, int y1, int x2, int y2, const Rgb& color, int width, bool filled) {
    const QRect r = QRect(QPoint(px(x1), px(y1)), QPoint(px(x2), px(y2))).normalized();
    if (filled) {
        painter_.fillRect(r, toQColor(color));
        return;
    }
    QPen pen(toQColor(color), std::max(1, width));
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    // drawRect covers one pixel more than the rectangle's size, so this keeps the outline on the
    // pixels a fill would cover.
    painter_.drawRect(r.adjusted(0, 0, -1, -1));
}

void QtBoardCanvas::text(int x, int y, std::string_view ansi, const Rgb& color) {
    painter_.setPen(toQColor(color));
    // Texts are drawn in their colour alone, as the board's other drawing is.
    font_.setStyleStrategy(QFont::NoAntialias);
    painter_.setFont(font_);
    const QFontMetrics metrics(font_, &image_);
    // y is the text's top, but drawText wants the baseline.
    painter_.drawText(QPoint(px(x), px(y) + metrics.ascent()),
                      QString::fromStdString(platform::toUtf8(ansi)));
}

int QtBoardCanvas::lineHeight() const {
    return QFontMetrics(font_, &image_).height() * kTwipsPerPixel;
}

void QtBoardCanvas::setFontSize(double points) {
    if (points > 0)
        font_.setPointSizeF(points);
}

void QtBoardCanvas::setBold(bool bold) {
    font_.setBold(bold);
}

} // namespace kq::ladder
