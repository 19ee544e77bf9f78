// Relays of the simulated module that toggle on a schedule: each toggle flips bits of one RAM byte
// at a start time and every period after it, counted from the moment the schedule was set.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace kq::testing {

struct RelayToggle {
    std::uint16_t address = 0;
    std::uint8_t mask = 0x01;
    int periodMs = 200;
    int startMs = 0; // the first flip, after the schedule was set
};

class RelaySchedule {
public:
    using Clock = std::chrono::steady_clock;
    void set(std::vector<RelayToggle> toggles, Clock::time_point origin);
    // Flips in the RAM every bit whose flips fell due by now, each flip exactly once.
    void apply(std::vector<unsigned char>& ram, Clock::time_point now);
    Clock::time_point origin() const { return origin_; }
    // When flip k (0-based) of the toggle happens.
    static Clock::time_point flipTime(const RelayToggle& t, Clock::time_point origin, int k);

private:
    std::vector<RelayToggle> toggles_;
    std::vector<std::int64_t> applied_;
    Clock::time_point origin_{};
};

} // namespace kq::testing
