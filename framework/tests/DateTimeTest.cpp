// The date-time value's digit texts, from a fixed local time and from an injected clock.
#include "framework/CFtSecond.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace kq {
namespace {

// Checks how a date-time value writes itself as digits and reads such digits back. localTime
// builds the input through mktime in the machine's own time zone, so the expected local texts do
// not depend on where the tests run. A fake clock stands in for the system time where the moment
// of construction matters, and the last test covers the limits that parsing accepts.
std::time_t localTime(int y, int mo, int d, int h, int mi, int s) {
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so March 2010 becomes 110 and 2.
    parts.tm_year = y - 1900;
    parts.tm_mon = mo - 1;
    parts.tm_mday = d;
    parts.tm_hour = h;
    parts.tm_min = mi;
    parts.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving time applies.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST(CFtSecond, DigitTexts) {
    CFtSecond t;
    t.SetTime(localTime(2010, 3, 5, 7, 8, 9));
    EXPECT_EQ(t.Format(false), "20100305070809");
    EXPECT_EQ(t.Format(true), "201003050708");
    EXPECT_EQ(t.FormatDate(true), "2010-03-05");
    EXPECT_EQ(t.FormatDate(false), "20100305");
    EXPECT_EQ(t.FormatYearMonth(true), "2010-03");

    t.SetTime(localTime(1999, 12, 31, 23, 59, 58));
    EXPECT_EQ(t.Format(false), "19991231235958");
    t.year = 987; // the year always has four digits
    EXPECT_EQ(t.FormatDate(false), "09871231");
}

TEST(CFtSecond, KeepsTheTimeOfItsConstruction) {
    platform::FakeClock clock;
    clock.setWallBase(std::chrono::system_clock::from_time_t(localTime(2026, 1, 2, 3, 4, 5)));
    const CFtSecond t(clock);
    // The clock moves on by one hour: t keeps 03:04:05, while a value built afterwards reads
    // 04:04:05.
    clock.advance(3600 * 1000);
    EXPECT_EQ(t.Format(false), "20260102030405");
    CFtSecond later(clock);
    EXPECT_EQ(later.Format(false), "20260102040405");
}

} // namespace
} // namespace kq

namespace kq {
namespace {

TEST(CFtSecond, ReadsDigitTextsBack) {
    CFtSecond t;
    ASSERT_TRUE(t.ParseDateTimeName("20080229103000")); // a leap day
    EXPECT_EQ(t.Format(false), "20080229103000");
    // 2000 is a leap year but 1900 is not; month 13, hour 24, second 60, a text of 13 digits and
    // the year 1899 are refused.
    const struct {
        const char* text;
        bool valid;
    } names[] = {
        {"20000229000000", true},  {"19000229000000", false}, {"20090229000000", false},
        {"20081301000000", false}, {"20080101240000", false}, {"20080101005960", false},
        {"2008010100000", false},  {"18991231000000", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(t.ParseDateTimeName(n.text), n.valid) << n.text;

    t.ParseDate("20100305");
    EXPECT_FALSE(t.ParseDate("2010035"));
    EXPECT_EQ(t.FormatDate(false), "20100305"); // a wrong length changes nothing
}

} // namespace
} // namespace kq
