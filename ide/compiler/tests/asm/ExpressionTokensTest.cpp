// Expression tokens, number literal values and SINGLE parsing.
#include <gtest/gtest.h>

#include <clocale>

#include "ide/compiler/ExpressionTokens.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Feeds text to the expression tokenizer and the number parsers and compares what comes back.
// SetExpressionBuffer stores the text in the CompilerState, and NextExpressionToken takes one
// token at a time from it until an empty token marks the end. This helper collects the tokens up
// to that mark, so an empty token in mid-text ends the list too and leaves the rest in the buffer.
// The limit of 50 rounds keeps a tokenizer that stops advancing from hanging the run. The literal
// tests below need no state.
std::vector<std::string> expressionTokens(CompilerState& st, const std::string& text) {
    Compile::SetExpressionBuffer(st, text);
    std::vector<std::string> out;
    for (int guard = 0; guard < 50; ++guard) {
        std::string t = Compile::NextExpressionToken(st);
        if (t.empty())
            break;
        out.push_back(t);
    }
    return out;
}

TEST(ExpressionTokens, CutsOperatorsMembersAndLiterals) {
    testing::TempDir dir;
    CompilerState st(nullptr, dir.path());
    using V = std::vector<std::string>;
    // A dot stays in its token when text stands before it and a digit behind it, as in 1.5 and
    // A.5; elsewhere it comes back as "@". The pair "><" is turned into "<>", while "=>" stays two
    // tokens. Quoted text keeps its case.
    struct Case {
        const char* text;
        V tokens;
    } cases[] = {
        {"A+B", V{"A", "+", "B"}},
        {"a + b", V{"A", "+", "B"}},
        {"A.BIT3", V{"A", "@", "BIT3"}},
        {".5", V{"@", "5"}},
        {"1.5*A.5", V{"1.5", "*", "A.5"}},
        {"X=\"Ab\"", V{"X", "=", "\"Ab\""}},
        {"<> <= >= << >>", V{"<>", "<=", ">=", "<<", ">>"}},
        {"><", V{"<>"}},
        {"=>", V{"=", ">"}},
        {"A<B", V{"A", "<", "B"}},
        {"&H1F AND &B1", V{"&H1F", "AND", "&B1"}},
        {"A MOD(B)", V{"A", "MOD", "(", "B", ")"}},
        {"F(x,y)", V{"F", "(", "X", ",", "Y", ")"}},
        {"   ", V{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expressionTokens(st, c.text), c.tokens);
    }
}

TEST(ExpressionTokens, DoubleByteCharactersStayWhole) {
    testing::TempDir dir;
    CompilerState st(nullptr, dir.path());
    // In code page 932 these trail bytes are "[" and "a": neither may split or change case.
    platform::setAnsiCodePage(932);
    // Upper-casing byte by byte would turn 83 61 into 83 41, a different character.
    EXPECT_EQ(expressionTokens(st, "x\x81\x5B+\x83\x61"),
              (std::vector<std::string>{"X\x81\x5B", "+", "\x83\x61"}));
    // The code page is not part of the state object, so it has to be set back for the tests that
    // follow.
    platform::setAnsiCodePage(0);
}

TEST(ExpressionTokens, AnUnterminatedQuoteLeavesTheRestAsOrdinaryTokens) {
    testing::TempDir dir;
    CompilerState st(nullptr, dir.path());
    // The characters before the quote come back as they are, not upper-cased.
    Compile::SetExpressionBuffer(st, "ab\"cd e");
    EXPECT_EQ(Compile::NextExpressionToken(st), "ab");
    EXPECT_EQ(Compile::NextExpressionToken(st), "CD");
    EXPECT_EQ(Compile::NextExpressionToken(st), "E");
    // A quote with nothing before it gives the empty text once, then the rest.
    EXPECT_EQ(expressionTokens(st, "\"x"), std::vector<std::string>{});
    // The helper stopped at the empty token, and X is still waiting in the same buffer.
    EXPECT_EQ(Compile::NextExpressionToken(st), "X");
}

TEST(NumberLiteral, ValuesOfEveryNotation) {
    // Hex values up to FFFF are read as signed 16-bit numbers, so &HFFFF is -1 while &H10000 is
    // 65536. Decimal overflow gives 0, but 32 binary ones stop at 0x7FFFFFFF. The lower-case
    // prefix &h is not recognised here.
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"&HFF", 255},
        {"0XFF", 255},
        {"$FF", 255},
        {"&B101", 5},
        {"0B101", 5},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H7FFFFFFF", 0x7FFFFFFF},
        {"1.5", 0},
        {"A1", 0},
        {"12345678901", 0},
        {"12AB", 12},
        {"  42", 42},
        {"1E3", 1000},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"\"5\"", 0},
        {"", 0},
        {"&hFF", 0},
        {"&B11111111111111111111111111111111", 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The parser takes a string it can change, because it strips leading blanks from its
        // argument.
        std::string text = c.text;
        EXPECT_EQ(Compile::ParseNumberLiteral(text), c.value);
    }
    std::string blanks = "   7";
    Compile::ParseNumberLiteral(blanks);
    EXPECT_EQ(blanks, "7");
}

TEST(NumberLiteral, SingleIgnoresTheLocalesDecimalSeparator) {
    const float expected = 3.3f;
    EXPECT_EQ(Compile::ParseSingle("3.3"), expected);
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the text behind the returned pointer, so the name is
    // copied first.
    const std::string restore = saved ? saved : "C";
    // German writes a decimal comma, at which a locale-dependent parser would stop and return 3.
    // Where neither locale is installed, this check is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE")) {
        EXPECT_EQ(Compile::ParseSingle("3.3"), expected);
    }
    std::setlocale(LC_NUMERIC, restore.c_str());
    EXPECT_EQ(Compile::ParseSingle("1.5"), 1.5f);
}

} // namespace
} // namespace kq
