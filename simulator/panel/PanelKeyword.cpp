// Keyword and event-name lookup of panel parameters.
#include "simulator/panel/PanelKeyword.h"

#include <array>
#include <strings.h>

namespace kq {

namespace {

struct NamedValue {
    const char* name;
    int value;
};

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

bool LookupPanelKeyword(std::string_view token, int& value) {
    if (token.empty() || token.front() != '$')
        return false;
    for (const NamedValue& k : kKeywords) {
        const std::string_view name(k.name);
        if (name.size() == token.size() && strncasecmp(name.data(), token.data(), name.size()) == 0) {
            value = k.value;
            return true;
        }
    }
    return false;
}

} // namespace kq
