// The rich engine's find and replace dialog headless: every way of closing it closes it and tells
// the engine once, a reopened dialog searches, and its labels give their fields access keys.
#include "editor/richengine/CQntFindReplaceDialog.h"
#include "editor/richengine/CQntMainWnd.h"
#include "editor/richengine/RichEditUtil.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include "CountingEngine.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kq::qnt {
namespace {

using testing::CountingEngine;

// Drives the find and replace dialog through a real engine holding a short text, using key
// presses, clicks and direct calls. The fixture loads the text and waits for loading to end before
// a test begins; each test then opens a dialog through the engine and reaches it by the engine's
// pointer to the open one. Closing is checked in two steps, first that the dialog is hidden or
// gone, then, after pending events have run, that it is deleted and the engine's pointer cleared.
QPushButton* button(QWidget& dialog, const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class FindDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setAnsiCodePage(932);
        engine = std::make_unique<CountingEngine>();
        engine->m_prompts = &prompts;
        engine->m_blinkMs = 0;
        engine->resize(400, 200);
        ASSERT_EQ(engine->i_MakeText("ab cd ab"), 1);
        QElapsedTimer t;
        t.start();
        // Loading goes on after the call returns, so events are pumped until it ends, for at most
        // a minute.
        while (engine->IsLoading() && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(engine->IsLoading());
    }
    void TearDown() override {
        // The engine goes first, while the code page it worked under is still set and the prompts
        // it points to still exist.
        engine.reset();
        platform::setAnsiCodePage(0);
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Outside a running event loop processEvents leaves deleteLater requests pending, so they
        // are delivered here explicitly.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testing::RecordingPrompts prompts;
    kq::testing::ScopedXdgHome xdg;
    std::unique_ptr<CountingEngine> engine;
};

TEST_F(FindDialogTest, EveryWayOfClosingClosesAndTellsTheEngineOnce) {
    const std::vector<std::pair<const char*, std::function<void(CQntFindReplaceDialog&)>>> ways = {
        {"Esc", [](CQntFindReplaceDialog& d) { QTest::keyClick(d.m_findEdit, Qt::Key_Escape); }},
        {"Cancel", [](CQntFindReplaceDialog& d) { button(d, "Cancel")->click(); }},
        {"close", [](CQntFindReplaceDialog& d) { d.close(); }},
    };
    for (bool replace : {false, true}) {
        for (const auto& [name, closeIt] : ways) {
            SCOPED_TRACE(std::string(name) + (replace ? " replace" : " find"));
            // Reset for each of the six rounds, so the count below belongs to one closing alone.
            engine->terms = 0;
            replace ? engine->i_Replace() : engine->i_Find();
            // A QPointer turns null when the dialog is deleted, so it can be tested after closing
            // without touching a freed object.
            QPointer<CQntFindReplaceDialog> dialog = engine->m_openFindDialog;
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
            // Ticked in every round, the last included, which is what the reopened dialog is later
            // expected to show.
            dialog->m_matchCase->setChecked(true);
            closeIt(*dialog);
            EXPECT_TRUE(dialog.isNull() || !dialog->isVisible()) << "the dialog is still shown";
            settle();
            EXPECT_TRUE(dialog.isNull()) << "the closed dialog is deleted";
            EXPECT_EQ(engine->terms, 1);
            EXPECT_EQ(engine->m_openFindDialog, nullptr);
        }
    }

    // Reopened, the dialog starts with the flags the last one was left with, and searches.
    engine->i_Find();
    CQntFindReplaceDialog* find = engine->m_openFindDialog;
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->MatchCase());
    find->m_findEdit->setText("ab");
    // With the caret at 1 in "ab cd ab" the match at 0 lies behind it, so the next one is units 6
    // to 8.
    engine->m_richEdit->SetSel(1, 1);
    find->OnFindNext();
    int s = 0, e = 0;
    engine->m_richEdit->GetSel(s, e);
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 8);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FindDialogTest, LabelsGiveTheirFieldsAccessKeys) {
    engine->i_Replace();
    CQntFindReplaceDialog* replace = engine->m_openFindDialog;
    ASSERT_NE(replace, nullptr);
    const QList<QLabel*> labels = replace->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(label->buddy() == replace->m_findEdit || label->buddy() == replace->m_replaceEdit);
    }
    // Two labels on the same field would pass the loop above; this makes each field have its own.
    EXPECT_NE(labels[0]->buddy(), labels[1]->buddy());
    // Alt+P moves to the replace field, Alt+N back to the find field.
    replace->show();
    replace->activateWindow();
    // Access keys act only in the active window, so the keys wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(replace));
    replace->m_findEdit->setFocus();
    QTest::keyClick(replace, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(replace->m_replaceEdit->hasFocus());
    QTest::keyClick(replace, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(replace->m_findEdit->hasFocus());
}

} // namespace
} // namespace kq::qnt
