// The compiled program as the module's program memory holds it from address 0xC000.
#pragma once

#include <cstdint>
#include <vector>

namespace kq {

constexpr int kObjectImageCapacity = 0x40001;

struct ObjectImage {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kObjectImageCapacity, 0);
    std::int32_t size = 0;
};

} // namespace kq
