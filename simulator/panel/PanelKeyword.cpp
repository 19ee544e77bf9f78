// Keyword and event-name lookup of panel parameters.
#include "simulator/panel/PanelKeyword.h"

#include <array>
#include <cstdint>
#include <strings.h>

namespace kq {

namespace {

// Pairs a spelling, "$" included, with the number LookupPanelKeyword hands back for it.
struct NamedValue {
    const char* name;
    int value;
};

// Names are stored in lower case and matched whole, so their order does not matter. Event names
// carry the 0x80010000 flag: "$on_click" is 0x80010081, which StripKeywordFlag turns back into the
// code 0x81. "$position" and "$on_position" share one value.
const std::array<NamedValue, 28> kKeywords{{
    {"$push", kKeyPush},
    {"$pop", kKeyPop},
    {"$transparent", kKeyTransparent},
    {"$caption", kKeyCaption},
    {"$backcolor", kKeyBackColor},
    {"$fontcolor", kKeyFontColor},
    {"$align", kKeyAlign},
    {"$left", kKeyLeft},
    {"$right", kKeyRight},
    {"$center", kKeyCenter},
    {"$newline", kKeyNewline},
    {"$mouseup", kKeyMouseUp},
    {"$mousedown", kKeyMouseDown},
    {"$mousemove", kKeyMouseMove},
    {"$keypress", kKeyKeyPress},
    {"$on_click", MakeEventKeyword(kEventClick)},
    {"$on_check", MakeEventKeyword(kEventCheck)},
    {"$on_position", MakeEventKeyword(kEventPosition)},
    {"$position", MakeEventKeyword(kEventPosition)},
    {"$on_touch", MakeEventKeyword(kEventTouch)},
    {"$on_key_press", MakeEventKeyword(kEventKeyPress)},
    {"$on_date", MakeEventKeyword(kEventDate)},
    {"$on_time", MakeEventKeyword(kEventTime)},
    {"$on_buffer_warning", MakeEventKeyword(kEventBufferWarning)},
    {"$on_buffer_overflow", MakeEventKeyword(kEventBufferOverflow)},
    {"$on_lcd_state", MakeEventKeyword(kEventLcdState)},
    {"$on_checksum_error", MakeEventKeyword(kEventChecksumError)},
    {"$on_file_read", MakeEventKeyword(kEventFileRead)},
}};

} // namespace

// On false, value is left untouched; ExpandKeyword relies on this, since it passes in a variable
// that already holds the default.
bool LookupPanelKeyword(std::string_view token, int& value) {
    if (token.empty() || token.front() != '$')
        return false;
    for (const NamedValue& k : kKeywords) {
        const std::string_view name(k.name);
        // The sizes are compared first because a string_view need not end in NUL, and so that a
        // mere prefix such as "$on_c" does not match "$on_click".
        if (name.size() == token.size() && strncasecmp(name.data(), token.data(), name.size()) == 0) {
            value = k.value;
            return true;
        }
    }
    return false;
}

// The C library's decimal conversion without its undefined overflow: leading blanks and a sign,
// digits up to the first other character, 0 without digits; values wrap at 32 bits.
int PanelAtoi(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" yields 1,
    // and "-5" becomes 0u - 5, which converts to -5.
    std::uint32_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return static_cast<int>(negative ? 0u - v : v);
}

// The search resumes behind each marker in the source text, so inserted line breaks are never
// scanned again. With a marker at the very end, start equals the size and the last substr is
// simply empty.
std::string ExpandNewlineMarkers(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(NewlineMarker, start)) != std::string::npos;
         start = at + NewlineMarker.size())
        out += text.substr(start, at - start) + "\r\n";
    return out + text.substr(start);
}

} // namespace kq
