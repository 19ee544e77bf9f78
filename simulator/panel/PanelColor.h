// Colour shading of the filled shapes' bevels and rounded corners. Colours are platform colour
// references (red in the low byte); each channel is truncated and kept in 0..255.
#pragma once

#include "framework/FxSystemUtil.h"

namespace kq {

// Each channel plus p/100 of 256; p outside 0..100 leaves the colour as it is.
COLORREF FxAddToColor(COLORREF colour, double p);
// Each channel minus p/100 of 256; p outside (0, 100] leaves the colour as it is.
COLORREF FxSubtractFromColor(COLORREF colour, double p);
// Each channel plus p/100 of itself; p outside 0..100 leaves the colour as it is.
COLORREF FxScaleColorUp(COLORREF colour, double p);
// Per channel a + t (b - a), truncated and kept to 8 bits.
COLORREF FxBlendColor(COLORREF a, COLORREF b, double t);
// Each channel's complement.
inline COLORREF FxInvertColor(COLORREF colour) {
    return (~colour) & 0xFFFFFF;
}

} // namespace kq
