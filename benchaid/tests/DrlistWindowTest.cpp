// The drop-down input line on a host window: typing, candidates, Tab, Enter, Esc, clicks, the
// tooltip, the box's placement, and the screen files.
#include "DrlistWindowFixture.h"

#include "benchaid/CDrlistCandidateBox.h"
#include "benchaid/CDrlistEdit.h"
#include "benchaid/CDrlistManager.h"
#include "benchaid/CDrlistPanel.h"
#include "benchaid/DrawTextBlock.h"
#include "benchaid/DrlistFont.h"
#include "benchaid/DrlistResultKey.h"
#include "platform/CodePage.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kq {
namespace {

using test::DrlistHost;
using test::settle;

// This has to be the text that the box draws, because the tests measure it for the box's width and
// compare its ink with the screen.
const QString kHintText = QStringLiteral("Press <Tab> key");

// The box is as wide as its rows make it, but never so narrow that the hint under them, with its 4
// pixels of margin on both sides, is cut in the face it is drawn with.
int boxWidthFor(int rowsWidth) {
    // If the hint measures 110 pixels, rows of 90 give a box of 118 and rows of 200 leave it at
    // 200.
    return std::max(rowsWidth, 4 + QFontMetrics(DrlistFont(8)).horizontalAdvance(kHintText) + 4);
}

// The helpers `open`, `type` and `key` each finish with `settle()`, because the line works through
// timers: a check made right after a key would still see the old box, text or tooltip.
class DrlistWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The width comes before the lists because a list takes the width in force when it is
        // registered.
        manager.registry().SetEditboxWidth(150);
        manager.registry().SetList(3, 1, "CTU|CTD|KCTU|KCTD");
        manager.registry().SetList(2, 1, "");
    }
    void TearDown() override {
        // The prompt's windows are closed here, while the host they stand on still exists.
        manager.DestroyWindows();
        QApplication::processEvents();
    }

    // Only one prompt can be open, so a test that calls this twice has to end the first prompt
    // before the second call. The returned pointer is of use only until that prompt ends.
    CDrlistEdit* open(int listId, const char* text = "", QPoint at = QPoint(40, 60)) {
        EXPECT_EQ(manager.Prompt(listId, &host, at.x(), at.y(), text), 1);
        settle();
        return manager.edit();
    }
    // Without a box the result is empty, so a test that must know whether the box is closed checks
    // `box()` itself.
    QStringList rows() const {
        QStringList out;
        if (CDrlistCandidateBox* box = manager.box())
            for (int r = 0; r < box->list()->topLevelItemCount(); ++r)
                out << box->list()->topLevelItem(r)->text(0);
        return out;
    }
    void type(const char* keys) {
        QTest::keyClicks(manager.edit(), QString::fromLatin1(keys));
        settle();
    }
    // The key goes straight to the line edit, so a prompt must be open. After Enter or Esc the
    // edit is gone, and the next key needs a new prompt.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(manager.edit(), k, mods);
        settle();
    }

    // Members are destroyed in reverse order, so the host, declared first, outlives the manager
    // that puts windows on it.
    DrlistHost host;
    CDrlistManager manager;
};

TEST_F(DrlistWindowTest, TypedLettersNarrowTheListTabTakesTheCandidateEnterHandsItOver) {
    CDrlistEdit* edit = open(3);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(manager.box(), nullptr);
    type("ct");
    EXPECT_EQ(rows(), (QStringList{"CTU", "CTD"}));
    // The first match is selected without any arrow key, which is what lets Tab take it at once.
    EXPECT_EQ(manager.box()->list()->SelectedCandidate(), "CTU");

    // Tab only moves the candidate into the line and closes the box. The prompt stays open, and
    // the host hears nothing until Enter.
    key(Qt::Key_Tab);
    EXPECT_EQ(edit->text(), "CTU");
    EXPECT_EQ(manager.box(), nullptr);
    EXPECT_TRUE(host.keys.empty());

    key(Qt::Key_Return);
    // The result lives in the manager, not in the edit, so it can be read after the panel has
    // gone.
    EXPECT_EQ(manager.Result(), "CTU");
    EXPECT_EQ(host.keys, (std::vector<int>{kDrlistResultKey}));
    EXPECT_EQ(manager.panel(), nullptr);
    // The prompt is gone, so the next one opens.
    EXPECT_EQ(manager.Prompt(3, &host, 10, 10, ""), 1);
}

