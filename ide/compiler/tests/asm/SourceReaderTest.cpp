// Logical lines of the preprocessed program and the statement tokenizer.
#include <gtest/gtest.h>

#include "ide/compiler/SourceReader.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Reads preprocessed source records into logical lines and cuts them into statement tokens.
// ReadSourceLine fills LineText, LineNo and the origin fields and sets LinePos to 1; NextToken
// then moves LinePos through the line and leaves its result in Token and TokenSpelling. Positions
// count from 1 and LineLen is the length plus one, which the token helper has to set up by hand
// because it bypasses the reader. An empty token means the end of the line. The word checks at the
// end need no state.
class SourceReaderTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    CompilerState st{nullptr, dir.path()};

    std::vector<std::string> tokens(const std::string& line) {
        st.LineText = line;
        st.LinePos = 1;
        st.LineLen = static_cast<std::int32_t>(line.size()) + 1;
        std::vector<std::string> out;
        for (int guard = 0; guard < 50; ++guard) {
            Compile::NextToken(st);
            if (st.Token.empty())
                break;
            out.push_back(st.Token);
        }
        return out;
    }
};

TEST_F(SourceReaderTest, JoinsContinuationLinesAndKeepsTheFirstRecordsOrigin) {
    // A record is F, two digits of file number, six of line number, then the text.
    st.sourceFile.openText("F00000012   A = B + _\r\nF00000013C\r\nF01000007dim b as byte\r\n");
    Compile::ReadSourceLine(st);
    EXPECT_EQ(st.LineText, "   A = B + C");
    // The joined records are numbered 12 and 13, and the line carries the number of the last one.
    EXPECT_EQ(st.LineNo, 13);
    EXPECT_FALSE(st.LineFromOtherFile);
    EXPECT_EQ(st.LinePos, 1);
    // The joined text has 12 characters.
    EXPECT_EQ(st.LineLen, 13);

    Compile::ReadSourceLine(st);
    EXPECT_EQ(st.LineText, "dim b as byte");
    EXPECT_EQ(st.LineNo, 7);
    EXPECT_TRUE(st.LineFromOtherFile);
    EXPECT_EQ(st.LineFileNumber, "01");
}

TEST_F(SourceReaderTest, SkipsOneHeaderLineAndEndsAContinuationAtTheEndOfTheFile) {
    st.sourceFile.openText("%preprocessed source\r\nF00000002X = 1 _");
    Compile::ReadSourceLine(st);
    // With no record left to join, the blank before the underscore goes too.
    EXPECT_EQ(st.LineText, "X = 1");
    EXPECT_EQ(st.LineNo, 2);
    EXPECT_TRUE(st.sourceFile.atEnd());
}

TEST_F(SourceReaderTest, LineNumbersBeyond16BitsDoNotOverflow) {
    st.sourceFile.openText("F00040000END");
    Compile::ReadSourceLine(st);
    // 40000 does not fit in 16 bits and is held at the largest value.
    EXPECT_EQ(st.LineNo, 32767);
}

TEST_F(SourceReaderTest, CutsStatementTokens) {
    // Blanks, tabs, brackets, dots, quotes and "=" end a token, but "-", "<" and ">" do not. So
    // A-B and X<>10 stay whole, while Y<=1 falls apart at the "=".
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"DIM I AS BYTE", {"DIM", "I", "AS", "BYTE"}},
        {"PRINT(A)", {"PRINT", "(", "A", ")"}},
        {"A.BIT3", {"A", ".", "BIT3"}},
        {"'note", {"'", "NOTE"}},
        {"A-B X<>10 Y<=1", {"A-B", "X<>10", "Y<", "=", "1"}},
        {"\tx  =\t\"s\"", {"X", "=", "\"", "S", "\""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(tokens(c.line), c.tokens);
    }
    tokens("dim Motor");
    // The helper ran on to the empty token at the end of the line, which clears the spelling as
    // well.
    EXPECT_EQ(st.TokenSpelling, "");
    // Back to the M of Motor, the fifth character.
    st.LinePos = 5;
    Compile::NextToken(st);
    EXPECT_EQ(st.Token, "MOTOR");
    EXPECT_EQ(st.TokenSpelling, "Motor");
}

TEST_F(SourceReaderTest, TokenEndsLeavePositionBehindTheBlankOrBeforeThePunctuation) {
    st.LineText = "DIM I(3)";
    st.LinePos = 1;
    st.LineLen = 9;
    Compile::NextToken(st);
    EXPECT_EQ(st.LinePos, 5); // behind the blank
    Compile::NextToken(st);
    EXPECT_EQ(st.Token, "I");
    EXPECT_EQ(st.LinePos, 6); // on the "("
}

TEST_F(SourceReaderTest, PeekLeavesThePositionWhereItWas) {
    st.LineText = "STRING * 20";
    st.LinePos = 1;
    st.LineLen = 12;
    Compile::NextToken(st);
    const auto pos = st.LinePos;
    Compile::PeekToken(st);
    // Peeking overwrites Token, so a caller that still needs the old one has to keep a copy.
    EXPECT_EQ(st.Token, "*");
    EXPECT_EQ(st.LinePos, pos);
    Compile::NextToken(st);
    EXPECT_EQ(st.Token, "*");
}

TEST_F(SourceReaderTest, DoubleByteCharactersAreNeverSplit) {
    // In code page 932 the trail byte of this character is "[", which alone ends a token.
    platform::setAnsiCodePage(932);
    EXPECT_EQ(tokens("X\x81\x5B=1"), (std::vector<std::string>{"X\x81\x5B", "=", "1"}));
    platform::setAnsiCodePage(0);
}

TEST(NameJudging, KeywordsNameStartsAndModifiers) {
    // Both checks answer -1 for yes and 0 for no, so LONG is not a keyword here and CON is one.
    EXPECT_EQ(Compile::IsNotKeyword("LONG"), -1);
    EXPECT_EQ(Compile::IsNotKeyword("CON"), 0);
    EXPECT_EQ(Compile::IsNotKeyword("ALIAS"), 0);
    EXPECT_EQ(Compile::IsBadNameStart("_X"), 0);
    EXPECT_EQ(Compile::IsBadNameStart("x"), 0);
    EXPECT_EQ(Compile::IsBadNameStart("\xC7\xD1"), 0);
    EXPECT_EQ(Compile::IsBadNameStart("1X"), -1);
    EXPECT_EQ(Compile::IsBadNameStart(""), -1);
    EXPECT_EQ(Compile::IsBadNameStart("@A"), -1);

    // The codes follow on from each other: bits 0 to 31, nibbles from 32, bytes from 40, words
    // from 44. NIB7 is thus 32 + 7 = 39. The LOW forms equal number 0, and lower case or a leading
    // zero is refused.
    struct Case {
        const char* word;
        int code;
    } cases[] = {{"BIT0", 0},   {"LOWBIT", 0}, {"BIT31", 31},   {"BIT32", -1}, {"NIB0", 32},  {"LOWNIB", 32},
                 {"NIB7", 39},  {"BYTE0", 40}, {"LOWBYTE", 40}, {"BYTE3", 43}, {"WORD0", 44}, {"LOWWORD", 44},
                 {"WORD1", 45}, {"WORDX", -1}, {"bit1", -1},    {"XBIT1", -1}, {"BIT01", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Compile::GetModifierCode(c.word), c.code);
    }
}

} // namespace
} // namespace kq
