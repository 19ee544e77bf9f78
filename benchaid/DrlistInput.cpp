// The input line's key table, typed text and instruction key.
#include "benchaid/DrlistInput.h"

#include "platform/CodePage.h"

namespace kq {

namespace {

// Works out key actions, the filter text and the instruction key from plain values, keeping no
// state between calls. The key table and the typed text share this ASCII test, so bytes above 127
// end a typed run. In DrlistDecideKey the first matching test wins, so the order of its tests is
// part of the result.
bool isAsciiAlnum(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

DrlistKeyDecision DrlistDecideKey(int virtualKey, bool ctrlHeld, bool boxOpen) {
    using A = DrlistKeyAction;
    // This must precede the letter test, which would take C for ordinary typing.
    if (virtualKey == 'C' && ctrlHeld)
        return {A::CopySelection, true};
    if (virtualKey == 'V' && ctrlHeld)
        return {A::PasteClipboard, true};
    if (isAsciiAlnum(virtualKey) || virtualKey == kVkSpace || virtualKey == kVkBack ||
        virtualKey == kVkDelete)
        return {A::RefreshLater, false};
    if (virtualKey == kVkReturn)
        return {A::Accept, true};
    if (virtualKey == kVkEscape)
        return {A::Cancel, true};
    if (!boxOpen)
        return {A::Nothing, false};
    if (virtualKey == kVkTab)
        return {A::AcceptCandidate, true};
    // Without this line Shift would fall through to CloseBox, and typing a capital would close the
    // box.
    if (virtualKey == kVkShift)
        return {A::Nothing, false};
    if (virtualKey == kVkUp || virtualKey == kVkDown)
        return {A::PassToList, true};
    return {A::CloseBox, false};
}

std::optional<std::string> DrlistTypedText(const std::string& before, std::size_t selectionEnd) {
    std::size_t start = before.size();
    while (start > 0) {
        const unsigned char c = static_cast<unsigned char>(before[start - 1]);
        if (!isAsciiAlnum(c) && c != ' ')
            break;
        --start;
    }
    const std::size_t length = before.size() - start;
    // One comparison checks both conditions. For "mov,ab" with the caret at 6 the run is "ab", and
    // 2 differs from 6; with "ab" before a selection ending at 4, 2 differs from 4.
    if (length != selectionEnd)
        return std::nullopt;
    return before.substr(start);
}

std::optional<DrlistTooltipKey> DrlistFindTooltipKey(const std::string& line,
                                                     const DrlistRegistry& registry) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return std::nullopt;
    const std::string typed = line.substr(0, blank);
    DrlistTooltipKey found;
    found.lowerKey = platform::lowerAnsi(typed);
    const std::optional<std::string> registered = registry.RegisteredKey(found.lowerKey);
    if (!registered)
        return std::nullopt;
    found.line = line;
    if (*registered != typed) {
        // With "ADD" registered, "add r1" becomes "ADD r1"; the rest of the line stays.
        found.line.replace(0, registered->size(), *registered);
        found.respelled = true;
    }
    return found;
}

} // namespace kq
