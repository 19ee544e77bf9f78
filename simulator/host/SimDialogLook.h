// What the host dialog and the virtual panel share of their look: dialog units of their Tahoma
// 8-point templates in pixels, their background colour, their buttons' colours and 3-D frames.
#pragma once

#include "framework/FxSystemUtil.h"

#include <QFont>
#include <QRect>

class QPainter;
class QWidget;

namespace kq {

class CFxButton;

inline constexpr COLORREF kSimBackColor = 0xE4E4E4;   // RGB(228,228,228)
inline constexpr COLORREF kSimButtonColor = 0xFCFCFC; // RGB(252,252,252)
inline constexpr int kSimFramePercent = 40;

// Dialog units to pixels (a Tahoma 8 template: 6 x 13 pixels per 4 x 8 units).
inline QRect SimDlu(int x, int y, int w, int h) {
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

QFont SimDialogFont();

// Widens a caption's control where the face in use is wider than the template's.
void FitSimCaption(QWidget& control);

// Raised or flat push button in the dialogs' own colours.
void SetSimButtonLook(CFxButton& button);

// Fills the rectangle with the base colour and draws a double 3-D frame along its edge, lighter and
// darker than the base by the percent: raised (light top-left) or sunken (dark top-left).
void DrawSimBackground(QPainter& painter, const QRect& rect, COLORREF base, int percent, bool raised);

} // namespace kq
