// The board's back buffer as a drawing surface: twips to pixels at 15 to one, the copy or XOR pen.
#pragma once

#include "ide/ladder/BoardCanvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace kq::ladder {

inline constexpr int kTwipsPerPixel = 15;

// Paints on the image while it lives. The pen mode is the caller's, so that it stays from one
// drawing to the next as a picture box's does.
class QtBoardCanvas : public BoardCanvas {
public:
    QtBoardCanvas(QImage& image, QFont& font, bool& xorPen);

    int width() const override { return image_.width() * kTwipsPerPixel; }
    int height() const override { return image_.height() * kTwipsPerPixel; }
    void clear(const Rgb& color) override;
    void setXorPen(bool on) override;
    bool xorPen() const override { return xorPen_; }
    void line(int x1, int y1, int x2, int y2, const Rgb& color, int width) override;
    void rectangle(int x1, int y1, int x2, int y2, const Rgb& color, int width, bool filled) override;
    void text(int x, int y, std::string_view ansi, const Rgb& color) override;
    int lineHeight() const override;
    double fontSize() const override { return font_.pointSizeF(); }
    void setFontSize(double points) override;
    void setBold(bool bold) override;

private:
    static int px(int twips);
    void applyPen();

    QImage& image_;
    QFont& font_;
    bool& xorPen_;
    QPainter painter_;
};

QColor toQColor(const Rgb& color);

} // namespace kq::ladder
