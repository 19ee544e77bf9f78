// Edits with undo and redo: typing groups, replaced selections, splits, pastes, full lines.
#include "editor/engine/tests/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace kq::edt::test {
namespace {

// Drives a test editor through typing, keys, pastes and direct calls, and compares text, caret and
// recorded steps after the edit and again after YUndo and YRedo. An edit is kept as one or more
// steps, and m_chained ties a step to the one after it, so that a single YUndo or YRedo carries a
// whole unit. The later tests turn to the line limit, kMaxLineChars: an edit that would pass it
// either breaks the line or is refused, and undo must still give back the starting text. For
// these, loadExactly prepares lines that are full to the last character, and a table of cases runs
// through one common check. No test shares an editor with another, so steps can't leak between
// them.
constexpr unsigned char kBack = 0x08;
constexpr unsigned char kReturn = 0x0D;
constexpr unsigned char kDelete = 0x2E;

// Both modes record three steps for "abc"; only the chaining differs. With kOptCharLevelUndo at 0
// one undo goes from "x = abc" to "x = ", at 1 it stops at "x = ab".
TEST(Undo, TypedCharactersUndoAsOneUnitUnlessCharacterLevel) {
    for (int charLevel : {0, 1}) {
        Editor e;
        e.options.SetInt(kOptCharLevelUndo, charLevel);
        e.load("x = ");
        e.caret(0, 4);
        e.type("abc");
        ASSERT_EQ(e.text(), "x = abc");
        ASSERT_EQ(e.view.GetStepCount(), 3);
        // The flag sits on the earlier step and points forward, so the newest step keeps 0 and
        // closes the unit.
        EXPECT_EQ(e.view.StepAt(0)->m_chained, charLevel ? 0 : 1);
        EXPECT_EQ(e.view.StepAt(1)->m_chained, charLevel ? 0 : 1);
        EXPECT_EQ(e.view.StepAt(2)->m_chained, 0);
        e.view.YUndo(1, 1);
        EXPECT_EQ(e.text(), charLevel ? "x = ab" : "x = ") << charLevel;
        e.view.YRedo(1, 1);
        EXPECT_EQ(e.text(), "x = abc");
        EXPECT_EQ(e.view.m_caret, CEdtNPosition(0, 7));
    }
}

// In the 932 case the second byte of the wide character is 0x41, which alone would be the letter
// A, so code that works byte by byte would split the pair.
TEST(Undo, DoubleByteTypingAndDeletingKeepsWholeCharacters) {
    for (int cp : {949, 932}) {
        Editor e(cp);
        e.load("ab");
        e.caret(0, 1);
        const std::string wide = cp == 949 ? "\xC7\xD1" : "\x83\x41";
        e.type(wide + (cp == 932 ? "\xB1" : "z")); // 932: a half-width katakana is one byte
        EXPECT_EQ(e.text(), "a" + wide + (cp == 932 ? "\xB1" : "z") + "b");
        // Characters are counted here, not bytes: "a", the wide character, the single-byte one and
        // "b" make 4, though the line holds 5 bytes.
        EXPECT_EQ(e.view.XJCIndexToJCCount_(0, -1), 4);
        e.key(kBack);
        e.key(kBack);
        EXPECT_EQ(e.text(), "ab") << cp;
        // Each Backspace is a unit of its own. If the two were chained, the second undo would
        // already take back the typing and leave "ab".
        e.view.YUndo(1, 1);
        e.view.YUndo(1, 1);
        EXPECT_EQ(e.text(), "a" + wide + (cp == 932 ? "\xB1" : "z") + "b");
    }
}

// Deleting "hello" and inserting "w" are two steps, chained so that the selection never comes back
// halfway.
TEST(Undo, TypingOverASelectionRestoresItInOneUndo) {
    Editor e;
    e.load("print \"hello\"");
    e.select(0, 7, 0, 12);
    e.type("w");
    ASSERT_EQ(e.text(), "print \"w\"");
    ASSERT_EQ(e.view.GetStepCount(), 2);
    EXPECT_EQ(e.view.StepAt(0)->m_kind, kGUKMDelete);
    EXPECT_EQ(e.view.StepAt(0)->m_chained, 1);
    EXPECT_EQ(e.ops.redraws.back(), "201/100");
    // The "x" starts a new unit although it directly follows the "w": the first undo removes only
    // "x", the second removes "w" and restores "hello".
    e.type("x");
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "print \"w\"");
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "print \"hello\"");
}

