// The mouse on the board, the block and row commands of the ladder Edit menu, and the toolbar.
#include "ide/ladder/LadderEditor.h"

#include "ide/ladder/EditorMessages.h"

#include <algorithm>
#include <cmath>

namespace kq::ladder {

namespace M = EditorMessages;

namespace {

// Turns presses and drags on the board into a cursor position or a selected block, and carries out
// the block, row and toolbar commands on the grid. The view state holds the block's start and end
// cells, with BlockSelected at -1 while a block is selected. Blocks and single rows go through one
// shared buffer there, filled by copying, cutting or deleting and read by the pastes. Block and
// row commands that change the grid do nothing while monitoring, save an undo snapshot before the
// first change and mark the project modified afterwards.
std::string blankNumber(int n) {
    return " " + std::to_string(n);
}

BlockBufferCell& bufferCell(LadderViewState& view, int row, int column) {
    return view.blockBuffer[static_cast<std::size_t>(row) * kGridColumns + static_cast<std::size_t>(column)];
}

} // namespace

// --- mouse

void LadderEditor::picBoard_MouseDown(int button, int /*shift*/, double x, double y) {
    if (host_.forcePopupPending())
        host_.startMonitoring();
    // The old block is dropped first, even when the press lands above the rows and returns below.
    // Its last drawn end is put back before the draw call, so that call works on the same
    // rectangle as before.
    if (view_.BlockSelected == -1) {
        view_.BlockSelected = 0;
        view_.SelEndCol = view_.SelPrevEndCol;
        view_.SelEndRow = view_.SelPrevEndRow;
        host_.drawBlockSelection();
    }
    view_.BoardPressed = -1;
    const int c = std::clamp(static_cast<int>(std::lround(x)) / view_.CellWidth, 1, 16);
    const int r = static_cast<int>(std::lround(view_.Csai + y)) / view_.rowPitch();
    if (r < 2)
        return;
    // c counts from 1 and columns from 0. In ColumnMode 1 a press always lands on the even column
    // of a pair: c 5 and c 6 both give column 4.
    const int column = view_.ColumnMode == 1 && c % 2 == 0 ? c - 2 : c - 1;
    moveCursor(r - 1 + view_.TopRow, column);
    // Start and previous end are taken from the cursor after the move, so a drag begins as a
    // single cell at the press.
    view_.SelStartCol = view_.SelPrevEndCol = view_.CursorCol;
    view_.SelStartRow = view_.SelPrevEndRow = view_.CursorRow;
    redrawWithCursor();
    if (button == 2) {
        if (host_.monitoring()) {
            host_.monitorCellClick();
        } else {
            host_.redrawLadder();
            host_.popupEditMenu();
        }
    }
}

void LadderEditor::picBoard_MouseMove(int button, int /*shift*/, double x, double y) {
    if (host_.monitoring() || button == 0 || view_.BoardPressed != -1)
        return;
    int c = std::clamp(static_cast<int>(std::lround(x)) / view_.CellWidth, 1, 16);
    // Here the end is forced onto the odd column of a pair, the counterpart of the even start.
    // With c 5 the end column is 3, and only c 6 takes in the pair 4 and 5.
    if (view_.ColumnMode == 1 && c % 2 == 1)
        --c;
    const int r = static_cast<int>(std::lround(view_.Csai + y)) / view_.rowPitch();
    const int endCol = c - 1;
    const int endRow = std::min(r - 1 + view_.TopRow, kLastProgramRow);
    if (endCol == view_.SelPrevEndCol && endRow == view_.SelPrevEndRow)
        return;
    // A block grows only right and down from the press; a pointer left of or above the start
    // leaves the last block as it is.
    if (endCol < view_.SelStartCol || endRow < view_.SelStartRow)
        return;
    // While the end is still at the press point, reaching the second half of the pressed pair
    // doesn't yet make a block, so a small movement during a click selects nothing.
    const bool atPress = view_.SelPrevEndCol == view_.SelStartCol && view_.SelPrevEndRow == view_.SelStartRow;
    if (view_.ColumnMode == 1 && endCol == view_.SelStartCol + 1 && endRow == view_.SelStartRow && atPress)
        return;
    // The block already on the board is drawn again at its previous end before the new end is
    // stored, because the host call gets no coordinates and the end fields are about to change.
    if (view_.BlockSelected == -1) {
        view_.SelEndCol = view_.SelPrevEndCol;
        view_.SelEndRow = view_.SelPrevEndRow;
        host_.drawBlockSelection();
    }
    view_.SelEndCol = static_cast<int16_t>(endCol);
    view_.SelEndRow = static_cast<int16_t>(endRow);
    host_.drawBlockSelection();
    view_.BlockSelected = -1;
    view_.SelPrevEndCol = view_.SelEndCol;
    view_.SelPrevEndRow = view_.SelEndRow;
    host_.setStatusPanel(3, blankNumber(view_.SelStartCol) + " : " + blankNumber(view_.SelStartRow) + " To " +
                                blankNumber(view_.SelEndCol) + " : " + blankNumber(view_.SelEndRow));
}

// --- blocks

void LadderEditor::mnuBlockCopy_Click() {
    if (host_.monitoring())
        return;
    if (view_.BlockSelected != -1)
        return host_.messageBox(product_.pick(M::kBlockFirstEnglish, M::kBlockFirstKorean),
                                product_.Title + " Error !");
    const int left = std::min(view_.SelStartCol, view_.SelEndCol);
    const int right = std::max(view_.SelStartCol, view_.SelEndCol);
    const int top = std::min(view_.SelStartRow, view_.SelEndRow);
    const int bottom = std::max(view_.SelStartRow, view_.SelEndRow);
    for (int j = 0; j <= bottom - top; ++j)
        for (int k = 0; k <= right - left; ++k)
            copyMovableFields(bufferCell(view_, j, k), grid_.at(top + j, left + k));
    // Spans are counts less one: columns 2 to 5 give 3. The paste loops therefore run up to and
    // including the span.
    view_.BlockSpanCols = static_cast<int16_t>(right - left);
    view_.BlockSpanRows = static_cast<int16_t>(bottom - top);
    // The block fills the shared buffer from row 0, so the next copied or deleted line is written
    // over its first row.
    view_.RungBufferRow = 0;
}

void LadderEditor::mnuBlockCut_Click() {
    if (host_.monitoring())
        return;
    if (view_.BlockSelected != -1)
        return mnuBlockCopy_Click(); // shows the message
    SaveUndoSnapshot();
    // Must come before the cells are emptied; it also sets the spans that the loops below run on.
    mnuBlockCopy_Click();
    const int left = std::min(view_.SelStartCol, view_.SelEndCol);
    const int top = std::min(view_.SelStartRow, view_.SelEndRow);
    for (int j = 0; j <= view_.BlockSpanRows; ++j)
        for (int k = 0; k <= view_.BlockSpanCols; ++k)
            emptyCell(grid_.at(top + j, left + k));
    host_.projectModified();
    redrawWithCursor();
}

// Rows from firstRow on that are pushed down by `count` must stay inside the program, and a used
// row must never be pushed past the last one.
bool LadderEditor::rowsFitBelow(int firstRow, int count) {
    bool fits = firstRow + count - 1 <= kLastProgramRow;
    // Only the last count rows need to be empty, since they are the ones pushed out. For a count
    // of 3 these are the last program row and the two above it. A failed check shows its message
    // here, so callers just return.
    for (int r = std::max(firstRow, kLastProgramRow - count + 1); fits && r <= kLastProgramRow; ++r)
        fits = rowEmpty(grid_, r);
    if (!fits)
        refuse(M::kPastLastRowEnglish, M::kPastLastRowKorean);
    return fits;
}

void LadderEditor::mnuBlockPasteInsert_Click() {
    if (host_.monitoring())
        return;
    const int rows = view_.BlockSpanRows + 1;
    if (!rowsFitBelow(view_.CursorRow, rows))
        return;
    SaveUndoSnapshot();
    // Each pass inserts at the unchanged cursor row, so the blank rows pile up there and what was
    // on that row ends up directly below them.
    for (int k = 0; k < rows; ++k) {
        SaveUndoSnapshot();
        insertBlankRow();
        redrawWithCursor();
    }
    // Columns that would fall past the last program column are dropped, not wrapped to the next
    // row.
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k <= view_.BlockSpanCols && view_.CursorCol + k <= kLastProgramColumn; ++k)
            copyMovableFields(grid_.at(view_.CursorRow + j, view_.CursorCol + k), bufferCell(view_, j, k));
    host_.projectModified();
    redrawWithCursor();
}

