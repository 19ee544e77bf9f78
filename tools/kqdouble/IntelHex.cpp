// Writing Intel HEX records.
#include "tools/kqdouble/IntelHex.h"

namespace kq::linker {
namespace {

const char kHex[] = "0123456789ABCDEF";

void putByte(std::string& out, unsigned value, unsigned& sum) {
    out += kHex[(value >> 4) & 15];
    out += kHex[value & 15];
    sum += value;
}

} // namespace

std::string writeIntelHex(std::uint32_t start, const std::vector<std::uint8_t>& image) {
    std::string out;
    std::size_t i = 0;
    while (i < image.size()) {
        const std::uint32_t address = start + static_cast<std::uint32_t>(i);
        std::size_t n = std::min<std::size_t>(16, image.size() - i);
        const std::size_t toBoundary = 0x10000 - (address & 0xFFFF);
        n = std::min(n, toBoundary);
        unsigned sum = 0;
        out += ':';
        putByte(out, static_cast<unsigned>(n), sum);
        putByte(out, (address >> 8) & 0xFF, sum);
        putByte(out, address & 0xFF, sum);
        putByte(out, 0, sum);
        for (std::size_t k = 0; k < n; ++k) {
            putByte(out, image[i + k], sum);
        }
        unsigned ignored = 0;
        putByte(out, (0x100 - (sum & 0xFF)) & 0xFF, ignored);
        out += "\r\n";
        i += n;
    }
    out += ":00000001FF\r\n";
    return out;
}

} // namespace kq::linker
