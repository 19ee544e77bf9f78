// The display's font families, and which of them set every character in one width.
#pragma once

#include "framework/FxStrings.h"

#include <QString>
#include <QStringList>

#include <string>

namespace kq {

// Whether a family sets every character in one width: as its font data says, or, where that says
// nothing (fontconfig leaves some monospaced families unmarked), as its narrowest and widest Latin
// letters measure.
bool FxIsFixedPitchFamily(const QString& family);

// The installed families, only the fixed-pitch ones when asked, in the font database's order.
QStringList FxDisplayFontFamilies(bool fixedPitchOnly);

// The display's families as the font lists show them (see FxArrangeFontNames), each name made bytes
// by `toBytes`: the libraries keep font names in the ANSI code page or in UTF-8.
StringArray FxEnumDisplayFonts(bool fixedPitchOnly, bool plainOnly, bool skipVertical,
                               std::string (*toBytes)(const QString&));

} // namespace kq
