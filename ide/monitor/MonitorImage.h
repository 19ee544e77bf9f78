// What the ladder monitor knows of the running module between two reads: the P relays forced in
// it and the nets that carried power on the last tick.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kq::monitor {

inline constexpr int kNetPowerEntries = 32702; // nets 0..32701

struct MonitorImage {
    // Byte n bit k stands for P(8n + k); a set bit: the relay is forced in the module.
    std::array<std::uint8_t, 16> ForceImage{};
    // 1: the net carried power on the current tick.
    std::vector<std::uint8_t> NetPower = std::vector<std::uint8_t>(kNetPowerEntries, 0);

    // A cell of area code 6 at an address outside the mask's 16 bytes is never forced.
    bool forced(int address, int bit) const {
        return address >= 0 && address < 16 && bit >= 0 && bit < 8 &&
               (ForceImage[static_cast<std::size_t>(address)] & (1u << bit)) != 0;
    }
    bool powered(int net) const {
        return net >= 0 && net < kNetPowerEntries && NetPower[static_cast<std::size_t>(net)] != 0;
    }
    void setPower(int net, std::uint8_t on) {
        if (net >= 0 && net < kNetPowerEntries)
            NetPower[static_cast<std::size_t>(net)] = on;
    }
};

} // namespace kq::monitor