void LadderEditor::mnuBlockPasteOverlay_Click() {
    if (host_.monitoring())
        return;
    // Overlay moves no rows, so only the bottom edge of the block has to fit; cells under it are
    // overwritten.
    if (view_.CursorRow + view_.BlockSpanRows > kLastProgramRow)
        return refuse(M::kPastLastRowEnglish, M::kPastLastRowKorean);
    SaveUndoSnapshot();
    for (int j = 0; j <= view_.BlockSpanRows; ++j)
        for (int k = 0; k <= view_.BlockSpanCols && view_.CursorCol + k <= kLastProgramColumn; ++k)
            copyMovableFields(grid_.at(view_.CursorRow + j, view_.CursorCol + k), bufferCell(view_, j, k));
    host_.projectModified();
    redrawWithCursor();
}

// --- rows

void LadderEditor::mnuCopyLine_Click() {
    if (host_.monitoring())
        return;
    if (view_.RungBufferRow >= kGridRows)
        return refuse(M::kRungBufferFullEnglish, M::kRungBufferFullKorean);
    for (int c = 0; c <= kLastProgramColumn; ++c)
        copyMovableFields(bufferCell(view_, view_.RungBufferRow, c), grid_.at(view_.CursorRow, c));
    // Copied and deleted lines add up in the buffer until a block copy sets the row back to 0.
    ++view_.RungBufferRow;
}

