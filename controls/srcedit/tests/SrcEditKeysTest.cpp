// Keyboard forwarding: Esc closes the engine's find dialog from wherever it is pressed and gives
// the text the focus, Enter in the dialog searches, Esc closes the preference sheet; the editor's
// own keys win over the host's shortcuts and the host keeps the others.
#include "SrcEditTestSupport.h"

#include "editor/engine/CEdtFindDialog.h"
#include "editor/engine/CEdtShtPreference.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace kq::test {
namespace {

// Sends keys to the engine's windows and checks which side acted on them. Control serves the tests
// about the engine's own dialog and sheet; HostWindow adds shortcuts with counters and a count of
// the keys that got through to it, so a key the editor keeps shows there as zero. FindDialog() and
// PreferenceSheet() return null once the window is closed, so the tests ask for them again after a
// close and leave the old pointer alone.
TEST(SrcEditKeys, EscClosesTheFindDialogFromTheTextOrTheDialog) {
    for (bool fromDialog : {false, true}) {
        Control c;
        c.ctrl.MakeText("alpha\r\nbeta");
        c.ctrl.Find();
        edt::CEdtFindDialog* find = c.ctrl.EditEngine().FindDialog();
        ASSERT_NE(find, nullptr);
        find->show();
        if (fromDialog) {
            find->activateWindow();
            find->FindEdit()->setFocus();
        }
        QApplication::processEvents();
        QWidget* target = fromDialog ? static_cast<QWidget*>(find->FindEdit()) : &c.view();
        QTest::keyClick(target, Qt::Key_Escape);
        // Lets posted events run before the dialog is asked for again, so a close that ends in a
        // posted event is counted too.
        QApplication::processEvents();
        EXPECT_EQ(c.ctrl.EditEngine().FindDialog(), nullptr) << fromDialog;
        EXPECT_EQ(QApplication::focusWidget(), &c.view()) << fromDialog;
        // A new dialog opens afterwards.
        c.ctrl.Find();
        EXPECT_NE(c.ctrl.EditEngine().FindDialog(), nullptr);
    }
}

TEST(SrcEditKeys, EnterInTheFindFieldSearchesAndStaysOutOfTheHost) {
    HostWindow host;
    testing::TempDir dir;
    edt::test::ScopedCodePage cp(949);
    edt::test::RecordingPrompts prompts;
    // The host is the control's parent and deletes it, so the test does not.
    auto* ctrl = new CSrcEditCtrl(&host, edt::test::pathsIn(dir));
    ctrl->EditEngine().SetPrompts(&prompts);
    ctrl->resize(400, 300);
    host.resize(400, 300);
    host.show();
    ctrl->MakeText("one\r\ntwo target\r\nthree");
    ctrl->Find();
    edt::CEdtFindDialog* find = ctrl->EditEngine().FindDialog();
    ASSERT_NE(find, nullptr);
    find->show();
    find->FindEdit()->setText(QStringLiteral("target"));
    QTest::keyClick(find->FindEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ctrl->EditEngine().View().GetSFCText(), "target");
    EXPECT_EQ(ctrl->GetCurrentLine(), 1);
    EXPECT_EQ(host.keys, 0);
    EXPECT_NE(ctrl->EditEngine().FindDialog(), nullptr) << "the dialog stays open for the next search";
    ctrl->EditEngine().CloseFindDialog();
}

TEST(SrcEditKeys, EscClosesThePreferenceSheetWithoutTakingItsChanges) {
    Control c;
    const long size = c.ctrl.GetFontPixel();
    bool seen = false;
    // Preference() returns once the sheet is closed, so the key must come from a timer that fires
    // while the sheet is open.
    QTimer::singleShot(0, [&] {
        edt::CEdtShtPreference* sheet = c.ctrl.EditEngine().PreferenceSheet();
        ASSERT_NE(sheet, nullptr);
        seen = true;
        // Changes the preview copy of the options. The value differs from the old size by 4, so a
        // change that got past Esc would show in GetFontPixel() below.
        c.ctrl.EditEngine().PreviewOptionSet().SetInt("fntsize", static_cast<int>(size) + 4);
        // The key goes to the widget with the focus, as a real key press would, and to the sheet
        // itself if none has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Escape);
    });
    c.ctrl.Preference();
    EXPECT_TRUE(seen);
    EXPECT_EQ(c.ctrl.EditEngine().PreferenceSheet(), nullptr);
    EXPECT_EQ(c.ctrl.GetFontPixel(), size);
    EXPECT_TRUE(c.prompts.messages.empty());
}

TEST(SrcEditKeys, TheEditorsKeysWinOverTheHostsShortcutsAndTheOthersReachThem) {
    HostWindow host;
    testing::TempDir dir;
    edt::test::ScopedCodePage cp(949);
    auto* ctrl = new CSrcEditCtrl(&host, edt::test::pathsIn(dir));
    ctrl->resize(400, 300);
    int saves = 0, hostUndos = 0, monitors = 0;
    host.addShortcut(QKeySequence(QStringLiteral("Ctrl+S")), saves);
    host.addShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), hostUndos);
    host.addShortcut(QKeySequence(Qt::Key_F2), monitors);
    host.resize(400, 300);
    host.show();
    // Qt runs a window's shortcuts while that window is active, so without this wait the counters
    // could stay at zero for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    ctrl->MakeText("abc");
    ctrl->SetTextFocus();
    QWidget* view = ctrl->GetEditorHWnd();
    QTest::keyClicks(view, QStringLiteral("x"));
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(monitors, 1);
    std::string text;
    ctrl->EditEngine().View().JFSave(text);
    EXPECT_EQ(text, "xabc") << "the host's keys type nothing";
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // The host has a shortcut for this key too. Qt offers a key to the focus widget first, as a
    // ShortcutOverride event, and the shortcut stays quiet if the widget accepts it there.
    EXPECT_EQ(hostUndos, 0);
    // Emptied so that the result does not depend on whether JFSave appends to the string or
    // replaces it.
    text.clear();
    ctrl->EditEngine().View().JFSave(text);
    EXPECT_EQ(text, "abc") << "Ctrl+Z is the editor's undo";
    EXPECT_EQ(host.keys, 0);
}

} // namespace
} // namespace kq::test