TEST_F(DrlistWindowTest, TheHostFetchesTheTextWhenTheResultKeyArrives) {
    std::string fetched;
    host.onKey = [&](int k) {
        if (k == kDrlistResultKey)
            fetched = manager.Result();
    };
    // Blanks at both ends are dropped from the result and the one inside stays. List 2 has no
    // candidates, so Enter hands over the text as it stands in the line.
    open(2, "  'a comment  ");
    key(Qt::Key_Return);
    EXPECT_EQ(fetched, "'a comment");
}

TEST_F(DrlistWindowTest, ASecondPromptIsRefusedWhileOneIsOpen) {
    open(3, "C");
    // The refusal holds for another list as well and leaves the open prompt's list id and text
    // untouched.
    EXPECT_EQ(manager.Prompt(2, &host, 0, 0, "x"), 0);
    EXPECT_EQ(manager.currentListId(), 3);
    EXPECT_EQ(manager.edit()->text(), "C");
    EXPECT_EQ(manager.Prompt(3, nullptr, 0, 0, ""), 0);
}

TEST_F(DrlistWindowTest, TheStartTextShowsItsCandidatesAtOnceWithTheCaretAtTheEnd) {
    // The start text goes through the same filter as typed text, so "K" opens the box with KCTU
    // and KCTD before any key is pressed.
    CDrlistEdit* edit = open(3, "K");
    EXPECT_EQ(edit->text(), "K");
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(rows(), (QStringList{"KCTU", "KCTD"}));
    // Keyboard focus depends on the window system having activated the host, so an inactive host
    // is accepted too.
    EXPECT_TRUE(edit->hasFocus() || !host.isActiveWindow());
}

TEST_F(DrlistWindowTest, ArrowsMoveTheSelectionNotTheCaretAndSidewaysKeysCloseTheBox) {
    CDrlistEdit* edit = open(3);
    type("ct");
    // The list handles the arrow while the keyboard stays with the edit, so the caret does not
    // leave position 2.
    key(Qt::Key_Down);
    EXPECT_EQ(manager.box()->list()->SelectedCandidate(), "CTD");
    EXPECT_EQ(edit->cursorPosition(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(manager.box()->list()->SelectedCandidate(), "CTU");
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    EXPECT_EQ(edit->text(), "CTD");

    type("x");
    EXPECT_EQ(manager.box(), nullptr); // "ctdx" matches nothing
    // Without the "x" the text is "CTD" again, which matches, so the box opens a second time.
    key(Qt::Key_Backspace);
    ASSERT_NE(manager.box(), nullptr);
    // Left closes the box but still does its usual work in the edit: the caret moves from 3 to 2.
    key(Qt::Key_Left);
    EXPECT_EQ(manager.box(), nullptr);
    EXPECT_EQ(edit->cursorPosition(), 2);
}

TEST_F(DrlistWindowTest, APointBeforeTheCaretLeavesTheBoxAsItIsAndAnEmptyTextShowsNone) {
    open(3);
    type("k");
    ASSERT_EQ(rows(), (QStringList{"KCTU", "KCTD"}));
    // A point put in without a key (Ctrl alone would close the box) keeps the box; the letter
    // after it filters nothing, so the rows stay.
    manager.edit()->insert(QStringLiteral("."));
    type("c");
    EXPECT_EQ(manager.edit()->text(), "k.c");
    EXPECT_EQ(rows(), (QStringList{"KCTU", "KCTD"}));
    // The point key itself closes the box, as any key outside the table does.
    type(".");
    EXPECT_EQ(manager.box(), nullptr);
    // The text is now "k.c.k". With points before the caret there is no typed text to filter by,
    // so the closed box does not open again.
    type("k");
    EXPECT_EQ(manager.box(), nullptr);

    manager.edit()->clear();
    type("c");
    ASSERT_NE(manager.box(), nullptr);
    // Deleting the only letter leaves an empty text. That matches no candidate, so the box closes.
    key(Qt::Key_Backspace);
    EXPECT_EQ(manager.edit()->text(), "");
    EXPECT_EQ(manager.box(), nullptr);
}

TEST_F(DrlistWindowTest, TwoColumnsShowTheCompanionTexts) {
    // The empty item between the two bars is the companion of M1, so its second column is blank.
    // P1 does not begin with "m" and gets no row.
    manager.registry().SetList(0, 2, "M0|used|M1||M2|used|P1|used");
    open(0);
    type("m");
    ASSERT_EQ(rows(), (QStringList{"M0", "M1", "M2"}));
    const QTreeWidget* list = manager.box()->list();
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "used");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "");
    EXPECT_EQ(list->topLevelItem(2)->text(1), "used");
}