void LadderEditor::mnuDeleteLine_Click() {
    if (host_.monitoring())
        return;
    // The deleted row is kept in the rung buffer; when that is full nothing is deleted.
    if (view_.RungBufferRow >= kGridRows)
        return refuse(M::kRungBufferFullEnglish, M::kRungBufferFullKorean);
    SaveUndoSnapshot();
    for (int c = 0; c <= kLastProgramColumn; ++c)
        copyMovableFields(bufferCell(view_, view_.RungBufferRow, c), grid_.at(view_.CursorRow, c));
    ++view_.RungBufferRow;
    // Runs downwards so each row is read before the next step overwrites it. Nothing moves into
    // the last row, which is emptied separately.
    for (int r = view_.CursorRow + 1; r <= kLastProgramRow; ++r)
        for (int c = 0; c <= kLastProgramColumn; ++c)
            moveCell(grid_.at(r - 1, c), grid_.at(r, c));
    for (int c = 0; c <= kLastProgramColumn; ++c)
        emptyCell(grid_.at(kLastProgramRow, c));
    host_.projectModified();
    host_.redrawLadder();
    host_.focusBoard();
    host_.drawCursor();
}

// Shifts rows from the bottom up, so none is overwritten before it has been moved. The old
// contents of the last program row are lost, which is why callers check rowsFitBelow first. Undo
// and redraw are left to them too.
void LadderEditor::insertBlankRow() {
    for (int r = kLastProgramRow - 1; r >= view_.CursorRow; --r)
        for (int c = 0; c <= kLastProgramColumn; ++c)
            moveCell(grid_.at(r + 1, c), grid_.at(r, c));
    for (int c = 0; c <= kLastProgramColumn; ++c)
        emptyCell(grid_.at(view_.CursorRow, c));
}

void LadderEditor::mnuInsertBlankLine_Click() {
    if (host_.monitoring() || !rowsFitBelow(view_.CursorRow, 1))
        return;
    SaveUndoSnapshot();
    insertBlankRow();
    host_.projectModified();
    redrawWithCursor();
}

void LadderEditor::mnuDuplicateLine_Click() {
    if (host_.monitoring() || view_.CursorRow == 0 || !rowsFitBelow(view_.CursorRow, 1))
        return;
    // Undo must bring back the rows as they were before the duplicate, not the edit before it.
    SaveUndoSnapshot();
    insertBlankRow();
    const int row = view_.CursorRow;
    for (int c = 0; c <= kLastProgramColumn; ++c) {
        // The row above lies outside the shifted range, so it still holds its own cells. The copy
        // keeps the kinds and links but loses its texts.
        const LadderCell& above = grid_.at(row - 1, c);
        LadderCell& cell = grid_.at(row, c);
        moveCell(cell, above);
        cell.Text.clear();
    }
    host_.projectModified();
    redrawWithCursor();
}

// --- the ladder toolbar

void LadderEditor::endRung() {
    SaveUndoSnapshot();
    moveCursor(view_.CursorRow, 0);
    FillWireRight();
    // The cell right of the END box is cleared below, so a cursor on the last program column first
    // goes back to 14.
    if (view_.CursorCol == kLastProgramColumn)
        moveCursor(view_.CursorRow, 14);
    LadderCell& box = cursorCell();
    box.Kind = Box;
    box.Text = "END";
    LadderCell& next = grid_.at(view_.CursorRow, view_.CursorCol + 1);
    next.Kind = Empty;
    next.Text.clear();
    redrawWithCursor();
}

void LadderEditor::commonTail() {
    host_.projectModified();
    redrawWithCursor();
    host_.focusBoard();
}

void LadderEditor::tbrLadder_ButtonClick(int button) {
    static constexpr Element kElements[] = {
        Element::NoContact, Element::NcContact, Element::Wire, Element::Link, Element::Coil,
        Element::Box,       Element::Counter,   Element::Df,   Element::Dfn,  Element::Not};
    if (button == 1)
        return host_.showSearch();
    // Buttons 3 to 12 index the table in order, 3 giving NoContact and 12 giving Not. If place
    // returns false, the project isn't marked modified here.
    if (button >= 3 && button <= 12) {
        if (place(kElements[button - 3]))
            commonTail();
        return;
    }
    switch (button) {
    case 13:
        endRung();
        break;
    case 15:
        // Checked before the snapshot, so a refused insert returns without using up an undo step
        // or marking the project modified.
        if (!rowsFitBelow(view_.CursorRow, 1))
            return;
        SaveUndoSnapshot();
        mnuInsertBlankLine_Click();
        break;
    case 16:
        if (view_.RungBufferRow >= kGridRows)
            return refuse(M::kRungBufferFullEnglish, M::kRungBufferFullKorean);
        SaveUndoSnapshot();
        mnuDeleteLine_Click();
        break;
    case 18:
    case 19:
    case 21:
    case 23:
    case 24:
    case 26:
        host_.monitorToolbarButton(button);
        break;
    default:
        return;
    }
    commonTail();
}

} // namespace kq::ladder
