// The RAM map of the four model groups.
#include "ide/monitor/MonitorRamMap.h"

#include <algorithm>
#include <array>

namespace kq::monitor {

namespace {

// Turns a model name into the RAM layout of its group. The name is looked up in four lists, the
// group number less one picks a row of the layout table, and that row is copied into the caller's
// map. Monitoring reads take their addresses from that map, so it has to be filled before they
// start.
constexpr std::array<std::string_view, 3> kGroup1 = {"QV2700", "QM590", "QM705"};
constexpr std::array<std::string_view, 8> kGroup2 = {"QM510", "QM520", "QM580",  "QM620",
                                                     "QM680", "QM700", "QRB864", "QV2820"};
constexpr std::array<std::string_view, 1> kGroup3 = {"QXP41A"};
constexpr std::array<std::string_view, 3> kGroup4 = {"QXP42A", "QXP43A", "QXPGXX"};

template <std::size_t N> bool contains(const std::array<std::string_view, N>& group, std::string_view model) {
    return std::find(group.begin(), group.end(), model) != group.end();
}

// The areas every group lays out; K, Y, A and B only where the group has them (-1: not set).
struct GroupLayout {
    std::int16_t S, K, TValue, TState, CValue, CState, ForceMask, ForceValue, D, Y, A, B;
    std::int16_t TCount, CCount, DCount, MCount, YCount;
};

// Rows stand in group order and values in the order of GroupLayout's fields. Bases are byte
// addresses: in group 3, 100 timer values of two bytes from 1104 end at 1304, where the timer
// states begin.
constexpr std::array<GroupLayout, 4> kLayouts = {{
    {832, -1, 848, 1360, 1392, 1904, 1968, 1984, 2160, -1, -1, -1, 256, 256, 512, 2048, 0},
    {192, -1, 208, 408, 422, 522, 536, 552, 572, -1, -1, -1, 100, 50, 100, 512, 0},
    {832, 848, 1104, 1304, 1318, 1418, 1432, 1448, 1468, 1980, 2080, 2280, 100, 50, 256, 2048, 50},
    {1600, 1616, 1872, 2384, 2416, 2616, 2642, 2658, 2716, 3228, 3428, 3828, 256, 100, 256, 4096, 100},
}};

} // namespace

int ramMapGroup(std::string_view model) {
    if (contains(kGroup1, model))
        return 1;
    if (contains(kGroup2, model))
        return 2;
    if (contains(kGroup3, model))
        return 3;
    if (contains(kGroup4, model))
        return 4;
    return 0;
}

void Monitor::SetRamMap(MonitorRamMap& map, std::string_view model) {
    const int group = ramMapGroup(model);
    // An unknown model returns before anything is written, so the map is never half filled.
    if (group == 0)
        return;
    const GroupLayout& g = kLayouts[static_cast<std::size_t>(group - 1)];
    map.PBase = 0;
    map.FBase = 48;
    map.MBase = 64;
    map.SBase = g.S;
    map.TValueBase = g.TValue;
    map.TStateBase = g.TState;
    map.CValueBase = g.CValue;
    map.CStateBase = g.CState;
    map.ForceMaskBase = g.ForceMask;
    map.ForceValueBase = g.ForceValue;
    map.DBase = g.D;
    // A -1 must not reach the map, where it would become address 65535.
    for (auto [base, value] :
         {std::pair{&map.KBase, g.K}, {&map.YBase, g.Y}, {&map.ABase, g.A}, {&map.BBase, g.B}})
        if (value >= 0)
            *base = value;
    map.TCount = g.TCount;
    map.CCount = g.CCount;
    map.DCount = g.DCount;
    map.MCount = g.MCount;
    // Written even when 0: the watch window skips its Y area by this count, as YBase may still be
    // another model's.
    map.YCount = g.YCount;
}

} // namespace kq::monitor
