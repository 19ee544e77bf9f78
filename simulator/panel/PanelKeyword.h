// The value vocabulary of panel command parameters: the "not given" markers, the "$" keywords,
// the "$on_" event names and the event codes of the packets the panel sends back.
#pragma once

#include "framework/FxSystemUtil.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kq {

// A number parameter that was not given.
inline constexpr int NotGivenNumber = static_cast<int>(0x80000000u);
// A text parameter that was not given, and the text "$newline" stands for.
inline const std::string NotGivenText("\x1B\x08\x1B\x08", 4);
inline const std::string NewlineMarker("\x1B\x08\x0A\x09", 4);
// The text with each "$newline" marker become a line break ("\r\n").
std::string ExpandNewlineMarkers(const std::string& text);

// PanelKeyword: each is 0x80000000 + n.
constexpr int PanelKeywordValue(int n) {
    return static_cast<int>(0x80000000u + static_cast<unsigned>(n));
}
enum : int {
    kKeyPush = PanelKeywordValue(1),
    kKeyPop = PanelKeywordValue(2),
    kKeyTransparent = PanelKeywordValue(3),
    kKeyCaption = PanelKeywordValue(4),
    kKeyBackColor = PanelKeywordValue(6),
    kKeyFontColor = PanelKeywordValue(7),
    kKeyAlign = PanelKeywordValue(9),
    kKeyLeft = PanelKeywordValue(10),
    kKeyRight = PanelKeywordValue(11),
    kKeyCenter = PanelKeywordValue(12),
    kKeyNewline = PanelKeywordValue(13),
    kKeyMouseUp = PanelKeywordValue(14),
    kKeyMouseDown = PanelKeywordValue(15),
    kKeyMouseMove = PanelKeywordValue(16),
    kKeyKeyPress = PanelKeywordValue(17),
    // Default of the solid button colours when they are not given; no keyword reads as it.
    kSolidColorNotGiven = PanelKeywordValue(20),
};

// PanelEventCode: the codes of the event packets.
enum PanelEventCode : int {
    kEventFileRead = 0x41,
    kEventClick = 0x81,
    kEventCheck = 0x82,
    kEventPosition = 0x83,
    kEventTouch = 0x84,
    kEventKeyPress = 0x85,
    kEventDate = 0x86,
    kEventTime = 0x87,
    kEventBufferWarning = 0x88,
    kEventBufferOverflow = 0x89,
    kEventLcdState = 0x8A,
    kEventChecksumError = 0x8B,
    kEventScreenTouch = 0x8C,
};

// An event name as a parameter value: 0x80010000 + the event code.
constexpr int MakeEventKeyword(int code) {
    return static_cast<int>(0x80010000u + static_cast<unsigned>(code));
}
// Turns an event name into its code and a keyword into its number.
constexpr int StripKeywordFlag(int value) {
    return static_cast<int>(static_cast<unsigned>(value) & ~0x80010000u);
}
// Every widget property is a number except the caption.
constexpr bool TakesNumberValue(int property) {
    return property != kKeyCaption;
}

// The value of a "$" keyword or "$on_" event name, compared without regard to case; false when
// the token is neither.
bool LookupPanelKeyword(std::string_view token, int& value);

// The C library's decimal conversion without its undefined overflow: leading blanks and a sign,
// digits up to the first other character, 0 without digits; values wrap at 32 bits.
int PanelAtoi(std::string_view text);

// Names written by the engine, each a decimal text (PanelSystemVariables).
namespace sysvar {
inline constexpr const char* kYear = "#sys_year";
inline constexpr const char* kMonth = "#sys_month";
inline constexpr const char* kDay = "#sys_day";
inline constexpr const char* kHour = "#sys_hour";
inline constexpr const char* kMinute = "#sys_minute";
inline constexpr const char* kSecond = "#sys_second";
inline constexpr const char* kFwVer = "#sys_fw_ver";
inline constexpr const char* kScreenWidth = "#sys_screen_width";
inline constexpr const char* kScreenHeight = "#sys_screen_height";
inline constexpr const char* kTouchX = "#sys_touch_x";
inline constexpr const char* kTouchY = "#sys_touch_y";
inline constexpr const char* kDown = "#sys_down";
inline constexpr const char* kCtrlId = "#sys_ctrl_id";
inline constexpr const char* kPosition = "#sys_position";
inline constexpr const char* kAscii = "#sys_ascii";
inline constexpr const char* kScreenId = "#sys_screen_id";
inline constexpr const char* kAreaId = "#sys_area_id";
inline constexpr const char* kPrefix = "#sys_";
} // namespace sysvar

// EngineVariableMap: lower-case names with their "#" to value texts.
using EngineVariableMap = std::map<std::string, std::string>;

} // namespace kq
