// The library's exports as the IDE calls them, through the shared library.
#include "DrlistWindowFixture.h"

#include "benchaid/BenchAid.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

namespace kq {
namespace {

using test::DrlistHost;
using test::settle;

// Qt searches the host's whole child tree, so the edit is found inside the prompt's panel. With no
// line edit on the host the result is null, which the tests use as the sign that the prompt has
// ended.
QLineEdit* promptLine(QWidget& host) {
    return host.findChild<QLineEdit*>();
}

TEST(BenchAidExportTest, TheLadderBoardsRoundTrip) {
    DrlistHost board;
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    std::string fetched = "unset";
    // The text is fetched inside the key handler, so the accepted text must already be stored when
    // the result key arrives.
    board.onKey = [&](int key) {
        if (key != kDrlistResultKey)
            return;
        // The buffer starts as blanks, and reading it back through `c_str()` relies on the
        // terminator that the export writes.
        std::string buffer(2000, ' ');
        ::bnhDrlistGetResult(buffer.data());
        fetched = buffer.c_str();
    };
    EXPECT_EQ(bnhDrlistSetEditboxWidth(150), 150);
    EXPECT_EQ(bnhDrlistSetList(3, 1, "CTU|CTD|KCTU|KCTD"), 1);

    ASSERT_EQ(bnhDrlistPrompt(3, &board, 30, 40, ""), 1);
    // The arguments are the same as in the call before; the answer is 0 only because that prompt
    // is still open.
    EXPECT_EQ(bnhDrlistPrompt(3, &board, 30, 40, ""), 0);
    settle();
    QLineEdit* line = promptLine(board);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("ct"));
    settle();
    // "ct" matches CTU and CTD and the first match is selected, so Tab puts CTU in the line and
    // Enter then accepts it.
    QTest::keyClick(line, Qt::Key_Tab);
    QTest::keyClick(line, Qt::Key_Return);
    settle();
    EXPECT_EQ(fetched, "CTU");
    EXPECT_EQ(promptLine(board), nullptr);

    // Esc: no key for the board, and the text stays the one accepted before.
    fetched = "unset";
    ASSERT_EQ(bnhDrlistPrompt(3, &board, 30, 40, "KCTD"), 1);
    settle();
    QTest::keyClick(promptLine(board), Qt::Key_Escape);
    settle();
    EXPECT_EQ(fetched, "unset");
    // Filled with '#', the buffer compares equal only if the export ends the text with its own
    // zero.
    std::vector<char> buffer(2000, '#');
    ::bnhDrlistGetResult(buffer.data());
    EXPECT_STREQ(buffer.data(), "CTU");
}

TEST(BenchAidExportTest, ALongResultIsCutToTheBufferTheIdePasses) {
    DrlistHost board;
    board.show();
    const std::string longText(2500, 'A');
    ASSERT_EQ(bnhDrlistPrompt(2, &board, 0, 0, longText.c_str()), 1);
    settle();
    QTest::keyClick(promptLine(board), Qt::Key_Return);
    settle();

    // The 64 extra characters are a guard zone: a write past the buffer size would replace a '#'
    // there.
    std::vector<char> buffer(kBnhTextBufferSize + 64, '#');
    ::bnhDrlistGetResult(buffer.data());
    EXPECT_EQ(std::string(buffer.data()), longText.substr(0, 1999));
    for (std::size_t i = kBnhTextBufferSize; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], '#') << "written past the buffer at " << i;

    char small[8];
    std::fill(std::begin(small), std::end(small), '#');
    // This overload takes the size: 5 leaves room for four letters and the terminator, so index 5
    // is the first character that must stay as it was.
    kq::bnhDrlistGetResult(small, 5);
    EXPECT_STREQ(small, "AAAA");
    EXPECT_EQ(small[5], '#');
}

TEST(BenchAidExportTest, ClockExportsReadTheLocalTime) {
    // The clock is sampled before and after the exports. If both samples lie in the same minute,
    // all fields but the seconds must agree with the first one; a turn from 10:59 to 11:00 in
    // between would make the hour differ, so the test is skipped.
    const std::time_t before = std::time(nullptr);
    const int year = bnhGetCurYear(), month = bnhGetCurMonth(), date = bnhGetCurDate();
    const int hour = bnhGetCurHour(), minute = bnhGetCurMin(), second = bnhGetCurSec();
    const int wday = bnhGetCurWday();
    const std::time_t after = std::time(nullptr);
    std::tm tm{};
    localtime_r(&before, &tm);
    if (before / 60 != after / 60)
        GTEST_SKIP() << "the minute turned during the reading";
    // The export gives a two-digit year: for 2031 `tm_year` is 131, and (131 + 1900) % 100 is 31.
    EXPECT_EQ(year, (tm.tm_year + 1900) % 100);
    EXPECT_EQ(month, tm.tm_mon + 1);
    EXPECT_EQ(date, tm.tm_mday);
    EXPECT_EQ(hour, tm.tm_hour);
    EXPECT_EQ(minute, tm.tm_min);
    // The second may have moved on since the first sample, so it is only bounded from below and by
    // the end of the minute.
    EXPECT_GE(second, tm.tm_sec);
    EXPECT_LE(second, 59);
    // `tm_wday` counts from 0 for Sunday, the export from 1, so Saturday is 7.
    EXPECT_EQ(wday, tm.tm_wday + 1);
}

TEST(BenchAidExportTest, KoreanIsDecidedAtTheFirstCallFromTheLocale) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are cleared to let LANG decide.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(bnhIsKorOs(), 1);
    setenv("LANG", "en_US.UTF-8", 1);
    // The first answer is kept for the process, so the new LANG changes nothing. For the same
    // reason an earlier call under another locale would make the first check fail.
    EXPECT_EQ(bnhIsKorOs(), 1);
}

TEST(BenchAidExportTest, PortListComesFromThePortMapping) {
    testing::ScopedXdgHome home;
    testing::TempDir devices;
    devices.write("usb0", "");
    devices.write("usb1", "");
    const std::string present = (devices / "usb0").string();
    std::filesystem::create_directories(home.root() / "config" / "KeldarStudio");
    std::ostringstream ini;
    // COM12 and COM3 share one existing file, COM1 has the other, and COM2 names a file that does
    // not exist. The order 12, 3, 1, 2 is not numeric, so a list copied in file order would fail
    // the sorting check.
    ini << "[Ports]\r\nCOM12=" << present << "\r\nCOM3=" << present
        << "\r\nCOM1=" << (devices / "usb1").string() << "\r\nCOM2=" << (devices / "missing").string()
        << "\r\n";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    testing::writeFile(std::filesystem::path(config) / "KeldarStudio" / "qmstudio.ini", ini.str());

    std::vector<char> buffer(kBnhTextBufferSize, '#');
    ::bnhGetAvailablePorts(buffer.data());
    const std::string text = buffer.data();
    std::vector<int> numbers;
    std::istringstream in(text);
    // `std::stoi` throws on an item without a number, so an empty item between two commas fails
    // the test too.
    for (std::string item; std::getline(in, item, ',');)
        numbers.push_back(std::stoi(item));
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << text;
    for (int n : {1, 3, 12})
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end())
            << n << " missing from " << text;
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), 2), numbers.end()) << text;
    // `rfind` with position 0 looks only at the start of the text. The comma matters: "12,..."
    // begins with a 1 as well.
    EXPECT_EQ(text.rfind("1,", 0), 0u) << text;
}

} // namespace
} // namespace kq
