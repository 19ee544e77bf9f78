// The compiled program as the module's program memory holds it from address 0xC000.
#pragma once

#include <cstdint>
#include <vector>

namespace kq {

constexpr int kObjectImageCapacity = 0x40001;

struct ObjectImage {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kObjectImageCapacity, 0);
    std::int32_t size = 0;
    // The BASIC part of a program that uses the ladder, before its ladder code is appended: it
    // cannot run as it is, so Save Object has nothing to store. Whatever puts a whole image here
    // (the append, an object file, the clearing image, a utility program) clears it.
    bool ladderCodeMissing = false;
};

} // namespace kq
