// Input-method composition through QInputMethodEvent: the placeholder while composing, the
// committed syllable, cancelling, composing over a selection, syllables in a row, and the refusal
// of Japanese and Chinese composition.
#include "editor/engine/tests/ViewTestSupport.h"

#include <QInputMethodEvent>
#include <gtest/gtest.h>

namespace kq::edt::test {
namespace {

// "한" and "글" in code page 949.
const std::string kHan = "\xC7\xD1";
const std::string kGeul = "\xB1\xDB";

// Stands in for the input method: one event carries the text still being composed and the text
// that is final, and either may be empty. sendEvent returns only after the view has handled the
// event, so checks can follow at once, without waiting.
void ime(Engine& e, const char* preedit, const char* commit = "") {
    QInputMethodEvent event(QString::fromUtf8(preedit), {});
    event.setCommitString(QString::fromUtf8(commit));
    QApplication::sendEvent(&e.view(), &event);
}

EdtCharCell cellAt(Engine& e, int line, int ch) {
    EdtCharCell c{};
    e.view().NPositionToUJChar(CEdtNPosition(line, ch), c);
    return c;
}

TEST(ViewIme, ASyllableIsComposedOnAPlaceholderAndCommitted) {
    Engine e;
    e.window.k_MakeText("ab");
    e.caret(0, 1);
    ime(e, "ㅎ");
    EXPECT_TRUE(e.view().m_composing);
    EXPECT_FALSE(e.view().IsCaretShown());
    // "ab" has become three cells: "a", the placeholder at index 1 and "b". The placeholder is
    // told from text by its lead and ch both being 0, which is what the next two checks read.
    ASSERT_EQ(e.view().XJCIndexToJCCount_(0, 0), 3);
    EXPECT_EQ(cellAt(e, 0, 1).lead, 0);
    EXPECT_EQ(cellAt(e, 0, 1).ch, 0);
    // Each further pre-edit takes the place of the one before in the same cell. If each added a
    // cell of its own, the count would be 5 here instead of 3.
    ime(e, "하");
    ime(e, "한");
    EXPECT_EQ(e.view().XJCIndexToJCCount_(0, 0), 3) << "still one placeholder";
    ime(e, "", "한");
    EXPECT_EQ(e.text(), "a" + kHan + "b");
    EXPECT_FALSE(e.view().m_composing);
    EXPECT_TRUE(e.view().IsCaretShown());
    // Positions count characters, not bytes: the syllable takes two bytes in code page 949 but
    // moves the caret only from 1 to 2.
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 2));
}

TEST(ViewIme, CancellingRemovesThePlaceholder) {
    Engine e;
    e.window.k_MakeText("ab");
    e.caret(0, 2);
    ime(e, "ㄱ");
    // Pre-edit and commit both empty: the composition is withdrawn and nothing takes its place.
    ime(e, "");
    EXPECT_EQ(e.text(), "ab");
    EXPECT_FALSE(e.view().m_composing);
}

TEST(ViewIme, ComposingOverASelectionUndoesInOnePiece) {
    Engine e;
    e.window.k_MakeText("xabcx");
    e.view().m_anchor.SetNPosition(0, 1);
    e.view().m_caret.SetNPosition(0, 4);
    ime(e, "ㄱ");
    // The selected "abc" goes as soon as composing starts, not at the commit: five characters less
    // three, plus one placeholder, leave three cells.
    EXPECT_EQ(e.view().XJCIndexToJCCount_(0, 0), 3);
    ime(e, "글");
    ime(e, "", "글");
    EXPECT_EQ(e.text(), "x" + kGeul + "x");
    // A single undo has to bring back the selected text and take away the syllable, so removing
    // the selection, composing and committing must count as one step.
    e.window.k_Undo();
    EXPECT_EQ(e.text(), "xabcx");
}

TEST(ViewIme, SyllablesInARowFollowEachOther) {
    Engine e;
    e.window.k_MakeText("");
    ime(e, "ㅎ");
    ime(e, "한");
    // The input method commits the first syllable as it starts the second.
    ime(e, "ㄱ", "한");
    // That one event both finished 한 and began ㄱ. The commit ends the first composition, yet the
    // view must be composing again when the event has been handled.
    EXPECT_TRUE(e.view().m_composing);
    ime(e, "글");
    ime(e, "", "글");
    EXPECT_EQ(e.text(), kHan + kGeul);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 2));
    // Letters an input method passes on as they are are typed.
    ime(e, "", "a");
    EXPECT_EQ(e.text(), kHan + kGeul + "a");
}

// A syllable as ibus-hangul sends it: jamo by jamo, then the clearing of the pre-edit and the
// finished text as two events of their own.
void composeHanInTwoEvents(Engine& e) {
    ime(e, "ㅎ");
    ime(e, "하");
    ime(e, "한");
    // Taken alone this event looks just like a cancelled composition. Only the commit that follows
    // shows that the syllable was meant to stay, so it must still land where the placeholder was.
    ime(e, "");
    ime(e, "", "한");
}

