// Font families of the display.
#include "framework/qt/FxDisplayFonts.h"

#include "framework/FxFontNames.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace kq {

namespace {

// Whether a family sets every character in one width: as its font data says, or, where that says
// nothing (fontconfig leaves some monospaced families unmarked), as its narrowest and widest Latin
// letters measure.
bool isFixedPitchFamily(const QString& family) {
    if (QFontDatabase::isFixedPitch(family))
        return true;
    QFont font(family);
    font.setPixelSize(32);
    font.setKerning(false);
    const QFontMetricsF metrics(font);
    // Letters the family lacks would be measured in a stand-in font.
    const QChar narrow(u'i'), wide(u'W');
    return metrics.inFont(narrow) && metrics.inFont(wide) &&
           metrics.horizontalAdvance(narrow) == metrics.horizontalAdvance(wide);
}

} // namespace

StringArray FxEnumDisplayFonts(bool fixedPitchOnly, bool plainOnly, bool skipVertical,
                               std::string (*toBytes)(const QString&)) {
    StringArray families;
    for (const QString& family : QFontDatabase::families())
        if (!fixedPitchOnly || isFixedPitchFamily(family))
            families.push_back(toBytes(family));
    return FxArrangeFontNames(families, plainOnly, skipVertical);
}

} // namespace kq
