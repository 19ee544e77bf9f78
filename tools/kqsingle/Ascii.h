// Locale-free ASCII character tests: source text is ASCII, and these run for every character read.
#pragma once

namespace kq::assembler {

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isAsciiAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isAsciiAlnum(char c) {
    return isAsciiAlpha(c) || isAsciiDigit(c);
}
constexpr bool isAsciiHexDigit(char c) {
    return isAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
constexpr char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
// Names: a letter, "_" or "?" first, then also digits and ".".
constexpr bool isNameStart(char c) {
    return isAsciiAlpha(c) || c == '_' || c == '?';
}
constexpr bool isNameChar(char c) {
    return isAsciiAlnum(c) || c == '_' || c == '?' || c == '.';
}

} // namespace kq::assembler
