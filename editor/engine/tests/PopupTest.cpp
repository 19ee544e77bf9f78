// The completion pop-up and the help tooltip: they close when the editor loses the user or its
// text is replaced, they show whole on the screen, and the key hint's period runs from the first
// time a pop-up is seen.
#include "editor/engine/tests/ViewTestSupport.h"

#include "editor/engine/CEdtKCData.h"
#include "editor/engine/CEdtSuggestPopup.h"
#include "editor/engine/CFxToolTipCtrl.h"
#include "testing/qt/ScreenShot.h"

#include <QMessageBox>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>

namespace kq::edt::test {
namespace {

// Typing "pr" offers the keywords; typing "delay" shows its help.
void openBoth(Engine& e) {
    // The text is emptied first, so the words are typed into a blank line whatever the engine held
    // before.
    e.window.k_MakeText("");
    e.type("delay pr");
    e.pump();
}

struct Popups {
    bool suggest;
    bool tip;
};

// The completion pop-up may not exist yet, so its pointer is tested first. The help tip is used
// directly and must therefore exist as long as the view does.
Popups shown(Engine& e) {
    return {e.view().SuggestPopup() != nullptr && e.view().SuggestPopup()->isVisible(),
            e.view().HelpTip()->isVisible()};
}

void prepare(Engine& e) {
    e.window.k_SetKeywordList("Print,Priority,Private");
    e.window.k_SetHelpTooltip("pr", "PR help");
    e.window.show();
    e.window.activateWindow();
    // The pop-ups depend on the window being active, so wait for that before giving the view the
    // focus. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window, 30000));
    e.view().setFocus();
}

TEST(Popups, CloseWhenTheEditorLosesTheUserOrItsText) {
    const std::pair<const char*, std::function<void(Engine&)>> occasions[] = {
        {"the text is replaced", [](Engine& e) { e.window.k_MakeText("Print 1"); }},
        {"the window moves", [](Engine& e) { e.window.move(e.window.pos() + QPoint(40, 30)); }},
        {"a modal box opens",
         [](Engine& e) {
             auto* box = new QMessageBox(QMessageBox::Question, "Save", "Save changes?", QMessageBox::No);
             // With this attribute close() also disposes of the box, so it must not be touched
             // afterwards. show() is used since, unlike exec(), it returns at once and lets the
             // lambda go on to close it.
             box->setAttribute(Qt::WA_DeleteOnClose);
             box->setWindowModality(Qt::ApplicationModal);
             box->show();
             e.pump();
             box->close();
         }},
        {"another window takes the keyboard",
         [](Engine& e) {
             // The other window lives on the stack and is gone when the lambda returns, so the
             // checks also show that the pop-ups do not come back.
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 30000));
             e.pump();
         }},
    };
    for (const auto& [name, occasion] : occasions) {
        SCOPED_TRACE(name);
        Engine e;
        prepare(e);
        openBoth(e);
        // Both must be open beforehand, or finding them closed after the occasion would prove
        // nothing.
        ASSERT_TRUE(shown(e).suggest);
        ASSERT_TRUE(shown(e).tip);
        occasion(e);
        e.pump();
        EXPECT_FALSE(shown(e).suggest);
        EXPECT_FALSE(shown(e).tip);
    }
}

TEST(Popups, TheCompletionListClosesWhenTheViewMovesInItsWindow) {
    Engine e;
    prepare(e);
    openBoth(e);
    ASSERT_TRUE(shown(e).suggest);
    e.view().move(e.view().pos() + QPoint(0, 4));
    // No events are pumped after the move, so the list has to be closed by the time move()
    // returns.
    EXPECT_FALSE(shown(e).suggest);
}