TEST(ViewIme, ClearingThenCommittingInsertsWhereTheSyllableStood) {
    struct Case {
        const char* name;
        const char* text;
        int anchor; // -1: no selection
        int caret;
        std::string expected;
        int caretAfter;
    };
    const Case cases[] = {
        {"mid-line", "abc", -1, 2, "ab" + kHan + "c", 3},
        {"line end", "abc", -1, 3, "abc" + kHan, 4},
        {"over a selection", "foo bar baz", 4, 7, "foo " + kHan + " baz", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the text, the undo steps and the composing state of one
        // case out of the next.
        Engine e;
        e.window.k_MakeText(c.text);
        e.caret(0, c.caret);
        // The selection runs from the anchor to the caret set above: 4 to 7 covers "bar". The
        // syllable then stands at 4, which puts the caret at 5.
        if (c.anchor >= 0)
            e.view().m_anchor.SetNPosition(0, c.anchor);
        composeHanInTwoEvents(e);
        EXPECT_EQ(e.text(), c.expected);
        EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, c.caretAfter));
        EXPECT_FALSE(e.view().m_composing);
        EXPECT_TRUE(e.view().IsCaretShown());
        // One undo must restore the text, and with it a replaced selection, although the syllable
        // came in two events.
        e.window.k_Undo();
        EXPECT_EQ(e.text(), c.text);
    }
}

TEST(ViewIme, ACommitWithoutCompositionIsTypedAtTheCaret) {
    Engine e;
    e.window.k_MakeText("abc");
    e.caret(0, 2);
    ime(e, "", "한");
    EXPECT_EQ(e.text(), "ab" + kHan + "c");
    // With a selection, the commit replaces it: "a" and "b" go, 글 takes their place, and the 한
    // typed before stays at its right.
    e.view().m_anchor.SetNPosition(0, 0);
    e.view().m_caret.SetNPosition(0, 2);
    ime(e, "", "글");
    EXPECT_EQ(e.text(), kGeul + kHan + "c");
    EXPECT_FALSE(e.view().m_composing);
}

TEST(ViewIme, EveryCharacterOfACommitIsTypedInOrder) {
    Engine e;
    e.window.k_MakeText("abc");
    e.caret(0, 2);
    ime(e, "", "한.");
    EXPECT_EQ(e.text(), "ab" + kHan + ".c");
    // The same while a syllable is composed, the punctuation finishing it.
    ime(e, "글");
    // The commit is longer than what was composed: 글 takes the placeholder's place and the period
    // follows it, both before "c".
    ime(e, "", "글.");
    EXPECT_EQ(e.text(), "ab" + kHan + "." + kGeul + ".c");
    // Six characters stand before the caret: "a", "b", 한, ".", 글 and "."; only "c" comes after it.
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 6));
    EXPECT_FALSE(e.view().m_composing);
}

TEST(ViewIme, AClickOrACaretKeyFinishesTheSyllableWhereItIs) {
    Engine e;
    e.window.k_MakeText("abc\r\nxyz");
    e.caret(0, 1);
    ime(e, "ㅎ");
    ime(e, "한");
    // The key does two things in order: it finishes 한 at index 1, which puts the caret at 2, and
    // then moves it over "b" to 3.
    e.key(Qt::Key_Right);
    EXPECT_EQ(e.line(0), "a" + kHan + "bc");
    EXPECT_FALSE(e.view().m_composing);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 3));

    ime(e, "글");
    // The point is the top left corner of the character's cell, so the small offset puts the click
    // inside the cell and not on its edge.
    const QPoint onSecondLine = e.view().GetSNVRealZSWTLPoint(CEdtNPosition(1, 1)) + QPoint(1, 2);
    QTest::mouseClick(e.view().viewport(), Qt::LeftButton, {}, onSecondLine);
    EXPECT_EQ(e.line(0), "a" + kHan + "b" + kGeul + "c");
    EXPECT_FALSE(e.view().m_composing);
    EXPECT_TRUE(e.view().IsCaretShown());
    EXPECT_EQ(e.view().m_caret.m_line, 1);
    // An input method that commits what it held once more when it is reset: the echo is dropped.
    ime(e, "");
    ime(e, "", "글");
    EXPECT_EQ(e.line(0), "a" + kHan + "b" + kGeul + "c");
    // The caret is on this line since the click, so an echo that was not dropped would show up
    // here and not in the first line.
    EXPECT_EQ(e.line(1), "xyz");
    ime(e, "", "글");
    EXPECT_EQ(e.line(1), "x" + kGeul + "yz") << "a later commit of the same text is typed";
}

