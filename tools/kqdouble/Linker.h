// The linker behind kqdouble: places the segments of relocatable modules and finishes their operands.
#pragma once

#include "tools/kqsingle/ObjectFile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kq::linker {

// One -Z option: the named segments, one behind the other, from a byte address on, optionally no
// further than an end address (inclusive).
struct Placement {
    std::string type; // CODE
    std::vector<std::string> segments;
    std::uint32_t start = 0;
    std::optional<std::uint32_t> end;
};

// Parses "-Z(CODE)MAINPROG=1C123" or "-Z(CODE)A,B=100-1FFFF" (addresses in hexadecimal).
std::optional<Placement> parsePlacement(const std::string& option, std::string& error);

struct LinkResult {
    std::vector<std::string> errors;
    std::uint32_t start = 0;         // byte address of the first byte of `image`
    std::vector<std::uint8_t> image; // contiguous; gaps between placed segments are 0xFF
};

// Links the modules. Every segment of every module must be placed; segments of one name from several
// modules follow one another in module order.
LinkResult link(const std::vector<assembler::ObjectModule>& modules,
                const std::vector<Placement>& placements);

} // namespace kq::linker
