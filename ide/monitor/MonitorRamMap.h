// Where the scan engine keeps each relay and register area in module RAM, per model group, and the
// element counts the watch window and the relay list read.
#pragma once

#include <cstdint>
#include <string_view>

namespace kq::monitor {

struct MonitorRamMap {
    std::int16_t PBase = 0, FBase = 0, MBase = 0, SBase = 0, KBase = 0;
    std::int16_t TValueBase = 0, TStateBase = 0, CValueBase = 0, CStateBase = 0;
    std::int16_t DBase = 0, YBase = 0, ABase = 0, BBase = 0;
    std::int16_t ForceMaskBase = 0, ForceValueBase = 0;
    std::int16_t TCount = 0, CCount = 0, DCount = 0, MCount = 0, YCount = 0;
};

// The group (1 to 4) of a model name, compared exactly; 0 for a model of no group.
int ramMapGroup(std::string_view model);

namespace Monitor {

// Fills the map for the model. A model of no group leaves the map as it was; groups 1 and 2 have
// no K, Y, A or B areas of their own and leave those bases as the last model set them.
void SetRamMap(MonitorRamMap& map, std::string_view model);

} // namespace Monitor

// Module RAM addresses are 16 bits; the bases and counts are small positive numbers.
inline std::uint16_t ramAddress(int base, int offset) {
    return static_cast<std::uint16_t>(base + offset);
}

} // namespace kq::monitor
