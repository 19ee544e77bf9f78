// Writing Intel HEX records.
#include "tools/kqdouble/IntelHex.h"

#include <algorithm>

namespace kq::linker {
namespace {

const char kHex[] = "0123456789ABCDEF";

// Writes the two digits of `value` at p; the record is laid out in a buffer sized beforehand, since a
// linked image runs to a megabyte of text.
char* putByte(char* p, unsigned value, unsigned& sum) {
    p[0] = kHex[(value >> 4) & 15];
    p[1] = kHex[value & 15];
    sum += value;
    return p + 2;
}

// The data bytes of the record that starts at image offset i.
std::size_t recordLength(std::uint32_t start, std::size_t i, std::size_t size) {
    const std::uint32_t address = start + static_cast<std::uint32_t>(i);
    const std::size_t toBoundary = 0x10000 - (address & 0xFFFF);
    return std::min({std::size_t{16}, size - i, toBoundary});
}

constexpr std::string_view kEndRecord = ":00000001FF\r\n";

} // namespace

std::string writeIntelHex(std::uint32_t start, const std::vector<std::uint8_t>& image) {
    std::size_t total = kEndRecord.size();
    for (std::size_t i = 0; i < image.size();) {
        const std::size_t n = recordLength(start, i, image.size());
        total += 1 + 2 * (4 + n + 1) + 2;
        i += n;
    }
    std::string out(total, '\0');
    char* p = out.data();
    std::size_t i = 0;
    while (i < image.size()) {
        const std::uint32_t address = start + static_cast<std::uint32_t>(i);
        const std::size_t n = recordLength(start, i, image.size());
        unsigned sum = 0;
        *p++ = ':';
        p = putByte(p, static_cast<unsigned>(n), sum);
        p = putByte(p, (address >> 8) & 0xFF, sum);
        p = putByte(p, address & 0xFF, sum);
        p = putByte(p, 0, sum);
        for (std::size_t k = 0; k < n; ++k) {
            p = putByte(p, image[i + k], sum);
        }
        unsigned ignored = 0;
        p = putByte(p, (0x100 - (sum & 0xFF)) & 0xFF, ignored);
        *p++ = '\r';
        *p++ = '\n';
        i += n;
    }
    std::copy(kEndRecord.begin(), kEndRecord.end(), p);
    return out;
}

} // namespace kq::linker
