// The live display's marks on the board's back buffer.
#include "ide/monitor/BoardMonitorCanvas.h"

#include "ide/ladder/qt/QtBoardCanvas.h"
#include "platform/CodePage.h"

#include <QFontMetrics>

namespace kq::monitor {

// Paints the live display's marks through the ladder board's paintOnBoard and reports sizes in
// twips, scaled up from the pixels of the board's image and font. Each drawing call turns the xor
// pen off first, so a mark does not depend on the pen mode that earlier drawing left behind.
int BoardMonitorCanvas::width() const {
    return board_.image().width() * ladder::kTwipsPerPixel;
}

int BoardMonitorCanvas::height() const {
    return board_.image().height() * ladder::kTwipsPerPixel;
}

void BoardMonitorCanvas::fill(int x1, int y1, int x2, int y2, const ladder::Rgb& color) {
    board_.paintOnBoard([&](ladder::BoardCanvas& c) {
        c.setXorPen(false);
        c.rectangle(x1, y1, x2, y2, color, 1, true);
    });
}

void BoardMonitorCanvas::line(int x1, int y1, int x2, int y2, const ladder::Rgb& color, int width) {
    board_.paintOnBoard([&](ladder::BoardCanvas& c) {
        c.setXorPen(false);
        c.line(x1, y1, x2, y2, color, width);
    });
}

void BoardMonitorCanvas::text(int x, int y, std::string_view ansi, const ladder::Rgb& color, bool bold) {
    board_.paintOnBoard([&](ladder::BoardCanvas& c) {
        c.setXorPen(false);
        c.setBold(bold);
        c.text(x, y, ansi, color);
        // Bold goes off again so that later text on this canvas does not inherit it.
        c.setBold(false);
    });
}

int BoardMonitorCanvas::textWidth(std::string_view ansi, bool bold) const {
    // Bold is set on a copy, so measuring leaves the board's own font as it was.
    QFont font = board_.font();
    font.setBold(bold);
    return QFontMetrics(font, &board_.image())
               .horizontalAdvance(QString::fromStdString(platform::toUtf8(ansi))) *
           ladder::kTwipsPerPixel;
}

// The text does not matter: the height is that of the font.
int BoardMonitorCanvas::textHeight(std::string_view) const {
    return QFontMetrics(board_.font(), &board_.image()).height() * ladder::kTwipsPerPixel;
}

} // namespace kq::monitor