TEST_F(DrlistWindowTest, PanelWidthFollowsTheListsWidthAndTheHostsEdge) {
    open(3, "", QPoint(40, 60));
    EXPECT_EQ(manager.panel()->geometry(), QRect(40, 60, 150, 20));
    // Each prompt is ended before the next is opened, because a second one would be refused.
    key(Qt::Key_Escape);

    open(3, "", QPoint(500, 60)); // 500 + 150 would pass the edge
    // The panel must end 15 pixels before the edge of the 600 pixel wide host, so 85 pixels are
    // left of the 150 asked for.
    EXPECT_EQ(manager.panel()->geometry(), QRect(500, 60, 600 - 15 - 500, 20));
    key(Qt::Key_Escape);

    open(2, "", QPoint(40, 60));
    // List 2 has the width 0, which means the panel runs to the margin: 600 - 15 - 40 = 545.
    EXPECT_EQ(manager.panel()->geometry(), QRect(40, 60, 600 - 15 - 40, 20));
    key(Qt::Key_Escape);

    // A list never registered: full width, and no candidates ever.
    open(9, "", QPoint(40, 60));
    EXPECT_EQ(manager.panel()->geometry().width(), 600 - 15 - 40);
    type("ct");
    EXPECT_EQ(manager.box(), nullptr);
}

TEST_F(DrlistWindowTest, TheBoxOpensUnderTheCaretAndStaysInsideTheHost) {
    open(3, "", QPoint(40, 60));
    type("ct");
    CDrlistCandidateBox* box = manager.box();
    ASSERT_NE(box, nullptr);
    // Row and caret sizes depend on the fonts of the machine, so they are read from the live
    // widgets and only the distances around them are fixed numbers.
    const QSize row = box->list()->RowSize();
    ASSERT_GT(row.height(), 0);
    const int caretX = manager.edit()->CaretPos().x();
    // The box starts at the caret's column, counted from the panel's left edge at 40, and 3 pixels
    // below the panel, which ends at 80: its top is at 83.
    EXPECT_EQ(box->pos(), QPoint(40 + caretX, 60 + 20 + 3));
    // Two rows, 5 pixels around them and 15 more below; the list ends above that strip, which
    // holds the hint.
    EXPECT_EQ(box->height(), row.height() * 2 + 5 + 15);
    EXPECT_EQ(box->width(), boxWidthFor(std::max(row.width() + 5, 90)));
    EXPECT_EQ(box->list()->geometry(), QRect(3, 1, box->width() - 4, row.height() * 2 + 5 - 2));
    key(Qt::Key_Escape);

    // Many rows near the bottom right: cut to the room left and widened for the scroll bar,
    // moved left to end 15 pixels before the edge.
    QStringList many;
    // All forty names begin with "m", so one letter opens more rows than fit under the panel.
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("M%1").arg(i);
    manager.registry().SetList(0, 1, many.join('|').toStdString());
    open(0, "", QPoint(560, 200));
    type("m");
    box = manager.box();
    ASSERT_NE(box, nullptr);
    const QSize manyRow = box->list()->RowSize();
    // The box's top is at 223, which leaves 300 - 223 - 20 = 57 pixels for the rows. With the
    // strip of 15 below them the box is 72 high and ends at 295, inside the host.
    const int y = 200 + 20 + 3;
    const int available = 300 - y - 20;
    // The 25 pixels for the scroll bar are added after the minimum of 90 is applied, so even short
    // rows get them in full.
    const int width = boxWidthFor(std::max(manyRow.width() + 5, 90) + 25);
    EXPECT_EQ(box->geometry(), QRect(600 - width - 15, y, width, available + 15));
}

