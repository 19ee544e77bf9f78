// The text commands that draw: print and printchr, in cursor mode or into the text box, with fonts
// made from the style's font descriptions.
#include "framework/qt/FxQtText.h"
#include "simulator/panel/CQlwMWindow.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace kq {

namespace {

// The panel's screen resolution, at which points become pixels.
constexpr int kPanelDpi = 96;
constexpr int kMaxFontPoints = 500;
QString panelText(const std::string& text) {
    return FxToQString(ExpandNewlineMarkers(text));
}

} // namespace

// The caller's description is changed: a size of 900 is stored back as 500, so the current style
// keeps the clamped value. Size 0 stays 0 there and is only replaced while computing the pixels.
QFont MakePanelFont(CQlwFontSpec& spec) {
    spec.size = std::clamp(spec.size, 0, kMaxFontPoints);
    QFont font(FxToQString(spec.face));
    // Size 0 asks the platform for its usual size, as a font height of 0 does.
    const int points = spec.size == 0 ? CQlwFontSpec().size : spec.size;
    // Adding 36, half of 72, rounds to the nearest pixel: 10 points give 996 / 72 = 13, and 11
    // points give 1092 / 72 = 15.
    font.setPixelSize(std::max(1, (points * kPanelDpi + 36) / 72));
    font.setWeight(spec.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(spec.italic != 0);
    font.setUnderline(spec.underline != 0);
    return font;
}

void RegisterTextCommands(CQlwMWindow& w) {
    const auto print = [&w](CQlwHCCommand& c) {
        QPainter& dc = w.ScreenDC()->dc();
        // Font and pen are put back at the end, because the painter belongs to the screen and is
        // used beyond this call.
        const QFont previousFont = dc.font();
        const QPen previousPen = dc.pen();
        dc.setFont(MakePanelFont(w.textFont));
        dc.setPen(FxQColor(static_cast<COLORREF>(w.textColor)));
        const QFontMetrics metrics(dc.font());
        const QString text = panelText(c.printText);
        const bool opaque = w.textBackColor != kKeyTransparent;
        const QColor back = FxQColor(static_cast<COLORREF>(w.textBackColor));
        // Both coordinates are needed; one alone counts as no position. A given position also
        // overrides text box mode and leaves the running text position alone.
        const bool positionGiven = c.x1 != NotGivenNumber && c.y1 != NotGivenNumber;
        if (positionGiven || w.textMode != CQlwGRStyle::kTextBox) {
            const int x = ClampPanelCoord(positionGiven ? c.x1 : w.textRect.left);
            const int y = ClampPanelCoord(positionGiven ? c.y1 : w.textRect.top);
            const int cx = metrics.horizontalAdvance(text);
            const int cy = metrics.height();
            if (opaque)
                dc.fillRect(x, y, cx, cy, back);
            // drawText takes the baseline, so the ascent is added to make y the top of the line,
            // matching the filled background.
            dc.drawText(x, y + metrics.ascent(), text);
            // Without a given position the left edge then moves on by the text's width, so the
            // next print continues on the same line: from 100, a text 40 wide leaves it at 140.
            // The top does not change.
            w.drawing.drawnRect = {x, y, x + cx, y + cy};
            if (!positionGiven)
                w.textRect.left = x + cx;
        } else {
            const CQlwRect r{ClampPanelCoord(w.textRect.left), ClampPanelCoord(w.textRect.top),
                             ClampPanelCoord(w.textRect.right), ClampPanelCoord(w.textRect.bottom)};
            // The box's right and bottom count as part of it, hence the +1: left 10 and right 19
            // fill ten pixels.
            if (opaque)
                dc.fillRect(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, back);
            // Any alignment other than centre or right falls back to left.
            const int align = w.textAlign == kKeyCenter  ? Qt::AlignHCenter
                              : w.textAlign == kKeyRight ? Qt::AlignRight
                                                         : Qt::AlignLeft;
            dc.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                        align | Qt::AlignVCenter | Qt::TextSingleLine, text);
            w.drawing.drawnRect = r;
        }
        dc.setFont(previousFont);
        dc.setPen(previousPen);
        return true;
    };
    // Both commands share one closure, which holds the window by reference, so the window must
    // outlive its executors.
    w.SetExecutor(kCmdPrint, print);
    w.SetExecutor(kCmdPrintChr, print);
}

} // namespace kq
