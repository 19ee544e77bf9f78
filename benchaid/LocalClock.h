// The parts of the local date and time that the IDE patches into the module's clock setting.
#pragma once

#include "platform/Clock.h"

namespace kq {

struct LocalClockParts {
    int year = 0;    // modulo 100: 2005 gives 5
    int month = 0;   // 1..12
    int date = 0;    // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int weekday = 0; // 1 = Sunday .. 7 = Saturday
};

// Reads the clock once and converts the moment to local time.
LocalClockParts ReadLocalClock(platform::Clock& clock);

} // namespace kq
