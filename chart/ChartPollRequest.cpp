// Relay addresses of the four device groups and the poll's byte and bit texts.
#include "chart/ChartPollRequest.h"

#include <array>
#include <string_view>

namespace kq {

namespace {

// Turns an area name, a relay number and a device group into the byte address to poll, and the
// wire bytes into text. The area is normalised, its base is looked up by group, and the number is
// added whole for "CC" or divided by eight for the others. A result of -1 means there is no
// address, so a caller must test for it before building a request.
struct AreaBase {
    std::string_view area;
    std::array<int, 4> base; // by device group
};

// Each row has its bases in the order of groups 0 to 3; -1 marks a group without that area.
constexpr AreaBase kAreaBases[] = {
    {"U", {1360, 408, 1304, 2384}}, {"CC", {1904, 522, 1418, 2616}}, {"P", {0, 0, 0, 0}},
    {"M", {64, 64, 64, 64}},        {"F", {48, 48, 48, 48}},         {"X", {320, 128, 320, 576}},
    {"D", {2160, 572, 1468, 2716}}, {"S", {832, 192, 832, 1600}},    {"Y", {-1, -1, 1980, 3228}},
    {"A", {-1, -1, 2080, 3428}},    {"B", {-1, -1, 2280, 3828}},     {"K", {-1, -1, 848, 1616}},
};

} // namespace

std::string ChartPollRequest(int address) {
    return {static_cast<char>(address & 0xFF), static_cast<char>((address >> 8) & 0xFF)};
}

std::string ChartReplyToBitText(std::uint8_t byte0, std::uint8_t byte1) {
    // Bytes 0x01 and 0x80 make 0x8001, so characters 0 and 15 become "1".
    const unsigned word = static_cast<unsigned>(byte1) * 256u + byte0;
    std::string text(16, '0');
    for (int i = 0; i < 16; ++i)
        if (word & (1u << i))
            text[static_cast<std::size_t>(i)] = '1';
    return text;
}

std::string ChartCacheKey(int low, int high) {
    return std::to_string(low) + "," + std::to_string(high);
}

std::string ChartNormaliseArea(const std::string& area) {
    if (area == "T")
        return "U";
    if (area == "C")
        return "CC";
    return area;
}

int FxRelayAreaBase(const std::string& area, int group) {
    if (group < 0 || group > 3)
        return -1;
    const std::string name = ChartNormaliseArea(area);
    for (const AreaBase& a : kAreaBases)
        if (a.area == name)
            return a.base[static_cast<std::size_t>(group)];
    return -1;
}

// In group 0, "P" 20 gives 0 + 20 / 8 = 2, a byte shared by relays 16 to 23, while "C" 20 gives
// 1904 + 20 = 1924.
int FxRelayAddress(const std::string& area, int number, int group) {
    const int base = FxRelayAreaBase(area, group);
    if (base < 0 || number < 0)
        return -1;
    // Wide enough that no number from a file or a fill can wrap round to some other relay.
    const long long address = ChartNormaliseArea(area) == "CC" ? static_cast<long long>(base) + number
                                                               : static_cast<long long>(base) + number / 8;
    // The request carries 16 address bits, so a higher address is refused rather than cut.
    return address <= 0xFFFF ? static_cast<int>(address) : -1;
}

int ChartBitAt(const std::string& bitText, int pos) {
    if (pos < 0 || pos >= static_cast<int>(bitText.size()))
        return 0;
    return bitText[static_cast<std::size_t>(pos)] == '1' ? 1 : 0;
}

} // namespace kq
