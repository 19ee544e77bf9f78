// Undo and redo groups, key classification and the device line, over a plain text model.
#include "editor/engine/VirtualKeys.h"
#include "editor/richengine/CFxTextAmendAction.h"
#include "editor/richengine/DeviceLine.h"
#include "platform/CodePage.h"

#include "FakeRichEdit.h"
#include "RecordingPrompts.h"

#include <gtest/gtest.h>

namespace kq::qnt {
namespace {

using testing::FakeRichEdit;
using testing::RecordingPrompts;
using testing::TestClipboard;

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setAnsiCodePage(932); }
    void TearDown() override { platform::setAnsiCodePage(0); }

    // Classifies a key as the control would and applies an action it fills.
    int press(int key, bool ctrl = false) {
        auto action = std::make_unique<CFxTextAmendAction>();
        const int result = action->Classify(edit, key, ctrl, pending, false, clipboard, prompts, lastSel);
        if (result == kClassAction) {
            CFxTextAmendAction* a = action.get();
            group.Push(std::move(action));
            a->Apply(edit, false);
        }
        return result;
    }
    // Typed text as the control records it after the change.
    void type(const std::string& text) {
        int s = 0, e = 0;
        edit.GetSel(s, e);
        auto action = std::make_unique<CFxTextAmendAction>();
        action->kind = kAmendInsert;
        action->position = s;
        action->inserted = text;
        const CFxTextAmendAction* last = group.LastAction();
        if (last && last->kind == kAmendInsert && CFxTextAmendActionGroup::JoinsTyping(last->inserted, text))
            action->mark = kMarkJoinTyping;
        action->Apply(edit, false);
        group.Push(std::move(action));
    }

    FakeRichEdit edit;
    CFxTextAmendActionGroup group;
    TestClipboard clipboard;
    RecordingPrompts prompts;
    std::string pending;
    int lastSel[2] = {0, 0};
};

TEST_F(UndoTest, TypedWordsUndoAsOneUnlessCharacterLevel) {
    for (const char* c : {"P", "r", "i", "n", "t", " ", "1", "2"})
        type(c);
    type("\x93\xfa"); // a double-byte character joins letters
    EXPECT_EQ(edit.Text(), "Print 12\x93\xfa");
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Text(), "Print 12");
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Text(), "Print ");
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Text(), "Print");
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Text(), "");
    EXPECT_FALSE(group.CanUndo());
    int first = -1;
    EXPECT_TRUE(group.RedoGroup(edit, false, false, &first));
    EXPECT_EQ(edit.Text(), "P");
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(group.RedoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Text(), "Print");
    EXPECT_TRUE(group.UndoGroup(edit, false, false, nullptr));
    EXPECT_EQ(edit.Text(), "Prin");
    // A new edit after undos drops what could be redone.
    type("x");
    EXPECT_FALSE(group.CanRedo());
    EXPECT_FALSE(group.RedoGroup(edit, true, false, nullptr));
}

TEST_F(UndoTest, KeysOnDoubleByteText) {
    edit.SetText("\x93\xfa\x96\x7b\r\nab");
    // Backspace at the start does nothing and records nothing.
    edit.SetSel(0, 0);
    EXPECT_EQ(press(edt::VK_BACK), kClassConsumed);
    EXPECT_FALSE(group.CanUndo());
    // Backspace after 日 removes the whole character.
    edit.SetSel(1, 1);
    EXPECT_EQ(press(edt::VK_BACK), kClassAction);
    EXPECT_EQ(edit.Text(), "\x96\x7b\rab");
    // Delete at the end of a line joins the next one; undo puts the break back.
    edit.SetSel(1, 1);
    EXPECT_EQ(press(edt::VK_DELETE), kClassAction);
    EXPECT_EQ(edit.Text(), "\x96\x7b"
                           "ab");
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Text(), "\x96\x7b\rab");
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Text(), "\x93\xfa\x96\x7b\rab");
    // Delete at the very end: nothing to do.
    edit.SetSel(5, 5);
    EXPECT_EQ(press(edt::VK_DELETE), kClassConsumed);
    // Navigation and modifier keys.
    EXPECT_EQ(press(edt::VK_LEFT), kClassNavigation);
    EXPECT_EQ(press(edt::VK_SHIFT), kClassConsumed);
    // A plain key without a selection is left to the control; with one it types over it.
    edit.SetSel(3, 3);
    EXPECT_EQ(press('a'), kClassPlainKey);
    edit.SetSel(3, 5);
    EXPECT_EQ(press('a'), kClassTypeOver);
    // Tab inserts a tab as an action of its own.
    edit.SetSel(0, 0);
    EXPECT_EQ(press(edt::VK_TAB), kClassAction);
    EXPECT_EQ(edit.Text().substr(0, 1), "\t");
}

