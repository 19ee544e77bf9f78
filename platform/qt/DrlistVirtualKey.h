// The virtual-key code of a Qt key press, as the input line's key table and the ladder board
// count keys (65 for A, 13 for Enter, 0x60 + d for digit d of the numeric pad).
#pragma once

class QKeyEvent;

namespace kq {

// 0 for a key that has no code here.
int DrlistVirtualKey(const QKeyEvent& event);
// The same from a Qt key and whether it came from the numeric pad.
int DrlistVirtualKey(int qtKey, bool keypad);

} // namespace kq
