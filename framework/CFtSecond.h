// CFtSecond: a calendar time to the second in local time, written as fixed-width digit texts
// (YYYYMMDDHHMMSS and its parts).
#pragma once

#include "platform/Clock.h"

#include <ctime>
#include <string>

namespace kq {

class CFtDay {
public:
    virtual ~CFtDay() = default;
    int year = 0;  // full year, 2010
    int month = 0; // 1..12
    int day = 0;   // 1..31
};

class CFtSecond : public CFtDay {
public:
    // Holds the local time of its construction.
    CFtSecond();
    // The same, from an injected clock.
    explicit CFtSecond(platform::Clock& clock);
    ~CFtSecond() override = default;

    void SetNow();
    void SetNow(platform::Clock& clock);
    void SetTime(std::time_t time);
    void SetDate(std::time_t time);

    std::string FormatYearMonth(bool dashes) const;
    std::string FormatDate(bool dashes) const;
    std::string Format(bool noSeconds) const;

    // Reading the digit texts back (backup names): "YYYYMMDD", and the 14-digit "YYYYMMDDHHMMSS".
    // The fields take what was read; the result says whether it is a valid date (years 1900 to
    // 2100) and time. A text of another length is refused and changes nothing.
    bool ParseDate(const std::string& text);
    bool ParseDateTimeName(const std::string& text);

    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59
};

} // namespace kq
