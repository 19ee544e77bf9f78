// The runtime core's number and condition spellings.
#include "ide/scancode/MkCoreText.h"

namespace kq::MkCore::detail {

// Only the low byte counts: 191 gives "0BFH" and 64 gives "40H".
std::string hex2(int v) {
    static const char* const digits = "0123456789ABCDEF";
    std::string s;
    s += digits[(v >> 4) & 15];
    s += digits[v & 15];
    return (s[0] > '9' ? "0" : "") + s + "H";
}

std::string condition(std::initializer_list<int> codes) {
    if (codes.size() == 1) {
        return "DEVICEMODEL = " + std::to_string(*codes.begin());
    }
    // Codes 3 and 4 give "(DEVICEMODEL = 3) OR (DEVICEMODEL = 4)"; an empty list gives an empty
    // text.
    std::string c;
    for (int code : codes) {
        c += (c.empty() ? "" : " OR ") + std::string("(DEVICEMODEL = ") + std::to_string(code) + ")";
    }
    return c;
}

} // namespace kq::MkCore::detail
