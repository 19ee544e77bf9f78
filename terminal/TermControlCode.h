// The one-byte screen codes a module's program sends to the terminal, and the message the terminal
// posts to its owner when Esc is pressed.
#pragma once

namespace kq {

enum TermControlCode : unsigned char {
    kTermClr = 0,    // CLR: the screen is emptied
    kTermHome = 1,   // HOME: caret to the top left
    kTermGoxy = 2,   // GOXY: the next two bytes are the column and the row
    kTermCsle = 3,   // CSLE: one character left, never before the line's start
    kTermCsri = 4,   // CSRI: one character right; at the line's end a space is added
    kTermCsup = 5,   // CSUP: one line up, same column
    kTermCsdn = 6,   // CSDN: one line down, same column
    kTermBell = 7,   // BELL
    kTermBksp = 8,   // BKSP: the character before the caret goes
    kTermTab = 9,    // shown as a tab
    kTermLf = 10,    // after a CR a line break, else one line down
    kTermClrri = 11, // CLRRI: the rest of the line goes
    kTermClrdn = 12, // CLRDN: everything from the caret on goes
    kTermCr = 13,    // only ever the first half of a line break
};

inline constexpr unsigned WM_TERMINAL_ESCAPE = 0x795;

} // namespace kq
