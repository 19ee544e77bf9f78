// The order in which the libraries list the display's font families.
#pragma once

#include "framework/FxStrings.h"

namespace kq {

// "Terminal", "Fixedsys", repeats, empty names and (when asked) vertical "@" names left out; names of
// other scripts first, then names that begin with a Latin letter, then plain Latin names (letters,
// digits and blanks), each group in byte order; with plainOnly the plain names alone.
StringArray FxArrangeFontNames(const StringArray& families, bool plainOnly, bool skipVertical);

} // namespace kq
