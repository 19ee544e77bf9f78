// Colour shading helpers of the panel's drawing.
#include "simulator/panel/PanelColor.h"

#include <algorithm>

namespace kq {

namespace {

// Shades colour references one channel at a time. The add, subtract and scale functions check
// their percentage and hand perChannel a formula; it unpacks the channels, applies the formula,
// clamps to 0..255 and packs them again. Blending has its own loop, as it reads two colours.
template <typename F> COLORREF perChannel(COLORREF colour, F f) {
    COLORREF out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        out |= static_cast<COLORREF>(std::clamp(f(c), 0, 255)) << shift;
    }
    return out;
}

} // namespace

COLORREF FxAddToColor(COLORREF colour, double p) {
    // Written as a negated range test so that a NaN also returns the colour unchanged.
    if (!(p >= 0 && p <= 100))
        return colour;
    // With p = 50 a channel of 200 becomes 328 and is clamped to 255.
    return perChannel(colour, [p](int c) { return static_cast<int>(c + p / 100 * 256); });
}

COLORREF FxSubtractFromColor(COLORREF colour, double p) {
    if (!(p > 0 && p <= 100))
        return colour;
    return perChannel(colour, [p](int c) { return static_cast<int>(c - p / 100 * 256); });
}

COLORREF FxScaleColorUp(COLORREF colour, double p) {
    if (!(p >= 0 && p <= 100))
        return colour;
    return perChannel(colour, [p](int c) { return static_cast<int>(c + p / 100 * c); });
}

COLORREF FxBlendColor(COLORREF a, COLORREF b, double t) {
    COLORREF out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF);
        const int y = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<COLORREF>(static_cast<int>(x + t * (y - x)) & 0xFF) << shift;
    }
    return out;
}

} // namespace kq
