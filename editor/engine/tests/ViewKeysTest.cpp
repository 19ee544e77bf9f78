// The view's keys through QTest: typing, editing keys, navigation and selection, the keys that
// reach the host, and the three notifications.
#include "editor/engine/tests/ViewTestSupport.h"

#include <QClipboard>
#include <gtest/gtest.h>

namespace kq::edt::test {
namespace {

TEST(ViewKeys, TypingEditsTheTextAndUndoTakesBackTheWord) {
    Engine e;
    e.window.k_MakeText("");
    e.type("abc");
    EXPECT_EQ(e.text(), "abc");
    // Letters typed in a row form one undo step: a single Ctrl+Z removes all three, and a single
    // Ctrl+Y brings them back.
    e.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.text(), "");
    e.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e.text(), "abc");
    // Backspace leaves "ab", Left puts the caret between the two letters, and Delete takes the "b"
    // after it.
    e.key(Qt::Key_Backspace);
    e.key(Qt::Key_Left);
    e.key(Qt::Key_Delete);
    EXPECT_EQ(e.text(), "a");
}

TEST(ViewKeys, EnterKeepsTheIndentationAndTabIndentsWholeLines) {
    Engine e;
    e.window.k_MakeText("\tif a then");
    e.key(Qt::Key_End);
    // The new line starts with the tab of the line above, so the "x" typed next stands behind it.
    e.key(Qt::Key_Return);
    e.type("x");
    EXPECT_EQ(e.text(), "\tif a then\r\n\tx");
    // Both lines selected: Tab indents the block, Shift+Tab takes one tab off again.
    e.view().FChooseAll();
    e.key(Qt::Key_Tab);
    EXPECT_EQ(e.text(), "\t\tif a then\r\n\t\tx");
    // Selects everything again, so that the next key acts on both lines whatever selection Tab
    // left behind.
    e.view().FChooseAll();
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still set.
    e.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(e.text(), "\tif a then\r\n\tx");
    // Without a selection Tab is typed.
    e.caret(1, 2);
    e.key(Qt::Key_Tab);
    EXPECT_EQ(e.line(1), "\tx\t");
}

TEST(ViewKeys, NavigationKeysMoveAndExtendTheSelection) {
    Engine e;
    e.window.k_MakeText("\t\tabcdef\r\nxy\r\nlast line");
    e.caret(0, 5);
    // Home has two stops: first the start of the text behind the indentation, here 2 after two
    // tabs, then on a second press column 0.
    e.key(Qt::Key_Home);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 2));
    e.key(Qt::Key_Home);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 0));
    e.key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(e.view().GetSFCText(), "\t\tabcdef");
    // Left with a selection collapses it to its start; a second Left then moves.
    e.key(Qt::Key_Left);
    EXPECT_TRUE(e.view().IsEmpty());
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 0));
    // The caret is already at the start of the text, so Left has nowhere to go and must not move
    // it out of range.
    e.key(Qt::Key_Left);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 0));
    // Right at a line end goes to the next line; Down keeps to the remembered column.
    e.caret(1, 2);
    e.key(Qt::Key_Right);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(2, 0));
    e.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(2, 9));
    e.key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    // The caret moved backwards, from (2, 9) to (0, 0). GetBegin and GetEnd give the two ends in
    // text order, not in the order they were selected.
    EXPECT_EQ(e.view().GetBegin(), CEdtNPosition(0, 0));
    EXPECT_EQ(e.view().GetEnd(), CEdtNPosition(2, 9));
    e.key(Qt::Key_Escape);
    EXPECT_TRUE(e.view().IsEmpty());
    // Index 8 is the end of the first line, two tabs and six letters. The line below has only two
    // characters, so Down stops at its end, at 2.
    e.caret(0, 8);
    e.key(Qt::Key_Down);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(1, 2));
    e.key(Qt::Key_Down);
    // This press comes on the last line and must leave the caret there.
    e.key(Qt::Key_Down);
    EXPECT_EQ(e.view().m_caret.m_line, 2);
}

TEST(ViewKeys, KeysWithASelectionReplaceOrDeleteIt) {
    Engine e;
    e.window.k_MakeText("hello world");
    e.caret(0, 0);
    // Two presses select "he", which the typed "J" replaces.
    e.key(Qt::Key_Right, Qt::ShiftModifier);
    e.key(Qt::Key_Right, Qt::ShiftModifier);
    e.type("J");
    EXPECT_EQ(e.text(), "Jllo world");
    // Removing the selection and typing the letter are one step, so one undo restores both
    // letters.
    e.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.text(), "hello world");
    e.key(Qt::Key_A, Qt::ControlModifier);
    e.key(Qt::Key_Delete);
    EXPECT_EQ(e.text(), "");
}

TEST(ViewKeys, CopyCutAndPasteGoThroughTheClipboard) {
    Engine e;
    e.window.k_MakeText("one\r\n\xC7\xD1\xB1\xDB two");
    e.caret(1, 0);
    // Without a selection, copying takes the whole line of the caret. The bytes of code page 949
    // reach the clipboard as Unicode text, without a line break.
    e.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("한글 two"));
    // Cut without a selection changes nothing.
    e.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e.line(1), "\xC7\xD1\xB1\xDB two");
    // Selects up to the end of the line but not a break, so the cut leaves an empty second line
    // behind.
    e.key(Qt::Key_End, Qt::ShiftModifier);
    e.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e.line(1), "");
    e.caret(0, 3);
    e.key(Qt::Key_V, Qt::ControlModifier);
    // The text goes in at the end of "one". The final CR LF is the break before the second line,
    // which is still there, empty.
    EXPECT_EQ(e.text(), "one\xC7\xD1\xB1\xDB two\r\n");
}

