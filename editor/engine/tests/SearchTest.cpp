// Search: the byte-string utilities, whole words and match case over double-byte text, one search
// step with wrap-around, replace and replace all.
#include "editor/engine/FindText.h"
#include "editor/engine/tests/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace kq::edt::test {
namespace {

// Checks searching and replacing in text kept as code page bytes, from plain strings up to the
// Find and Replace dialogs. The Fx functions return byte offsets in a string, FindInLine returns a
// character index within one line, and FindOneStep goes through the lines of a view, selects the
// match and wraps around. OnFindReplaceNotify handles the dialog's buttons and GotoStr a search by
// the host. Both act on the view's selection, so what one call selects decides what the next does.
// No match is -1, or the position (-1, -1).
TEST(Search, ByteStringUtilities) {
    EXPECT_EQ(FxFindText("count counter", "count", false, 0, true, false), 0);
    EXPECT_EQ(FxFindText("count counter", "counte", false, 0, true, false), -1);
    // As a whole word, the "count" inside "counter" at 0 is passed over and the one at 8 is found.
    EXPECT_EQ(FxFindText("counter count", "count", false, 0, true, false), 8);
    // Backwards from 13, the end of the text, the "count" inside "counter" at 6 is skipped and the
    // search goes on to 0.
    EXPECT_EQ(FxFindText("count counter", "count", false, 13, true, true), 0);
    EXPECT_EQ(FxFindText("Count", "count", true, 0, false, false), 0);
    EXPECT_EQ(FxFindText("Count", "count", false, 0, false, false), -1);
    std::vector<int> at;
    // Matches do not overlap: after the one at 0 the search goes on at 2, so 1 is not reported.
    FxFindAllSubstrings("aaaa", "aa", at, false);
    EXPECT_EQ(at, (std::vector<int>{0, 2}));
    // Matches begin at 0, 3 and 6; the one at 6 lies beyond the start 5, so 3 is the last that
    // counts.
    EXPECT_EQ(FxReverseFind("ab ab ab", "ab", false, 5), 3);
    EXPECT_EQ(FxFindInStringArray({"One", "two"}, "ONE", true, false), 0);
    EXPECT_EQ(FxFindInStringArray({"One", "two"}, "ONE", false, false), -1);
    EXPECT_EQ(FxFindInStringArray({"One", "network"}, "work", false, true), 1);
}

// One search within a line. The start and the expected result are character indexes; a start of -1
// with backward set means the end of the line.
struct LineCase {
    const char* name;
    int codePage;
    std::string line;
    std::string sub;
    bool noCase, wholeWord, backward;
    int start;
    int expected; // character index
};

TEST(Search, InsideALineCountsCharactersAndNeverSplitsOne) {
    // In the first case "abc" begins at byte 5 but at character 3, as each of the two Korean
    // characters takes two bytes. A search over bare bytes would also match the second byte of a
    // character, which several cases here rule out.
    const std::vector<LineCase> cases = {
        {"after a Korean word", 949, "\xC7\xD1\xB1\xDB abc", "abc", false, false, false, 0, 3},
        // 0x81 0x41 is one Korean character whose trail byte is the letter A.
        {"trail byte is no letter", 949, "\x81\x41x A", "A", false, false, false, 0, 3},
        {"trail byte does not end a match", 949, "x\x81\x41", "x\x81", false, false, false, 0, -1},
        {"case folding leaves trail bytes", 949, "\x81\x61", "\x81\x41", true, false, false, 0, -1},
        {"Korean word found whole", 949, "a \xC7\xD1\xB1\xDB b", "\xC7\xD1\xB1\xDB", false, true, false, 0,
         2},
        {"Korean text bounds a whole word", 949, "\xC7\xD1id\xC7\xD1", "id", false, true, false, 0, 1},
        {"Japanese trail byte is no letter", 932, "\x83\x41 A", "a", true, false, false, 0, 2},
        {"half-width katakana are single characters", 932, "\xB1\xB2\xB3", "\xB2", false, false, false, 0, 1},
        {"whole word skips a longer word", 949, "counter count", "count", false, true, false, 0, 8},
        {"match case", 949, "Print print", "print", false, false, false, 0, 6},
        {"ignore case", 949, "Print print", "print", true, false, false, 0, 0},
        {"backward from the end", 949, "ab \xC7\xD1 ab", "ab", false, false, true, -1, 5},
        {"backward ends before the start", 949, "ab \xC7\xD1 ab", "ab", false, false, true, 6, 0},
        {"forward from a start", 949, "ab ab", "ab", false, false, false, 1, 3},
    };
    for (const LineCase& c : cases) {
        // The code page decides how bytes pair up, so it is set before the search: 0xB1 0xB2 is
        // two characters under 932 but one under 949.
        ScopedCodePage cp(c.codePage);
        EXPECT_EQ(FindInLine(c.line, c.sub, c.noCase, c.start, c.wholeWord, c.backward), c.expected)
            << c.name;
    }
}

TEST(Search, StepSelectsTheMatchAndWrapsAround) {
    Editor e;
    e.load("\xC7\xD1 find\r\nnone\r\nFind me");
    stcFINDGJCHAR r;
    r.text = "find";
    r.length = 4;
    r.flags = FR_DOWN | FR_MATCHCASE;
    r.start.SetNPosition(1, 0);
    CEdtNPosition last;
    e.view.GetLastNPosition(last);
    r.end = last;
    FindOneStep(e.view, r, 1, 0);
    EXPECT_EQ(r.found, CEdtNPosition(0, 2)); // wrapped to the start, counted in characters
    EXPECT_EQ(e.view.GetSFCText(), "find");
    EXPECT_EQ(e.view.m_caret, CEdtNPosition(0, 2));
    // Starting on the only match, the search goes all the way round and returns to it instead of
    // reporting that nothing was found.
    FindOneStep(e.view, r, 1, 0);
    EXPECT_EQ(r.found, CEdtNPosition(0, 2)); // the only match (match case)
    r.flags = FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD;
    r.text = "fin";
    r.length = 3;
    r.start.SetNPosition(-1, -1);
    r.end.SetNPosition(-1, -1);
    FindOneStep(e.view, r, 1, 0);
    EXPECT_EQ(r.found, CEdtNPosition(-1, -1));
    // Exactly one message: the two successful steps before, wrap included, reported nothing.
    ASSERT_EQ(e.ops.messages.size(), 1u);
    EXPECT_EQ(e.ops.messages[0], "Search result: Finished searching 'fin'.");
}

TEST(Search, UpwardsSearchesBackFromTheSelectionThenWraps) {
    Editor e;
    e.load("x1 x2\r\nx3");
    e.select(0, 3, 0, 5); // x2 selected
    CEdtFindDialogState dialog;
    dialog.open = true;
    // FR_DOWN is missing, so the search goes up: from x2 to x1 at 0, and on the next call past the
    // top to x3 in the last line.
    OnFindReplaceNotify(e.view, dialog, FR_FINDNEXT, "x", "");
    EXPECT_EQ(e.view.GetBegin(), CEdtNPosition(0, 0));
    OnFindReplaceNotify(e.view, dialog, FR_FINDNEXT, "x", "");
    EXPECT_EQ(e.view.GetBegin(), CEdtNPosition(1, 0));
    EXPECT_EQ(e.view.m_lastFindText, "x");
}

TEST(Search, HostStringSearchSelectsTheFirstOccurrence) {
    Editor e;
    e.load("a Led led\r\nled");
    e.caret(1, 3);
    GotoStr(e.view, "led", 1);
    EXPECT_EQ(e.view.GetBegin(), CEdtNPosition(0, 6));
    GotoStr(e.view, "LED", 0);
    EXPECT_EQ(e.view.GetBegin(), CEdtNPosition(0, 2));
    // A search by the host must not change the text that the find dialog remembers.
    EXPECT_EQ(e.view.m_lastFindText, "");
}

TEST(Search, ReplaceReplacesAMatchingSelectionThenFindsTheNext) {
    Editor e;
    e.load("Led1 led2");
    CEdtFindDialogState dialog{1, true, {}};
    e.select(0, 7, 0, 9); // not a match: Replace only finds
    OnFindReplaceNotify(e.view, dialog, FR_REPLACE | FR_DOWN, "led", "Pin");
    EXPECT_EQ(e.text(), "Led1 led2");
    EXPECT_EQ(e.view.GetBegin(), CEdtNPosition(0, 0)); // wrapped
    // The previous call left "Led" selected, which matches as case is ignored, so this one
    // replaces it and then selects the next at 5.
    OnFindReplaceNotify(e.view, dialog, FR_REPLACE | FR_DOWN, "led", "Pin");
    EXPECT_EQ(e.text(), "Pin1 led2");
    EXPECT_EQ(e.view.GetBegin(), CEdtNPosition(0, 5));
    OnFindReplaceNotify(e.view, dialog, FR_REPLACE | FR_DOWN, "led", "Pin");
    EXPECT_EQ(e.text(), "Pin1 Pin2");
    // After the last replacement nothing is left to find, and the user is told so although the
    // text was changed.
    EXPECT_EQ(e.ops.messages.back(), "Search result: Finished searching 'led'.");
}

TEST(Search, ReplaceAllWorksDownwardsAndUndoesAsOne) {
    Editor e;
    e.load("\xC7\xD1 a\r\na \xC7\xD1 a");
    e.select(1, 0, 1, 1);
    CEdtFindDialogState dialog{1, true, {}};
    dialog.savedSelection = e.view;
    OnFindReplaceNotify(e.view, dialog, FR_REPLACEALL, "\xC7\xD1", "\xB1\xDB\xB1\xDB");
    EXPECT_EQ(e.text(), "\xB1\xDB\xB1\xDB a\r\na \xB1\xDB\xB1\xDB a");
    EXPECT_TRUE(e.ops.messages.empty());
    EXPECT_EQ(e.view.m_findFlags & static_cast<int>(FR_DOWN), 0); // the dialog keeps Up
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "\xC7\xD1 a\r\na \xC7\xD1 a");