// The tab counts as one character, so column 3 lies after "ab". The new line starts at column 0
// with the old rest " cd"; the tab is not copied as an indent.
TEST(Undo, EnterSplitsAndUndoJoinsAtTheSplitPoint) {
    Editor e;
    e.load("\tab cd");
    e.caret(0, 3);
    e.key(kReturn);
    EXPECT_EQ(e.text(), "\tab\r\n cd");
    EXPECT_EQ(e.view.m_caret, CEdtNPosition(1, 0));
    EXPECT_EQ(e.view.GetLastYUStep()->m_kind, kTLSplit);
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "\tab cd");
    EXPECT_EQ(e.view.m_caret, CEdtNPosition(0, 3));
    EXPECT_EQ(e.ops.redraws.back(), "202");
}

TEST(Undo, PastedLinesUndoExactlyAndRedoPutsTheCaretAfterThem) {
    Editor e;
    e.load("start end");
    e.caret(0, 6);
    // The first pasted line joins the text before the caret and the last one the text after it.
    // "three " has 6 characters, so the caret ends at (2, 6), just before "end".
    e.view.FCTReplace("one\r\ntwo \xC7\xD1\r\nthree ", 1, 1, 0);
    EXPECT_EQ(e.text(), "start one\r\ntwo \xC7\xD1\r\nthree end");
    EXPECT_EQ(e.view.m_caret, CEdtNPosition(2, 6));
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "start end");
    e.view.YRedo(1, 1);
    EXPECT_EQ(e.text(), "start one\r\ntwo \xC7\xD1\r\nthree end");
    EXPECT_EQ(e.view.m_caret, CEdtNPosition(2, 6));
}

// The selection leaves "a" from the first line and "cc" from the third. The pasted "X" and "Y"
// attach to these, and one undo must bring back all three lines.
TEST(Undo, ReplacingAMultiLineSelectionIsOneUnit) {
    Editor e;
    e.load("aaa\r\nbbb\r\nccc");
    e.select(0, 1, 2, 1);
    e.view.FCTReplace("X\r\nY", 1, 1, 0);
    EXPECT_EQ(e.text(), "aX\r\nYcc");
    EXPECT_EQ(e.ops.redraws.back(), "201/101");
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "aaa\r\nbbb\r\nccc");
}

TEST(Undo, NewEditDropsWhatCouldBeRedone) {
    Editor e;
    e.load("");
    e.caret(0, 0);
    e.type("ab");
    e.key(kReturn);
    e.type("c");
    // "ab", the line break and "c" are three units, as Enter ends the typing group. Two undos
    // therefore leave "ab", with the break and "c" waiting to be redone.
    e.view.YUndo(1, 1);
    e.view.YUndo(1, 1);
    ASSERT_EQ(e.view.IsYRedoable(), 1);
    e.type("z");
    EXPECT_EQ(e.view.IsYRedoable(), 0);
    EXPECT_EQ(e.text(), "abz");
}

// The step is built by hand and performed directly, without passing through the undo buffer.
// Performing a kUKMInsert step takes its fragment out: "b" at column 1 leaves "ac".
TEST(Undo, KindTextsOfPerformedSteps) {
    Editor e;
    e.load("abc");
    auto step = std::make_unique<CEdtYUStep>(&e.view);
    step->m_kind = kUKMInsert;
    step->m_selA.m_caret.SetNPosition(0, 1);
    step->m_fragment.MakeSTLine(0, 'b', 0);
    EXPECT_EQ(step->KMAPerform(1, 0, 0, 0, nullptr), "200");
    EXPECT_EQ(e.text(), "ac");
    EXPECT_EQ(UndoActionKindName(kGUKMDelete), "GUKMDelete");
    // A number that is no known kind gives an empty name, and 0 as its inverse, instead of
    // failing.
    EXPECT_EQ(UndoActionKindName(7), "");
    EXPECT_EQ(InvertUndoActionKind(kTLJoin), kTLSplit);
    EXPECT_EQ(InvertUndoActionKind(150), 0);
}

