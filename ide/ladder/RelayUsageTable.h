// Which relays the last ladder compile used, per area; read by the relay-usage view.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace kq::ladder {

struct RelayUsageTable {
    // Capacities: the highest number each area's flags can hold (-1 = used, 0 = not used).
    static constexpr int kP = 1024, kM = 8192, kF = 1024, kK = 2048, kT = 1024, kC = 1024, kS = 1024,
                         kD = 1024;

    std::array<int16_t, kP + 1> P{};
    std::array<int16_t, kM + 1> M{};
    std::array<int16_t, kF + 1> F{};
    std::array<int16_t, kK + 1> K{};
    std::array<int16_t, kT + 1> T{};
    std::array<int16_t, kC + 1> C{};
    std::array<int16_t, kS + 1> S{};
    std::array<int16_t, kD + 1> D{};

    void clear() {
        P.fill(0);
        M.fill(0);
        F.fill(0);
        K.fill(0);
        T.fill(0);
        C.fill(0);
        S.fill(0);
        D.fill(0);
    }
};

} // namespace kq::ladder
