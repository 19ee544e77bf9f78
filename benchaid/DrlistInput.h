// The input line's decisions that need no window: what a key does, which text counts as typed,
// and which instruction key the line's first word names.
#pragma once

#include "benchaid/DrlistRegistry.h"

#include <optional>
#include <string>

namespace kq {

// Virtual-key codes the input line reacts to.
enum : int {
    kVkBack = 8,
    kVkTab = 9,
    kVkReturn = 13,
    kVkShift = 16,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkUp = 38,
    kVkDown = 40,
    kVkDelete = 46,
};

enum class DrlistKeyAction {
    Nothing,
    CopySelection,   // Ctrl+C: the selection goes to the clipboard
    PasteClipboard,  // Ctrl+V: the clipboard text replaces the selection
    RefreshLater,    // the typed text may change: filter the candidates once the key is in
    Accept,          // Enter: the line's text becomes the result
    Cancel,          // Esc
    AcceptCandidate, // Tab with the box open
    PassToList,      // Up and Down move the box's selection
    CloseBox,        // any other key while the box is open
};

struct DrlistKeyDecision {
    DrlistKeyAction action = DrlistKeyAction::Nothing;
    // The key stops here: neither the line nor the host sees it.
    bool handled = false;
};

// The key table, in its order. Letters and digits are recognised on the key code read as a
// character, so codes 0x61..0x7A (numeric pad, F1 to F11) count as letters too.
DrlistKeyDecision DrlistDecideKey(int virtualKey, bool ctrlHeld, bool boxOpen);

// The typed text that candidates are filtered by: the run of letters, digits and blanks that ends
// at the selection start, when it reaches back to the line's start and nothing is selected.
// before: the line's text up to the selection start; selectionEnd: in bytes.
std::optional<std::string> DrlistTypedText(const std::string& before, std::size_t selectionEnd);

// The first word of a line that has a blank, looked up among the instruction keys.
struct DrlistTooltipKey {
    std::string lowerKey;
    // The line with its first word spelled as registered (unchanged when it already is).
    std::string line;
    bool respelled = false;
};
// Nothing when the line has no blank or its first word is not a registered key.
std::optional<DrlistTooltipKey> DrlistFindTooltipKey(const std::string& line, const DrlistRegistry& registry);

} // namespace kq