TEST(Undo, JoinsAndDeletesAtLineEnds) {
    Editor e;
    e.load("ab\r\ncd");
    e.caret(0, 2);
    e.key(kDelete);
    EXPECT_EQ(e.text(), "abcd");
    e.caret(0, 4);
    e.key(kDelete); // at the end of the text: nothing
    e.caret(0, 0);
    e.key(kBack); // at the start of the text: nothing
    EXPECT_EQ(e.text(), "abcd");
    // Only the join was recorded. Keys that change nothing must not add a step, or the next undo
    // would seem to do nothing.
    EXPECT_EQ(e.view.GetStepCount(), 1);
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "ab\r\ncd");
    // A join that would pass 2048 characters is refused.
    e.load(std::string(2000, 'a') + "\r\n" + std::string(100, 'b'));
    e.caret(1, 0);
    e.key(kBack);
    EXPECT_EQ(e.view.GetLineCount(), 2);
}

TEST(Undo, TypingIntoAFullLineBreaksItAfterTheNewCharacter) {
    Editor e;
    const std::string full(kMaxLineChars, 'f');
    // The text is loaded one character short and filled by typing, as loading a full line would
    // add an empty line after it.
    e.load(full.substr(1) + "\r\nnext");
    e.caret(0, kMaxLineChars - 1);
    e.type("f");
    ASSERT_EQ(e.text(), full + "\r\nnext");
    e.caret(0, 10);
    // The full line has no room, so it is cut behind the new character: 10 "f" and "N" stay, and
    // the remaining kMaxLineChars - 10 characters move to a line of their own. One undo removes
    // both the character and the break.
    e.type("N");
    ASSERT_EQ(e.view.GetLineCount(), 3);
    EXPECT_EQ(e.line(0), std::string(10, 'f') + "N");
    EXPECT_EQ(e.view.XJCIndexToJCCount_(1, -1), kMaxLineChars - 10);
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), full + "\r\nnext");
    // At the end of a full last line the character opens a new line.
    e.load(full.substr(1));
    e.caret(0, kMaxLineChars - 1);
    e.type("f");
    e.type("E");
    EXPECT_EQ(e.text(), full + "\r\nE");
    // Takes back "E" together with the line it opened, but not the "f" typed just before it.
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), full);
}

TEST(Undo, PasteKeepsEveryLineWithinTheLimit) {
    Editor e;
    e.load(std::string(2000, 'o'));
    e.caret(0, 1000);
    // 1000 + 500 + 1000 characters would not fit on one line, so the text behind the caret moves
    // down: 1500 stay and 1000 follow.
    e.view.FCTReplace(std::string(500, 'p'), 1, 1, 0);
    ASSERT_EQ(e.view.GetLineCount(), 2);
    EXPECT_EQ(e.view.XJCIndexToJCCount_(0, -1), 1500);
    EXPECT_EQ(e.view.XJCIndexToJCCount_(1, -1), 1000);
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), std::string(2000, 'o'));
    e.caret(0, 0);
    e.view.FCTReplace(std::string(5000, 'q'), 1, 1, 0);
    for (int i = 0; i < e.view.GetLineCount(); ++i)
        EXPECT_LE(e.view.XJCIndexToJCCount_(i, -1), kMaxLineChars);
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), std::string(2000, 'o'));
}

// Loads a text whose lines may hold exactly the limit (the loader would let such a line go on
// on an empty line of its own): their last characters are typed, and the undo buffer is emptied.
void loadExactly(Editor& e, const std::string& text) {
    std::string shortened;
    // Index of each full line with the character cut from it.
    std::vector<std::pair<int, std::string>> last;
    std::size_t start = 0;
    for (int index = 0;; ++index) {
        const std::size_t end = text.find("\r\n", start);
        // With npos as the count, substr takes the rest of the text, which covers the last line.
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (line.size() == static_cast<std::size_t>(kMaxLineChars)) {
            last.emplace_back(index, line.substr(line.size() - 1));
            line.pop_back();
        }
        shortened += line;
        if (end == std::string::npos)
            break;
        shortened += "\r\n";
        start = end + 2;
    }
    e.load(shortened);
    // The stored indexes still hold, since typing into the one free place of a line adds no new
    // line.
    for (const auto& [line, character] : last) {
        e.caret(line, kMaxLineChars - 1);
        e.type(character);
    }
    // Without this the typed last characters could be undone too, and undoing everything would end
    // at the shortened text.
    e.view.ResetYUBuffer();
}

