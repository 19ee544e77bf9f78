// The character cell of the editor text and the limits every line operation keeps.
#pragma once

namespace kq::edt {

// A cell is 3 bytes kept back to back inside a line: lead byte of a double-byte character (0 for
// a single byte), the character or trail byte, the colour class (read as a signed byte). A cell
// whose first two bytes are 0 stands for a character under input-method composition, or for a NUL
// byte of a loaded file.
constexpr int kCellBytes = 3;
// A line holds at most this many characters; every per-line working buffer is this large.
constexpr int kMaxLineChars = 2048;

struct EdtCharCell {
    unsigned char lead = 0;
    unsigned char ch = 0;
    signed char cls = 0;
};

inline bool IsPlaceholderCell(const EdtCharCell& c) {
    return c.lead == 0 && c.ch == 0;
}

// Messages posted to the window that hosts the engine.
constexpr unsigned WM_EDT_CHANGELINE = 0xB96;
constexpr unsigned WM_EDT_CHANGETEXT = 0xB97;
constexpr unsigned WM_EDT_PRESSRKEY = 0xB98;

} // namespace kq::edt
