// The key press that tells the host the input line was accepted: key 1, no modifiers.
#pragma once

namespace kq {

// Arrives at the host as a posted QKeyEvent (KeyPress) whose key() and nativeVirtualKey() are both
// this code; the host then fetches the text with bnhDrlistGetResult.
inline constexpr int kDrlistResultKey = 1;

} // namespace kq
