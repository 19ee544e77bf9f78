// Virtual-key codes of the keys the engine's keyboard rules name.
#pragma once

namespace kq::qnt {

enum : int {
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkEscape = 0x1B,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkDelete = 0x2E,
    kVkF3 = 0x72,
    kVkOemPunctuation = 0xBA, // any punctuation key
    kVkProcessKey = 0xE5      // a key taken by the input method
};

} // namespace kq::qnt
