// Mouse selection, block copy, cut and paste, and the row commands, with their undo snapshots
// and the refusals that keep every row inside the grid.
#include "EditorFixture.h"

namespace kq::ladder::test {
namespace {

// The board position (twips) of a cell's middle, as a mouse press gives it.
struct Point {
    double x, y;
};
Point cellPoint(const LadderViewState& v, int row, int column) {
    return {(column + 1.5) * v.CellWidth, rowReference(v, row) + v.rowPitch() / 2.0};
}

TEST(LadderMouse, PressPlacesTheCursorAndDragSelectsRightAndDown) {
    EditorBench b;
    const Point p = cellPoint(b.view, 10, 2);
    b.editor.picBoard_MouseDown(1, 0, p.x, p.y);
    EXPECT_EQ(b.view.CursorRow, 10);
    EXPECT_EQ(b.view.CursorCol, 2);
    // The cursor snaps to the row's reference line, although the press was half a pitch lower.
    EXPECT_EQ(b.view.CursorY, rowReference(b.view, 10));
    const Point q = cellPoint(b.view, 11, 4);
    b.editor.picBoard_MouseMove(1, 0, q.x, q.y);
    EXPECT_EQ(b.view.BlockSelected, -1);
    EXPECT_EQ(b.view.SelEndCol, 4);
    EXPECT_EQ(b.view.SelEndRow, 11);
    EXPECT_EQ(b.board.selectionDraws, 1);
    // The panel shows column before row for both corners.
    EXPECT_EQ(b.board.panels[3], " 2 :  10 To  4 :  11");
    // Up or left of the press selects nothing more.
    const Point up = cellPoint(b.view, 9, 4);
    b.editor.picBoard_MouseMove(1, 0, up.x, up.y);
    EXPECT_EQ(b.view.SelEndRow, 11);
    // A press takes the selection off the board.
    b.editor.picBoard_MouseDown(1, 0, p.x, p.y);
    EXPECT_EQ(b.view.BlockSelected, 0);
    // Taking the selection off is a second draw of the same rectangle. The count also shows that
    // the move up to row 9 drew nothing.
    EXPECT_EQ(b.board.selectionDraws, 2);
}

TEST(LadderMouse, PressOutsideTheColumnsAndOnTheFirstRow) {
    EditorBench b;
    // x 10 lies left of column 0 and 30 cell widths lies right of column 15; both presses are
    // clamped to the nearest column.
    b.editor.picBoard_MouseDown(1, 0, 10, rowReference(b.view, 3) + 100);
    EXPECT_EQ(b.view.CursorCol, 0);
    b.editor.picBoard_MouseDown(1, 0, 30 * b.view.CellWidth, rowReference(b.view, 3) + 100);
    EXPECT_EQ(b.view.CursorCol, 15);
    EXPECT_EQ(b.view.CursorRow, 3);
    b.editor.picBoard_MouseDown(1, 0, 3 * b.view.CellWidth, 50); // the first row shown
    // The row is still 3 from the press before, so a press up there does not move the cursor to
    // another row.
    EXPECT_EQ(b.view.CursorRow, 3);
    // The right button opens the Edit menu.
    b.editor.picBoard_MouseDown(2, 0, 3 * b.view.CellWidth, rowReference(b.view, 5) + 100);
    EXPECT_EQ(b.board.popups, 1);
}

// Selects a block by press and drag. The second cell must not be above or left of the first,
// because a drag only extends right and down. The press also drops an earlier selection and leaves
// the cursor on the first cell.
void select(EditorBench& b, int row1, int col1, int row2, int col2) {
    const Point p = cellPoint(b.view, row1, col1), q = cellPoint(b.view, row2, col2);
    b.editor.picBoard_MouseDown(1, 0, p.x, p.y);
    b.editor.picBoard_MouseMove(1, 0, q.x, q.y);
}

TEST(LadderBlocks, CopyThenPasteInsertAtTheRightEdge) {
    EditorBench b;
    b.draw("@10\n. . |A| |B| (C)\n. . |D| - (E)");
    select(b, 10, 2, 11, 4);
    b.editor.mnuBlockCopy_Click();
    // Spans are last minus first, not counts: columns 2 to 4 give 2 and rows 10 to 11 give 1.
    EXPECT_EQ(b.view.BlockSpanCols, 2);
    EXPECT_EQ(b.view.BlockSpanRows, 1);
    EXPECT_TRUE(b.undo.empty());
    // Column 13 plus a span of 2 ends on column 15, the last place where the whole block fits.
    b.at(20, 13);
    b.editor.mnuBlockPasteInsert_Click();
    EXPECT_EQ(b.kinds(20), "0000000000000115");
    EXPECT_EQ(b.kinds(21), "0000000000000135");
    EXPECT_EQ(b.cell(21, 15).Text, "E");
    EXPECT_EQ(b.undo.WriteIndex, 3); // one of its own and one per inserted row
    EXPECT_EQ(b.board.modified, 1);
}

TEST(LadderBlocks, OverlayClipsAtColumn15AndCutEmptiesTheBlock) {
    EditorBench b;
    b.draw("@3\n|A| |B| |C|");
    select(b, 3, 0, 3, 2);
    b.editor.mnuBlockCut_Click();
    EXPECT_EQ(b.kinds(3), "0000000000000000");
    EXPECT_EQ(b.undo.WriteIndex, 1);
    EXPECT_EQ(b.view.BlockSelected, -1);
    // From column 14 only A and B fit, in columns 14 and 15; C is dropped.
    b.at(5, 14);
    b.editor.mnuBlockPasteOverlay_Click();
    EXPECT_EQ(b.kinds(5), "0000000000000011");
    EXPECT_EQ(b.cell(5, 15).Text, "B");
    // The dropped C must not run on into the start of the next row.
    EXPECT_EQ(b.kinds(5 + 1).substr(0, 16), "0000000000000000");
    EXPECT_EQ(b.undo.WriteIndex, 2);
    EXPECT_EQ(b.board.modified, 2);
    // One undo empties row 5 again, so the overlay's snapshot was taken before the first cell was
    // written.
    EXPECT_TRUE(b.editor.UndoLastEdit());
    EXPECT_EQ(b.kinds(5), "0000000000000000");
}

TEST(LadderBlocks, CopyAndCutWantASelection) {
    EditorBench b;
    // The flag -1 selects the Korean texts. The message arrives in the Korean code page and is
    // converted to UTF-8 before it is compared with this file's literal, while the title stays
    // English.
    b.product.LanguageFlag = -1;
    b.editor.mnuBlockCut_Click();
    ASSERT_EQ(b.messages().size(), 1u);
    EXPECT_EQ(utf8FromKorean(b.messages()[0].text), "먼저 블록선택을 하세요!");
    EXPECT_EQ(b.messages()[0].title, "Keldar Studio  Error !");
    EXPECT_TRUE(b.undo.empty());
}

TEST(LadderRows, DuplicateRepeatsTheRowAboveAsBareStructureWithItsOwnSnapshot) {
    EditorBench b;
    b.draw("@6\n|P0| - (P1)\n|X| (Y)");
    b.at(7, 0);
    b.editor.mnuDuplicateLine_Click();
    // Row 6 is contact, wire, coil, that is 1, 3, 5. The copy takes these kinds without the texts,
    // and the old row 7 moves down to row 8.
    EXPECT_EQ(b.kinds(7), "1350000000000000");
    EXPECT_EQ(b.cell(7, 0).Text, "");
    EXPECT_EQ(b.cell(8, 1).Text, "Y");
    EXPECT_EQ(b.board.modified, 1);
    EXPECT_TRUE(b.editor.UndoLastEdit());
    // A single undo takes back both the shift and the copied row.
    EXPECT_EQ(b.cell(7, 0).Text, "X");
    EXPECT_EQ(b.kinds(8), "0000000000000000");
}

TEST(LadderRows, InsertDeleteAndCopyLine) {
    EditorBench b;
    b.draw("@2\n|A|\n|B|\n|C|");
    b.at(3, 0);
    b.editor.mnuCopyLine_Click();
    b.editor.mnuCopyLine_Click();
    // RungBufferRow is the next free buffer row: the two copies of B filled rows 0 and 1.
    EXPECT_EQ(b.view.RungBufferRow, 2);
    EXPECT_TRUE(b.undo.empty());
    b.editor.mnuDeleteLine_Click();
    EXPECT_EQ(b.cell(3, 0).Text, "C");
    // Deleting a rung also appends it to the buffer, here as the third B at row 2, before C moves
    // up into its place.
    EXPECT_EQ(b.view.blockBuffer[2 * kGridColumns].Text, "B");
    EXPECT_EQ(b.view.RungBufferRow, 3);
    b.editor.mnuInsertBlankLine_Click();
    EXPECT_EQ(b.kinds(3), "0000000000000000");
    EXPECT_EQ(b.cell(4, 0).Text, "C");
    // The delete and the insert took one snapshot each; the copies took none.
    EXPECT_EQ(b.undo.WriteIndex, 2);
    EXPECT_EQ(b.board.modified, 2);
    b.board.monitoringOn = true;
    // While monitoring is on the insert is refused, so no snapshot is added.
    b.editor.mnuInsertBlankLine_Click();
    EXPECT_EQ(b.undo.WriteIndex, 2);
}

TEST(LadderRows, NothingIsPushedOrWrittenPastTheLastRow) {
    struct Case {
        const char* name;
        int cursorRow;
        void (LadderEditor::*command)();
    };
    const Case cases[] = {
        {"insert rung", 100, &LadderEditor::mnuInsertBlankLine_Click},
        {"duplicate rung", 100, &LadderEditor::mnuDuplicateLine_Click},
        {"paste insert", 100, &LadderEditor::mnuBlockPasteInsert_Click},
        {"paste overlay below the end", kLastProgramRow, &LadderEditor::mnuBlockPasteOverlay_Click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBench b;
        // The second rung fills row 5500, so a push from row 100 would drive it out of the
        // program.
        b.draw("@5499\n|A| (B)\n|C| (D)");
        // A span of 1 means a block of two rows, so an overlay started on row 5500 would also need
        // row 5501.
        b.view.BlockSpanRows = 1;
        b.at(c.cursorRow, 0);
        (b.editor.*c.command)();
        ASSERT_EQ(b.messages().size(), 1u);
        EXPECT_EQ(b.messages()[0].text, "Can't do this: rungs would pass the last row 5500.");
        EXPECT_EQ(b.cell(kLastProgramRow, 0).Text, "C");
        EXPECT_EQ(b.kinds(kLastProgramRow + 1).substr(0, 16), "0000000000000000");
        // The check has to come before the snapshot and the modified mark, or a refused command
        // would leave an undo step that changes nothing.
        EXPECT_TRUE(b.undo.empty());
        EXPECT_EQ(b.board.modified, 0);
    }
    // With an empty last row an insert goes through.
    EditorBench ok;
    ok.draw("@5498\n|A|");
    ok.at(100, 0);
    ok.editor.mnuInsertBlankLine_Click();
    EXPECT_EQ(ok.cell(5499, 0).Text, "A");
    EXPECT_TRUE(ok.messages().empty());
}

TEST(LadderRows, TheRungBufferNeverGrowsPastItsLastRow) {
    EditorBench b;
    // One buffer row is left: the first copy takes it, and the index then equals kGridRows, which
    // means full.
    b.view.RungBufferRow = kGridRows - 1;
    b.editor.mnuCopyLine_Click();
    EXPECT_EQ(b.view.RungBufferRow, kGridRows);
    b.editor.mnuCopyLine_Click();
    // Delete is refused as well, since it could not keep the rung in the buffer.
    b.editor.mnuDeleteLine_Click();
    EXPECT_EQ(b.view.RungBufferRow, kGridRows);
    EXPECT_EQ(b.messageTexts(),
              (std::vector<std::string>{"The rung buffer is full.", "The rung buffer is full."}));
    EXPECT_TRUE(b.undo.empty());
}

TEST(LadderToolbar, ButtonsPlaceMarkAndFocusOrRefuse) {
    EditorBench b;
    // A contact is refused in the last column, and the board is not marked as modified.
    b.at(2, 15);
    b.editor.tbrLadder_ButtonClick(3);
    EXPECT_EQ(b.messageTexts(), std::vector<std::string>{"Can't put this position."});
    EXPECT_EQ(b.board.modified, 0);
    b.at(2, 5);
    b.editor.tbrLadder_ButtonClick(3);
    EXPECT_EQ(b.cell(2, 5).Kind, NoContact);
    EXPECT_EQ(b.board.modified, 1);
    EXPECT_EQ(b.board.focused, 1);
    EXPECT_TRUE(b.board.prompts.empty());

    // The END rung replaces the row, links included.
    b.draw("@4\n|A|+ |B|+ (C)");
    // The cursor's column does not matter: wires fill columns 0 to 13, the END box goes to column
    // 14, and column 15 stays empty.
    b.at(4, 7);
    b.editor.tbrLadder_ButtonClick(13);
    EXPECT_EQ(b.kinds(4), "3333333333333360");
    EXPECT_EQ(b.cell(4, 14).Text, "END");
    EXPECT_EQ(b.cell(4, 0).Link, 0);
    EXPECT_EQ(b.cell(4, 0).Text, "");

    // Insert rung from the toolbar leaves two equal snapshots.
    const int before = b.undo.WriteIndex;
    b.at(4, 0);
    b.editor.tbrLadder_ButtonClick(15);
    EXPECT_EQ(b.undo.WriteIndex, before + 2);
    EXPECT_EQ(b.cell(5, 14).Text, "END");
    b.editor.mnuLadderUndo_Click();
    EXPECT_EQ(b.cell(4, 14).Text, "END");
    // The second undo restores an equal state, so END stays in row 4 instead of moving again.
    b.editor.mnuLadderUndo_Click();
    EXPECT_EQ(b.cell(4, 14).Text, "END");

    b.editor.tbrLadder_ButtonClick(18);
    b.editor.tbrLadder_ButtonClick(1);
    // Button 18 is passed on to the monitor, while button 1 opens the search box and is not passed
    // on.
    EXPECT_EQ(b.board.monitorButtons, std::vector<int>{18});
    EXPECT_EQ(b.board.searchBoxes, 1);
}

} // namespace
} // namespace kq::ladder::test
