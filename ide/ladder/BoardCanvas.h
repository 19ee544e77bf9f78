// The drawing surface the board is drawn on: a back buffer in twips with the primitives of a
// picture box (lines, rectangles, text lines, copy or XOR pen). The window implements it.
#pragma once

#include "ide/ladder/LadderGrid.h"

#include <string_view>

namespace kq::ladder {

class BoardCanvas {
public:
    virtual ~BoardCanvas() = default;

    // The board's inner size in twips.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Fills the whole board with the colour (copy pen).
    virtual void clear(const Rgb& color) = 0;
    // The pen mode stays until it is set again: XOR inverts what it covers.
    virtual void setXorPen(bool on) = 0;
    virtual bool xorPen() const = 0;
    // Pen widths are device pixels.
    virtual void line(int x1, int y1, int x2, int y2, const Rgb& color, int width) = 0;
    virtual void rectangle(int x1, int y1, int x2, int y2, const Rgb& color, int width, bool filled) = 0;

    // Text lines: `ansi` in the ANSI code page, its top-left corner at (x, y).
    virtual void text(int x, int y, std::string_view ansi, const Rgb& color) = 0;
    // The height of one text line in the current font, in twips.
    virtual int lineHeight() const = 0;
    virtual double fontSize() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool bold) = 0;
};

} // namespace kq::ladder
