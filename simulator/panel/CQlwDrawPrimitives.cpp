// Drawing primitives of the panel over a QPainter on the off-screen picture.
#include "simulator/panel/CQlwDrawPrimitives.h"

#include "framework/qt/FxControls.h"
#include "framework/qt/FxQtText.h"
#include "simulator/panel/PanelColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kq {

namespace {

constexpr int kTableEntries = 451; // 0.0 .. 45.0 degrees in tenths
constexpr int kRightAngle = 900;   // tenths of a degree
// 45 degrees, which is also the last index of the trigonometric tables.
constexpr int kOctant = 450;

// The table is indexed by the pen style number, so its order must follow the style constants; a
// number outside it draws solid. Widths below 1 are raised to 1, and the miter join keeps box
// corners square.
QPen panelPen(COLORREF colour, int width, int penStyle = kPsSolid) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen pen(FxQColor(colour), std::max(1, width),
             penStyle >= 0 && penStyle <= kPsNull ? styles[penStyle] : Qt::SolidLine);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// |cos| and |sin| (times 10000) of an angle in tenths of a degree, from the 0..45 degree tables.
void tableCosSin(const TrigTable& cosTable, const TrigTable& sinTable, int angle, int& c, int& s) {
    // Both absolute values repeat every 180 degrees and mirror at 90, so the angle folds into 0 to
    // 900. Above 450 the tables swap roles, since cos 60 equals sin 30: an angle of 2400 folds to
    // 600 and reads index 300, giving c = 5000 and s = 8660. The angle must not be negative, or it
    // would become a wrong index.
    int ref = angle % 1800;
    if (ref > kRightAngle)
        ref = 1800 - ref;
    if (ref <= kOctant) {
        c = cosTable[static_cast<std::size_t>(ref)];
        s = sinTable[static_cast<std::size_t>(ref)];
    } else {
        c = sinTable[static_cast<std::size_t>(kRightAngle - ref)];
        s = cosTable[static_cast<std::size_t>(kRightAngle - ref)];
    }
}

} // namespace

void DrawPolyline(QPainter& dc, const std::vector<int>& xs, const std::vector<int>& ys, int width,
                  COLORREF colour, int penStyle) {
    // Coordinates without a partner in the other list are ignored, and fewer than two points draw
    // nothing.
    const std::size_t n = std::min(xs.size(), ys.size());
    const QPen previous = dc.pen();
    dc.setPen(panelPen(colour, width, penStyle));
    // A wide line also joins each point to the second and third after it, and these overlapping
    // chords cover the notches where wide segments meet at an angle. Four points at width 2 give
    // six lines instead of three.
    const std::size_t reach = width < 2 ? 1 : 3;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 1; k <= reach && i + k < n; ++k)
            dc.drawLine(xs[i], ys[i], xs[i + k], ys[i + k]);
    dc.setPen(previous);
}

// Weights the four points by the cubic Bernstein factors, which add up to 1. At t = 0.5 they are
// 1/8, 3/8, 3/8 and 1/8, so x values of 0, 0, 80, 80 give 40.
void BezierPoint(float t, const PanelPoint p[4], float& x, float& y) {
    const float u = 1.0f - t;
    const float a = u * u * u;
    const float b = 3.0f * t * u * u;
    const float c = 3.0f * t * t * u;
    const float d = t * t * t;
    x = a * static_cast<float>(p[0].x) + b * static_cast<float>(p[1].x) + c * static_cast<float>(p[2].x) +
        d * static_cast<float>(p[3].x);
    y = a * static_cast<float>(p[0].y) + b * static_cast<float>(p[1].y) + c * static_cast<float>(p[2].y) +
        d * static_cast<float>(p[3].y);
}

void DrawBezier(QPainter& dc, const PanelPoint p[4], int width, COLORREF colour) {
    constexpr int kSegments = 18;
    std::vector<int> xs{p[0].x};
    std::vector<int> ys{p[0].y};
    // The loop stops at t = 17/18 and the end point is added as given, so rounding cannot move it.
    // The first pass repeats the start point, which only adds a segment of no length.
    for (int i = 0; i < kSegments; ++i) {
        float x = 0;
        float y = 0;
        BezierPoint(static_cast<float>(i) / kSegments, p, x, y);
        // Adding a half before the cut rounds to the nearest pixel for coordinates from 0 up: 40.6
        // becomes 41.
        xs.push_back(static_cast<int>(x + 0.5f));
        ys.push_back(static_cast<int>(y + 0.5f));
    }
    xs.push_back(p[3].x);
    ys.push_back(p[3].y);
    DrawPolyline(dc, xs, ys, width, colour, kPsSolid);
}

