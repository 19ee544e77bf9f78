// CQlwGRStyle: the drawing style (dot size, colours, text rectangle and mode, fonts), held once
// as the engine's current style and once in every command's arguments; and CQlwFontSpec.
#pragma once

#include "simulator/panel/PanelKeyword.h"

#include <string>

namespace kq {

// The system's button-face colour, the default background of new widgets.
inline constexpr int kButtonFaceColor = 0xF0F0F0;

class CQlwFontSpec {
public:
    virtual ~CQlwFontSpec() = default;
    int bold = 0;
    int underline = 0;
    int italic = 0;
    int size = 14;
    std::string face = "Tahoma";
};

struct CQlwRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CQlwRect&) const = default;
};

// Coordinates beyond this lie far outside any panel; keeping them here keeps every width, height,
// grown rectangle and moving text cursor inside 32 bits.
inline constexpr int kCoordLimit = 1 << 20;
inline int ClampPanelCoord(int v) {
    return v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v;
}

class CQlwGRStyle {
public:
    enum TextMode : int { kTextCursor = 1, kTextBox = 2 };
    enum ButtonStyle : int { kButtonNormal = 1, kButtonSolid = 2, kButtonImage = 3 };

    CQlwGRStyle() { InitGRStyle(1); }
    CQlwGRStyle(const CQlwGRStyle&) = default;
    CQlwGRStyle& operator=(const CQlwGRStyle&) = default;
    virtual ~CQlwGRStyle() = default;

    // The defaults; the background turns white only when resetBack is nonzero.
    void InitGRStyle(int resetBack);

    void SetLTPosition(const CQlwRect& rect) { textRect = rect; }
    CQlwRect GetLTPosition() const { return textRect; }
    // The colour every shape is drawn in; the engine window may answer otherwise for its developers.
    virtual int GetFRColorToDraw() const { return color; }

    int dotSize = 1;
    int reserved = 0;
    int color = 0;
    int textMode = kTextCursor;
    CQlwRect textRect;
    int textAlign = kKeyCenter;
    int backColor = 0xFFFFFF;
    int textColor = 0;
    int textBackColor = 0xFFFFFF; // a colour or kKeyTransparent
    int ctrlTextColor = 0;
    int ctrlBackColor = kButtonFaceColor;
    int solidTextColor = kSolidColorNotGiven;
    int solidBackColor = kSolidColorNotGiven;
    std::string buttonImageNormal;
    std::string buttonImagePressed;
    int buttonBorderColor = NotGivenNumber;
    int buttonStyle = kButtonNormal;
    int lastCaptureX = 0;
    int lastCaptureY = 0;
    int currentX = 0;
    int currentY = 0;
    CQlwFontSpec textFont;
    CQlwFontSpec ctrlFont;
};

} // namespace kq
