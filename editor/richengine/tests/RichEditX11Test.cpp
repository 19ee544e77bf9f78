// The rich edit on a real X server, where the toolkit edits by itself: its X11 editing keys and
// the middle-button paste of the primary selection; Undo must bring back the text as it was.
#include "editor/richengine/CQntMainWnd.h"
#include "editor/richengine/RichEditUtil.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace kq::qnt {
namespace {

// Each test gets its own shown CQntMainWnd under code page 932, driven by QTest key and mouse
// events sent to the real widget. Positions count characters of the control, where a line end is
// one, while text() gives code page bytes with CR LF.
class RichEditX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setAnsiCodePage(932);
        engine = std::make_unique<CQntMainWnd>();
        engine->resize(500, 300);
        engine->show();
        // A fatal failure here makes gtest skip the test body, yet TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(engine.get(), 30000));
    }
    void TearDown() override {
        // The window goes first, so that its destruction still runs under code page 932.
        engine.reset();
        platform::setAnsiCodePage(0);
    }

    CQntRichEditCtrl& edit() { return *engine->m_richEdit; }
    std::string text() { return FxRichEditGetWindowText(edit()); }
    void load(const std::string& text) {
        ASSERT_EQ(engine->i_MakeText(text.c_str()), 1);
        QElapsedTimer t;
        t.start();
        // i_MakeText returns before loading has ended, so events are pumped until IsLoading
        // clears, for 60 seconds at most.
        while (engine->IsLoading() && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(engine->IsLoading());
        edit().setFocus();
    }
    // The selection is collapsed at pos first, so the key acts on a caret and replaces nothing.
    void typeAt(int pos, Qt::Key key) {
        edit().SetSel(pos, pos);
        QTest::keyClick(&edit(), key);
    }
    // Handling one event may post another, hence several passes.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Takes the expected texts newest first, one per Undo. The list must name every step down to
    // the load, as nothing may be left to undo after the last.
    void expectUndoSteps(std::initializer_list<const char*> texts) {
        for (const char* before : texts) {
            engine->i_Undo();
            EXPECT_EQ(text(), before);
        }
        EXPECT_EQ(engine->i_CanUndo(), 0);
    }

    // Declared before engine, so it is in place before the window is created and outlives it.
    kq::testing::ScopedXdgHome xdg;
    std::unique_ptr<CQntMainWnd> engine;
};

TEST_F(RichEditX11Test, CtrlKDeletesToTheLineEndAndUndoes) {
    load("abc\r\ndef");
    // A typed character first, so that the undo list holds an ordinary step beneath the toolkit's
    // own edit.
    typeAt(3, Qt::Key_1);
    ASSERT_EQ(text(), "abc1\r\ndef");
    edit().SetSel(0, 0);
    QTest::keyClick(&edit(), Qt::Key_K, Qt::ControlModifier);
    settle();
    ASSERT_EQ(text(), "\r\ndef") << "the toolkit's delete-to-line-end key on X11";
    expectUndoSteps({"abc1\r\ndef", "abc\r\ndef"});
}

TEST_F(RichEditX11Test, MiddleButtonPasteUndoes) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection());
    load("abc\r\ndef");
    typeAt(3, Qt::Key_1);
    clipboard->setText("XY", QClipboard::Selection);
    // A new cursor stands at position 0, and cursorRect is in viewport coordinates, so the click
    // goes to the viewport.
    QTextCursor start(edit().document());
    QTest::mouseClick(edit().viewport(), Qt::MiddleButton, {}, edit().cursorRect(start).center());
    settle();
    ASSERT_EQ(text(), "XYabc1\r\ndef");
    expectUndoSteps({"abc1\r\ndef", "abc\r\ndef"});
    engine->i_Redo();
    engine->i_Redo();
    EXPECT_EQ(text(), "XYabc1\r\ndef");
}

// The primary selection may hold what the code page lacks: it is pasted as the '?' that storing it
// writes, so that the screen shows what a save writes.
TEST_F(RichEditX11Test, MiddleButtonPasteOfTextTheCodePageLacks) {
    load("xy");
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"a\uD55C\u65E5b"),
                                          QClipboard::Selection); // a한日b
    QTextCursor at(edit().document());
    at.setPosition(1);
    QTest::mouseClick(edit().viewport(), Qt::MiddleButton, {}, edit().cursorRect(at).center());
    settle();
    EXPECT_EQ(edit().toPlainText(), QString::fromUtf16(u"xa?\u65E5by"));
    // "by" is a literal of its own because b is a hex digit and would extend the escape \xfa.
    EXPECT_EQ(text(), "xa?\x93\xfa" + std::string("by")); // 日 in 932
}

// Random edits of every kind, the toolkit's own among them, then Undo down to the load: the loaded
// text comes back; Redo up again: the edited text comes back.
TEST_F(RichEditX11Test, UndoingEveryEditRestoresTheLoadedText) {
    const std::string loaded = "abc\r\n\tdef ghi\r\n\r\njkl";
    load(loaded);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The seed is fixed and the modulo avoids library-dependent distributions, so each run draws
    // the same numbers.
    std::mt19937 random(35);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // characterCount includes the closing paragraph separator, so an empty document counts 1 and
    // gives length 0.
    auto length = [this] { return edit().document()->characterCount() - 1; };
    const Qt::Key letters[] = {Qt::Key_A, Qt::Key_X, Qt::Key_1, Qt::Key_Space};
    for (int step = 0; step < 150; ++step) {
        const int at = pick(length() + 1);
        // The range spans 0 to 3 characters, cut at the end: length 10, at 9 and a pick of 3 give
        // 10, not 12.
        const int to = std::min(length(), at + pick(4));
        switch (pick(8)) {
        case 0:
            typeAt(at, letters[pick(4)]);
            break;
        case 1:
            typeAt(at, Qt::Key_Return);
            break;
        case 2:
            typeAt(at, Qt::Key_Backspace);
            break;
        case 3:
            edit().SetSel(at, to);
            QTest::keyClick(&edit(), Qt::Key_Delete);
            break;
        case 4:
            edit().SetSel(at, at);
            QTest::keyClick(&edit(), Qt::Key_K, Qt::ControlModifier);
            break;
        case 5: {
            clipboard->setText(pick(2) ? "Q\nR" : "ZZ", QClipboard::Selection);
            QTextCursor c(edit().document());
            c.setPosition(at);
            QTest::mouseClick(edit().viewport(), Qt::MiddleButton, {}, edit().cursorRect(c).center());
            break;
        }
        case 6:
            edit().SetSel(at, to);
            QTest::keyClick(&edit(), Qt::Key_B);
            break;
        // Only 7 gets here. An edit that follows such an Undo starts from the middle of the
        // history.
        default:
            pick(2) ? engine->i_Undo() : engine->i_Redo();
            break;
        }
        settle();
    }
    const std::string edited = text();
    // Without a net change the checks below would prove nothing.
    ASSERT_NE(edited, loaded);
    int undone = 0;
    while (engine->i_CanUndo() && undone < 1000) {
        engine->i_Undo();
        ++undone;
    }
    EXPECT_EQ(text(), loaded);
    // Redo is counted, not run until it is exhausted: if the random steps ended on an Undo, more
    // could be redone than led to the edited text.
    for (int i = 0; i < undone; ++i)
        engine->i_Redo();
    EXPECT_EQ(text(), edited);
}

} // namespace
} // namespace kq::qnt
