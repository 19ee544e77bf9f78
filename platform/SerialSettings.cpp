// The settings text of a serial line, such as "115200,N,8,1", read into its parts.
#include "platform/SerialSettings.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace kq::platform {

namespace {

// Splits a settings text at its commas, trims blanks around each part, and checks the four parts
// in order: speed, parity, data bits, stop bits. The first bad part ends the parse with false.
// Number parsing is shared with the device enumeration, which uses it for the digits in device
// names.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

bool parseSerialNumber(const std::string& s, unsigned& out) {
    // Nine digits give at most 999999999, which fits a 32-bit unsigned, and the digits-only test
    // refuses signs and blanks, so stoul() cannot throw.
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = static_cast<unsigned>(std::stoul(s));
    return true;
}

bool parseSerialSettings(const std::string& text, SerialSettings& out) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // Empty parts are kept, so "9600,,8,1" still has four and fails at the parity check.
        parts.push_back(
            trimmed(std::string_view(text).substr(start, comma == text.npos ? text.npos : comma - start)));
        if (comma == text.npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != 4)
        return false;
    // Filled locally and copied at the end, so a refused text leaves out unchanged.
    SerialSettings s;
    if (!parseSerialNumber(parts[0], s.baud) || s.baud < 50 || s.baud > 4000000)
        return false;
    if (parts[1].size() != 1)
        return false;
    s.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
    if (std::string_view("NEOMS").find(s.parity) == std::string_view::npos)
        return false;
    unsigned bits = 0;
    if (!parseSerialNumber(parts[2], bits) || bits < 5 || bits > 8)
        return false;
    s.dataBits = static_cast<int>(bits);
    if (parts[3] == "1")
        s.stopBitsTimesTwo = 2;
    else if (parts[3] == "1.5")
        s.stopBitsTimesTwo = 3;
    else if (parts[3] == "2")
        s.stopBitsTimesTwo = 4;
    else
        return false;
    out = s;
    return true;
}

} // namespace kq::platform