TEST_F(DrlistWindowTest, KeysOfThePromptNeverReachTheHost) {
    open(3);
    type("ct");
    // Esc has to be last: it ends the prompt, and with it goes the edit that `key()` sends to.
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_Down, Qt::Key_Insert, Qt::Key_Tab, Qt::Key_Escape})
        key(k);
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(manager.panel(), nullptr);
}

TEST_F(DrlistWindowTest, EscKeepsTheEarlierResultAndPostsNothing) {
    open(3, "CTD");
    key(Qt::Key_Return);
    ASSERT_EQ(manager.Result(), "CTD");
    // The first prompt was accepted and left its result key in the record. Clearing it makes the
    // last check speak for the second prompt alone.
    host.keys.clear();
    open(3, "KCTU");
    key(Qt::Key_Escape);
    EXPECT_EQ(manager.panel(), nullptr);
    EXPECT_EQ(manager.Result(), "CTD");
    EXPECT_TRUE(host.keys.empty());
}

TEST_F(DrlistWindowTest, AClickElsewhereClosesButNotOnAnEditAListOrTheBox) {
    auto* otherEdit = new QLineEdit(&host);
    otherEdit->setGeometry(300, 200, 100, 22);
    auto* otherList = new QListWidget(&host);
    otherList->addItem(QStringLiteral("row"));
    otherList->setGeometry(420, 200, 100, 60);
    otherEdit->show();
    otherList->show();
    open(3);
    type("ct");

    // Clicks on a line edit, on a list's viewport and on the prompt's own edit must all leave the
    // prompt and its box open.
    QTest::mouseClick(otherEdit, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(otherList->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(manager.edit(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    ASSERT_NE(manager.panel(), nullptr);
    ASSERT_NE(manager.box(), nullptr);

    // This point lies on the bare host, outside the panel, the box and both extra controls, so
    // nothing there keeps the prompt.
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(580, 280));
    settle();
    EXPECT_EQ(manager.panel(), nullptr);
    EXPECT_EQ(manager.box(), nullptr);
    EXPECT_TRUE(host.keys.empty());
}

TEST_F(DrlistWindowTest, TheKeyboardGoesBackToTheHostWhenThePromptEnds) {
    // `QApplication::focusWidget()` gives a widget only while a window of the application is
    // active, so the checks below depend on this activation.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // Like a board inside a main window: a click on the strip does not take the keyboard.
    host.setFocusPolicy(Qt::TabFocus);
    auto* strip = new QLabel(QStringLiteral("toolbar"), &host);
    strip->setGeometry(400, 250, 150, 30);
    strip->show();
    // Each round starts with the keyboard on the host and confirms that the edit has taken it, so
    // focus on the host at the end must have been handed back. The label `how` tells which way of
    // ending failed.
    const auto endPrompt = [&](const char* how, const std::function<void()>& end) {
        host.setFocus();
        open(3);
        ASSERT_EQ(QApplication::focusWidget(), manager.edit()) << how;
        type("ct");
        end();
        settle();
        EXPECT_EQ(manager.panel(), nullptr) << how;
        EXPECT_EQ(QApplication::focusWidget(), &host) << how;
    };
    endPrompt("Tab, Enter", [&] {
        key(Qt::Key_Tab);
        key(Qt::Key_Return);
    });
    endPrompt("Esc", [&] { key(Qt::Key_Escape); });
    endPrompt("a click elsewhere", [&] { QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(5, 5)); });

    // A control that the click gave the keyboard to keeps it.
    auto* button = new QPushButton(QStringLiteral("other"), &host);
    button->setGeometry(300, 200, 80, 24);
    button->show();
    open(3);
    // The click gives the button the keyboard and also ends the prompt. Ending it must not pull
    // the focus back to the host.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(manager.panel(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), button);
}

TEST(DrlistClickTest, MenusListViewsAndEditControlsKeepThePrompt) {
    QWidget window;
    QMenu menu;
    QListWidget list(&window);
    QLineEdit line(&window);
    QLabel label(&window);
    EXPECT_TRUE(DrlistClickKeepsPrompt(&menu));
    // A click in a list arrives at its viewport, a plain widget inside the view, so the decision
    // has to hold for that inner widget and not just for the view itself.
    EXPECT_TRUE(DrlistClickKeepsPrompt(list.viewport()));
    EXPECT_TRUE(DrlistClickKeepsPrompt(&line));
    EXPECT_FALSE(DrlistClickKeepsPrompt(&label));
    EXPECT_FALSE(DrlistClickKeepsPrompt(&window));
    // Null stands for a click on no widget; it counts as elsewhere and ends the prompt.
    EXPECT_FALSE(DrlistClickKeepsPrompt(nullptr));
}

TEST_F(DrlistWindowTest, TheBoxsPlaceCountsAsInsideForASecondAfterItCloses) {
    open(3);
    type("ct");
    const QRect place = manager.boxRect();
    ASSERT_FALSE(place.isEmpty());
    type("x"); // no match: the box closes
    ASSERT_EQ(manager.box(), nullptr);
    // The closed box leaves its rectangle behind, and the panel's timer is running to clear it.
    // Until then a click there is treated as one inside the box.
    EXPECT_EQ(manager.boxRect(), place);
    EXPECT_TRUE(manager.panel()->boxRectTimerActive());

    // `boxRect()` is in screen coordinates while the test click needs a point on the host, hence
    // the mapping.
    const QPoint inPlace = host.mapFromGlobal(place.center());
    QTest::mouseClick(&host, Qt::LeftButton, {}, inPlace);
    settle();
    ASSERT_NE(manager.panel(), nullptr);

    // The timer's handler is called directly, so the test need not wait out the second. The same
    // click then ends the prompt, which shows that only the remembered rectangle had kept it open.
    manager.panel()->OnBoxRectTimer();
    EXPECT_TRUE(manager.boxRect().isEmpty());
    QTest::mouseClick(&host, Qt::LeftButton, {}, inPlace);
    settle();
    EXPECT_EQ(manager.panel(), nullptr);
}

TEST_F(DrlistWindowTest, DoubleClickingARowTakesIt) {
    CDrlistEdit* edit = open(3);
    type("ct");
    CDrlistCandidateList* list = manager.box()->list();
    // `visualItemRect` answers in coordinates of the viewport, so the clicks are sent to the
    // viewport and not to the list.
    const QRect second = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    settle();
    EXPECT_EQ(edit->text(), "CTD");
    EXPECT_EQ(manager.box(), nullptr);
    // A double click works like Tab: the row goes into the line and the box closes, but the prompt
    // waits for Enter.
    EXPECT_NE(manager.panel(), nullptr);
}

TEST_F(DrlistWindowTest, CtrlCAndCtrlVGoThroughTheClipboard) {
    CDrlistEdit* edit = open(2, "P12 M3");
    edit->setSelection(0, 3);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "P12");

    QApplication::clipboard()->setText(QStringLiteral("K7"));
    // Four characters in, two long: the selection is "M3", which the pasted "K7" replaces.
    edit->setSelection(4, 2);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "P12 K7");

    // Pasting from an empty clipboard still replaces the selection, with nothing: "P12 " goes and
    // "K7" stays.
    QApplication::clipboard()->clear();
    edit->setSelection(0, 4);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "K7");
}

