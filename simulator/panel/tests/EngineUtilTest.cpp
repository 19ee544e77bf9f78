// The engine's helpers: fields, pairs, padding, random texts, panel paths, files and the INI reader.
#include "simulator/panel/CQlwUtil.h"

#include "platform/Profile.h"
#include "simulator/panel/tests/PanelTestEngine.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace kq {
namespace {

// A rand() that answers the given values in turn.
PanelRand scripted(std::deque<int> values) {
    // The lambda is mutable and keeps its own copy of the list, so every draw removes one value. A
    // test must list at least as many values as the helper draws, because front() on an empty
    // deque is undefined.
    return [values]() mutable {
        const int v = values.front();
        values.pop_front();
        return v;
    };
}

TEST(EngineUtilTest, FieldsCountThePiecesBetweenSeparators) {
    std::string field = "x";
    EXPECT_TRUE(CQlwTextUtil::FxGetField("a,,c", 0, ',', field));
    EXPECT_EQ(field, "a");
    EXPECT_TRUE(CQlwTextUtil::FxGetField("a,,c", 1, ',', field));
    EXPECT_EQ(field, "");
    EXPECT_TRUE(CQlwTextUtil::FxGetField("a,,c", 2, ',', field));
    EXPECT_EQ(field, "c");
    // "a,,c" has the pieces 0 to 2, the empty one included. Index 3 fails and also clears the
    // output, which still held "c" from the call before.
    EXPECT_FALSE(CQlwTextUtil::FxGetField("a,,c", 3, ',', field));
    EXPECT_EQ(field, "");
}

TEST(EngineUtilTest, PairsTakeTheValueUpToASecondPairCharacter) {
    StringArray keys;
    StringArray values;
    // From "a=b=c" the "c" is dropped. A piece without "=" and the empty piece between two
    // semicolons add nothing, while "x=" adds an empty value, so keys and values keep the same
    // length and match by index.
    CQlwTextUtil::FxSplitPairs("a=b=c;noequals;;x=;k=v", keys, values, '=', ';');
    EXPECT_EQ(keys, (StringArray{"a", "x", "k"}));
    EXPECT_EQ(values, (StringArray{"b", "", "v"}));

    std::string text = "area id=3 // note // more";
    // The result is the index of the first marker: "area id=3 " is ten characters long. The text
    // is cut in place there, and the blank before the marker stays.
    EXPECT_EQ(CQlwTextUtil::FxCutAt(text, "//"), 10);
    EXPECT_EQ(text, "area id=3 ");
    EXPECT_EQ(CQlwTextUtil::FxCutAt(text, "//"), -1);
    EXPECT_EQ(text, "area id=3 ");
}

TEST(EngineUtilTest, NumbersTextsAndHexadecimal) {
    std::string joined;
    CQlwTextUtil::FxJoinTexts({"a", "", "c"}, joined, ", ", "?");
    EXPECT_EQ(joined, "a, ?, c");
    // With a null replacement an empty item stays empty but keeps its separators. The output is
    // overwritten, so nothing of the first join remains.
    CQlwTextUtil::FxJoinTexts({"a", "", "c"}, joined, "|", nullptr);
    EXPECT_EQ(joined, "a||c");

    const unsigned char bytes[] = {0x02, 0xAB, 0x0F};
    std::string hex;
    CQlwTextUtil::FxBytesToHexSep(bytes, 3, hex, " ");
    EXPECT_EQ(hex, "02 AB 0F");

    // 300 is 1*256 + 2*16 + 12, so "12C" in base 16 already fills the width of 3.
    EXPECT_EQ(CQlwTextUtil::FxFormatPaddedNumber(300, 16, 3), "12C");
    EXPECT_EQ(CQlwTextUtil::FxFormatPaddedNumber(5, 10, 4), "0005");
    // The width counts digits only. The minus sign goes in front of them, which makes four
    // characters here.
    EXPECT_EQ(CQlwTextUtil::FxFormatPaddedNumber(-7, 10, 3), "-007");
    // Never more than ten zeros in front: width 15 for one digit gives eleven characters.
    EXPECT_EQ(CQlwTextUtil::FxFormatPaddedNumber(1, 10, 15), "00000000001");
    EXPECT_EQ(CQlwTextUtil::FxHexColorText(0xFF), "&H0000FF");
}

TEST(EngineUtilTest, RandomValuesFollowTheCLibraryFormulas) {
    // One draw makes one pair of hex digits from its low eight bits: 0x112 gives 12 and 0x7FFF
    // gives FF.
    EXPECT_EQ(CQlwTextUtil::FxRandomHexColorText(scripted({0x112, 0x34, 0x7FFF})), "&H1234FF");
    // The draw is scaled by 32768, not taken modulo the bound: 32767 * 10 / 32768 rounds down to 9
    // and 16384 gives exactly 5. The largest draw therefore stays below the bound.
    EXPECT_EQ(CQlwTextUtil::FxRandomBelow(scripted({32767}), 10), 9);
    EXPECT_EQ(CQlwTextUtil::FxRandomBelow(scripted({16384}), 10), 5);
    // Letter (first draw 4 is not above 4), then digit (first draw 9 is above 4).
    const PanelRand rand = scripted({4 * 3277, 0, 9 * 3277, 7 * 3277});
    // 3277 is 32768 / 10 rounded up, so a draw of k * 3277 scales to k out of ten. Each character
    // takes two draws, one for its kind and one for its value.
    EXPECT_EQ(CQlwTextUtil::FxRandomText(rand, 2, false), "A7");
    // With digits only there is no choice of kind, so a character takes a single draw: 32767 gives
    // 9 and 0 gives 0.
    EXPECT_EQ(CQlwTextUtil::FxRandomText(scripted({32767, 0}), 2, true), "90");
}

TEST(EngineUtilTest, EachEngineDrawsItsOwnRandomValuesWhateverTheClock) {
    // Two engines made at the same moment of the same clock still differ, as two runs of the
    // program do.
    testing::PanelTestEngine first;
    testing::PanelTestEngine second;
    std::vector<COLORREF> a, b;
    // Single colours may agree by chance. Sixteen in a row practically cannot, so the sequences
    // are compared as a whole.
    for (int i = 0; i < 16; ++i) {
        a.push_back(first.RandomViewColour());
        b.push_back(second.RandomViewColour());
    }
    EXPECT_NE(a, b);
    for (int i = 0; i < 100; ++i) {
        const int value = first.Rand();
        // The helpers scale by 32768, so a draw above 32767 could reach the bound itself.
        ASSERT_TRUE(value >= 0 && value <= 32767) << value;
    }
}

TEST(EngineUtilTest, PanelPathsAreCutAtBackslashes) {
    EXPECT_EQ(CQlwFileUtil::FxFileNameOfPath("C:\\a\\b.bmp"), "b.bmp");
    EXPECT_EQ(CQlwFileUtil::FxFileNameOfPath("b.bmp"), "b.bmp");
    // Only the last dot splits the name, so "tar" stays with the name and "gz" alone is the
    // extension.
    EXPECT_EQ(CQlwFileUtil::FxSplitFileName("C:\\a\\name.tar.gz", true), "name.tar");
    EXPECT_EQ(CQlwFileUtil::FxSplitFileName("C:\\a\\name.tar.gz", false), "gz");
    // The dot belongs to the folder "dir.x". Only the part after the last backslash is searched
    // for an extension.
    EXPECT_EQ(CQlwFileUtil::FxSplitFileName("C:\\dir.x\\name", false), "");
    EXPECT_TRUE(CQlwFileUtil::FxHasExtension("x\\Y.RC", "rc"));
    EXPECT_FALSE(CQlwFileUtil::FxHasExtension("x\\Y.rcx", "rc"));
    // Trailing backslashes are dropped before the last part is cut off. Otherwise the parent of
    // this path would be the folder itself.
    EXPECT_EQ(CQlwFileUtil::FxGetParentFolder("C:\\a\\b\\\\"), "C:\\a");
    EXPECT_EQ(CQlwFileUtil::FxGetParentFolder("name"), "");
}

TEST(EngineUtilTest, FilesAreReadWrittenAndTestedForWriting) {
    testing::TempDir dir;
    const std::string path = (dir / "f.txt").string();
    // The line ends go between the lines, so the file does not end in one.
    ASSERT_TRUE(CQlwFileUtil::FxWriteLinesFile({"one", "two"}, path));
    EXPECT_EQ(dir.read("f.txt"), "one\r\ntwo");
    EXPECT_FALSE(CQlwFileUtil::FxWriteWholeFile((dir / "missing/f.txt").string(), "x"));

    // The explicit length keeps the zero byte and what follows it. A plain literal would end at
    // "ab".
    dir.write("z.bin", std::string("ab\0cd", 5));
    std::string text;
    // With false the text ends at the first zero byte. With true each zero is replaced by the
    // given character and reading goes on.
    ASSERT_TRUE(CQlwFileUtil::FxReadFileText((dir / "z.bin").string(), text, false, ' '));
    EXPECT_EQ(text, "ab");
    ASSERT_TRUE(CQlwFileUtil::FxReadFileText((dir / "z.bin").string(), text, true, ' '));
    EXPECT_EQ(text, "ab cd");

    EXPECT_FALSE(CQlwFileUtil::FxIsReadOnlyFile(path, true));
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_TRUE(CQlwFileUtil::FxIsReadOnlyFile(path, false));
    // For a missing file the second argument is the answer, so the caller decides whether absence
    // counts as read-only.
    EXPECT_TRUE(CQlwFileUtil::FxIsReadOnlyFile((dir / "none").string(), true));
    EXPECT_FALSE(CQlwFileUtil::FxIsReadOnlyFile((dir / "none").string(), false));
}

TEST(EngineUtilTest, TheIniReaderListsEveryKeyAskedWithAnEmptyDefault) {
    testing::TempDir dir;
    const std::string ini = (dir / "o.ini").string();
    EXPECT_EQ(CQlwFileUtil::FxGetIniString(ini, "s", "k", ""), "");
    EXPECT_FALSE(dir.exists("o.ini")); // a missing file is never made

    dir.write("o.ini", "[s]\r\nhave=1\r\n");
    EXPECT_EQ(CQlwFileUtil::FxGetIniString(ini, "s", "have", "x"), "1");
    EXPECT_EQ(CQlwFileUtil::FxGetIniString(ini, "s", "k", "dflt"), "dflt");
    // This must be checked before the next call: a key asked for with a real default is not
    // written, but an empty default adds it to the file.
    EXPECT_EQ(dir.read("o.ini").find("k="), std::string::npos);
    EXPECT_EQ(CQlwFileUtil::FxGetIniString(ini, "s", "k", ""), "");
    EXPECT_NE(dir.read("o.ini").find("k="), std::string::npos);
    // Adding "k=" must leave the keys already in the section readable.
    EXPECT_EQ(platform::getPrivateProfileString("s", "have", "", 10, ini), "1");
}

} // namespace
} // namespace kq