TEST(Popups, ShowWholeOnTheScreen) {
    Engine e;
    prepare(e);
    // QRect::bottom() is the last row inside the area, hence the + 1 in the move below. With rows
    // 0 to 1079 and a frame 400 high, the window goes to y 680 and ends exactly on the last row.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's last rows at the screen's bottom edge.
    e.window.move(area.left() + 10, area.bottom() + 1 - e.window.frameGeometry().height());
    e.pump();
    std::string lines;
    // Blank lines fill the view, so that the caret can be put on a row near its lower edge.
    for (int i = 0; i < 60; ++i)
        lines += "\r\n";
    e.window.k_MakeText(lines.c_str());
    e.caret(e.view().GetEBXJCIndex() - 1, 0);
    e.type("pr");
    e.pump();
    ASSERT_TRUE(shown(e).suggest);
    // CaretRect is in viewport coordinates; it is mapped to the screen, where the pop-up's
    // geometry is measured.
    const QRect caret(e.view().viewport()->mapToGlobal(e.view().CaretRect().topLeft()),
                      e.view().CaretRect().size());
    // Makes sure the case is the intended one: if there were room below, the checks that follow
    // would say nothing about moving the list above the line.
    ASSERT_GT(caret.bottom() + e.view().SuggestPopup()->height(), area.bottom())
        << "the pop-up must not fit below";
    EXPECT_TRUE(area.contains(e.view().SuggestPopup()->geometry())) << "above the line instead";
    // Ending at or above the caret's top, the list does not cover the line being typed.
    EXPECT_LE(e.view().SuggestPopup()->geometry().bottom(), caret.top());
    EXPECT_TRUE(area.contains(e.view().HelpTip()->geometry()));
    // The whole list and its hint line are painted.
    CEdtSuggestPopup& popup = *e.view().SuggestPopup();
    const QImage image = kq::testing::renderWidget(popup);
    const int listBottom = popup.GetListHeight();
    // Cuts out the strip under the list, so that grey pixels in the list itself are not counted as
    // the hint's.
    const QImage hintLine = image.copy(0, listBottom, image.width(), image.height() - listBottom);
    EXPECT_GT(kq::testing::countPixelsNear(hintLine, QColor(145, 145, 145), 40), 10) << "the key hint";
    kq::testing::saveScreen(*e.view().SuggestPopup(), QStringLiteral("completion_popup"));
    kq::testing::saveScreen(*e.view().HelpTip(), QStringLiteral("help_tooltip"));
}

TEST(Popups, TheKeyHintShowsForThirtySecondsFromTheFirstPaint) {
    CEdtSuggestHint hint;
    std::uint32_t now = 1000;
    // The clock is a lambda reading now by reference, so the test moves time by assigning to it.
    CEdtSuggestPopup popup(QFont(), &hint, [&] { return now; });
    const std::vector<std::string> items = {"Print", "Priority"};
    popup.SetCandidates(items, true, 100, 100, 16, false, "<TAB> key to select");
    const int withHint = popup.height();
    // Created at 1 s, first seen at 11 s.
    now = 11000;
    popup.show();
    // grab() paints the widget, which makes 11000 the first paint and starts the hint's period.
    popup.grab();
    // This is 35 s after creation but 25 s after the first paint. A period counted from creation
    // would have ended at 31000.
    now = 36000;
    popup.SetCandidates(items, true, 100, 100, 16, false, "<TAB> key to select");
    EXPECT_EQ(popup.height(), withHint) << "25 s after the first paint the hint still shows";
    // 11000 + 30000: the end itself no longer counts, so the next sizing leaves the hint out.
    now = 41000;
    popup.SetCandidates(items, true, 100, 100, 16, false, "<TAB> key to select");
    EXPECT_LT(popup.height(), withHint);
    // Sized without the hint, the pop-up draws none: no cut-off line of it under the list.
    EXPECT_EQ(popup.height(), popup.GetListHeight() + 7);
    const QImage image = popup.grab().toImage();
    const QRect below(0, popup.GetListHeight(), image.width(), image.height() - popup.GetListHeight());
    // Every pixel of the strip below the list must have the background colour; a single one left
    // from the hint would make the count fall short.
    EXPECT_EQ(kq::testing::countPixels(image, QColor(250, 250, 250), below), below.width() * below.height());
}

} // namespace
} // namespace kq::edt::test
