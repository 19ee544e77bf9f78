// The pin list's radix-64 text: bytes as printable characters, with a hexadecimal tail for the one
// or two bytes that do not fill a group of three.
#pragma once

#include <string>

namespace kq {

// The 64 characters, each standing for its position.
inline constexpr const char* kText64Alphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#@";

// No line breaks, no padding; the empty image gives the empty text.
void FxBytesToText64(const std::string& bytes, std::string& text);
// 1 and the bytes; 0 when the text is rejected (a "$" at the very end, or a tail of odd length).
int FxText64ToBytes(const std::string& text, std::string& bytes);

} // namespace kq