TEST_F(DrlistWindowTest, TheInstructionTooltipShowsAboveThePanelWhileItsKeyIsTheFirstWord) {
    manager.registry().SetTooltip("CTU", "CTU Cn preset\r\n\r\nCount up");
    CDrlistEdit* edit = open(3);
    // The blank completes the first word. It is found under the registered key and respelled as
    // "CTU", and the caret must still stand after the blank, at 4.
    type("ctu ");
    EXPECT_EQ(edit->text(), "CTU ");
    EXPECT_EQ(edit->cursorPosition(), 4);
    ASSERT_TRUE(manager.tooltip().exists());
    QWidget* tip = manager.tooltip().window();
    EXPECT_TRUE(tip->isVisible());
    // The caret's position is relative to the panel and the panel's to the host. Their sum is
    // mapped to the screen, where the tooltip window is placed.
    const QPoint caret = host.mapToGlobal(manager.panel()->pos() + edit->CaretPos());
    EXPECT_EQ(tip->geometry().left(), caret.x());
    // `bottom()` of a QRect is its last row, top + height - 1, so one is added to get the edge.
    // The gap to the panel is 4 pixels.
    EXPECT_EQ(tip->geometry().bottom() + 1, manager.panelRect().top() - 4);
    // Three lines, the empty one as high as a blank, and the margin all round.
    const QFontMetrics fm(DrlistFont(9));
    // The text has the lines "CTU Cn preset", an empty one and "Count up"; the 14 are 7 pixels of
    // margin above and 7 below.
    EXPECT_EQ(tip->height(), 3 * fm.height() + 14);

    // Without the blank the first word is unfinished, so the tooltip goes. Typing " C0" ends the
    // word again and brings it back.
    key(Qt::Key_Backspace);
    EXPECT_FALSE(manager.tooltip().exists());
    type(" C0");
    EXPECT_TRUE(manager.tooltip().exists());
    key(Qt::Key_Escape);
    EXPECT_FALSE(manager.tooltip().exists());
}