TEST(Undo, NoEditMakesALineLongerThanTheLimitAndUndoRestoresTheText) {
    const std::string full(kMaxLineChars, 'f');
    const std::string a(2000, 'a');
    const std::string b(2000, 'b');
    const std::string twoLines = a + "\r\n" + b;
    struct Case {
        const char* name;
        std::string text;
        CEdtNPosition anchor; // line -1: no selection
        CEdtNPosition caret;
        std::function<void(Editor&)> edit;
        std::string expected; // empty: refused, the text stays
    };
    const CEdtNPosition none(-1, 0);
    // Long lines shown as their lengths and ends.
    auto shape = [](const std::string& text) {
        std::string out;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find("\r\n", start);
            const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
            // For example, 2000 "a" followed by "x" give "[2001:ax]", and an empty line gives
            // "[0]".
            out += "[" + std::to_string(line.size()) +
                   (line.empty() ? "" : ":" + line.substr(0, 1) + line.back()) + "]";
            if (end == std::string::npos)
                return out;
            start = end + 2;
        }
    };
    // Removing the break in twoLines would make a line of 4000 characters, so keys and typing are
    // refused there. A paste is not: it puts its text in and keeps a break, giving 2001 and 2000
    // characters. The paste of two lines needs no added break, as its own one leaves 1992 on
    // either side.
    const Case cases[] = {
        {"paste at the end of a full line before a full line",
         full + "\r\n" + full,
         none,
         {0, kMaxLineChars},
         [](Editor& e) { e.view.FCTReplace("wxyz", 1, 1, 0); },
         full + "\r\nwxyz\r\n" + full},
        {"paste at the end of the full last line",
         full,
         none,
         {0, kMaxLineChars},
         [](Editor& e) { e.view.FCTReplace("wxyz", 1, 1, 0); },
         full + "\r\nwxyz"},
        {"Delete over a selected line break",
         twoLines,
         {0, 2000},
         {1, 0},
         [](Editor& e) { e.key(kDelete); },
         ""},
        {"Delete at the end of the line", twoLines, none, {0, 2000}, [](Editor& e) { e.key(kDelete); }, ""},
        {"Backspace over a selected line break",
         twoLines,
         {0, 2000},
         {1, 0},
         [](Editor& e) { e.key(kBack); },
         ""},
        {"typing over a selected line break",
         twoLines,
         {0, 2000},
         {1, 0},
         [](Editor& e) { e.type("x"); },
         ""},
        {"Tab over a selected line break", twoLines, {0, 2000}, {1, 0}, [](Editor& e) { e.type("\t"); }, ""},
        {"paste over a selected line break",
         twoLines,
         {0, 2000},
         {1, 0},
         [](Editor& e) { e.view.FCTReplace("x", 1, 1, 0); },
         a + "x\r\n" + b},
        {"paste over the whole of a full line",
         full,
         {0, 0},
         {0, kMaxLineChars},
         [](Editor& e) { e.view.FCTReplace("y", 1, 1, 0); },
         "y"},
        {"paste of lines over a selected line break",
         twoLines,
         {0, 1990},
         {1, 10},
         [](Editor& e) { e.view.FCTReplace("12\r\n34", 1, 1, 0); },
         std::string(1990, 'a') + "12\r\n34" + std::string(1990, 'b')},
        {"overwrite at the end of the full last line",
         full,
         none,
         {0, kMaxLineChars},
         [](Editor& e) {
             // Nothing lies under the caret at the end of the line, so overwriting has to add a
             // character, and on a full line that opens a new one.
             e.view.m_editMode = 2;
             e.type("x");
         },
         full + "\r\nx"},
        {"a replacing character at the end of the full last line",
         full,
         none,
         {0, kMaxLineChars},
         [](Editor& e) { e.view.AsVEdit(0xC7, 0xD1, 1, 1, 0, 1); },
         full + "\r\n\xC7\xD1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        loadExactly(e, c.text);
        e.caret(c.caret.m_line, c.caret.m_char);
        // The line -1 of "none" is only a mark in the table and must not reach the view.
        if (c.anchor.m_line >= 0)
            e.view.m_anchor = c.anchor;
        c.edit(e);
        // An empty "expected" means the unchanged text, so the table can't describe an edit that
        // leaves the text empty.
        const std::string& expected = c.expected.empty() ? c.text : c.expected;
        // Compared as a bool so that a failure prints the short shapes and not thousands of
        // characters.
        EXPECT_TRUE(e.text() == expected) << shape(e.text()) << " instead of " << shape(expected);
        for (int i = 0; i < e.view.GetLineCount(); ++i)
            EXPECT_LE(e.view.XJCIndexToJCCount_(i, -1), kMaxLineChars) << "line " << i;
        if (c.expected.empty()) {
            EXPECT_FALSE(e.view.IsYUndoable()) << "a refused edit leaves nothing to undo";
            EXPECT_EQ(e.view.m_caret, c.caret);
        }
        // Undoes to the bottom of the buffer, however many units the edit made. As loadExactly
        // emptied it, the bottom is the case's own text.
        while (e.view.IsYUndoable())
            e.view.YUndo(1, 1);
        EXPECT_TRUE(e.text() == c.text) << shape(e.text()) << " after undo, not " << shape(c.text);
    }
}

