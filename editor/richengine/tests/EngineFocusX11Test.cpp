// The engine window on a real X server with a window manager: where the keyboard goes after a
// load and after the find dialog closes by Esc or by the window manager's close.
#include "editor/richengine/CQntFindReplaceDialog.h"
#include "editor/richengine/CQntMainWnd.h"
#include "editor/richengine/RichEditUtil.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"
#include "testing/qt/ChildProcess.h"

#include "CountingEngine.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace kq::qnt {
namespace {

constexpr int kWaitMs = 60000;

using testing::CountingEngine;

void keys(const std::string& name) {
    ASSERT_EQ(kq::testing::sendKeys({name}), 0) << "xdotool key";
}

// A host window with the engine and another field that may hold the keyboard, as the IDE's
// window holds the editor beside its other controls.
class EngineFocusX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setAnsiCodePage(932);
        auto* layout = new QVBoxLayout(&top);
        other = new QLineEdit(&top);
        engine = new CountingEngine;
        engine->m_prompts = &prompts;
        engine->m_blinkMs = 0;
        layout->addWidget(other);
        layout->addWidget(engine, 1);
        top.resize(600, 400);
        top.show();
        top.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&top, kWaitMs));
    }
    void TearDown() override { platform::setAnsiCodePage(0); }

    CQntRichEditCtrl& edit() { return *engine->m_richEdit; }
    std::string text() { return FxRichEditGetWindowText(edit()); }
    void waitLoaded() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !engine->IsLoading(); }, kWaitMs));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    kq::testing::ScopedXdgHome xdg;
    testing::RecordingPrompts prompts;
    QWidget top;
    QLineEdit* other;
    CountingEngine* engine;
};

TEST_F(EngineFocusX11Test, TheEditorHasTheKeyboardAfterALongAndAShortLoad) {
    kq::testing::TempDir dir;
    std::string longText;
    while (longText.size() <= 60000)
        longText += "Print \"\x93\xfa\x96\x7b\" ' remark\r\n";
    for (const auto& [name, content] :
         {std::pair{"long", longText}, std::pair{"short", std::string("Print 1")}}) {
        SCOPED_TRACE(name);
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return other->hasFocus(); }, kWaitMs));
        const std::string path = (dir.path() / (std::string(name) + ".KQb")).string();
        std::ofstream(path, std::ios::binary) << content;
        ASSERT_EQ(engine->i_LoadText(path.c_str()), 1);
        waitLoaded();
        EXPECT_TRUE(top.isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([this] { return edit().hasFocus(); }, 2000)) << "no caret in the editor";
        EXPECT_EQ(QApplication::focusWidget(), &edit());
    }
}

TEST_F(EngineFocusX11Test, TheFindDialogClosesByEscAndByTheWindowManager) {
    engine->i_MakeText("ab cd ab");
    waitLoaded();
    for (const char* key : {"Escape", "alt+F4"}) {
        SCOPED_TRACE(key);
        engine->terms = 0;
        edit().SetSel(0, 0);
        engine->i_Find();
        QPointer<CQntFindReplaceDialog> dialog = engine->m_openFindDialog;
        ASSERT_NE(dialog, nullptr);
        // Not qWaitForWindowActive: a dialog counts as active while the window it belongs to has the
        // keyboard, and a key typed before the window manager moves the keyboard goes to the editor.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog.data(); }, kWaitMs));
        keys(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, kWaitMs))
            << "the dialog is still shown";
        EXPECT_EQ(engine->terms, 1);
        EXPECT_EQ(engine->m_openFindDialog, nullptr);
        // The keys go to the editor again, not to a dialog left behind.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&top, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([this] { return edit().hasFocus(); }, kWaitMs));
        const std::string before = text();
        keys("x");
        EXPECT_TRUE(QTest::qWaitFor([&] { return text() == "x" + before; }, kWaitMs)) << text();
    }
    // A reopened dialog searches.
    engine->i_Find();
    CQntFindReplaceDialog* find = engine->m_openFindDialog;
    ASSERT_NE(find, nullptr);
    find->m_findEdit->setText("ab");
    edit().SetSel(3, 3);
    find->OnFindNext();
    int s = 0, e = 0;
    edit().GetSel(s, e);
    EXPECT_EQ(s, text().size() - 2);
    find->close();
}

} // namespace
} // namespace kq::qnt
