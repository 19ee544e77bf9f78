// The pin list control on screen: locks, groups and aliases through mouse and keys, the grid's
// lines and marks by pixels, and its screen files.
#include "controls/pinview/CDlgPinView.h"
#include "controls/pinview/CPinAliasEdit.h"
#include "controls/pinview/CPinGridCtrl.h"
#include "controls/pinview/CPinViewCtrl.h"
#include "controls/pinview/CXHeaderCtrl.h"
#include "platform/CodePage.h"
#include "testing/qt/ScreenShot.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace kq {
namespace {

using testing::countPixels;
using testing::renderWidget;
using testing::saveScreen;

// Drives the whole control with mouse and key events and checks the outcome in the grid model, the
// output text and the drawn pixels. The fixture shows the view at a fixed size and collects its
// messages in a list instead of putting up a box. Most tests call Start and then settle, which
// gives the event loop a turn before cell positions or pictures are used. Clicks go to the grid's
// viewport, since the cell and mark rectangles are in its coordinates.
class PinViewWindowTest : public ::testing::Test {
protected:
    PinViewWindowTest() {
        view.resize(337, 393); // 5055 x 5895 twips, as the wizard places it
        view.showMessage = [this](const std::string& title, const std::string& text) {
            messages.push_back(title + "|" + text);
        };
        view.show();
    }
    CPinGridCtrl& grid() { return *view.Dialog()->Grid(); }
    PinList& list() { return view.Dialog()->List(); }
    QWidget* viewport() { return grid().viewport(); }
    QPoint cellCentre(int row, int column) { return grid().CellRect(row, column).center(); }
    QPoint markCentre(int row, int column) { return grid().MarkRect(row, column).center(); }
    void click(const QPoint& pt) { QTest::mouseClick(viewport(), Qt::LeftButton, {}, pt); }
    void settle() { QTest::qWait(1); }
    // The picture of the grid's viewport.
    QImage picture() { return viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CPinViewCtrl view;
    std::vector<std::string> messages;
};

TEST_F(PinViewWindowTest, LockedRowsShowACrossAndIgnoreClicks) {
    view.FreeAllLocks();
    view.InLock("1");
    view.UseLock(false, "14,15");
    view.Start(22, false);
    settle();
    // Neither the Use box nor the name cell of a locked row may select the row; the click on row 3
    // shows that an unlocked one does both, select and check.
    click(cellCentre(14, 0));
    click(cellCentre(14, 1));
    EXPECT_EQ(grid().SelectedRow(), -1);
    EXPECT_FALSE(grid().Model().GetRowEnabled(14));
    click(cellCentre(3, 0));
    EXPECT_EQ(grid().SelectedRow(), 3);
    EXPECT_TRUE(grid().Model().GetRowEnabled(3));
    EXPECT_EQ(grid().Model().GetCheck(3, 0), 1);
    EXPECT_EQ(view.Output(), " Usepin 3,Out");

    const QImage img = picture();
    // The cross is found by counting pure red pixels. Row 13 is not locked and must have none,
    // which ties the red to the lock.
    EXPECT_GE(countPixels(img, QColor(255, 0, 0), grid().CellRect(14, 0)), 8);
    EXPECT_EQ(countPixels(img, QColor(255, 0, 0), grid().CellRect(13, 0)), 0);
    saveScreen(view, "PinView");
}

TEST_F(PinViewWindowTest, GroupLinesMarkEveryEighthRow) {
    view.Start(20, false);
    settle();
    const QImage img = picture();
    const QColor strong(170, 170, 200);
    // Counts the strong colour in a strip one pixel high and 200 wide. Asking for more than 100
    // leaves room for gaps in the line.
    auto strongOnLine = [&](int y) { return countPixels(img, strong, QRect(0, y, 200, 1)); };
    EXPECT_GT(strongOnLine(grid().CellRect(0, 0).top()), 100);
    EXPECT_GT(strongOnLine(grid().CellRect(8, 0).top()), 100);
    // The line closes a group at the bottom of row 7 and opens the next at the top of row 8. The
    // border between rows 3 and 4 lies inside a group and must have no strong pixel.
    EXPECT_GT(strongOnLine(grid().CellRect(7, 0).bottom()), 100);
    EXPECT_EQ(strongOnLine(grid().CellRect(3, 0).bottom()), 0);
    EXPECT_EQ(strongOnLine(grid().CellRect(4, 0).top()), 0);
}

TEST_F(PinViewWindowTest, GroupMenuSetsEightRows) {
    view.UseLock(false, "2");
    view.Start(12, false);
    settle();
    const int group = list().Column("group");
    click(markCentre(0, group));
    QMenu* menu = view.Dialog()->GroupMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"Use ", "Do Not Use ", "In", "Out", "Clear Alias"}));
    // Item 0 is "Use ", as the list just compared shows. Pin 2 is locked against use and is
    // therefore absent from the output.
    menu->actions()[0]->trigger();
    EXPECT_EQ(view.Output(), " Usepin 0,Out\r\n Usepin 1,Out\r\n Usepin 3,Out\r\n Usepin 4,Out\r\n"
                             " Usepin 5,Out\r\n Usepin 6,Out\r\n Usepin 7,Out");
    menu->close();

    // Without Use the control offers the shorter menu, so "In" moves up to index 0. The click goes
    // to row 8, where the second group has its mark.
    view.EnableUse(false);
    click(markCentre(8, group));
    items.clear();
    for (QAction* a : view.Dialog()->GroupMenu()->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"In", "Out", "Clear Alias"}));
    view.Dialog()->GroupMenu()->close();
    // The shaded Use boxes ignore clicks.
    click(cellCentre(9, 0));
    EXPECT_FALSE(grid().Model().GetRowEnabled(9));
}

