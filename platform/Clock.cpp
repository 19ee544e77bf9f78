// The system clocks behind the Clock interface.
#include "platform/Clock.h"

#include <thread>

namespace kq::platform {

// Takes intervals from the steady clock, which never runs backwards, and the date and time from
// the system clock, which can be set.
std::int64_t SystemClock::monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::chrono::system_clock::time_point SystemClock::wallNow() {
    return std::chrono::system_clock::now();
}

void SystemClock::sleepMs(std::int64_t ms) {
    // A wait of zero or less returns at once.
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace kq::platform
