// Number and text conversions that the compiler's formats are defined by: value parsing that
// skips blanks and reads &H, rounding half to even into 16 bits, upper-case hex, the leading
// blank of a number turned to text, and right-aligned zero fill that also cuts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kq::NumberText {

// The numeric value at the start of `text`: blanks, TABs and line feeds are skipped anywhere,
// "&H"/"&O" prefixes read hex/octal (signed 16 bits up to 4 hex digits, 32 bits up to 8),
// a decimal number may have a fraction and an exponent (E or D). 0 when nothing numeric.
double val(const std::string& text);

// Rounds half to even into a signed 16-bit value; nothing when out of range.
std::optional<std::int16_t> roundToInt16(double value);
// Rounds half to even into a signed 32-bit value; nothing when out of range.
std::optional<std::int32_t> roundToInt32(double value);

// Upper-case hex without leading zeros: a 16-bit value gives at most 4 digits, a 32-bit one
// at most 8 (negative values as their two's complement).
std::string hex16(std::int16_t value);
std::string hex32(std::int32_t value);

// Decimal text with a leading blank for a value that is not negative (" 5", "-5").
std::string strOf(long long value);
// Decimal text without it.
std::string decimal(long long value);

// The last `width` characters of `width` zeros followed by `text`: zero fill that also cuts.
std::string zeroFill(const std::string& text, int width);

// Value of one hexadecimal digit in either case; -1 for any other character.
int hexDigit(char c);

// Upper-case ASCII letters only (double-byte characters untouched).
std::string upper(const std::string& text);
std::string rightTrim(const std::string& text);
std::string leftTrim(const std::string& text);

} // namespace kq::NumberText
