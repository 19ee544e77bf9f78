// The number and text conversions the compiler's formats rest on.
#include <gtest/gtest.h>

#include "ide/compiler/NumberText.h"

namespace kq {
namespace {

// Calls the number and text conversions directly with literal input, without a CompilerState or
// files.
TEST(NumberText, ValueParsingSkipsBlanksAndReadsPrefixes) {
    // Blanks are skipped even between digits, so "1 2 3" is 123. D works as an exponent letter
    // like E, and an exponent without digits is ignored. Hex up to FFFF is taken as signed 16-bit,
    // which makes &H8000 negative.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},     {"  12", 12},       {"1 2 3", 123},     {"12AB", 12},       {"-7", -7},
        {"1.5", 1.5},   {"1E3", 1000},      {"2D2", 200},       {"1E", 1},          {"&HFF", 255},
        {"&HFFFF", -1}, {"&H8000", -32768}, {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&O17", 15},
        {"", 0},        {"ABC", 0},         {"\t\n5", 5},       {".5", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(NumberText::val(c.text), c.value);
    }
}

TEST(NumberText, RoundingIsHalfToEvenAndRefusesOverflow) {
    // The range is checked after rounding. 32767.5 goes to the even 32768 and no longer fits,
    // while -32768.5 goes to the even -32768 and still does.
    struct Case {
        double in;
        std::optional<std::int16_t> out;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {-2.5, -2},
                 {2.6, 3},
                 {32767.4, 32767},
                 {32767.5, std::nullopt},
                 {-32768.5, -32768},
                 {-32769, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NumberText::roundToInt16(c.in), c.out);
    }
    EXPECT_EQ(NumberText::roundToInt32(2147483647.4), 2147483647);
    // Overflow gives an empty optional, so callers can tell it from a real 0.
    EXPECT_EQ(NumberText::roundToInt32(2147483648.0), std::nullopt);
}

TEST(NumberText, HexAndDecimalTexts) {
    EXPECT_EQ(NumberText::hex16(0), "0");
    EXPECT_EQ(NumberText::hex16(255), "FF");
    // Negative numbers show their two's complement, so -1 has four digits here and eight in hex32.
    EXPECT_EQ(NumberText::hex16(-1), "FFFF");
    EXPECT_EQ(NumberText::hex32(-1), "FFFFFFFF");
    EXPECT_EQ(NumberText::hex32(0x100C010), "100C010");
    // A positive number gets a blank where the minus sign would stand; decimal leaves it out.
    EXPECT_EQ(NumberText::strOf(5), " 5");
    EXPECT_EQ(NumberText::strOf(-5), "-5");
    EXPECT_EQ(NumberText::decimal(5), "5");
}

TEST(NumberText, ZeroFillPadsAndCuts) {
    EXPECT_EQ(NumberText::zeroFill("12", 5), "00012");
    // Text that is too long loses digits on the left, so the low ones survive.
    EXPECT_EQ(NumberText::zeroFill("123456", 4), "3456");
    EXPECT_EQ(NumberText::zeroFill("", 2), "00");
    EXPECT_EQ(NumberText::rightTrim("  a b  "), "  a b");
    EXPECT_EQ(NumberText::leftTrim("  a b  "), "a b  ");
}

} // namespace
} // namespace kq
