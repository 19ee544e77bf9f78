// Text and colour conversions between the framework and Qt.
#include "framework/qt/FxQtText.h"

#include "platform/CodePage.h"

#include <QApplication>
#include <QPalette>

namespace kq {

// Converts between code page bytes and Qt strings by way of UTF-8, and looks system colours up in
// the application palette.
QString FxToQString(const std::string& ansi) {
    return QString::fromStdString(platform::toUtf8(ansi));
}

std::string FxFromQString(const QString& text) {
    return platform::fromUtf8(text.toStdString());
}

// Goes to bytes and back, so the caller sees what a later load of the stored text would show.
QString FxStorableQString(const QString& text) {
    return FxToQString(FxFromQString(text));
}

COLORREF FxGetSysColor(FxSysColor which) {
    // Read at each call, so a changed palette takes effect without a restart.
    const QPalette pal = QApplication::palette();
    switch (which) {
    case kColorBtnFace:
        return FxColorRef(pal.color(QPalette::Button));
    case kColorBtnText:
        return FxColorRef(pal.color(QPalette::ButtonText));
    case kColorBtnHighlight:
        return FxColorRef(pal.color(QPalette::Light));
    case kColor3dLight:
        return FxColorRef(pal.color(QPalette::Midlight));
    case kColorBtnShadow:
        return FxColorRef(pal.color(QPalette::Dark));
    case kColor3dDkShadow:
        return FxColorRef(pal.color(QPalette::Shadow));
    }
    // Reached by a value outside the enumeration, which gives black.
    return 0;
}

} // namespace kq
