// Radix-64 text of a byte image: groups of three bytes as four characters, least significant
// sextet first, then "$" and two hexadecimal digits per left-over byte.
#include "controls/pinview/Text64.h"

#include "framework/FxStrings.h"

#include <cstdint>

namespace kq {

namespace {

// Characters outside the alphabet go through the same arithmetic unchecked, as stored texts have
// always been read; the masks keep the result inside the three bytes.
std::uint32_t sextet(unsigned char c) {
    if (c == '#')
        return 62;
    if (c == '@')
        return 63;
    if (c >= 'a')
        return static_cast<std::uint32_t>(c - 'a' + 36);
    if (c >= 'A')
        return static_cast<std::uint32_t>(c - 'A' + 10);
    return static_cast<std::uint32_t>(c - '0');
}

// A pair read as a hexadecimal number that stops at its first non-digit.
unsigned char hexPair(char hi, char lo) {
    const int h = FxHexDigit(hi);
    if (h < 0)
        return 0;
    const int l = FxHexDigit(lo);
    return static_cast<unsigned char>(l < 0 ? h : h * 16 + l);
}

} // namespace

void FxBytesToText64(const std::string& bytes, std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    text.clear();
    const std::size_t whole = bytes.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const std::uint32_t v = static_cast<unsigned char>(bytes[i]) |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2])) << 16;
        for (int shift = 0; shift < 24; shift += 6)
            text += kText64Alphabet[(v >> shift) & 63];
    }
    if (whole == bytes.size())
        return;
    text += '$';
    for (std::size_t i = whole; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
}

int FxText64ToBytes(const std::string& text, std::string& bytes) {
    bytes.clear();
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            clean += c;

    const std::size_t dollar = clean.find('$');
    const std::size_t body = dollar == std::string::npos ? clean.size() : dollar;
    if (dollar != std::string::npos && (dollar + 1 == clean.size() || (clean.size() - dollar) % 2 == 0))
        return 0;

    std::string out;
    for (std::size_t i = 0; i + 4 <= body; i += 4) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v += sextet(static_cast<unsigned char>(clean[i + k])) << (6 * k);
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>((v >> 16) & 0xFF);
    }
    if (dollar != std::string::npos)
        for (std::size_t i = dollar + 1; i + 1 < clean.size(); i += 2)
            out += static_cast<char>(hexPair(clean[i], clean[i + 1]));
    bytes = std::move(out);
    return 1;
}

} // namespace kq
