// Listing the used relays of each area with their alias names.
#include "ide/ladder/RelayUsageText.h"

#include <array>
#include <span>

namespace kq::ladder {

namespace {

// Builds the relay-usage listing from the flags of the last compile. relayUsageText picks one area
// or strings all of kAreas together, and areaText walks the flags of an area and writes a line for
// each used number with its alias. The flags and aliases are only read.
struct Area {
    char letter;
    const char* heading;
    const char* separator;
};

// The order is part of the page numbering, since a page selects its area by position. D comes last
// and needs no separator.
constexpr std::array<Area, 7> kAreas{{
    {'P', "P relay usage", "-------------"},
    {'M', "M relay usage", "------------"},
    {'F', "F relay usage", "------------"},
    {'K', "K relay usage", "------------"},
    {'T', "T area usage", "------------"},
    {'C', "C area usage", "------------"},
    {'D', "D area usage", nullptr},
}};

// The span points into u without copying, so it must not outlive the table.
std::span<const int16_t> flagsOf(char letter, const RelayUsageTable& u) {
    switch (letter) {
    case 'P':
        return u.P;
    case 'M':
        return u.M;
    case 'F':
        return u.F;
    case 'K':
        return u.K;
    case 'T':
        return u.T;
    case 'C':
        return u.C;
    default:
        return u.D;
    }
}

// The result indexes the area's flags directly and must not exceed the capacity given in
// RelayUsageTable.
int lastListed(char letter, bool allPage) {
    switch (letter) {
    case 'P':
    case 'F':
        return 127;
    case 'M':
        return 8191;
    case 'K':
        return 1023;
    case 'T':
    case 'C':
        return 255;
    default:
        return allPage ? 512 : 511;
    }
}

std::string areaText(const Area& area, bool allPage, const RelayUsageTable& usage,
                     const AliasLookup& aliases) {
    std::string text = std::string(area.heading) + "\r\n\r\n";
    const std::span<const int16_t> flags = flagsOf(area.letter, usage);
    bool any = false;
    for (int i = 0; i <= lastListed(area.letter, allPage); ++i) {
        if (flags[static_cast<std::size_t>(i)] != -1)
            continue;
        const std::string relay = area.letter + std::to_string(i);
        // A relay without an alias is still listed, with nothing after the blanks.
        text += relay + "   " + aliases.FindAliasTarget(relay).value_or("") + "\r\n";
        any = true;
    }
    if (!any)
        text += "None\r\n\r\n";
    return text;
}

} // namespace

std::string relayUsageText(int page, const RelayUsageTable& usage, const AliasLookup& aliases) {
    if (page == 1) {
        std::string text;
        for (const Area& area : kAreas) {
            text += areaText(area, true, usage, aliases);
            if (area.separator)
                text += std::string(area.separator) + "\r\n\r\n";
        }
        return text;
    }
    if (page < 2 || page > 8)
        return {};
    // Page 2 is index 0 (P) and page 8 is index 6 (D).
    return areaText(kAreas[static_cast<std::size_t>(page - 2)], false, usage, aliases);
}

} // namespace kq::ladder