TEST_F(DrlistWindowTest, TheHostMayGoWhileThePromptIsOpen) {
    // This host is created on the heap so that the test can delete it in the middle of a prompt.
    auto* other = new DrlistHost;
    other->show();
    ASSERT_EQ(manager.Prompt(3, other, 10, 10, "ct"), 1);
    // The line's timers open the box; a loaded machine may run them late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.box() != nullptr; }, 10000));
    // Deleting the host takes its child windows with it. The manager has to notice this and return
    // null, not pointers to deleted widgets.
    delete other;
    EXPECT_EQ(manager.panel(), nullptr);
    EXPECT_EQ(manager.box(), nullptr);
    // The lost prompt must not count as still open, or this one would be refused.
    EXPECT_EQ(open(3, "x")->text(), "x");
}

TEST(DrawTextBlockTest, LinesStackAndTheBlockIsPlacedByTheFlags) {
    const QFont font = DrlistFont(9);
    const QFontMetrics fm(font);
    const QString text = QStringLiteral("LD P0\r\n\r\nlonger line here");
    // The widest line sets the width of the block; the shorter ones do not matter.
    const int width = fm.horizontalAdvance(QStringLiteral("longer line here"));
    const QRect area(10, 20, 400, 200);
    EXPECT_EQ(MeasureTextBlock(font, area, text, {}), QRect(10, 20, width, 3 * fm.height()));
    // The area ends at 10 + 400 = 410 and 20 + 200 = 220, so the block's left and top are those
    // edges less its own size.
    EXPECT_EQ(MeasureTextBlock(font, area, text, Qt::AlignRight | Qt::AlignBottom),
              QRect(410 - width, 220 - 3 * fm.height(), width, 3 * fm.height()));
    // The middle of the area is at 210, 120. Both halves are whole-number divisions, so a block
    // height of 45 puts the top at 120 - 22 = 98.
    EXPECT_EQ(MeasureTextBlock(font, area, text, Qt::AlignHCenter | Qt::AlignVCenter).topLeft(),
              QPoint(210 - width / 2, 120 - 3 * fm.height() / 2));
    EXPECT_TRUE(MeasureTextBlock(font, area, QString(), {}).isEmpty());
}

// Screen files: the prompt with its list open, and the tooltip in both languages.
class DrlistScreenTest : public DrlistWindowTest {
protected:
    // The host with the tooltip window drawn where it stands on the screen.
    QImage hostWithTooltip() {
        QImage image = kq::testing::renderWidget(host);
        // The tooltip is a window of its own, so an image of the host does not contain it. Its
        // screen position is mapped into the host to draw it in the right place.
        if (QWidget* tip = manager.tooltip().window()) {
            QPainter p(&image);
            p.drawImage(host.mapFromGlobal(tip->pos()), kq::testing::renderWidget(*tip));
        }
        return image;
    }
};

