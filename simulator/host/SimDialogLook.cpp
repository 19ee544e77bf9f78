// The host dialog's and the virtual panel's background, frames and buttons.
#include "simulator/host/SimDialogLook.h"

#include "framework/qt/CFxButton.h"
#include "framework/qt/FxQtText.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kq {

namespace {

// Gives the dialogs their common font, button colours and sunken or raised edges.
// DrawSimBackground derives four edge shades from one base colour by working on its three 8-bit
// channels separately, then draws two nested one-pixel frames with them.
int channel(COLORREF c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

// The clamp keeps a bright channel from spilling into the next one: 228 times 1.4 is 319 and
// becomes 255, while 228 times 0.6 becomes 136.
COLORREF scaled(COLORREF c, double factor) {
    COLORREF out = 0;
    for (int shift : {0, 8, 16})
        out |= static_cast<COLORREF>(std::clamp(static_cast<int>(channel(c, shift) * factor), 0, 255))
               << shift;
    return out;
}

COLORREF halfway(COLORREF a, COLORREF b) {
    COLORREF out = 0;
    for (int shift : {0, 8, 16})
        out |= static_cast<COLORREF>((channel(a, shift) + channel(b, shift)) / 2) << shift;
    return out;
}

// The first two lines stop one pixel short, so the top-right and bottom-left corners take the
// bottomRight colour.
void frame(QPainter& painter, const QRect& r, COLORREF topLeft, COLORREF bottomRight) {
    painter.setPen(FxQColor(topLeft));
    painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    painter.setPen(FxQColor(bottomRight));
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

} // namespace

QFont SimDialogFont() {
    // Tahoma 8 point where it is installed; else faces of about its narrow width, so that the
    // captions fit the template's sizes.
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("NanumGothic")});
    // A size in pixels matches SimDlu, whose pixel sizes are fixed too.
    font.setPixelSize(11);
    return font;
}

void FitSimCaption(QWidget& control) {
    // The hint depends on the font and text, so both must be set first. The control never shrinks,
    // and its left edge stays put.
    const int wanted = control.sizeHint().width();
    if (wanted > control.width())
        control.resize(wanted, control.height());
}

void SetSimButtonLook(CFxButton& button) {
    button.SetFlatStyle(false, false);
    for (int slot : {kFxBkActive, kFxBkNormal, kFxBkFocused})
        button.SetColor(slot, kSimButtonColor, false);
    button.setFont(SimDialogFont());
}

void DrawSimBackground(QPainter& painter, const QRect& rect, COLORREF base, int percent, bool raised) {
    painter.fillRect(rect, FxQColor(base));
    const COLORREF light = scaled(base, 1.0 + percent / 100.0);
    const COLORREF dark = scaled(base, 1.0 - percent / 100.0);
    // The inner frame softens the step: for base 228 the light side runs 255, 241 and the dark
    // side 136, 182.
    const COLORREF innerLight = halfway(base, light);
    const COLORREF innerDark = halfway(base, dark);
    if (raised) {
        frame(painter, rect, light, dark);
        frame(painter, rect.adjusted(1, 1, -1, -1), innerLight, innerDark);
    } else {
        frame(painter, rect, dark, light);
        frame(painter, rect.adjusted(1, 1, -1, -1), innerDark, innerLight);
    }
}

} // namespace kq
