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
    ASSERT_EQ(e.view().XJCIndexToJCCount_(0, 0), 3);
    EXPECT_EQ(cellAt(e, 0, 1).lead, 0);
    EXPECT_EQ(cellAt(e, 0, 1).ch, 0);
    ime(e, "하");
    ime(e, "한");
    EXPECT_EQ(e.view().XJCIndexToJCCount_(0, 0), 3) << "still one placeholder";
    ime(e, "", "한");
    EXPECT_EQ(e.text(), "a" + kHan + "b");
    EXPECT_FALSE(e.view().m_composing);
    EXPECT_TRUE(e.view().IsCaretShown());
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 2));
}

TEST(ViewIme, CancellingRemovesThePlaceholder) {
    Engine e;
    e.window.k_MakeText("ab");
    e.caret(0, 2);
    ime(e, "ㄱ");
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
    EXPECT_EQ(e.view().XJCIndexToJCCount_(0, 0), 3);
    ime(e, "글");
    ime(e, "", "글");
    EXPECT_EQ(e.text(), "x" + kGeul + "x");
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
    EXPECT_TRUE(e.view().m_composing);
    ime(e, "글");
    ime(e, "", "글");
    EXPECT_EQ(e.text(), kHan + kGeul);
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 2));
    // Letters an input method passes on as they are are typed.
    ime(e, "", "a");
    EXPECT_EQ(e.text(), kHan + kGeul + "a");
}

TEST(ViewIme, JapaneseDisplayCharsetIsRefused) {
    Engine e(932);
    ASSERT_EQ(e.window.MainOptionSet().m_displayCharset, 128);
    e.window.k_MakeText("ab");
    ime(e, "か");
    ime(e, "", "か");
    EXPECT_EQ(e.text(), "ab");
    ASSERT_FALSE(e.prompts.messages.empty());
    EXPECT_EQ(
        e.prompts.messages[0],
        "Language Support: Sorry! Please run again the application if you want to input Japanese or Chinese");
}

} // namespace
} // namespace kq::edt::test
