// The bounded text copy, the local clock, the language answer and the port list.
#include "benchaid/LocalClock.h"
#include "benchaid/PortList.h"
#include "benchaid/TextBuffer.h"
#include "benchaid/UserLanguage.h"
#include "platform/CodePage.h"
#include "platform/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <vector>

namespace kq {
namespace {

// Runs the text copy, the clock conversion, the kept language answer and the port list against
// known cases. A fake clock, a fake port probe and lambdas supply the input, so results do not
// depend on the machine's time or ports. The time zone and the code page reach beyond a single
// object, so the tests that change them set them again at the end.
TEST(TextBufferTest, TextsUpTo1999BytesComeThroughWholeAndNothingPassesTheBuffer) {
    struct Case {
        std::size_t length;
        std::size_t size;
        std::size_t copied;
    };
    // A buffer of 4 takes 3 bytes and the NUL, so 10 bytes are cut to 3; a buffer of 1 has room
    // for the NUL alone.
    const Case cases[] = {{0, 2000, 0},       {1999, 2000, 1999}, {2000, 2000, 1999},
                          {5000, 2000, 1999}, {10, 4, 3},         {3, 1, 0}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        // The 16 extra bytes lie past the size passed to the copy, so an overrun shows up as a
        // changed '#'.
        std::vector<char> buffer(c.size + 16, '#');
        EXPECT_EQ(CopyTextToBuffer(text, buffer.data(), c.size), c.copied) << c.length << " into " << c.size;
        EXPECT_EQ(std::string(buffer.data()), text.substr(0, c.copied));
        for (std::size_t i = c.size; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], '#') << "byte " << i << " written past a buffer of " << c.size;
    }
    EXPECT_EQ(CopyTextToBuffer("abc", nullptr, 10), 0u);
}

TEST(TextBufferTest, ACutTextNeverEndsOnHalfACharacter) {
    platform::setAnsiCodePage(949);
    // The two-byte character would need 1998 + 2 = 2000 bytes, one more than the 1999 available,
    // so it is dropped whole and the NUL lands at 1998.
    const std::string text = std::string(1998, 'a') + "\xB0\xA1"; // a Hangul syllable across the end
    std::vector<char> buffer(2000, '#');
    EXPECT_EQ(CopyTextToBuffer(text, buffer.data(), buffer.size()), 1998u);
    EXPECT_EQ(buffer[1998], '\0');
    platform::setAnsiCodePage(0);
}

// Local time is taken in the zone the test names.
class LocalClockTest : public ::testing::Test {
protected:
    void SetUp() override { zone("UTC"); }
    void TearDown() override {
        env_.set("TZ", nullptr);
        tzset();
    }
    void zone(const char* tz) {
        env_.set("TZ", tz);
        // localtime_r need not look at TZ again by itself, so each change is followed by tzset.
        tzset();
    }
    // The parts read by a clock that stands at this moment in UTC.
    static LocalClockParts atUtc(const LocalClockParts& utc) {
        std::tm tm{};
        tm.tm_year = utc.year - 1900;
        tm.tm_mon = utc.month - 1;
        tm.tm_mday = utc.date;
        tm.tm_hour = utc.hour;
        tm.tm_min = utc.minute;
        tm.tm_sec = utc.second;
        platform::FakeClock clock;
        // timegm reads the fields as UTC; mktime would apply the zone under test, and the
        // conversion back would cancel it out.
        clock.setWallBase(std::chrono::system_clock::from_time_t(timegm(&tm)));
        return ReadLocalClock(clock);
    }

private:
    platform::test::ScopedEnv env_;
};

// A plain vector can be compared and printed by EXPECT_EQ, with the fields in the order of the
// expected lists.
std::vector<int> fields(const LocalClockParts& p) {
    return {p.year, p.month, p.date, p.hour, p.minute, p.second, p.weekday};
}

TEST_F(LocalClockTest, PartsOfTheLocalTime) {
    struct Case {
        LocalClockParts utc; // full year; weekday unused
        const char* zone;
        std::vector<int> local;
    };
    // The year 2100 gives 0 after the modulo. Seoul is nine hours ahead, so 20:00 on 1 January
    // becomes 05:00 on the 2nd, and the date and weekday move too.
    const Case cases[] = {
        {{2005, 1, 2, 3, 4, 5, 0}, "UTC", {5, 1, 2, 3, 4, 5, 1}},            // a Sunday
        {{2024, 12, 28, 23, 59, 59, 0}, "UTC", {24, 12, 28, 23, 59, 59, 7}}, // a Saturday
        {{2100, 3, 1, 0, 0, 0, 0}, "UTC", {0, 3, 1, 0, 0, 0, 2}},
        {{2005, 1, 1, 20, 0, 0, 0}, "Asia/Seoul", {5, 1, 2, 5, 0, 0, 1}}, // the next morning in Seoul
    };
    for (const Case& c : cases) {
        zone(c.zone);
        EXPECT_EQ(fields(atUtc(c.utc)), c.local)
            << c.utc.year << "-" << c.utc.month << "-" << c.utc.date << " " << c.zone;
    }
}

TEST(UserLanguageTest, TheFirstAnswerHoldsForTheProcess) {
    bool korean = true;
    int asked = 0;
    // Captured by reference, so the test can change the reply after the first question and count
    // the calls.
    KoreanLanguageAnswer answer([&] {
        ++asked;
        return korean;
    });
    EXPECT_EQ(answer.Get(), 1);
    korean = false;
    EXPECT_EQ(answer.Get(), 1);
    EXPECT_EQ(asked, 1);

    KoreanLanguageAnswer english([] { return false; });
    EXPECT_EQ(english.Get(), 0);
}

class FakePorts : public FxPortProbe {
public:
    explicit FakePorts(std::set<int> present) : present_(std::move(present)) {}
    bool exists(int n) override {
        // Recording each query lets the test check the range that was probed, not just the text.
        asked.push_back(n);
        return present_.count(n) > 0;
    }
    std::vector<int> asked;

private:
    std::set<int> present_;
};

TEST(PortListTest, PresentPortsAscendingJoinedByCommas) {
    struct Case {
        std::set<int> present;
        std::string text;
    };
    // The set with 0, 255 and 256 tests both ends of the range: 0 and 256 exist in the fake but
    // must not appear.
    const Case cases[] = {
        {{1, 3, 4}, "1,3,4"}, {{12, 3, 1}, "1,3,12"}, {{}, ""}, {{7}, "7"}, {{0, 255, 256}, "255"},
    };
    for (const Case& c : cases) {
        FakePorts probe(c.present);
        EXPECT_EQ(GetAvailablePortText(probe), c.text);
        // The full count shows that the search does not stop at a gap or after the last port
        // present.
        EXPECT_EQ(probe.asked.size(), 255u);
        EXPECT_EQ(probe.asked.front(), 1);
        EXPECT_EQ(probe.asked.back(), 255);
    }
}

} // namespace
} // namespace kq
