// The board as the live display draws over it: small rectangles, lines and text runs in twips on
// the picture the board drawing left. The board window implements it; tests record.
#pragma once

#include "ide/ladder/LadderGrid.h"

#include <string_view>

namespace kq::monitor {

class MonitorCanvas {
public:
    virtual ~MonitorCanvas() = default;
    // The board's inner size in twips.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Copy pen; the rectangle from (x1, y1) to (x2, y2) filled.
    virtual void fill(int x1, int y1, int x2, int y2, const ladder::Rgb& color) = 0;
    // Pen widths are device pixels.
    virtual void line(int x1, int y1, int x2, int y2, const ladder::Rgb& color, int width) = 0;
    // Text in the board's current font, its top-left corner at (x, y); `ansi` in the ANSI code page.
    virtual void text(int x, int y, std::string_view ansi, const ladder::Rgb& color, bool bold) = 0;
    virtual int textWidth(std::string_view ansi, bool bold) const = 0;
    virtual int textHeight(std::string_view ansi) const = 0;
};

} // namespace kq::monitor