void DrawEllipseArc(const TrigTable& cosTable, const TrigTable& sinTable, QPainter& dc, int left, int top,
                    int right, int bottom, COLORREF colour, int width, int penStyle, int startDeg,
                    int endDeg) {
    // An end of -1 asks for the whole ellipse, drawn by Qt without the tables or the start angle.
    // This has to be tested before the clamp below, which would turn -1 into 0.
    if (endDeg == -1) {
        const QPen previous = dc.pen();
        const QBrush brush = dc.brush();
        dc.setPen(panelPen(colour, width, penStyle));
        dc.setBrush(Qt::NoBrush);
        dc.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
        dc.setPen(previous);
        dc.setBrush(brush);
        return;
    }
    startDeg = std::clamp(startDeg, 0, 360);
    endDeg = std::clamp(endDeg, 0, 360);
    // The lookups reach index 450, so shorter tables draw nothing rather than read past their end.
    if (static_cast<int>(cosTable.size()) < kTableEntries ||
        static_cast<int>(sinTable.size()) < kTableEntries)
        return;
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    const int w = right - left;
    const int h = bottom - top;
    // An odd size gives its spare pixel to the right and lower halves, so the curve touches both
    // edges despite the rounded-down centre. From 10 to 21 the centre is 15, with 5 to the left
    // and 6 to the right.
    const int rightHalf = w - w / 2;
    const int leftHalf = w / 2;
    const int lowerHalf = h - h / 2;
    const int upperHalf = h / 2;
    // Steps in tenths of a degree: finer for large ellipses, never 0, so the walk always ends.
    const int m = std::max(1, 5000 / std::max(w, 1) <= 10 ? 5000 / std::max(w, 1) : 10);
    const int t = std::max(1, 5000 / std::max(h, 1) <= 10 ? 5000 / std::max(h, 1) : 10);
    // One step per 45 degrees, starting at 0. Octants around 0 and 180 degrees use the step from
    // the width, the others the one from the height. A width of 1000 gives steps of 5, while one
    // of 200 gives 10, the coarsest.
    const int octantSteps[8] = {m, t, t, m, m, t, t, m};

    std::vector<int> xs;
    std::vector<int> ys;
    const auto addVertex = [&](int a) {
        int c = 0;
        int s = 0;
        tableCosSin(cosTable, sinTable, a, c, s);
        // The tables hold no signs, so the quadrant supplies them. Y grows downwards, so angles
        // run clockwise from the right: 900 is the lowest point and 2700 the highest.
        const int in360 = a % 3600;
        const bool cosPositive = in360 <= kRightAngle || in360 >= 3 * kRightAngle;
        const bool sinPositive = in360 <= 2 * kRightAngle;
        const int dx =
            static_cast<int>(static_cast<long long>(c) * (cosPositive ? rightHalf : leftHalf) / 10000);
        const int dy =
            static_cast<int>(static_cast<long long>(s) * (sinPositive ? lowerHalf : upperHalf) / 10000);
        const int x = cx + (cosPositive ? dx : -dx);
        const int y = cy + (sinPositive ? dy : -dy);
        // Small steps often land on the same pixel; skipping repeats keeps the list free of
        // segments without length.
        if (!xs.empty() && xs.back() == x && ys.back() == y)
            return;
        xs.push_back(x);
        ys.push_back(y);
    };
    const int from = std::min(startDeg, endDeg) * 10;
    const int to = std::max(startDeg, endDeg) * 10;
    int a = from;
    addVertex(a);
    while (a < to) {
        const int step = octantSteps[(a / kOctant) % 8];
        const int boundary = (a / kOctant + 1) * kOctant;
        // Each step also stops at the octant's boundary and at the end angle, so the outermost
        // points at 0, 90, 180 and 270 degrees are hit exactly. With a step of 7, the walk goes
        // from 448 to 450, not 455.
        a = std::min({a + step, boundary, to});
        addVertex(a);
    }
    DrawPolyline(dc, xs, ys, width, colour, penStyle);
}

void DrawBoxOutline(QPainter& dc, int left, int top, int right, int bottom, int width, COLORREF colour) {
    const QPen previous = dc.pen();
    const QBrush brush = dc.brush();
    dc.setPen(panelPen(colour, width));
    dc.setBrush(Qt::NoBrush);
    // Qt draws a rectangle's outline one pixel beyond its size, so the plain difference puts the
    // last edges on right and bottom themselves.
    dc.drawRect(QRect(left, top, right - left, bottom - top));
    dc.setPen(previous);
    dc.setBrush(brush);
}

