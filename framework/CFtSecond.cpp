// The date-time value and its digit texts.
#include "framework/CFtSecond.h"

#include "framework/FxFormatPaddedNumber.h"

#include <chrono>
#include <cstdlib>

namespace kq {

namespace {

// Splits a time stamp into local calendar fields, prints them as fixed-width digits and reads such
// digits back. The setters all go through the same conversion, which shifts the C library's year
// and month offsets to plain numbers. Parsing fills the fields first and judges them afterwards,
// so callers must check the result before using them.
std::tm localParts(std::time_t time) {
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

int daysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 is, 1900 and 2100 are not.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool validDate(int year, int month, int day) {
    // The month is checked before daysInMonth runs, since that uses it as a table index.
    return year >= 1900 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

int digitsAt(const std::string& text, std::size_t pos, std::size_t n) {
    return std::atoi(text.substr(pos, n).c_str());
}

} // namespace

CFtSecond::CFtSecond() {
    SetNow();
}

CFtSecond::CFtSecond(platform::Clock& clock) {
    SetNow(clock);
}

void CFtSecond::SetNow() {
    SetTime(std::time(nullptr));
}

void CFtSecond::SetNow(platform::Clock& clock) {
    SetTime(std::chrono::system_clock::to_time_t(clock.wallNow()));
}

void CFtSecond::SetTime(std::time_t time) {
    // Date and time of day come from the same time value, so they cannot straddle midnight.
    SetDate(time);
    const std::tm parts = localParts(time);
    hour = parts.tm_hour;
    minute = parts.tm_min;
    second = parts.tm_sec;
}

void CFtSecond::SetDate(std::time_t time) {
    const std::tm parts = localParts(time);
    year = parts.tm_year + 1900;
    month = parts.tm_mon + 1;
    day = parts.tm_mday;
}

std::string CFtSecond::FormatYearMonth(bool dashes) const {
    return FxFormatPaddedNumber(year, 10, 4) + (dashes ? "-" : "") + FxFormatPaddedNumber(month, 10, 2);
}

std::string CFtSecond::FormatDate(bool dashes) const {
    return FormatYearMonth(dashes) + (dashes ? "-" : "") + FxFormatPaddedNumber(day, 10, 2);
}

std::string CFtSecond::Format(bool noSeconds) const {
    std::string text =
        FormatDate(false) + FxFormatPaddedNumber(hour, 10, 2) + FxFormatPaddedNumber(minute, 10, 2);
    if (!noSeconds)
        text += FxFormatPaddedNumber(second, 10, 2);
    return text;
}

bool CFtSecond::ParseDate(const std::string& text) {
    if (text.size() != 8)
        return false;
    year = digitsAt(text, 0, 4);
    month = digitsAt(text, 4, 2);
    day = digitsAt(text, 6, 2);
    // "20100229" sets 2010, 2 and 29, then returns false because that February has 28 days.
    return validDate(year, month, day);
}

bool CFtSecond::ParseDateTimeName(const std::string& text) {
    // A bad date returns here, leaving the time fields untouched although the date fields may have
    // changed.
    if (text.size() != 14 || !ParseDate(text.substr(0, 8)))
        return false;
    hour = digitsAt(text, 8, 2);
    minute = digitsAt(text, 10, 2);
    second = digitsAt(text, 12, 2);
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

} // namespace kq
