// The drawing commands on the engine window's off-screen picture: lines, boxes, ellipses, arcs,
// the Bezier curve, filled and rounded boxes, points, and clear / clearmax.
#include "framework/qt/FxControls.h"
#include "framework/qt/FxQtText.h"
#include "simulator/panel/CQlwDrawPrimitives.h"
#include "simulator/panel/CQlwMWindow.h"

#include <algorithm>

namespace kq {

namespace {

// Plain corners in panel pixels. Whether right and bottom are the last pixel or one beyond it
// depends on the function they are handed to, hence the "+ 1" in some calls below.
struct Box {
    int left, top, right, bottom;
};

// Clamps first and then orders the corners, so widths and heights are never negative whichever way
// the command names them: (50,10)-(20,40) becomes 20, 10, 50, 40.
Box normalised(int x1, int y1, int x2, int y2) {
    x1 = ClampPanelCoord(x1);
    y1 = ClampPanelCoord(y1);
    x2 = ClampPanelCoord(x2);
    y2 = ClampPanelCoord(y2);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Widens a box by the pen's width on each side to cover what a thick pen paints outside it. A
// negative width counts as 0 and a huge one is capped, so the result never shrinks.
CQlwRect grown(const Box& b, int by) {
    by = std::clamp(by, 0, kCoordLimit);
    return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// An unlisted fill mode keeps the kind that BevelStyle starts with. The border colour is taken
// from the command only for kFillColor.
BevelStyle bevelOf(const CQlwHCCommand& c) {
    BevelStyle style;
    style.percent = c.bevelPercent;
    switch (c.fillMode) {
    case CQlwHCArgs::kFillPop:
        style.kind = BevelStyle::kPop;
        break;
    case CQlwHCArgs::kFillPush:
        style.kind = BevelStyle::kPush;
        break;
    case CQlwHCArgs::kFillColor:
        style.kind = BevelStyle::kBorder;
        style.border = static_cast<COLORREF>(c.fillColor);
        break;
    default:
        break;
    }
    return style;
}

// Shared by line and lineto. The ends are clamped here so that the drawing, the current position
// and the changed rectangle all use the same points.
void drawLine(CQlwMWindow& w, int x1, int y1, int x2, int y2) {
    x1 = ClampPanelCoord(x1);
    y1 = ClampPanelCoord(y1);
    x2 = ClampPanelCoord(x2);
    y2 = ClampPanelCoord(y2);
    FxDrawLine(&w.ScreenDC()->dc(), x1, y1, x2, y2, w.dotSize, static_cast<COLORREF>(w.GetFRColorToDraw()),
               kPsSolid);
    // The clamped end becomes the start of the next lineto.
    w.currentX = x2;
    w.currentY = y2;
    // With a width of 3, a line (10,10)-(30,10) marks 7, 7, 33, 13.
    w.drawing.drawnRect = grown(normalised(x1, y1, x2, y2), w.dotSize);
}

} // namespace

void RegisterDrawingCommands(CQlwMWindow& w) {
    // Asks for the colour at each drawing, not at registration, so later colour changes take
    // effect. The executors copy this lambda because it is a local that ends with this function.
    const auto colour = [&w] { return static_cast<COLORREF>(w.GetFRColorToDraw()); };
    // These refer to tables inside the window's command table, so the executors that capture them
    // stay valid only as long as the window does.
    const auto& cosTable = w.commandTable.CosineTable();
    const auto& sinTable = w.commandTable.SineTable();

    w.SetExecutor(kCmdLine, [&w](CQlwHCCommand& c) {
        drawLine(w, c.x1, c.y1, c.x2, c.y2);
        return true;
    });
    // Only the end point of the command is used. After a line to (40,40), a lineto (80,40) draws
    // (40,40)-(80,40).
    w.SetExecutor(kCmdLineTo, [&w](CQlwHCCommand& c) {
        drawLine(w, w.currentX, w.currentY, c.x2, c.y2);
        return true;
    });
    w.SetExecutor(kCmdPset, [&w, colour](CQlwHCCommand& c) {
        const int x = ClampPanelCoord(c.x1);
        const int y = ClampPanelCoord(c.y1);
        SetPanelPixel(w.ScreenDC()->dc(), x, y, colour());
        // A point is one pixel whatever the current dot size, so the rectangle is not grown.
        w.drawing.drawnRect = {x, y, x, y};
        return true;
    });
    w.SetExecutor(kCmdBox, [&w, colour](CQlwHCCommand& c) {
        const Box b = normalised(c.x1, c.y1, c.x2, c.y2);
        DrawBoxOutline(w.ScreenDC()->dc(), b.left, b.top, b.right, b.bottom, w.dotSize, colour());
        // The outline's last column and row lie on right and bottom themselves, so the rectangle
        // reaches one further before the pen width is added: 10 to 50 with width 2 gives 8 to 53.
        w.drawing.drawnRect = grown({b.left, b.top, b.right + 1, b.bottom + 1}, w.dotSize);
        return true;
    });
    w.SetExecutor(kCmdCircle, [&w, colour](CQlwHCCommand& c) {
        const Box b = normalised(c.x1, c.y1, c.x2, c.y2);
        // Right and bottom are passed as they are, so a thin outline ends one pixel before them,
        // unlike the filled circle, which passes one more.
        DrawPlatformEllipse(w.ScreenDC()->dc(), b.left, b.top, b.right, b.bottom, w.dotSize, colour(),
                            std::nullopt);
        w.drawing.drawnRect = grown(b, w.dotSize);
        return true;
    });
    w.SetExecutor(kCmdCircleFill, [&w, colour](CQlwHCCommand& c) {
        const Box b = normalised(c.x1, c.y1, c.x2, c.y2);
        // The command's own width and fillColor shape the outline here, while the drawing colour
        // fills the inside. Without a fillColor the outline takes the fill's colour, and without a
        // width the drawing function still uses a pen of 1.
        const bool widthGiven = c.dotSize != NotGivenNumber;
        const int border = widthGiven ? std::clamp(c.dotSize, 0, kCoordLimit) : 0;
        const COLORREF fill = colour();
        const COLORREF pen = c.fillColor != NotGivenNumber ? static_cast<COLORREF>(c.fillColor) : fill;
        DrawPlatformEllipse(w.ScreenDC()->dc(), b.left, b.top, b.right + 1, b.bottom + 1, border, pen, fill);
        w.drawing.drawnRect = grown({b.left, b.top, b.right + 1, b.bottom + 1}, widthGiven ? border : 0);
        return true;
    });
    w.SetExecutor(kCmdArc, [&w, colour, &cosTable, &sinTable](CQlwHCCommand& c) {
        const Box b = normalised(c.x1, c.y1, c.x2, c.y2);
        const int start = c.arcFrom % 360;
        const int end = c.arcTo % 360;
        // Caps the width at 1, whatever dot size is set.
        const int width = std::min(w.dotSize, 1);
        QPainter& dc = w.ScreenDC()->dc();
        // DrawEllipseArc draws between the smaller and the larger angle, so an arc through 0
        // degrees has to be split. From 300 to 60 becomes 300 to 360 and 0 to 60; a single call
        // would draw the opposite part, 60 to 300.
        if (start > end) {
            DrawEllipseArc(cosTable, sinTable, dc, b.left, b.top, b.right, b.bottom, colour(), width,
                           kPsSolid, start, 360);
            DrawEllipseArc(cosTable, sinTable, dc, b.left, b.top, b.right, b.bottom, colour(), width,
                           kPsSolid, 0, end);
        } else {
            DrawEllipseArc(cosTable, sinTable, dc, b.left, b.top, b.right, b.bottom, colour(), width,
                           kPsSolid, start, end);
        }
        w.drawing.drawnRect = grown(b, w.dotSize);
        return true;
    });
    w.SetExecutor(kCmdBezier, [&w, colour](CQlwHCCommand& c) {
        const PanelPoint points[4] = {{ClampPanelCoord(c.x1), ClampPanelCoord(c.y1)},
                                      {ClampPanelCoord(c.cx1), ClampPanelCoord(c.cy1)},
                                      {ClampPanelCoord(c.cx2), ClampPanelCoord(c.cy2)},
                                      {ClampPanelCoord(c.x2), ClampPanelCoord(c.y2)}};
        DrawBezier(w.ScreenDC()->dc(), points, std::min(w.dotSize, 1), colour());
        // A Bezier curve never leaves the hull of its four points, so their bounding box covers it
        // without computing the curve again.
        Box b{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const PanelPoint& p : points)
            b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x),
                 std::max(b.bottom, p.y)};
        w.drawing.drawnRect = grown(b, w.dotSize);
        return true;
    });
    w.SetExecutor(kCmdBoxFill, [&w, colour](CQlwHCCommand& c) {
        const Box b = normalised(c.x1, c.y1, c.x2, c.y2);
        // The command's dot size is the bevel's width here, not the window's. Fill and bevel stay
        // inside the box, so the changed rectangle needs no growth.
        DrawBoxFill(w.ScreenDC()->dc(), b.left, b.top, b.right, b.bottom, colour(), c.dotSize, bevelOf(c));
        w.drawing.drawnRect = {b.left, b.top, b.right, b.bottom};
        return true;
    });
    w.SetExecutor(kCmdRoundBox, [&w, colour](CQlwHCCommand& c) {
        const Box b = normalised(c.x1, c.y1, c.x2, c.y2);
        // The radii are treated as the full width and height of the corner ellipse and halved for
        // Qt below. In a box from 0 to 99, a radiusX of 80 is cut to 50 and drawn with a radius of
        // 25.
        const int ew = std::clamp(c.radiusX, 0, (b.right + 1 - b.left) / 2);
        const int eh = std::clamp(c.radiusY, 0, (b.bottom + 1 - b.top) / 2);
        QPainter& dc = w.ScreenDC()->dc();
        // The painter is shared by the drawing commands, so pen and brush are put back afterwards.
        const QPen previous = dc.pen();
        const QBrush brush = dc.brush();
        QPen pen(FxQColor(colour()), std::max(1, w.dotSize));
        dc.setPen(pen);
        dc.setBrush(Qt::NoBrush);
        dc.drawRoundedRect(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top), ew / 2.0, eh / 2.0);
        dc.setPen(previous);
        dc.setBrush(brush);
        w.drawing.drawnRect = grown({b.left, b.top, b.right + 1, b.bottom + 1}, w.dotSize);
        return true;
    });
    w.SetExecutor(kCmdRoundBoxFill, [&w, colour, &cosTable, &sinTable](CQlwHCCommand& c) {
        const Box b = normalised(c.x1, c.y1, c.x2, c.y2);
        // Here the radii are true radii, not corner diameters as in the outlined box;
        // DrawRoundBoxFill caps them further at half of each side.
        DrawRoundBoxFill(cosTable, sinTable, w.ScreenDC()->dc(), b.left, b.top, b.right, b.bottom,
                         std::clamp(c.radiusX, 0, kCoordLimit), std::clamp(c.radiusY, 0, kCoordLimit),
                         colour(), bevelOf(c));
        w.drawing.drawnRect = {b.left, b.top, b.right, b.bottom};
        return true;
    });
    // Both clears go through ClearPanel and differ only in the flag. Neither sets the changed
    // rectangle here.
    w.SetExecutor(kCmdClear, [&w](CQlwHCCommand& c) {
        w.ClearPanel(c.backColor, false);
        return true;
    });
    w.SetExecutor(kCmdClearMax, [&w](CQlwHCCommand& c) {
        w.ClearPanel(c.backColor, true);
        return true;
    });
}

} // namespace kq
