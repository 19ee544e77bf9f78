// The engine's shared helpers and the timed backups' names and pruning.
#include "editor/engine/CEdtBackupFiles.h"
#include "editor/engine/EngineUtil.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kq::edt::test {
namespace {

// Checks small helpers on fixed inputs and at their edges, then reads, compares and lists real
// files in a temporary folder, and last tests the timed backups. A backup's time lives in its file
// name, so writing and reading that name must agree for pruning to find the oldest. The times are
// passed in through "at", so no test depends on the clock.
TEST(EngineUtil, DumpsAndCopies) {
    // The explicit length 3 keeps the zero byte in the string; the dump shows it as a dot.
    EXPECT_EQ(FxHexDump(std::string("\x41\x62\x00", 3), false), "41 62 00");
    EXPECT_EQ(FxHexDump(std::string("\x41\x62\x00", 3), true), "41 62 00 Ab.");
    // The filling shows that a terminator is written: without one the buffer would read "abczzzz".
    char buffer[8] = "zzzzzzz";
    FxCopyBytes("abcdef", buffer, true, 3);
    EXPECT_STREQ(buffer, "abc");
    unsigned q = 0, r = 0;
    EXPECT_FALSE(FxDivMod(7, 0, q, r));
    EXPECT_TRUE(FxDivMod(7, 2, q, r));
    // 7 / 2 gives 3 remainder 1, so one number, 31, checks both.
    EXPECT_EQ(q * 10 + r, 31u);
    EXPECT_EQ(FxGetFileNamePart("/a/b/c.bas"), "c.bas");
    EXPECT_EQ(FxGetFileNamePart("c.bas"), "c.bas");
    EXPECT_EQ(FxInvertOrLightenColor(RGB(0, 100, 255), false), RGB(255, 155, 0));
    // These values fit half of each channel plus 64: 0 gives 64, 100 gives 114, 255 gives 127 + 64
    // = 191.
    EXPECT_EQ(FxInvertOrLightenColor(RGB(0, 100, 255), true), RGB(64, 114, 191));
    // 61 / 3 is 20.33, so the plain mean is rounded down.
    EXPECT_EQ(FxColorGreyLevel(RGB(10, 20, 31)), 20);
}

TEST(EngineUtil, Dates) {
    EXPECT_TRUE(FxIsValidDay(2008, 2, 29));
    EXPECT_TRUE(FxIsValidDay(2000, 2, 29));
    // A century is a leap year only when 400 divides it: 2000 is, 1900 is not.
    EXPECT_FALSE(FxIsValidDay(1900, 2, 29));
    EXPECT_FALSE(FxIsValidDay(2009, 2, 29));
    // A real calendar day, refused because its year is out of range.
    EXPECT_FALSE(FxIsValidDate(2101, 1, 1));
    EXPECT_EQ(FxDaysInMonth(2024, 4), 30);
}

TEST(EngineUtil, FilesAndFolders) {
    kq::testing::TempDir dir;
    std::string block(10240, 'x');
    dir.write("a", block);
    // Same size and different only in the last byte, so a comparison that stops early would call
    // them equal.
    block.back() = 'y';
    dir.write("b", block);
    dir.write("empty1", "");
    dir.write("empty2", "");
    const auto p = [&](const char* n) { return (dir / n).string(); };
    EXPECT_FALSE(FxFilesEqual(p("a"), p("b")));
    EXPECT_TRUE(FxFilesEqual(p("a"), p("a")));
    EXPECT_TRUE(FxFilesEqual(p("empty1"), p("empty2")));
    EXPECT_FALSE(FxFilesEqual(p("a"), p("missing")));

    ASSERT_TRUE(FxWriteTextFile(p("deep/down/t.txt"), std::string("one\0two", 7)));
    std::string text;
    // With false, reading ends at the zero byte; with true, the zero byte is replaced by the given
    // character.
    ASSERT_TRUE(FxReadTextFile(p("deep/down/t.txt"), text, false, ' '));
    EXPECT_EQ(text, "one");
    ASSERT_TRUE(FxReadTextFile(p("deep/down/t.txt"), text, true, '?'));
    EXPECT_EQ(text, "one?two");
    EXPECT_FALSE(FxReadTextFile(p("missing"), text, false, ' '));
    // A failed read also clears the "one?two" left from before.
    EXPECT_TRUE(text.empty());

    std::vector<std::string> names{"kept"};
    // Names are appended, so "kept" must survive.
    FxListFolder(p("deep/down"), names, false, false, false);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "t.txt"}));
    names.clear();
    FxListFolder(p("."), names, true, false, true);
    std::sort(names.begin(), names.end());
    // Folders only, at any depth, as bare names without their path.
    EXPECT_EQ(names, (std::vector<std::string>{"deep", "down"}));
    std::filesystem::create_directory(dir / "void");
    names.clear();
    FxListFolder(p("void"), names, true, true, false);
    EXPECT_TRUE(names.empty());
}

CFtSecond at(int y, int mo, int d, int h, int mi, int s) {
    CFtSecond t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

TEST(Backups, NamesReadBackIntoTimes) {
    EXPECT_EQ(RSTimeToRSFName(at(2008, 2, 29, 10, 30, 0)), "Backup_20080229_103000.txt");
    CFtSecond t;
    ASSERT_TRUE(RSFNameToRSTime("Backup_20240131_094501.txt", t));
    EXPECT_EQ(t.Format(false), "20240131094501");
    // One digit short in the time, so it is no backup name.
    EXPECT_FALSE(RSFNameToRSTime("Backup_20240131_09450.txt", t));
    EXPECT_FALSE(RSFNameToRSTime("notes_about_the_board1.txt", t)); // 26 characters, not ours
}

TEST(Backups, KeepTheTwentyNewestAndDropRepeats) {
    kq::testing::TempDir dir;
    const std::string folder = (dir / "Backup").string();
    ASSERT_TRUE(TakeBackup(folder, "first", at(2024, 1, 1, 0, 0, 0)));
    // The same text again succeeds but adds no file.
    ASSERT_TRUE(TakeBackup(folder, "first", at(2024, 1, 1, 0, 10, 0)));
    std::vector<std::string> names;
    FxListFolder(folder, names, false, false, false);
    EXPECT_EQ(names, (std::vector<std::string>{"Backup_20240101_000000.txt"}));

    dir.write("Backup/notes_about_the_board1.txt", "user file");
    // With "first" this makes 22 different backups. The two oldest go, from 1 January and from
    // minute 1, so minutes 2 to 21 remain.
    for (int i = 1; i <= 21; ++i)
        ASSERT_TRUE(TakeBackup(folder, "text " + std::to_string(i), at(2024, 1, 2, 0, i, 0)));
    names.clear();
    FxListFolder(folder, names, false, false, false);
    std::sort(names.begin(), names.end());
    // 20 backups and the user's file, which is neither counted nor deleted.
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names.front(), "Backup_20240102_000200.txt");
    EXPECT_EQ(names.back(), "notes_about_the_board1.txt");
    EXPECT_EQ(dir.read("Backup/Backup_20240102_002100.txt"), "text 21");
}

} // namespace
} // namespace kq::edt::test
