// The drawing primitives of the panel: polylines, the Bezier curve, ellipse arcs stepped over the
// integer sine and cosine tables, rounded corners with their bevel shading (CQlwArcDrawer), and
// the platform's rectangle, ellipse and frame shapes as the panel draws them.
#pragma once

#include "framework/FxSystemUtil.h"

#include <optional>
#include <vector>

class QPainter;

namespace kq {

using TrigTable = std::vector<int>;

// Width below 2: each vertex joined to the next; 2 or more: to each of the next three.
void DrawPolyline(QPainter& dc, const std::vector<int>& xs, const std::vector<int>& ys, int width,
                  COLORREF colour, int penStyle);

struct PanelPoint {
    int x;
    int y;
};
// The curve's point at t (single precision).
void BezierPoint(float t, const PanelPoint points[4], float& x, float& y);
// The start point, 18 points along the curve and the end point, as one polyline.
void DrawBezier(QPainter& dc, const PanelPoint points[4], int width, COLORREF colour);

// The outline of the ellipse in (left, top, right, bottom), right and bottom excluded, for
// endDeg -1; else its arc from startDeg to endDeg (0 right, clockwise on the screen).
void DrawEllipseArc(const TrigTable& cosTable, const TrigTable& sinTable, QPainter& dc, int left, int top,
                    int right, int bottom, COLORREF colour, int width, int penStyle, int startDeg,
                    int endDeg);

// The platform's shapes: an outline over corners that are both included, an ellipse whose right
// and bottom edges are excluded, a one-pixel frame with its top and left in one colour and its
// bottom and right in another.
void DrawBoxOutline(QPainter& dc, int left, int top, int right, int bottom, int width, COLORREF colour);
void DrawPlatformEllipse(QPainter& dc, int left, int top, int right, int bottom, int penWidth, COLORREF pen,
                         std::optional<COLORREF> fill);
void DrawFrame(QPainter& dc, int left, int top, int right, int bottom, COLORREF topLeft,
               COLORREF bottomRight);
void SetPanelPixel(QPainter& dc, int x, int y, COLORREF colour);

// The bevel of boxfill and roundboxfill: none, "$pop", "$push" or a border colour.
struct BevelStyle {
    enum Kind { kNone, kPop, kPush, kBorder } kind = kNone;
    COLORREF border = 0;
    double percent = 50;
};

// One rounded corner of roundboxfill: filled rows towards the centre and a shaded outline.
class CQlwArcDrawer {
public:
    CQlwArcDrawer(int kind, COLORREF borderColour, COLORREF fillColour, double percent)
        : kind_(kind), border_(borderColour), fill_(fillColour), percent_(percent) {}
    virtual ~CQlwArcDrawer() = default;
    void SetKind(int kind) { kind_ = kind; }

    void DrawArc(const TrigTable& cosTable, const TrigTable& sinTable, COLORREF fillColour, QPainter& dc,
                 int cx, int cy, int ex, int ey, const BevelStyle& style) const;
    // The outline colour of this corner at t (0..1); none when the style draws no outline.
    std::optional<COLORREF> ShadeColor(const BevelStyle& style, double t) const;

private:
    int kind_;
    COLORREF border_;
    COLORREF fill_;
    double percent_;
};

// boxfill over the normalised corners (both included) in the colour, with the bevel or border of
// `width` frames.
void DrawBoxFill(QPainter& dc, int left, int top, int right, int bottom, COLORREF colour, int width,
                 const BevelStyle& style);
// roundboxfill over the normalised corners with radii rx and ry.
void DrawRoundBoxFill(const TrigTable& cosTable, const TrigTable& sinTable, QPainter& dc, int left, int top,
                      int right, int bottom, int rx, int ry, COLORREF colour, const BevelStyle& style);

} // namespace kq
