// The samples of one chart lane, one byte a sampling tick, oldest first, and the glyph each one
// is drawn with.
#pragma once

#include "framework/CRevolver.h"

#include <cstdint>

namespace kq {

inline constexpr std::uint8_t kSampleHigh = 0x80;   // the relay was on
inline constexpr std::uint8_t kSamplePolled = 0x02; // the lane was polled in this tick

// Glyph kinds: 0 nothing, 1 rising edge, 2 end of a high run, 3 high run goes on, 4 one-sample
// pulse, 5 low; 6 stands for "before the first sample".
enum : int {
    kGlyphNone = 0,
    kGlyphRise = 1,
    kGlyphHighEnd = 2,
    kGlyphHighOn = 3,
    kGlyphPulse = 4,
    kGlyphLow = 5,
    kGlyphBeforeFirst = 6
};

class ChartLaneSamples {
public:
    void Append(std::uint8_t sample) { m_bytes.AppendByte(sample); }
    int Count() const { return m_bytes.GetCount(); }
    std::uint8_t At(int i) const { return m_bytes.GetByteAt(i); }
    void Clear() { m_bytes.Clear(); }
    int GetBIVGType(int i) const;

private:
    CRevolver m_bytes;
};

} // namespace kq
