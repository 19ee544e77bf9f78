// Local date and time from a clock.
#include "benchaid/LocalClock.h"

#include <ctime>

namespace kq {

// Turns one clock reading into calendar fields, undoing the offsets of std::tm: a tm_year of 105
// becomes 2005 and then 5, and months and weekdays shift from 0-based to 1-based.
LocalClockParts ReadLocalClock(platform::Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.wallNow());
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalClockParts parts;
    parts.year = (tm.tm_year + 1900) % 100;
    parts.month = tm.tm_mon + 1;
    parts.date = tm.tm_mday;
    parts.hour = tm.tm_hour;
    parts.minute = tm.tm_min;
    parts.second = tm.tm_sec;
    parts.weekday = tm.tm_wday + 1;
    return parts;
}

} // namespace kq
