// The menu captions of the main window and the drop-down tooltips of the ladder instructions, one
// table of each per language.
#pragma once

#include <span>

namespace kq {

// A caption may hold the product's title or short name at the place of "{title}" or "{short}".
struct MenuCaptionRow {
    const char* item; // control name of the menu item
    const char* caption;
};

// Key: a ladder instruction as the candidate lists write it; text: lines joined by CR LF.
struct DrlistTooltipRow {
    const char* key;
    const char* text;
};

namespace UiTexts {
std::span<const MenuCaptionRow> EnglishMenuCaptions();
std::span<const MenuCaptionRow> KoreanMenuCaptions();
std::span<const DrlistTooltipRow> EnglishDrlistTooltips();
std::span<const DrlistTooltipRow> KoreanDrlistTooltips();
} // namespace UiTexts

} // namespace kq