TEST(ViewKeys, TheClipboardHoldsLinesEndedByLfAndPasteTakesAnyLineEnd) {
    Engine e;
    e.window.k_MakeText("one\r\ntwo\r\nthree");
    e.key(Qt::Key_A, Qt::ControlModifier);
    e.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("one\ntwo\nthree"));
    e.caret(1, 0);
    // Down extends the selection from (1, 0) to (2, 0) and End then to (2, 5), so it spans the
    // break between "two" and "three".
    e.key(Qt::Key_Down, Qt::ShiftModifier);
    e.key(Qt::Key_End, Qt::ShiftModifier);
    e.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("two\nthree"));
    // The same two lines with LF, CR LF and CR. Each pasted text has two line ends, so "xy" split
    // at index 1 gives three lines: "xa", "b" and "y".
    for (const char* pasted : {"a\nb\n", "a\r\nb\r\n", "a\rb\r"}) {
        // Percent-encoding makes the line ends readable in a failure: the first case shows as
        // a%0Ab%0A.
        SCOPED_TRACE(QString(pasted).toUtf8().toPercentEncoding().toStdString());
        e.window.k_MakeText("xy");
        e.caret(0, 1);
        QApplication::clipboard()->setText(QString(pasted));
        e.key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e.view().GetLineCount(), 3);
        // The text, and so the file, keeps CR LF.
        EXPECT_EQ(e.text(), "xa\r\nb\r\ny");
    }
}

TEST(ViewKeys, KeysWithAltOrCtrlTypeNoCharacter) {
    Engine e;
    e.window.k_MakeText("ab");
    e.caret(0, 1);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_X, Qt::AltModifier},
        {Qt::Key_1, Qt::ControlModifier},
        {Qt::Key_B, Qt::ControlModifier},
        {Qt::Key_Period, Qt::ControlModifier},
        {Qt::Key_1, Qt::AltModifier},
        {Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier},
        {Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& [key, modifiers] : keys) {
        e.key(key, modifiers);
        // Checked after each key, so a failure names the combination that typed something.
        EXPECT_EQ(e.text(), "ab") << QKeySequence(key | modifiers).toString().toStdString();
    }
    // The same key without a modifier does type, at index 1. This proves that the view was taking
    // keys all along and that none of them moved the caret.
    e.key(Qt::Key_X);
    EXPECT_EQ(e.text(), "axb");
}

TEST(ViewKeys, TheHostHearsOfLineChangesTextChangesAndCtrlR) {
    Engine e;
    e.window.k_MakeText("a\r\nb\r\nc");
    // Notifications are posted, so they arrive only when events are processed. Each stage delivers
    // what is pending and clears the record before the action it wants to count.
    e.pump();
    e.host.messages.clear();
    e.caret(0, 0);
    e.pump();
    e.host.messages.clear();
    e.key(Qt::Key_Right);
    e.pump();
    EXPECT_EQ(e.host.count(WM_EDT_CHANGELINE), 0) << "the caret stayed on its line";
    // The caret goes from (0, 1) to (1, 1), which is why the "x" typed next stands behind the "b".
    e.key(Qt::Key_Down);
    e.pump();
    EXPECT_EQ(e.host.count(WM_EDT_CHANGELINE), 1);
    e.type("x");
    e.pump();
    EXPECT_EQ(e.host.count(WM_EDT_CHANGETEXT), 1);
    e.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(e.host.count(WM_EDT_PRESSRKEY), 0) << "posted, not sent";
    e.pump();
    EXPECT_EQ(e.host.count(WM_EDT_PRESSRKEY), 1);
    EXPECT_EQ(e.text(), "a\r\nbx\r\nc") << "Ctrl+R types nothing";
    // Unlisted Ctrl+letter keys type nothing either.
    e.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(e.text(), "a\r\nbx\r\nc");
}

TEST(ViewKeys, InsertSwitchesToOverwrite) {
    Engine e;
    e.window.k_MakeText("abc");
    e.caret(0, 0);
    e.key(Qt::Key_Insert);
    // In overwrite mode the two letters replace "a" and "b" one for one, and "c" keeps its place.
    e.type("XY");
    EXPECT_EQ(e.text(), "XYc");
    e.key(Qt::Key_Insert);
    // After the second Insert the letter is put in at index 2 and pushes "c" along.
    e.type("Z");
    EXPECT_EQ(e.text(), "XYZc");
}

TEST(ViewKeys, PageDownMovesTheCaretAndDropsTheSelection) {
    Engine e;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    e.window.k_MakeText(text.c_str());
    e.caret(0, 0);
    e.key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_GT(e.view().ScrollY(), 0);
    // Shift does not extend the selection with this key: the caret moves by a page and nothing is
    // selected.
    EXPECT_TRUE(e.view().IsEmpty());
    EXPECT_GT(e.view().m_caret.m_line, 0);
    // Ctrl+End scrolls the last line into view.
    e.key(Qt::Key_End, Qt::ControlModifier);
    // Each of the 200 lines, 0 to 199, ends with a break, so the last line is an empty one with
    // index 200.
    EXPECT_EQ(e.view().m_caret.m_line, 200);
    EXPECT_GE(e.view().GetEBXJCIndex(), 199);
}

} // namespace
} // namespace kq::edt::test