TEST_F(DrlistScreenTest, PromptWithTheListOpen) {
    manager.registry().SetList(0, 2, "M0|used|M1||M2|used|M100|EndOf_M");
    open(0, "", QPoint(60, 80));
    type("m");
    const QImage image = kq::testing::renderWidget(host);
    kq::testing::saveScreen(image, "drlist_prompt");

    const QRect box = manager.box()->geometry();
    const QRect firstRow = manager.box()->list()->visualItemRect(manager.box()->list()->topLevelItem(0));
    // The row's rectangle is relative to the list, which sits at (3, 1) inside the box, and the
    // box's geometry is relative to the host. Adding both gives the row's place in the image.
    const QRect selected = firstRow.translated(box.topLeft() + QPoint(3, 1));
    // More than half of the row must have the selection colour; the rest is left for the text on
    // it.
    EXPECT_GT(kq::testing::countPixels(image, CDrlistCandidateList::kSelectedRow, selected),
              selected.width() * selected.height() / 2);
    EXPECT_GT(kq::testing::countPixels(image, CDrlistCandidateBox::kFrame, box), box.width());
    EXPECT_GT(kq::testing::countPixels(image, Qt::white, selected), 0); // the row's white text
    // The hint line under the rows is drawn in its light blue.
    const QRect hint(box.left() + 4, box.bottom() - 14, box.width() - 5, 14);
    int bluish = 0;
    for (int y = hint.top(); y <= hint.bottom(); ++y)
        for (int x = hint.left(); x <= hint.right(); ++x) {
            // Smoothed letters mix the pen colour with the background, so an exact colour would
            // miss most of them. Pixels clearly more blue than red are counted instead.
            const QColor c = image.pixelColor(x, y);
            bluish += c.blue() > c.red() + 40 ? 1 : 0;
        }
    EXPECT_GT(bluish, 10);
}

// The columns of an image, between x0 and x1, in which the hint's light blue shows in the band of
// rows [top, bottom]: the text's ink from its first to its last column.
std::pair<int, int> hintInk(const QImage& image, int x0, int x1, int top, int bottom) {
    // The result stays {-1, -1} if no column shows ink, so a caller must check it before using the
    // columns.
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x)
        for (int y = top; y <= bottom; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 40 && c.blue() > c.green() + 40) {
                // The first hit is kept, while `last` moves with every later column that has ink.
                // One pixel is enough, so the rest of the column is skipped.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    return {first, last};
}

// Another face stands in for Tahoma, where Tahoma is missing, for the life of the object.
class TahomaStandIn {
public:
    // A null face adds no substitution, and the machine's own choice of font stays in force.
    explicit TahomaStandIn(const char* face) {
        if (face)
            QFont::insertSubstitution(QStringLiteral("Tahoma"), QString::fromLatin1(face));
    }
    // Qt drops every substitution registered for Tahoma here, not just the one this object added,
    // so two such objects must not overlap.
    ~TahomaStandIn() { QFont::removeSubstitutions(QStringLiteral("Tahoma")); }
    // A copy would remove the substitution when it is destroyed, while the first object still
    // needs it.
    TahomaStandIn(const TahomaStandIn&) = delete;
    TahomaStandIn& operator=(const TahomaStandIn&) = delete;
};

