// The receive stream as bytes in and screen lines out: printable runs, every screen code, locates
// split across reads, double-byte text split across reads, the full pane.
#include "terminal/TermStream.h"

#include "platform/CodePage.h"
#include "terminal/TermControlCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kq {
namespace {

using Lines = std::vector<std::string>;

std::string utf8(const std::u32string& line) {
    std::string out;
    for (char32_t c : line) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

Lines linesOf(const TermScreen& s) {
    Lines out;
    for (std::size_t i = 0; i < s.lineCount(); ++i)
        out.push_back(utf8(s.line(i)));
    return out;
}

struct Case {
    const char* name;
    std::vector<std::string> reads; // one entry per read of the port
    Lines lines;
    std::size_t caretLine, caretColumn;
};

std::string b(std::initializer_list<int> bytes) {
    std::string s;
    for (int v : bytes)
        s.push_back(static_cast<char>(v));
    return s;
}

class StreamCases : public ::testing::TestWithParam<Case> {};

TEST_P(StreamCases, ScreenAfterTheBytes) {
    const Case& c = GetParam();
    TermScreen screen;
    TermStream stream(screen, 1252);
    for (const std::string& read : c.reads)
        stream.feed(read);
    EXPECT_EQ(linesOf(screen), c.lines);
    EXPECT_EQ(screen.caretLine(), c.caretLine);
    EXPECT_EQ(screen.caretColumn(), c.caretColumn);
    std::size_t size = screen.lineCount() - 1;
    for (std::size_t i = 0; i < screen.lineCount(); ++i)
        size += screen.line(i).size();
    EXPECT_EQ(screen.size(), size) << "the pane's character count drifted";
}

const Case kCases[] = {
    {"CrAloneDoesNothing", {"AB\rC"}, {"ABC"}, 0, 3},
    {"CrLfBreaksTheLine", {"AB\r\nC"}, {"AB", "C"}, 1, 1},
    {"LfAloneKeepsTheColumn", {"AB\nC"}, {"AB", "  C"}, 1, 3},
    {"CrLfSplitAcrossReads", {"AB\r", "\nC"}, {"AB", "C"}, 1, 1},
    {"GoxyOnEmptyPane", {b({2, 5, 3})}, {"", "", "", "     "}, 3, 5},
    {"GoxyThenTextOverwrites", {"hello\r\nworld" + b({2, 1, 0}) + "XY"}, {"hXYlo", "world"}, 0, 3},
    {"GoxySplitAcrossReads", {b({2}), b({4, 1}) + "Z"}, {"", "    Z"}, 1, 5},
    {"GoxyArgumentsMayBeCodes", {b({2, 2, 0}) + "Q"}, {"  Q"}, 0, 3},
    {"ClearEmptiesTheScreen", {"old\r\ntext" + b({0}) + "new"}, {"new"}, 0, 3},
    {"PendingRunIsWrittenBeforeClear", {"abc" + b({0})}, {""}, 0, 0},
    {"HomeThenOverwrite", {"abcd\r\nefgh" + b({1}) + "XY"}, {"XYcd", "efgh"}, 0, 2},
    {"OverwriteRunsOverTheLineBreak", {"ab\r\ncd" + b({1}) + "WXY"}, {"WXYcd"}, 0, 3},
    {"CsleStopsAtLineStart", {"ab\r\nc" + b({3, 3, 3})}, {"ab", "c"}, 1, 0},
    {"CsriInsideMovesRight", {"abc" + b({1, 4})}, {"abc"}, 0, 1},
    {"CsriAtLineEndAddsSpace", {"ab" + b({4, 4}) + "c"}, {"ab  c"}, 0, 5},
    {"CsupOnFirstLineDoesNothing", {"ab" + b({5})}, {"ab"}, 0, 2},
    {"CsupKeepsTheColumn", {"abcd\r\nxy" + b({5}) + "Z"}, {"abZd", "xy"}, 0, 3},
    {"CsdnAddsLineAndSpaces", {"abc" + b({6})}, {"abc", "   "}, 1, 3},
    {"BkspDeletesBefore", {"abc" + b({8})}, {"ab"}, 0, 2},
    {"BkspAtColumnZeroDoesNothing", {"ab\r\n" + b({8}) + "c"}, {"ab", "c"}, 1, 1},
    {"ClrriCutsTheLine", {"abcdef\r\nxyz" + b({5, 3, 3, 11})}, {"a", "xyz"}, 0, 1},
    {"ClrdnCutsEverythingAfter", {"abc\r\ndef\r\nghi" + b({2, 1, 1, 12})}, {"abc", "d"}, 1, 1},
    {"TabIsPrintable", {"a\tb"}, {"a\tb"}, 0, 3},
    {"HighBytesInCodePage", {"caf\xe9"}, {"caf\xc3\xa9"}, 0, 4},
};

INSTANTIATE_TEST_SUITE_P(TermStream, StreamCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TermStream, BellsAreCountedNotRungOneByOne) {
    TermScreen screen;
    TermStream stream(screen, 1252);
    EXPECT_EQ(stream.feed(b({7, 'a', 7, 7})), 3);
    EXPECT_EQ(stream.feed("x"), 0);
    EXPECT_EQ(linesOf(screen), Lines{"ax"});
}

TEST(TermStream, DoubleByteCharacterSplitAcrossReadsIsShownWhole) {
    // "한" in code page 949 is B0 A1 ... use the converter itself for the expected text.
    const std::string han = platform::fromUtf8(949, "\xed\x95\x9c");
    ASSERT_EQ(han.size(), 2u);
    TermScreen screen;
    TermStream stream(screen, 949);
    stream.feed("A" + han.substr(0, 1));
    EXPECT_EQ(linesOf(screen), Lines{"A"});
    EXPECT_EQ(stream.heldBytes(), han.substr(0, 1));
    stream.feed(han.substr(1) + "B");
    EXPECT_EQ(linesOf(screen), Lines{"A\xed\x95\x9c"
                                     "B"});
    EXPECT_EQ(screen.caretColumn(), 3u); // one column for the double-byte character
    EXPECT_TRUE(stream.heldBytes().empty());
}

TEST(TermStream, TrailByteThatLooksLikeALeadByteIsNotHeld) {
    // Both bytes of this character lie in the lead range; the read ends with a whole character.
    const std::string ch = platform::fromUtf8(949, "\xea\xb0\x80"); // 가 = B0 A1
    TermScreen screen;
    TermStream stream(screen, 949);
    stream.feed(ch + ch);
    EXPECT_TRUE(stream.heldBytes().empty());
    EXPECT_EQ(linesOf(screen), Lines{"\xea\xb0\x80\xea\xb0\x80"});
}

TEST(TermScreen, FullPaneStartsANewScreen) {
    TermScreen screen;
    screen.write(std::u32string(TermScreen::kFullMark - 1, U'x'));
    EXPECT_EQ(screen.size(), TermScreen::kFullMark - 1);
    screen.write(U"y");
    EXPECT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen.line(0), U"y");
    // Just below the mark nothing is lost.
    TermScreen below;
    below.write(std::u32string(TermScreen::kFullMark - 2, U'x'));
    below.write(U"y");
    EXPECT_EQ(below.size(), TermScreen::kFullMark - 1);
}

// No stream of bytes can grow the pane past its limit, whichever code grows it: line downs padded
// to a far column, spaces added at a line's end, one endless printable run.
TEST(TermScreen, NoCodeGrowsThePanePastItsLimit) {
    const std::string goxyFarRight = b({kTermGoxy, 255, 0});
    struct Growth {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"line downs at column 255", goxyFarRight + std::string(4096, static_cast<char>(kTermCsdn))},
        {"line feeds at column 255", goxyFarRight + std::string(4096, static_cast<char>(kTermLf))},
        {"spaces at a line's end", std::string(1100000, static_cast<char>(kTermCsri))},
        {"one endless run", std::string(3000000, 'x')},
    };
    for (const Growth& g : cases) {
        TermScreen screen;
        TermStream stream(screen, 1252);
        // Fed in pieces and whole, since a read may hold any part of it.
        for (std::size_t at = 0; at < g.bytes.size(); at += 65536)
            stream.feed(g.bytes.substr(at, 65536));
        EXPECT_LE(screen.size(), TermScreen::kPaneLimit) << g.name;
        TermScreen whole;
        TermStream wholeStream(whole, 1252);
        wholeStream.feed(g.bytes);
        EXPECT_LE(whole.size(), TermScreen::kPaneLimit) << g.name;
        std::size_t counted = whole.lineCount() - 1;
        for (std::size_t i = 0; i < whole.lineCount(); ++i)
            counted += whole.line(i).size();
        EXPECT_EQ(counted, whole.size()) << g.name;
        EXPECT_LE(whole.caretLine(), whole.lineCount() - 1) << g.name;
        EXPECT_LE(whole.caretColumn(), whole.line(whole.caretLine()).size()) << g.name;
        // The next text still shows: the full pane starts a new screen for it.
        wholeStream.feed("ok");
        EXPECT_NE(utf8(whole.line(whole.caretLine())).find("ok"), std::string::npos) << g.name;
    }
}

TEST(TermScreen, OverwritingWithALineBreakSplitsTheLine) {
    TermScreen screen;
    screen.write(U"abcdef");
    screen.home();
    screen.write(U"X\nY");
    EXPECT_EQ(screen.lineCount(), 2u);
    EXPECT_EQ(screen.line(0), U"X");
    EXPECT_EQ(screen.line(1), U"Ydef");
    EXPECT_EQ(screen.size(), 6u);
}

} // namespace
} // namespace kq
