// Qt keys to virtual-key codes.
#include "platform/qt/DrlistVirtualKey.h"

#include <QKeyEvent>

#include <cstring>

namespace kq {

namespace {

// Maps a Qt key to a virtual-key code by trying rules in order, the first match winning: named
// keys, numeric pad, function keys, letters, digits, then US punctuation. The event overload only
// extracts the key and the pad flag. Zero means no code throughout, so a pad key without its own
// code falls on to the later rules.
struct KeyCode {
    int qtKey;
    int virtualKey;
};

// Keys whose code does not follow from the character they type.
constexpr KeyCode kNamedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},  {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},     {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},   {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},   {Qt::Key_Meta, 91},    {Qt::Key_Menu, 93},
};

// The punctuation keys of a US keyboard, with and without Shift, and the digit keys' shifted signs.
constexpr const char* kOemKeys[][2] = {
    {";:", "\xBA"}, {"=+", "\xBB"}, {",<", "\xBC"},  {"-_", "\xBD"}, {".>", "\xBE"},  {"/?", "\xBF"},
    {"`~", "\xC0"}, {"[{", "\xDB"}, {"\\|", "\xDC"}, {"]}", "\xDD"}, {"'\"", "\xDE"},
};
// A sign's position is its digit: '!' at index 1 gives '1', 49.
constexpr const char* kShiftedDigits = ")!@#$%^&*(";

int keypadCode(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 0x60 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 0x6A;
    case Qt::Key_Plus:
        return 0x6B;
    case Qt::Key_Minus:
        return 0x6D;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        // The pad's decimal key may type either sign, depending on the layout, and has one code.
        return 0x6E;
    case Qt::Key_Slash:
        return 0x6F;
    default:
        return 0;
    }
}

} // namespace

int DrlistVirtualKey(int qtKey, bool keypad) {
    for (const KeyCode& k : kNamedKeys)
        if (k.qtKey == qtKey)
            return k.virtualKey;
    // Must come before the plain digits: 5 on the pad gives 0x65, in the main row 53. Enter and
    // the arrows were already settled by the named keys, on the pad or off it.
    if (keypad)
        if (int code = keypadCode(qtKey))
            return code;
    // F1 to F24 are consecutive in Qt too, so F5 gives 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // Qt's letter keys carry the upper-case code, as virtual keys do
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    // Zero is kept out because strchr would find it at the string's terminator; the upper bound
    // keeps strchr's conversion to char from folding larger key values onto ASCII signs.
    if (qtKey > 0 && qtKey < 0x80) {
        if (const char* at = std::strchr(kShiftedDigits, qtKey))
            return '0' + static_cast<int>(at - kShiftedDigits);
        // Both signs of a key give one code. The cast to unsigned char keeps "\xBA" at 186 where
        // char is signed.
        for (const auto& oem : kOemKeys)
            if (std::strchr(oem[0], qtKey))
                return static_cast<unsigned char>(oem[1][0]);
    }
    return 0;
}

int DrlistVirtualKey(const QKeyEvent& event) {
    return DrlistVirtualKey(event.key(), event.modifiers() & Qt::KeypadModifier);
}

} // namespace kq