TEST(ViewIme, ASyllableAfterAFullLastLineOpensALineThatUndoTakesAway) {
    Engine e;
    const std::string full(kMaxLineChars, 'f');
    // The text starts one character short of the limit, and the "f" typed at its end fills the
    // line to exactly kMaxLineChars.
    e.window.k_MakeText(full.substr(1).c_str());
    e.caret(0, kMaxLineChars - 1);
    e.type("f");
    // Forgets the step of the typed "f". Otherwise the undo loop at the end would take that away
    // too, and the text would not come back to the full line.
    e.view().ResetYUBuffer();
    ime(e, "ㅎ");
    ime(e, "한");
    ime(e, "");
    ime(e, "", "한");
    EXPECT_EQ(e.text(), full + "\r\n" + kHan);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(1, 1));
    // The second syllable goes into the new line, where there is room, and arrives the other way:
    // clearing and commit in a single event.
    ime(e, "한");
    ime(e, "", "한");
    EXPECT_EQ(e.text(), full + "\r\n" + kHan + kHan);
    // Undoes until nothing is left, so the test does not depend on how the syllables are grouped
    // into steps. The line break opened for the first one must go with them.
    while (e.view().IsYUndoable())
        e.window.k_Undo();
    EXPECT_EQ(e.view().GetLineCount(), 1);
    EXPECT_EQ(e.text(), full);
}

TEST(ViewIme, LeavingTheEditorFinishesTheSyllableAndDropsItsEcho) {
    Engine e;
    e.window.show();
    e.window.activateWindow();
    // Focus goes only to a widget in the active window, so each change of window is waited for.
    // The time is an upper limit, not a delay.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window, 30000));
    e.view().setFocus();
    e.window.k_MakeText("abc");
    e.caret(0, 1);
    ime(e, "한");
    QWidget other;
    other.show();
    // Nothing is sent from the input method here: losing the focus alone must turn the composed
    // syllable into text.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 30000));
    EXPECT_FALSE(e.view().m_composing);
    EXPECT_EQ(e.text(), "a" + kHan + "bc");
    e.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window, 30000));
    e.view().setFocus();
    ime(e, "");
    ime(e, "", "한");
    EXPECT_EQ(e.text(), "a" + kHan + "bc") << "the engine's echo after a reset";
    // Typing ends the wait for an echo. The same 한 committed after it is therefore new input and
    // lands behind the "x".
    e.type("x");
    ime(e, "", "한");
    EXPECT_EQ(e.text(), "a" + kHan + "x" + kHan + "bc");
}

TEST(ViewIme, CursorPositionAndSurroundingTextShareOneUnit) {
    Engine e;
    e.window.k_MakeText((kHan + kGeul + "ab").c_str());
    // The query goes through the base class, where the function is public whatever access the view
    // gives its own.
    QWidget& widget = e.view();
    e.caret(0, 3);
    const QString text = widget.inputMethodQuery(Qt::ImSurroundingText).toString();
    // The caret stands after three characters, which are five bytes in code page 949. The position
    // has to count in the units of the returned string: 5 would lie past the end of its four
    // characters.
    const int at = widget.inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_EQ(text, QString::fromUtf8("한글ab"));
    EXPECT_EQ(text.left(at), QString::fromUtf8("한글a"));
    // The placeholder of a syllable being composed is not part of the text.
    ime(e, "ㄱ");
    EXPECT_EQ(widget.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8("한글ab"));
    EXPECT_EQ(widget.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
}

TEST(ViewIme, ARefusedCompositionEndsIt) {
    Engine e(950);
    e.window.k_MakeText("abc");
    e.caret(0, 0);
    ime(e, "ni");
    // The refusal shows as exactly one message, and the view must not be left composing with its
    // caret hidden.
    EXPECT_EQ(e.prompts.messages.size(), 1u);
    EXPECT_FALSE(e.view().m_composing);
    EXPECT_TRUE(e.view().IsCaretShown());
    const QPoint atC = e.view().GetSNVRealZSWTLPoint(CEdtNPosition(0, 2)) + QPoint(1, 2);
    // Shows that the view works on as usual: the click moves the caret from 0 to 2 and leaves no
    // trace of the refused syllable in the text.
    QTest::mouseClick(e.view().viewport(), Qt::LeftButton, {}, atC);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 2));
    EXPECT_EQ(e.text(), "abc");
}

TEST(ViewIme, JapaneseDisplayCharsetIsRefused) {
    Engine e(932);
    // Checked first, because without this charset the rest of the test would not be about Japanese
    // input at all.
    ASSERT_EQ(e.window.MainOptionSet().m_displayCharset, 128);
    e.window.k_MakeText("ab");
    ime(e, "か");
    // The finished text must be kept out as well, not only the composition before it.
    ime(e, "", "か");
    EXPECT_EQ(e.text(), "ab");
    // An assertion and not an expectation: reading the first message of an empty list would be
    // undefined, so the test has to stop here.
    ASSERT_FALSE(e.prompts.messages.empty());
    EXPECT_EQ(
        e.prompts.messages[0],
        "Language Support: Sorry! Please run again the application if you want to input Japanese or Chinese");
}

} // namespace
} // namespace kq::edt::test
