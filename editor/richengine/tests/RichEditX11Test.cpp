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

namespace kq::qnt {
namespace {

class RichEditX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setAnsiCodePage(932);
        engine = std::make_unique<CQntMainWnd>();
        engine->resize(500, 300);
        engine->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(engine.get(), 30000));
    }
    void TearDown() override {
        engine.reset();
        platform::setAnsiCodePage(0);
    }

    CQntRichEditCtrl& edit() { return *engine->m_richEdit; }
    std::string text() { return FxRichEditGetWindowText(edit()); }
    void load(const std::string& text) {
        ASSERT_EQ(engine->i_MakeText(text.c_str()), 1);
        QElapsedTimer t;
        t.start();
        while (engine->IsLoading() && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(engine->IsLoading());
        edit().setFocus();
    }
    void typeAt(int pos, Qt::Key key) {
        edit().SetSel(pos, pos);
        QTest::keyClick(&edit(), key);
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void expectUndoSteps(std::initializer_list<const char*> texts) {
        for (const char* before : texts) {
            engine->i_Undo();
            EXPECT_EQ(text(), before);
        }
        EXPECT_EQ(engine->i_CanUndo(), 0);
    }

    kq::testing::ScopedXdgHome xdg;
    std::unique_ptr<CQntMainWnd> engine;
};

TEST_F(RichEditX11Test, CtrlKDeletesToTheLineEndAndUndoes) {
    load("abc\r\ndef");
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
    QTextCursor start(edit().document());
    QTest::mouseClick(edit().viewport(), Qt::MiddleButton, {}, edit().cursorRect(start).center());
    settle();
    ASSERT_EQ(text(), "XYabc1\r\ndef");
    expectUndoSteps({"abc1\r\ndef", "abc\r\ndef"});
    engine->i_Redo();
    engine->i_Redo();
    EXPECT_EQ(text(), "XYabc1\r\ndef");
}

} // namespace
} // namespace kq::qnt