TEST_F(UndoTest, ClipboardKeys) {
    edit.SetText("ab\r\ncd");
    // Cut without a selection records nothing.
    edit.SetSel(1, 1);
    EXPECT_EQ(press('X', true), kClassConsumed);
    EXPECT_FALSE(group.CanUndo());
    // Copy of two lines puts CR LF on the clipboard.
    edit.SetSel(0, 4);
    EXPECT_EQ(press('C', true), kClassConsumed);
    EXPECT_EQ(clipboard.text, "ab\r\nc");
    // Cut removes, and undoes.
    EXPECT_EQ(press('X', true), kClassAction);
    EXPECT_EQ(edit.Text(), "d");
    EXPECT_EQ(clipboard.text, "ab\r\nc");
    // Paste of exactly 102400 bytes is taken; one byte more is refused with a message.
    clipboard.text = std::string(kMaxPasteBytes, 'p');
    edit.SetSel(0, 0);
    EXPECT_EQ(press('V', true), kClassAction);
    EXPECT_EQ(edit.Units(), 102401);
    clipboard.text += "p";
    edit.SetSel(0, 0);
    EXPECT_EQ(press('V', true), kClassConsumed);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Paste|Too much to paste");
    // Paste over a selection has no limit and undoes to the selection's text.
    edit.SetSel(0, 102400);
    EXPECT_EQ(press('V', true), kClassAction);
    EXPECT_EQ(edit.Units(), 102401 + 1);
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Units(), 102401);
    // Select all.
    EXPECT_EQ(press('A', true), kClassConsumed);
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(e - s, 102401);
}

TEST_F(UndoTest, MarksJoinGroups) {
    edit.SetText("a\rb\rc");
    for (int line = 0; line < 3; ++line) {
        auto action = std::make_unique<CFxTextAmendAction>();
        action->kind = kAmendInsert;
        action->position = edit.LineIndex(line);
        action->inserted = "\t";
        action->mark = line == 0 ? kMarkNewGroup : kMarkJoin;
        action->Apply(edit, false);
        group.Push(std::move(action));
    }
    EXPECT_EQ(edit.Text(), "\ta\r\tb\r\tc");
    int first = -1;
    EXPECT_TRUE(group.UndoGroup(edit, false, false, &first));
    EXPECT_EQ(edit.Text(), "a\rb\rc");
    EXPECT_EQ(first, 2);
    EXPECT_TRUE(group.RedoGroup(edit, false, false, &first));
    EXPECT_EQ(edit.Text(), "\ta\r\tb\r\tc");
    EXPECT_EQ(first, 0);
    group.ResetActions();
    EXPECT_FALSE(group.CanUndo());
    EXPECT_FALSE(group.CanRedo());
}

TEST_F(UndoTest, DeviceLineRewrittenOrInserted) {
    std::vector<int> recoloured;
    auto recolour = [&](int line) { recoloured.push_back(line); };
    edit.SetText("x\r\n\tcOnSt  DeVice= QM520 ' old\r\nconst device=QM1\r\n");
    SetDeviceLine(edit, group, "QM700", recolour);
    EXPECT_EQ(edit.Text(), "x\r\tConst Device = QM700\rConst Device = QM700\r");
    EXPECT_EQ(recoloured, (std::vector<int>{1, 2}));
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_TRUE(group.UndoGroup(edit, true, false, nullptr));
    EXPECT_EQ(edit.Text(), "x\r\tcOnSt  DeVice= QM520 ' old\rconst device=QM1\r");

    edit.SetText("\t\tPrint 1");
    SetDeviceLine(edit, group, "QM520", recolour);
    EXPECT_EQ(edit.Text(), "\t\tConst Device = QM520\r\t\tPrint 1");
    edit.SetText("");
    SetDeviceLine(edit, group, "QM520", recolour);
    EXPECT_EQ(edit.Text(), "Const Device = QM520\r");
}

} // namespace
} // namespace kq::qnt
