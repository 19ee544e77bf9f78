// Scheduled relay flips, applied lazily when the module reads its RAM for an answer.
#include "testing/simmodule/RelaySchedule.h"

namespace kq::testing {

// Keeps, for each toggle, how many of its flips have been applied, and apply() catches up with
// those due since the last call. set() must therefore reset the counts along with the toggles and
// the origin.
void RelaySchedule::set(std::vector<RelayToggle> toggles, Clock::time_point origin) {
    toggles_ = std::move(toggles);
    applied_.assign(toggles_.size(), 0);
    origin_ = origin;
}

RelaySchedule::Clock::time_point RelaySchedule::flipTime(const RelayToggle& t, Clock::time_point origin,
                                                         int k) {
    return origin + std::chrono::milliseconds(t.startMs + static_cast<std::int64_t>(k) * t.periodMs);
}

void RelaySchedule::apply(std::vector<unsigned char>& ram, Clock::time_point now) {
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        const RelayToggle& t = toggles_[i];
        if (t.periodMs <= 0 || t.address >= ram.size())
            continue;
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - origin_).count();
        // Counts the flip at the start time itself: with start 0 and period 200, 450 ms gives 450
        // / 200 + 1 = 3 flips, at 0, 200 and 400.
        const std::int64_t due = since < t.startMs ? 0 : (since - t.startMs) / t.periodMs + 1;
        for (; applied_[i] < due; ++applied_[i])
            ram[t.address] ^= t.mask;
    }
}

} // namespace kq::testing
