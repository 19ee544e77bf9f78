// Number and text conversions the compiler's formats are defined by.
#include "ide/compiler/NumberText.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/CodePage.h"

namespace kq::NumberText {

namespace {

// Converts between numbers and text without keeping any state. A typical path is val, which reads
// a double from the start of a text, then roundToInt32, then hex32 and zeroFill for a fixed width.
// Failures show in the result: val gives 0 for text without a number, the rounding functions give
// an empty optional, and hexDigit gives -1.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}


// Hex or octal digits read as far as they go: up to 16 bits a signed 16-bit value, beyond
// that a signed 32-bit one; more than 32 bits of digits overflow to 0 (the value is not
// representable as such a literal).
double radixValue(const std::string& s, std::size_t pos, int radix) {
    unsigned long long v = 0;
    int digits = 0;
    for (; pos < s.size(); ++pos) {
        int d = hexDigit(s[pos]);
        // The first character that is no digit of this radix ends the number, so "&O18" reads as
        // 1.
        if (d < 0 || d >= radix)
            break;
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        ++digits;
        // Testing after each digit keeps the value far below 64 bits, so a long text cannot wrap
        // around to a small number. Leading zeros do no harm.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    if (digits == 0)
        return 0;
    // The value decides the width, not the count of digits: &HFFFF and &H0000FFFF both give -1,
    // while &H10000 gives 65536.
    if (v <= 0xFFFF)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

} // namespace

double val(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!isBlank(c))
            s += c;
    if (s.size() >= 2 && s[0] == '&') {
        char p = s[1];
        if (p == 'H' || p == 'h')
            return radixValue(s, 2, 16);
        if (p == 'O' || p == 'o')
            return radixValue(s, 2, 8);
        // An ampersand followed directly by a digit is octal too: "&17" gives 15.
        if (p >= '0' && p <= '7')
            return radixValue(s, 1, 8);
        return 0;
    }
    // Sign, digits, fraction, exponent: taken as far as they form a number.
    std::string num;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num += s[i++];
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            num += s[i++];
            digits = true;
        }
    }
    // A sign or a point alone is no number.
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // The exponent is collected apart and added only if it has digits, so "5E" still reads as
        // 5. It is written with "e" because strtod does not know D: "1.5D3" becomes "1.5e3".
        std::string exp = "e";
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    // strtod of the C locale: the decimal separator is "." whatever the user's locale is.
    return std::strtod(num.c_str(), nullptr);
}

std::optional<std::int16_t> roundToInt16(double value) {
    // NaN would pass the range test below, as its comparisons are false, and casting it is
    // undefined.
    if (!std::isfinite(value))
        return std::nullopt;
    double r = std::nearbyint(value);
    // The range is tested after rounding: 32767.4 rounds to 32767 and fits, 32767.5 rounds to
    // 32768 and does not.
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> roundToInt32(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // nearbyint follows the current rounding mode; the default mode gives half to even, so 2.5
    // becomes 2 and 3.5 becomes 4.
    double r = std::nearbyint(value);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

namespace {
std::string hexOf(unsigned long long v) {
    static const char digits[] = "0123456789ABCDEF";
    // The loop below would give an empty text for 0.
    if (v == 0)
        return "0";
    std::string out;
    while (v) {
        out.insert(out.begin(), digits[v & 15]);
        v >>= 4;
    }
    return out;
}
} // namespace

std::string hex16(std::int16_t value) {
    // The cast to unsigned 16 bits comes first, so that -1 gives "FFFF" and not the digits of a
    // sign-extended wider value.
    return hexOf(static_cast<std::uint16_t>(value));
}

std::string hex32(std::int32_t value) {
    return hexOf(static_cast<std::uint32_t>(value));
}

std::string decimal(long long value) {
    return std::to_string(value);
}

std::string strOf(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string zeroFill(const std::string& text, int width) {
    if (width <= 0)
        return {};
    // The joined text is at least `width` long, so the cut cannot start before it: "5" to width 4
    // gives "0005", "12345" gives "2345".
    std::string s = std::string(static_cast<std::size_t>(width), '0') + text;
    return s.substr(s.size() - static_cast<std::size_t>(width));
}

std::string upper(const std::string& text) {
    return platform::upperAnsi(text);
}

std::string rightTrim(const std::string& text) {
    // Only blanks are removed; a TAB stays.
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string leftTrim(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace kq::NumberText