void DrawPlatformEllipse(QPainter& dc, int left, int top, int right, int bottom, int penWidth, COLORREF pen,
                         std::optional<COLORREF> fill) {
    const QPen previous = dc.pen();
    const QBrush brush = dc.brush();
    dc.setPen(panelPen(pen, penWidth));
    dc.setBrush(fill ? QBrush(FxQColor(*fill)) : QBrush(Qt::NoBrush));
    // Right and bottom lie one past the shape: with 0 and 10, a pen of 1 covers columns 0 to 9.
    // Without a fill, the picture inside stays visible.
    dc.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    dc.setPen(previous);
    dc.setBrush(brush);
}

// Right and bottom are part of the frame. The second colour is painted last and so takes the top
// right and bottom left corner pixels.
void DrawFrame(QPainter& dc, int left, int top, int right, int bottom, COLORREF topLeft,
               COLORREF bottomRight) {
    const QColor a = FxQColor(topLeft);
    const QColor b = FxQColor(bottomRight);
    dc.fillRect(left, top, right - left + 1, 1, a);
    dc.fillRect(left, top, 1, bottom - top + 1, a);
    dc.fillRect(left, bottom, right - left + 1, 1, b);
    dc.fillRect(right, top, 1, bottom - top + 1, b);
}

// Filling a single pixel leaves the painter's pen and brush alone.
void SetPanelPixel(QPainter& dc, int x, int y, COLORREF colour) {
    dc.fillRect(x, y, 1, 1, FxQColor(colour));
}

// No value means that no edge is drawn. Kinds 1 and 4, the top left and bottom right corners, have
// one shade each; the other two corners lie between light and dark, so they blend by t. DrawArc
// reverses t for the raised style, which is why the blends here need no test for it.
std::optional<COLORREF> CQlwArcDrawer::ShadeColor(const BevelStyle& style, double t) const {
    switch (style.kind) {
    case BevelStyle::kNone:
        return std::nullopt;
    case BevelStyle::kBorder:
        return border_;
    default:
        break;
    }
    const COLORREF light = FxScaleColorUp(fill_, percent_);
    const COLORREF dark = FxDarkenColorBy(fill_, percent_);
    const bool pop = style.kind == BevelStyle::kPop;
    switch (kind_) {
    case 1:
        return pop ? light : dark;
    case 4:
        return pop ? dark : light;
    case 2:
        return FxBlendColor(light, dark, t);
    default:
        return FxBlendColor(dark, light, t);
    }
}

void CQlwArcDrawer::DrawArc(const TrigTable& cosTable, const TrigTable& sinTable, COLORREF fillColour,
                            QPainter& dc, int cx, int cy, int ex, int ey, const BevelStyle& style) const {
    if (static_cast<int>(cosTable.size()) < kTableEntries ||
        static_cast<int>(sinTable.size()) < kTableEntries)
        return;
    // The signed distances choose the quadrant: with ex left of cx the curve goes left, otherwise
    // right, and likewise for y. The wide type keeps the products with the table values from
    // overflowing.
    const long long e = static_cast<long long>(cx) - ex;
    const long long f = static_cast<long long>(cy) - ey;
    bool havePrevious = false;
    int px = 0;
    int py = 0;
    // Walks a quarter turn from (ex, cy) at the side to (cx, ey) at the top or bottom.
    for (int j = kRightAngle; j >= 0; --j) {
        const int i = kRightAngle - j;
        const int sinPhi =
            j <= kOctant ? sinTable[static_cast<std::size_t>(j)] : cosTable[static_cast<std::size_t>(i)];
        const int cosPhi =
            j <= kOctant ? cosTable[static_cast<std::size_t>(j)] : sinTable[static_cast<std::size_t>(i)];
        const int x = cx - static_cast<int>(e * sinPhi / 10000);
        const int y = cy - static_cast<int>(f * cosPhi / 10000);
        // The walk moves towards cx, so the first point of a row is its widest. Later points in
        // that row are skipped, and each row is filled once at full length.
        if (havePrevious && y == py)
            continue;
        dc.fillRect(std::min(x, cx), y, std::abs(cx - x) + 1, 1, FxQColor(fillColour));
        if (havePrevious) {
            const double t = style.kind == BevelStyle::kPop ? 1.0 - i / 900.0 : i / 900.0;
            // The edge runs from the previous row's point to this one, so the first row draws
            // none. It comes after the row's fill, which would otherwise paint over it.
            if (const std::optional<COLORREF> shade = ShadeColor(style, t))
                FxDrawLine(&dc, px, py, x, y, 1, *shade, kPsSolid);
        }
        havePrevious = true;
        px = x;
        py = y;
    }
}

