// Text routines: fields, compare symbols, ANSI lengths, words from bytes, numbers.
#include "ide/ladder/LadderText.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace kq::ladder {
namespace {

TEST(LadderText, GetFieldSeparators) {
    EXPECT_EQ(GetField("MCS 3", 1), "MCS");
    EXPECT_EQ(GetField("MCS 3", 2), "3");
    EXPECT_EQ(GetField("10.2", 2), "2");
    EXPECT_EQ(GetField("a,b.c d", 3), "c");
    // The character after a separator starts the next field even when it is a separator.
    EXPECT_EQ(GetField("a,,b", 2), ",b");
    EXPECT_EQ(GetField("a b", 3), "");
    EXPECT_EQ(GetField("a b", 0), "");
    EXPECT_EQ(GetField("", 1), "");
}

TEST(LadderText, CompareMnemonicTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"=,D0,10", "EQ,D0,10"},
        {"<>,D0,1", "NE,D0,1"},
        {"=!,D0,1", "NE,D0,1"},
        {">=,C1,2", "GE,C1,2"},
        {"=<,T1,2", "LE,T1,2"},
        {"D=,D0,D2", "DEQ,D0,D2"},
        {"D><,D0,1", "DNE,D0,1"},
        {"D<=,D0,1", "DLE,D0,1"},
        {"P0", "P0"},
        {"", ""},
        {"==,D0,1", "==,D0,1"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(CompareMnemonic(in), out) << in;
    }
}

TEST(LadderText, AnsiLengthAndBytesToWord) {
    // Three Latin letters and two Korean syllables in code page 949.
    EXPECT_EQ(AnsiLength("abc\xB0\xA1\xB3\xAA"), 7);
    EXPECT_EQ(BytesToWord(0x05, 0x12), 0x1205);
    EXPECT_EQ(BytesToWord(0xFF, 0xFF), 65535);
}

TEST(LadderText, UpperCaseLeavesDoubleByteTrailsAlone) {
    // In code page 949, 0xB0 0x61 is one double-byte character whose trail byte looks like 'a';
    // in 1252 the same bytes are two characters.
    platform::setAnsiCodePage(949);
    EXPECT_EQ(upperAnsi("wmov d1\xB0\x61x"), "WMOV D1\xB0\x61X");
    platform::setAnsiCodePage(1252);
    EXPECT_EQ(upperAnsi("wmov d1\xB0\x61x"), "WMOV D1\xB0\x41X");
    platform::setAnsiCodePage(0);
}

TEST(LadderText, NumbersAsTheRuntimeReadsThem) {
    EXPECT_EQ(roundedNumber("12abc"), 12);
    EXPECT_EQ(roundedNumber("2.5"), 2);
    EXPECT_EQ(roundedNumber("3.5"), 4);
    EXPECT_EQ(roundedNumber(""), 0);
    EXPECT_EQ(roundedNumber("99999999999"), std::nullopt);
    EXPECT_EQ(strNumber(12), " 12");
    EXPECT_EQ(strNumber(-3), "-3");
    EXPECT_EQ(hex4(0x1A), "001A");
}

} // namespace
} // namespace kq::ladder
