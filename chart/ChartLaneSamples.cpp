// Glyph kinds of a lane's samples: where a high run starts, goes on and ends.
#include "chart/ChartLaneSamples.h"

namespace kq {

int ChartLaneSamples::GetBIVGType(int i) const {
    const int count = Count();
    if (count == 0 || i < 0 || i >= count)
        return kGlyphNone;
    auto high = [this](int k) { return (At(k) & kSampleHigh) != 0; };
    if (!high(i))
        return kGlyphLow;
    const bool last = i == count - 1;
    const bool nextHigh = !last && high(i + 1);
    if (i > 0 && high(i - 1))
        return nextHigh ? kGlyphHighOn : kGlyphHighEnd;
    return nextHigh ? kGlyphRise : kGlyphPulse;
}

} // namespace kq
