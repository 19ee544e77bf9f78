// Where the framework's byte strings (ANSI code page) meet Qt's text, and colour references
// (0x00BBGGRR) meet Qt's colours.
#pragma once

#include "framework/FxSystemUtil.h"

#include <QColor>
#include <QString>

#include <string>

namespace kq {

QString FxToQString(const std::string& ansi);
std::string FxFromQString(const QString& text);
// The text as the ANSI code page holds it: a character the code page lacks becomes the '?' that
// storing the text writes for it.
QString FxStorableQString(const QString& text);

inline QColor FxQColor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
inline COLORREF FxColorRef(const QColor& c) {
    return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
           (static_cast<COLORREF>(c.blue()) << 16);
}
inline COLORREF FxColorRefOfRgb(unsigned rgb) { // QRgb
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The system colours the framework draws with, taken from the application palette.
enum FxSysColor {
    kColorBtnFace,
    kColorBtnText,
    kColorBtnHighlight,
    kColor3dLight,
    kColorBtnShadow,
    kColor3dDkShadow
};
COLORREF FxGetSysColor(FxSysColor which);

} // namespace kq