TEST_F(PinViewWindowTest, DirectionMarkOnlyOnUsedRows) {
    view.InLock("0");
    view.Start(4, false);
    settle();
    const int io = list().Column("io");
    click(markCentre(1, io)); // not used: the mark is hidden
    EXPECT_EQ(grid().Model().GetCellText(1, io), "Out");
    // Using the row brings its mark up, so the same click that did nothing before now flips Out to
    // In.
    click(cellCentre(1, 0));
    click(markCentre(1, io));
    EXPECT_EQ(grid().Model().GetCellText(1, io), "In");
    // Row 0 is locked to In. Using it must not bring up a mark; its direction stays in bold
    // instead.
    click(cellCentre(0, 0));
    EXPECT_EQ(grid().Model().GetRecord(0, io)->bitmap, 0);
    EXPECT_TRUE(grid().Model().GetRecord(0, io)->bold);
}

TEST_F(PinViewWindowTest, AliasEditCommitsAndEnterMovesOn) {
    view.Start(12, false);
    settle();
    for (int n : {2, 5, 9})
        click(cellCentre(n, 0));
    const int alias = list().Column("alias");
    click(cellCentre(1, alias)); // not used: no edit
    settle();
    // The edit opens only after a delay, so the test waits longer than that delay before it can
    // say that no edit came.
    QTest::qWait(CDlgPinView::kEditDelayMs + 60);
    CPinAliasEdit* edit = view.Dialog()->AliasEdit();
    EXPECT_FALSE(edit->isVisible());

    click(cellCentre(5, alias));
    QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), 2000);
    // The edit's position is compared in the dialog's coordinates, so the grid's origin is mapped
    // there first.
    EXPECT_TRUE(edit->geometry().intersects(QRect(grid().mapTo(view.Dialog(), QPoint(0, 0)), grid().size())));
    QTest::keyClicks(edit, "MOTOR on");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(grid().Model().GetCellText(5, alias), "MOTOR on");
    // Enter stores the text at once and notes the next used row, while the edit itself appears
    // there only after the delay. That is why the row is checked first and the visibility awaited.
    EXPECT_EQ(edit->pendingRow, 9);
    QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), 2000);
    QTest::keyClicks(edit, "lamp");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(grid().Model().GetCellText(9, alias), "lamp");
    EXPECT_EQ(edit->pendingRow, 2); // wrapped to the first used row
    QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), 2000);
    // Scrolling commits a typed change.
    QTest::keyClicks(edit, "x");
    // The edit lies over a cell that scrolling moves away, so the scroll must store the typed "x"
    // and hide the edit.
    grid().verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid().Model().GetCellText(2, alias), "x");
    EXPECT_FALSE(edit->isVisible());
    // The grid keeps each alias as typed; capital and small letters are adjusted only in the
    // output, so "lamp" is written as "Lamp".
    EXPECT_EQ(view.Output(), " Usepin 2,Out,X\r\n Usepin 5,Out,Motor on\r\n Usepin 9,Out,Lamp");
}