TEST(Undo, PasteOverAJoinTooLongForOneLineUndoesAndRedoesAsOneUnit) {
    const std::string a(2000, 'a');
    const std::string b(2000, 'b');
    Editor e;
    e.load(a + "\r\n" + b);
    e.select(0, 2000, 1, 0);
    e.view.FCTReplace("x", 1, 1, 0);
    EXPECT_TRUE(e.text() == a + "x\r\n" + b);
    EXPECT_EQ(e.view.m_caret, CEdtNPosition(1, 0)) << "after the text and its added line break";
    e.view.YUndo(1, 1);
    EXPECT_TRUE(e.text() == a + "\r\n" + b);
    e.view.YRedo(1, 1);
    EXPECT_TRUE(e.text() == a + "x\r\n" + b);
    // Nothing is left after one redo, which shows that deletion, paste and added break form a
    // single unit.
    EXPECT_FALSE(e.view.IsYRedoable());
}

// A split needs a bare caret. Here the caret is at column 1 and the anchor at 2, so KModify leaves
// the text alone and reports an error.
TEST(Undo, SplitWithASelectionIsRefusedWithTheErrorMessage) {
    Editor e;
    e.load("abc");
    CEdtFCState selection;
    selection.m_caret.SetNPosition(0, 1);
    selection.m_anchor.SetNPosition(0, 2);
    e.view.KModify(e.view, kTLSplit, 0, selection, nullptr, 0, 1, 1, kScrollNone);
    EXPECT_EQ(e.text(), "abc");
    ASSERT_EQ(e.ops.messages.size(), 1u);
    EXPECT_EQ(e.ops.messages[0], ": Error 67892");
    EXPECT_EQ(e.ops.posted.back(), WM_EDT_CHANGETEXT);
}

TEST(Undo, OverwriteModeReplacesTheCharacterUnderTheCaret) {
    Editor e;
    e.load("abc\r\ndef");
    e.view.m_editMode = 2;
    e.caret(0, 1);
    e.type("X");
    EXPECT_EQ(e.text(), "aXc\r\ndef");
    // Enter doesn't split in this mode, so the single undo below is enough to bring back the
    // overwritten "b".
    e.key(kReturn); // moves to the next line only
    EXPECT_EQ(e.view.m_caret, CEdtNPosition(1, 0));
    EXPECT_EQ(e.text(), "aXc\r\ndef");
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "abc\r\ndef");
}

} // namespace
} // namespace kq::edt::test
