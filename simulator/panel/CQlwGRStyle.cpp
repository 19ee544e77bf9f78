// The defaults of the drawing style.
#include "simulator/panel/CQlwGRStyle.h"

namespace kq {

// Puts the style back to its defaults, fonts and current position included; with resetBack 0 the
// background colour alone keeps its value, so what was set earlier survives.
void CQlwGRStyle::InitGRStyle(int resetBack) {
    dotSize = 1;
    reserved = 0;
    color = 0;
    textMode = kTextCursor;
    textRect = {};
    textAlign = kKeyCenter;
    if (resetBack != 0)
        backColor = 0xFFFFFF;
    textColor = 0;
    textBackColor = 0xFFFFFF;
    ctrlTextColor = 0;
    ctrlBackColor = kButtonFaceColor;
    buttonStyle = kButtonNormal;
    lastCaptureX = 0;
    lastCaptureY = 0;
    currentX = 0;
    currentY = 0;
    textFont = CQlwFontSpec();
    ctrlFont = CQlwFontSpec();
}

} // namespace kq