void DrawBoxFill(QPainter& dc, int left, int top, int right, int bottom, COLORREF colour, int width,
                 const BevelStyle& style) {
    dc.fillRect(left, top, right - left + 1, bottom - top + 1, FxQColor(colour));
    // The bevel takes at most a quarter of each side: a 40 by 20 box with width 8 gets 5 frames,
    // and a side under 4 pixels gets none.
    const int n = std::min({std::max(width, 1), (right - left + 1) / 4, (bottom - top + 1) / 4});
    for (int k = n - 1; k >= 0; --k) {
        const int inset = n - 1 - k;
        // The outermost frame comes first with the strongest shade, and the innermost has none.
        // With 5 frames and 50 percent the shares are 40, 30, 20, 10 and 0.
        const double p = style.percent * k / n;
        COLORREF a = colour;
        COLORREF b = colour;
        switch (style.kind) {
        case BevelStyle::kNone:
            // This continues the loop, not the switch, so a plain box draws no frames over its
            // fill.
            continue;
        case BevelStyle::kPop:
            a = FxAddToColor(colour, p);
            b = FxSubtractFromColor(colour, p);
            break;
        case BevelStyle::kPush:
            a = FxSubtractFromColor(colour, p);
            b = FxAddToColor(colour, p);
            break;
        case BevelStyle::kBorder:
            a = b = style.border;
            break;
        }
        DrawFrame(dc, left + inset, top + inset, right - inset, bottom - inset, a, b);
    }
}

void DrawRoundBoxFill(const TrigTable& cosTable, const TrigTable& sinTable, QPainter& dc, int left, int top,
                      int right, int bottom, int rx, int ry, COLORREF c, const BevelStyle& style) {
    // Radii above half a side would make opposite corners overlap.
    rx = std::min(rx, (right - left) / 2);
    ry = std::min(ry, (bottom - top) / 2);
    const QColor fill = FxQColor(c);
    // Right and bottom are exclusive here, and an empty band, such as the top one when ry is 0, is
    // skipped.
    const auto fillExclusive = [&](int l, int t, int r, int b) {
        if (r > l && b > t)
            dc.fillRect(l, t, r - l, b - t, fill);
    };
    // Three bands cover all but the corners. For 0 to 99 by 0 to 49 with radii of 10, the
    // full-width band takes rows 10 to 39, and the other two take columns 10 to 89 above and below
    // it.
    fillExclusive(left, top + ry, right + 1, bottom - ry + 1);
    fillExclusive(left + rx, top, right - rx + 1, top + ry);
    fillExclusive(left + rx, bottom - ry + 1, right - rx + 1, bottom + 1);
    CQlwArcDrawer drawer(0, style.border, c, style.percent);
    if (rx > 0 && ry > 0) {
        // The kind must be set before each arc, because it selects the shading in ShadeColor.
        drawer.SetKind(1);
        drawer.DrawArc(cosTable, sinTable, c, dc, left + rx - 1, top + ry - 1, left, top, style);
        drawer.SetKind(2);
        drawer.DrawArc(cosTable, sinTable, c, dc, right - rx + 1, top + ry - 1, right, top, style);
        drawer.SetKind(3);
        drawer.DrawArc(cosTable, sinTable, c, dc, left + rx - 1, bottom - ry + 1, left, bottom, style);
        drawer.SetKind(4);
        drawer.DrawArc(cosTable, sinTable, c, dc, right - rx + 1, bottom - ry + 1, right, bottom, style);
    }
    // The straight edges reuse the solid shades of kinds 1 and 4, so top and left match the first
    // corner and right and bottom the last. These kinds ignore t, hence the 0.
    drawer.SetKind(1);
    if (const std::optional<COLORREF> shade = drawer.ShadeColor(style, 0)) {
        FxDrawLine(&dc, left + rx, top, right - rx, top, 1, *shade, kPsSolid);
        FxDrawLine(&dc, left, top + ry, left, bottom - ry, 1, *shade, kPsSolid);
    }
    drawer.SetKind(4);
    if (const std::optional<COLORREF> shade = drawer.ShadeColor(style, 0)) {
        FxDrawLine(&dc, right, top + ry, right, bottom - ry, 1, *shade, kPsSolid);
        FxDrawLine(&dc, left + rx, bottom, right - rx, bottom, 1, *shade, kPsSolid);
    }
}

} // namespace kq