    e.select(0, 1, 0, 2);
    dialog.savedSelection = e.view;
    e.caret(1, 1);
    // 0xC7 is only the first byte of a character in this text, so it matches nothing and the text
    // stays as it is.
    OnFindReplaceNotify(e.view, dialog, FR_REPLACEALL | FR_WHOLEWORD, "\xC7", "x");
    EXPECT_EQ(e.ops.messages.size(), 1u);
    EXPECT_EQ(e.view.GetBegin(), CEdtNPosition(0, 1)); // the selection from when the dialog opened
}

TEST(Search, F3FindClosesTheFindDialogAfterAFind) {
    for (int f3 : {0, 1}) {
        Editor e;
        e.options.SetInt(kOptF3Find, f3);
        e.load("one two");
        // The first field tells the dialogs apart: with 0 the dialog closes after a find when the
        // option is set, with 1 it stays open.
        CEdtFindDialogState dialog{0, true, {}};
        // The return value tells the caller that the dialog was closed, in step with dialog.open.
        EXPECT_EQ(OnFindReplaceNotify(e.view, dialog, FR_FINDNEXT | FR_DOWN, "two", ""), f3 == 1);
        EXPECT_EQ(dialog.open, f3 == 0);
        dialog = {1, true, {}};
        EXPECT_FALSE(OnFindReplaceNotify(e.view, dialog, FR_FINDNEXT | FR_DOWN, "one", ""));
    }
}

} // namespace
} // namespace kq::edt::test
