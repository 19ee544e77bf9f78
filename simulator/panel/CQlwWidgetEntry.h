// CQlwWidgetEntry: what the engine window keeps of a widget (a child control known by an id 1..255):
// its kind, colours, font, button look and auto-repeat, slider look.
#pragma once

#include "simulator/panel/CQlwGRStyle.h"
#include "simulator/panel/PanelKeyword.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <string>

class QWidget;

namespace kq {

enum WidgetKind : int {
    kWidgetPushButton = 1,
    kWidgetCheckButton = 2,
    kWidgetProgress = 3,
    kWidgetSlider = 4,
    kWidgetStatic = 5
};

struct CQlwWidgetEntry {
    int ctrlId = 0;
    int kind = 0;
    int backColor = kButtonFaceColor;
    int textColor = 0;
    QWidget* control = nullptr; // owned: deleted with the entry's removal
    QFont font;
    int minPressInterval = 0;
    int buttonStyle = CQlwGRStyle::kButtonNormal;
    int solidTextColor = 0;
    int solidBackColor = kButtonFaceColor;
    int borderColor = NotGivenNumber;
    int sliderLevelColor = NotGivenNumber;
    int sliderThickness = 4;
    int sliderThumbColor = NotGivenNumber;
    QImage normalPicture;
    QImage pressedPicture;
    int autoRepeat = 0;
    int repeatDelay = 1200;
    int repeatInterval = 300;
    int repeatState = 0;

    // The style's button look; load reads a picture path (a null image when it cannot), and a
    // picture that does not load stays empty.
    void ApplyButtonStyle(const CQlwGRStyle& style, const std::function<QImage(const std::string&)>& load);
};

} // namespace kq
