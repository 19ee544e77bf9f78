// The display's font families, and which of them set every character in one width.
#pragma once

#include "framework/FxStrings.h"

#include <QString>

#include <string>

namespace kq {

// The display's families as the font lists show them (see FxArrangeFontNames), only the fixed-pitch
// ones when asked (by the font data, or by measure where fontconfig leaves a monospaced family
// unmarked), each name made bytes by `toBytes`: the libraries keep font names in the ANSI code page
// or in UTF-8.
StringArray FxEnumDisplayFonts(bool fixedPitchOnly, bool plainOnly, bool skipVertical,
                               std::string (*toBytes)(const QString&));

} // namespace kq
