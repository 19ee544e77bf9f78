// Text units, reverse search, word tests, RTF text, and reading, searching and saving a rich edit.
#include "editor/richengine/RichText.h"
#include "editor/richengine/RichEditUtil.h"
#include "editor/richengine/RtfText.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include "FakeRichEdit.h"
#include "RecordingPrompts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kq::qnt {
namespace {

using testing::FakeRichEdit;
using testing::RecordingPrompts;

// 日本 in 932 (both trail bytes are letters or symbols), 中文 in 936, and a half-width katakana.
const std::string kNihon932 = "\x93\xfa\x96\x7b";
const std::string kKatakanaA932 = "\xb1";
// In 932 each of these four bytes would be a half-width katakana, so the same string has 2 units
// in 936 and 4 in 932.
const std::string kChinese936 = "\xd6\xd0\xce\xc4";

// Sets 932 for the functions that take no code page argument, such as FxRichTextByteOffset, and
// resets it so that no test passes its setting on.
class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setAnsiCodePage(932); }
    void TearDown() override { platform::setAnsiCodePage(0); }
};

// A unit is one character, of one or two bytes, and CR LF together is one unit: "a\r\nb" has four
// bytes but three units.
TEST_F(RichTextTest, LengthCountsCharactersAndLineEndsByTheCodePage) {
    struct Case {
        std::string text;
        int codePage;
        int units;
    } cases[] = {
        {"a\r\nb", 932, 3},
        {kNihon932, 932, 2},
        {"\x83\x41", 932, 1},              // a trail byte that is the letter A
        {kKatakanaA932 + "Print", 932, 6}, // half-width katakana is one byte, one unit
        {kKatakanaA932 + kKatakanaA932, 932, 2},
        {kChinese936 + "\r\n", 936, 3},
        {"\xb1\xb1", 936, 1}, // the same bytes are one character in 936
        {"", 932, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FxRichTextLength(c.text, c.codePage), c.units) << c.text;
    // Two units in means past both double-byte characters, 4 bytes; in the next line a one-byte
    // katakana and the a make 2.
    EXPECT_EQ(FxRichTextByteOffset(kNihon932 + "ab", 2), 4u);
    EXPECT_EQ(FxRichTextByteOffset(kKatakanaA932 + "ab", 2), 2u);
}

TEST_F(RichTextTest, ReverseFindAndWordTests) {
    // The last hit wins, and hits may overlap: "aa" is found in "aaaa" at 0, 1 and 2. The last
    // argument set to true ignores case.
    EXPECT_EQ(FxReverseFindText("aaaa", "aa", false), 2);
    EXPECT_EQ(FxReverseFindText("xab", "AB", true), 1);
    EXPECT_EQ(FxReverseFindText("xab", "AB", false), -1);
    // "A" never matches the trail byte of a double-byte character.
    EXPECT_EQ(FxReverseFindText("\x83\x41", "A", false), -1);
    // The result is a byte offset: the second 日本 starts at byte 4, though at unit 2.
    EXPECT_EQ(FxReverseFindText(kNihon932 + kNihon932, kNihon932, false), 4);
    // Empty text is no word, yet FxIsAllDigits below accepts it.
    EXPECT_EQ(FxIsWordText("", false, false), 0);
    EXPECT_EQ(FxIsWordText("ab" + kNihon932, false, false), 1);
    EXPECT_EQ(FxIsWordText("a b", false, false), 0);
    EXPECT_EQ(FxIsWordText("a b", true, false), 1);
    EXPECT_EQ(FxIsWordText("a1", false, true), 1);
    EXPECT_EQ(FxIsAllDigits(""), 1);
    EXPECT_EQ(FxIsAllDigits("123"), 1);
    EXPECT_EQ(FxIsAllDigits("12a"), 0);
}

TEST_F(RichTextTest, RtfTextKeepsTheTextAndDropsTables) {
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 MS Gothic;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "\\f0 Print \\'93\\'fa\\par a\\{b\\}\\tab c\\u26085?}";
    EXPECT_EQ(RtfToPlainText(rtf), "Print " + std::string("\x93\xfa") + "\r\na{b}\tc" + "\x93\xfa");
    EXPECT_EQ(RtfToPlainText("not rtf"), "not rtf");
}

TEST_F(RichTextTest, RtfNumbersPastTheirRangeAreBounded) {
    const std::pair<const char*, std::string> cases[] = {
        {"{\\rtf\\u9999999999999999999}", ""},
        {"{\\rtf\\u9999999999999999999 x}", "x"},
        {"{\\rtf\\u-99999999999999999999 x}", "x"},
        {"{\\rtf\\u70000 x}", "x"},
        {"{\\rtf\\par99999999999999999999x}", "\r\nx"},
        // The fallback count stays at its bound: everything after the character is dropped.
        {"{\\rtf\\uc99999999999999999999 \\u26085??ab}", "\x93\xfa"},
    };
    for (const auto& [rtf, text] : cases)
        EXPECT_EQ(RtfToPlainText(rtf), text) << rtf;
}

TEST_F(RichTextTest, LinesLengthAndWindowText) {
    FakeRichEdit edit("ab\r\nc");
    // Five bytes make four units, as CR LF counts once; FxRichEditGetWindowText below still gives
    // both bytes back.
    EXPECT_EQ(FxRichEditGetTextLength(edit), 4);
    EXPECT_EQ(FxRichEditGetTextLength(FakeRichEdit("")), 0);
    std::string line;
    EXPECT_TRUE(FxRichEditGetLineText(edit, 1, line));
    EXPECT_EQ(line, "c");
    EXPECT_FALSE(FxRichEditGetLineText(edit, 2, line));
    EXPECT_EQ(FxRichEditGetWindowText(edit), "ab\r\nc");
}

TEST_F(RichTextTest, WordAtCaretWalksCharacters) {
    FakeRichEdit edit("a  Print x_y " + kNihon932 + "z");
    struct Case {
        int caret;
        std::string word;
    } cases[] = {{1, ""}, {5, "Print"}, {9, "x"}, {10, ""}, {11, "y"}, {13, kNihon932 + "z"}};
    for (const Case& c : cases) {
        edit.SetSel(c.caret, c.caret);
        EXPECT_EQ(FxRichEditWordAtCaret(edit), c.word) << c.caret;
    }
    // With a selection the selected text is returned, not the whole word around it.
    edit.SetSel(3, 5);
    EXPECT_EQ(FxRichEditWordAtCaret(edit), "Pr");
}

TEST_F(RichTextTest, FindDownUpAcrossChunkBordersAndLimits) {
    RecordingPrompts prompts;
    // A hit that crosses the 1024-unit border seen from the end, in double-byte text.
    std::string text(1029, 'x');
    text += "ab" + kNihon932 + "cd";
    text += std::string(1021, 'y');
    FakeRichEdit edit(text);
    FxFindRequest up;
    up.start = 0;
    up.end = edit.Units();
    up.text = "b" + kNihon932 + "c";
    ASSERT_EQ(edit.Units(), 2056); // the chunk border seen from the end lies at 1032
    // No kFindDown means searching up. The hit covers units 1030 to 1034 and so straddles the
    // border at 1032; a search that looked at each chunk alone would miss it.
    EXPECT_EQ(FxRichEditFindText(edit, 0, up, prompts), 1030);
    EXPECT_EQ(up.foundEnd, 1034);
    FxFindRequest down;
    down.start = 0;
    down.end = edit.Units();
    down.text = "AB";
    EXPECT_EQ(FxRichEditFindText(edit, kFindDown, down, prompts), 1029);
    EXPECT_EQ(FxRichEditFindText(edit, kFindDown | kFindMatchCase, down, prompts), -1);
    // The hit at 1029 has an x right before it, so it is no whole word.
    EXPECT_EQ(FxRichEditFindText(edit, kFindDown | kFindWholeWord, down, prompts), -1);
    EXPECT_TRUE(prompts.messages.empty());

    FxFindRequest limit;
    // 256 bytes is the longest search text taken. Both searches return -1, so only the message
    // tells a refusal from a plain miss.
    limit.text = std::string(256, 'q');
    EXPECT_EQ(FxRichEditFindText(edit, kFindDown, limit, prompts), -1);
    EXPECT_TRUE(prompts.messages.empty());
    limit.text += "q";
    EXPECT_EQ(FxRichEditFindText(edit, kFindDown, limit, prompts), -1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "|String too long");
}

TEST_F(RichTextTest, LoadAndSaveKeepTheBytes) {
    kq::testing::TempDir dir;
    const std::string path = (dir.path() / "x.RTF").string();
    std::ofstream(path) << "{\\rtf1 Hi\\par there}";
    FakeRichEdit edit("old");
    EXPECT_TRUE(FxRichEditLoadText(edit, path));
    // The control's text holds a bare CR where the RTF conversion gives CR LF.
    EXPECT_EQ(edit.Text(), "Hi\rthere");
    // Only the last extension decides, in either case: x.RTF is converted, while x.rtf.txt keeps
    // its RTF source as plain text.
    const std::string plain = (dir.path() / "x.rtf.txt").string();
    std::ofstream(plain) << "{\\rtf1 Hi}";
    EXPECT_TRUE(FxRichEditLoadText(edit, plain));
    EXPECT_EQ(edit.Text(), "{\\rtf1 Hi}");
    const std::string empty = (dir.path() / "empty.txt").string();
    // The call to flush makes this an expression that creates the file; without it the line would
    // declare a variable named empty.
    std::ofstream(empty).flush();
    EXPECT_TRUE(FxRichEditLoadText(edit, empty));
    EXPECT_EQ(edit.Units(), 0);
    EXPECT_TRUE(edit.notify);
    EXPECT_FALSE(FxRichEditLoadText(edit, (dir.path() / "missing").string()));

    // The line end must come out as CR LF again, and the lone katakana byte unchanged; the file is
    // read in binary mode to compare exact bytes.
    edit.SetText(kNihon932 + "\r\n" + kKatakanaA932);
    const std::string out = (dir.path() / "out.bas").string();
    EXPECT_TRUE(FxRichEditSaveText(edit, out));
    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, kNihon932 + "\r\n" + kKatakanaA932);
    // out.bas is a regular file, so no file can be created beneath it and saving must report
    // failure.
    EXPECT_FALSE(FxRichEditSaveText(edit, (dir.path() / "out.bas" / "x").string()));
}

TEST_F(RichTextTest, FontHeightConversions) {
    // 9 points at 96 dpi are 9 * 96 / 72 = 12, returned as a negative height. In twips, 1440 to
    // the inch, that is 12 * 1440 / 96 = 180.
    EXPECT_EQ(FxPointsToLogicalHeight(9, 96), -12);
    EXPECT_EQ(FxLogicalHeightToTwips(-12, 96), 180);
    EXPECT_EQ(FxTwipsToLogicalHeight(180, 96), -12);
    // 12 * 72 / 96 would be 9, but the expected value is half a point higher, so this does not
    // invert FxPointsToLogicalHeight exactly.
    EXPECT_DOUBLE_EQ(FxLogicalHeightToPoints(-12, 96), 9.5);
}

} // namespace
} // namespace kq::qnt