// The hint under the rows shows whole in the face that draws it, wherever Tahoma is missing and its
// stand-in is wider; the box keeps its own width wherever the hint fits in it.
TEST_F(DrlistScreenTest, TheHintLineShowsWholeInTheFaceItIsDrawnWith) {
    struct Case {
        const char* name;
        const char* stand; // the face that stands in for Tahoma; null: whatever the machine gives
        const char* items;
        const char* typed;
        bool rowsDecide; // the hint fits in the width that the rows give the box
    };
    // The first case has short rows, so the hint may set the width. In the second the rows are
    // long enough to decide, and in the third a narrow face lets the hint fit within the rows'
    // width.
    const Case cases[] = {
        {"drlist_hint", nullptr, "CTU|CTD|KCTU|KCTD", "ct", false},
        {"drlist_hint_long_rows", nullptr, "MAINPROGRAM_COUNTER_RESET|MAINPROGRAM_START", "m", true},
        {"drlist_hint_narrow_face", "NanumGothic", "CTU|CTD|KCTU|KCTD", "ct", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TahomaStandIn standIn(c.stand);
        if (c.stand) {
            // QFontInfo names the face that is really used, not the one asked for, so a machine
            // with neither face stops here instead of measuring some other font.
            const QString face = QFontInfo(DrlistFont(8)).family();
            ASSERT_TRUE(face == QLatin1String(c.stand) || face == QLatin1String("Tahoma"))
                << face.toStdString();
        }
        const QFontMetrics hint(DrlistFont(8));
        manager.registry().SetList(0, 1, c.items);
        open(0, "", QPoint(40, 60));
        type(c.typed);
        CDrlistCandidateBox* box = manager.box();
        ASSERT_NE(box, nullptr);
        const int rowsWidth = std::max(box->list()->RowSize().width() + 5, 90);
        const QImage image = kq::testing::renderWidget(host);
        kq::testing::saveScreen(image, c.name);

        // This bound is worked out without `boxWidthFor`, so a mistake in that helper could not
        // hide a hint that is cut.
        EXPECT_GE(box->width(), 4 + hint.horizontalAdvance(kHintText) + 1); // margin, text, frame
        EXPECT_EQ(box->width(), boxWidthFor(rowsWidth));
        if (c.rowsDecide) {
            EXPECT_EQ(box->width(), rowsWidth);
        }

        // Drawn whole: the same ink as the hint drawn where nothing can cut it.
        QImage alone(box->width() + 200, CDrlistCandidateBox::kHintHeight, image.format());
        alone.fill(Qt::white);
        {
            QPainter p(&alone);
            p.setFont(DrlistFont(8));
            p.setPen(CDrlistCandidateBox::kHintText);
            p.drawText(QRect(4, 0, alone.width() - 4, alone.height()), Qt::AlignLeft | Qt::AlignTop,
                       kHintText);
        }
        const QRect b = box->geometry();
        // The end column is exclusive and the rows are inclusive, hence the `+ 1` on the right
        // edge only. The band covers the lowest `kHintHeight` rows of the box.
        const auto drawn = hintInk(image, b.left(), b.right() + 1,
                                   b.bottom() + 1 - CDrlistCandidateBox::kHintHeight, b.bottom());
        const auto whole = hintInk(alone, 0, alone.width(), 0, alone.height() - 1);
        // Without ink on the reference image the comparison below would have nothing to compare
        // with.
        ASSERT_GE(whole.first, 0);
        // The reference starts at column 0 and the box at `b.left()`, so that offset is taken off.
        // Equal first and last columns mean that the text starts at the same margin and nothing is
        // missing at its end.
        EXPECT_EQ(drawn.first - b.left(), whole.first);
        EXPECT_EQ(drawn.second - b.left(), whole.second);
        EXPECT_LT(drawn.second, b.right()) << "the ink stays inside the frame";
        // The prompt is closed so that the next case can open its own.
        key(Qt::Key_Escape);
    }
}

TEST_F(DrlistScreenTest, TooltipInEnglishAndKorean) {
    struct Shot {
        const char* name;
        int codePage;
        std::string text;
    };
    // The Korean line is converted from UTF-8 to bytes of code page 949, because the registry is
    // given its text in the code page of the case.
    const Shot shots[] = {
        {"drlist_tooltip_en", 1252, "CTU Cn preset\r\nCounts up on each rising edge\r\nex) CTU C0 100"},
        {"drlist_tooltip_ko", 949,
         "CTU Cn preset\r\n" + platform::fromUtf8(949, "입력이 켜질 때마다 하나씩 셉니다") +
             "\r\nex) CTU C0 100"},
    };
    for (const Shot& shot : shots) {
        // The code page is set before the tooltip opens, since the text's bytes must be read with
        // the same page they were written in.
        platform::setAnsiCodePage(shot.codePage);
        manager.registry().SetTooltip("CTU", shot.text);
        // The panel is placed low on the host, at 160, so that the tooltip above it has room in
        // the saved picture.
        open(3, "", QPoint(40, 160));
        type("ctu ");
        ASSERT_TRUE(manager.tooltip().exists()) << shot.name;
        const QImage tip = kq::testing::renderWidget(*manager.tooltip().window());
        EXPECT_GT(kq::testing::countPixels(tip, CNiceTooltipWnd::kBackground),
                  tip.width() * tip.height() / 2);
        // The corner pixel belongs to the black border around the tooltip.
        EXPECT_EQ(tip.pixelColor(0, 0), QColor(Qt::black));
        // Seven pixels are taken off on each side, so the black border is not counted and the
        // black pixels found must be text.
        EXPECT_GT(kq::testing::countPixels(tip, Qt::black, tip.rect().adjusted(7, 7, -7, -7)), 0);
        kq::testing::saveScreen(hostWithTooltip(), shot.name);
        key(Qt::Key_Escape);
    }
    // The code page is set through a free function and stays in force after this test, so the
    // Korean setting is not left for the tests that follow.
    platform::setAnsiCodePage(0);
}

} // namespace
} // namespace kq
