// Intel HEX output of the linked image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kq::linker {

// The image as data records (type 00) of up to 16 bytes, one after the other, then the end record.
// No extended-address records are written: the 16-bit address field holds the low 16 bits of each
// record's byte address, and a record never crosses a 64 KB boundary. Lines end in CR LF.
std::string writeIntelHex(std::uint32_t start, const std::vector<std::uint8_t>& image);

} // namespace kq::linker
