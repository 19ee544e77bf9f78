// The button look of a widget entry.
#include "simulator/panel/CQlwWidgetEntry.h"

namespace kq {

// Copies a style's button look into an entry, taking only what that style uses: two colours for
// solid, two loaded pictures for image, and a border colour for both but not for normal.
void CQlwWidgetEntry::ApplyButtonStyle(const CQlwGRStyle& style,
                                       const std::function<QImage(const std::string&)>& load) {
    buttonStyle = style.buttonStyle;
    if (buttonStyle == CQlwGRStyle::kButtonSolid) {
        solidTextColor = style.solidTextColor;
        solidBackColor = style.solidBackColor;
    } else if (buttonStyle == CQlwGRStyle::kButtonImage) {
        normalPicture = load(style.buttonImageNormal);
        pressedPicture = load(style.buttonImagePressed);
    }
    if (buttonStyle != CQlwGRStyle::kButtonNormal)
        borderColor = style.buttonBorderColor;
}

} // namespace kq
