// Literal tokens as typed operands.
#include <gtest/gtest.h>

#include <bit>

#include "ide/compiler/LiteralOperand.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Turns single literal tokens into operand text, whose first letter gives the width: b for a byte,
// w for a word, l for a long and f for a single. LiteralOperand gets the token as an argument but
// also reads the state, namely the current line for the DEBUG words and DisplayType for LOC.
// Tokens it cannot convert come back as %ERROR%, so the tests compare text and expect no
// exception. IndexOperand, at the end, throws instead.
class LiteralOperandTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    CompilerState st{nullptr, dir.path()};
    std::string op(const std::string& token) { return Compile::LiteralOperand(st, token); }
};

TEST_F(LiteralOperandTest, NumbersTakeTheNarrowestWidth) {
    // The notation counts as well as the value: &H and 0x give at least a word, while $, &B and
    // decimal may give a byte. &HFFFF stays a word, but $FFFF is widened with its sign to a long.
    // Leading digits are enough for 12AB, which gives 12 or 0C.
    struct Case {
        const char* token;
        const char* operand;
    } cases[] = {
        {"5", "b05"},
        {"255", "bFF"},
        {"256", "w0100"},
        {"65535", "wFFFF"},
        {"65536", "l00010000"},
        {"-1", "lFFFFFFFF"},
        {"&H5", "w0005"},
        {"$5", "b05"},
        {"&H12345", "l00012345"},
        {"&HFFFF", "wFFFF"},
        {"$FFFF", "lFFFFFFFF"},
        {"&B1010", "b0A"},
        {"0x1f", "w001F"},
        {"&h10", "w0010"},
        {"0b11", "b03"},
        {"12AB", "b0C"},
        {"", "%ERROR%"},
        {"1.5A", "%ERROR%"},
        {"-1.5", "%ERROR%"},
        {"ABC", "%ERROR%"},
        {"12345678901", "%ERROR%"},
        {"9999999999", "%ERROR%"},
        {"\"AB\"", "\"AB\""},
        {"CR", "b0d,b0a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(op(c.token), c.operand);
    }
}

TEST_F(LiteralOperandTest, SinglesCarryTheirPatternMostSignificantByteFirst) {
    // 1.5 is 0x3FC00000 in IEEE single precision.
    EXPECT_EQ(op("1.5"), "f3FC00000");
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(0.1f);
    char expected[16];
    std::snprintf(expected, sizeof expected, "f%08X", bits);
    EXPECT_EQ(op("0.1"), expected);
    // Byte 0 is the most significant one, the order in which the pattern is written out.
    EXPECT_EQ(Compile::ExtractByte(0x12345678, 0), 0x12);
    EXPECT_EQ(Compile::ExtractByte(0x12345678, 3), 0x78);
}

TEST_F(LiteralOperandTest, DebugWordsOnlyInADebugLineAndLocByDisplayType) {
    st.LineText = "DEBUG CLR, \"x\", LF";
    EXPECT_EQ(op("CLR"), "b00");
    EXPECT_EQ(op("LF"), "b0a");
    EXPECT_EQ(op("CLRRI"), "b0B");
    st.LineText = "debug home";
    EXPECT_EQ(op("HOME"), "b01");
    st.LineText = " DEBUG CLR"; // text after THEN keeps its leading blank
    // The line has to begin with DEBUG in either case, so one leading blank is enough to refuse
    // the word.
    EXPECT_EQ(op("CLR"), "%ERROR%");
    st.LineText = "PRINT CLR";
    EXPECT_EQ(op("CLR"), "%ERROR%");

    st.DisplayType = 0;
    // LineText still holds the PRINT line, so LOC does not depend on DEBUG.
    EXPECT_EQ(op("LOC"), "b1b,b4C");
    st.DisplayType = 1;
    EXPECT_EQ(op("LOC"), "b1b,b4C,b4f");
}

TEST(IndexOperand, RefusesAnIndexThatDoesNotFitFourDigits) {
    EXPECT_EQ(Compile::IndexOperand('@', 12), "@0012");
    EXPECT_EQ(Compile::IndexOperand('!', 9999), "!9999");
    // A fifth digit would change the length of the operand, so 10000 is refused and not cut.
    EXPECT_THROW(Compile::IndexOperand('!', 10000), Compile::OperandIndexTooLarge);
}

} // namespace
} // namespace kq