TEST_F(PinViewWindowTest, EnterWithOneUsedRowOnlyCommits) {
    view.Start(6, false);
    settle();
    click(cellCentre(4, 0));
    const int alias = list().Column("alias");
    click(cellCentre(4, alias));
    CPinAliasEdit* edit = view.Dialog()->AliasEdit();
    QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), 2000);
    QTest::keyClicks(edit, "valve");
    QTest::keyClick(edit, Qt::Key_Return);
    // Row 4 is the only used row, so there is no next one to move to: Enter stores the text and
    // closes the edit.
    EXPECT_EQ(grid().Model().GetCellText(4, alias), "valve");
    EXPECT_FALSE(edit->isVisible());
    // Waiting past the delay shows that no late opening was left pending.
    QTest::qWait(CDlgPinView::kEditDelayMs + 60);
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(PinViewWindowTest, ClearAliasEmptiesTheOpenEditToo) {
    view.Start(12, false);
    settle();
    click(cellCentre(2, 0));
    const int alias = list().Column("alias");
    // The alias is put into the model before the click, because the edit takes its text from the
    // cell when it opens.
    grid().Model().SetCellText(2, alias, "old");
    click(cellCentre(2, alias));
    CPinAliasEdit* edit = view.Dialog()->AliasEdit();
    QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), 2000);
    // The qualified call reads the text through the Qt base class.
    EXPECT_EQ(edit->QLineEdit::text(), "old");
    click(markCentre(0, list().Column("group")));
    ASSERT_NE(view.Dialog()->GroupMenu(), nullptr);
    view.Dialog()->GroupMenu()->actions().back()->trigger(); // "Clear Alias"
    // Both places must be emptied: the old text left in the open edit could return to the cell
    // when the edit is committed.
    EXPECT_EQ(grid().Model().GetCellText(2, alias), "");
    EXPECT_EQ(edit->QLineEdit::text(), "");
}

TEST_F(PinViewWindowTest, DisabledColourFollowsTheSystemAfterAColourChange) {
    view.Start(4, false);
    settle();
    // Row 1 is not used, so its name is drawn in the disabled colour, which starts as the fixed
    // value 200, 200, 225.
    EXPECT_GT(countPixels(picture(), QColor(200, 200, 225), grid().CellRect(1, 1)), 3);
    QPalette pal = grid().palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 10, 10));
    grid().setPalette(pal);
    settle();
    // Changing the palette must reach the model, and the picture must follow without another
    // Start.
    EXPECT_EQ(grid().Model().disabledColour, PinRgb(90, 10, 10));
    EXPECT_GT(countPixels(picture(), QColor(90, 10, 10), grid().CellRect(1, 1)), 3);
}

TEST_F(PinViewWindowTest, UseLockTrueOnlyShowsItsMessage) {
    view.UseLock(false, "3");
    view.UseLock(true, "5");
    // Exactly one message proves that the FALSE form before it stays silent.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(CPinViewCtrl::kUseLockTrueMessage), std::string::npos);
    EXPECT_EQ(list().UseLockSet(), (std::set<int>{3}));
}

TEST_F(PinViewWindowTest, EmptyGridSaysNoItems) {
    // Start has not been called, so the grid is empty and its notice is looked for as black pixels
    // near the top. The area further down must have none.
    const QImage before = picture();
    EXPECT_GT(countPixels(before, QColor(0, 0, 0), QRect(0, 10, viewport()->width(), 20)), 10);
    EXPECT_EQ(countPixels(before, QColor(0, 0, 0), QRect(0, 40, viewport()->width(), 100)), 0);
    saveScreen(view, "PinView_empty");
    view.Start(3, true);
    settle();
    EXPECT_EQ(countPixels(picture(), QColor(0, 0, 0), QRect(0, 60, viewport()->width(), 100)), 0);
}

TEST_F(PinViewWindowTest, HeaderCaptionsInBlue) {
    view.Start(8, false);
    settle();
    // The header is a widget of its own and does not appear in the viewport's picture, so it is
    // grabbed separately.
    const QImage header = grid().Header()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(countPixels(header, QColor(0, 0, 255)), 20);
}

TEST_F(PinViewWindowTest, KoreanAliasesRenderAndComeBack) {
    // Texts in the model are bytes of the ANSI code page. Page 949 covers Korean, and it is set
    // before the UTF-8 literals are converted.
    platform::setAnsiCodePage(949);
    view.UseLock(false, "14,15");
    view.Start(22, false);
    settle();
    view.UseAll();
    const std::string motor = platform::fromUtf8("모터 on");
    grid().Model().SetCellText(0, list().Column("alias"), motor);
    grid().Model().SetCellText(9, list().Column("alias"), platform::fromUtf8("경보등"));
    // UseAll has already checked each box, so this click makes row 4 unused and the saved state
    // holds a mixture.
    click(cellCentre(4, 0));
    const std::string state = view.GetState();
    // Starting again rebuilds the rows, so the aliases found afterwards must come from the state
    // text.
    view.Start(22, false);
    EXPECT_TRUE(view.SetState(state));
    EXPECT_EQ(grid().Model().GetCellText(0, list().Column("alias")), motor);
    // The part before the alias, " Usepin 0,Out,", is 14 characters long; the alias is counted in
    // bytes, not in Korean letters.
    EXPECT_EQ(view.Output().substr(0, 14 + motor.size()), " Usepin 0,Out," + motor);
    settle();
    saveScreen(view, "PinView_ko");
    // The code page is not part of the view and would stay set for later tests.
    platform::setAnsiCodePage(0);
}

} // namespace
} // namespace kq
