// Integer to text in a radix, optionally zero-padded: the one conversion the framework uses
// wherever it writes a number (map keys, messages, sort keys, date fields).
#pragma once

#include <cstdint>
#include <string>

namespace kq {

// The sign goes only with radix 10, and always in front of the padding; other radixes write the
// magnitude (-255 in radix 16 is "FF"). Width -1 pads nothing; any other width keeps the rightmost
// `width` characters of sixteen zeros followed by the digits, so a narrow width cuts digits off.
inline std::string FxFormatPaddedNumber(int value, int radix, int width) {
    const bool negative = radix == 10 && value < 0;
    std::uint32_t magnitude = value < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(value))
                                        : static_cast<std::uint32_t>(value);
    std::string digits;
    if (radix >= 2 && radix <= 36) {
        do {
            const std::uint32_t d = magnitude % static_cast<std::uint32_t>(radix);
            digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)));
            magnitude /= static_cast<std::uint32_t>(radix);
        } while (magnitude != 0);
    }
    if (width == -1)
        return negative ? "-" + digits : digits;
    std::string padded = std::string(16, '0') + digits;
    std::string kept;
    if (width > 0)
        kept =
            static_cast<std::size_t>(width) >= padded.size() ? padded : padded.substr(padded.size() - width);
    return negative ? "-" + kept : kept;
}

} // namespace kq
