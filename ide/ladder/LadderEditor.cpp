// The board's keys: navigation, element placement, cell insert and delete, the input line.
#include "ide/ladder/LadderEditor.h"

#include "ide/ladder/EditorMessages.h"
#include "ide/ladder/LadderText.h"

#include <algorithm>
#include <cmath>

namespace kq::ladder {

namespace M = EditorMessages;

// Turns board keys into cursor moves, scrolling and edits of the ladder grid. picBoard_KeyDown
// sorts them: navigation and the input line's answer are handled first, and what remains stops
// monitoring, marks the project modified and goes to placing, clearing, shifting or typing. These
// edits save an undo snapshot before they touch the grid. Cursor, top row and scroll value live in
// the shared view state and must change together, which is why scrolling runs through
// setScrollValue and vsbMain_Change. Typed text comes back as a separate Result key, and
// acceptResult stores it in the cursor cell.
void moveCell(LadderCell& to, const LadderCell& from) {
    copyMovableFields(to, from);
}

void emptyCell(LadderCell& cell) {
    cell.Kind = Empty;
    cell.Text.clear();
    cell.Link = 0;
    cell.Address = 0;
    cell.Area = 0;
}

LadderEditor::LadderEditor(const LadderEditorParts& parts, BoardHost& host)
    : grid_(parts.grid), view_(parts.view), undo_(parts.undo), aliases_(parts.aliases), usage_(parts.usage),
      product_(parts.product), host_(host) {}

// Clamping here lets callers pass a row one past either end. The scroll position is not touched,
// so a caller that may leave the visible part has to scroll instead.
void LadderEditor::moveCursor(int row, int column) {
    placeCursor(view_, std::clamp(row, 0, kLastProgramRow), std::clamp(column, 0, kLastProgramColumn));
}

// With CursorY 100, SymbolHeight 40 and Csai 20 the board must be higher than 200; an exact 200
// counts as not fitting and makes moveDown scroll.
bool LadderEditor::nextRowFits() const {
    return view_.CursorY + 2 * view_.SymbolHeight + view_.Csai < host_.boardHeight();
}

void LadderEditor::redrawWithCursor() {
    host_.redrawLadder();
    host_.drawCursor();
}

void LadderEditor::refuseAt(bool use) {
    host_.messageBox(use ? M::kCantUse : M::kCantPut, product_.ShortName + " Ladder Error !");
}

void LadderEditor::refuse(const std::string& english, const std::string& korean) {
    host_.messageBox(product_.pick(english, korean), product_.ShortName + " Ladder Error !");
}

// --- undo

void LadderEditor::SaveUndoSnapshot() {
    // When there are elements but no END, endRow is negative and neither branch below runs, so the
    // snapshot covers everything down to kLastProgramRow.
    const LadderEnd end = searchLadderEnd(grid_);
    int lastRow = kLastProgramRow;
    bool emptyBelow = false;
    if (!end.anyElement) {
        // A grid without elements may still hold texts; the snapshot keeps them all, and an undo
        // to it empties what was drawn below them since.
        view_.EndRow = 1;
        lastRow = std::max(2, lastUsedRow(grid_));
        emptyBelow = true;
    } else if (end.endRow >= 0) {
        view_.EndRow = static_cast<int16_t>(end.endRow);
        // Shrinking the range can pull the scroll value back, and vsbMain_Change then gives the
        // cursor another row. Code that needs the cursor's position after a snapshot should read
        // it after this call.
        setScrollMax(end.endRow);
        // The row below END is included: END on row 40 passes 41 as the last row.
        lastRow = end.endRow + 1;
    }
    undo_.save(grid_, lastRow, emptyBelow);
}

bool LadderEditor::UndoLastEdit() {
    if (undo_.undo(grid_))
        return true;
    host_.messageBox(M::kNoUndo, product_.Title + " Ladder Error !");
    return false;
}

void LadderEditor::mnuLadderUndo_Click() {
    // An undo changes the ladder like any edit, so the project counts as changed.
    if (UndoLastEdit())
        host_.projectModified();
    redrawWithCursor();
}

// --- scrolling

void LadderEditor::vsbMain_Change(int value) {
    view_.ScrollValue = value;
    view_.TopRow = static_cast<int16_t>(value);
    // The cursor keeps its place on the screen and takes the row now shown there: CursorY 130 with
    // a pitch of 60 is two rows down, so a top row of 10 gives row 12. Past the last program row,
    // moveCursor has to place it again.
    const int row = view_.CursorY / view_.rowPitch() + view_.TopRow;
    if (row > kLastProgramRow)
        moveCursor(kLastProgramRow, view_.CursorCol);
    else
        view_.CursorRow = static_cast<int16_t>(row);
    redrawWithCursor();
}

// An unchanged value returns without a redraw and without working out the cursor row again; a
// caller that needs either must call vsbMain_Change itself, as the End key does.
void LadderEditor::setScrollValue(int value) {
    value = std::clamp(value, 0, view_.ScrollMax);
    if (value == view_.ScrollValue)
        return;
    view_.ScrollValue = value;
    host_.scrollBarChanged(value, view_.ScrollMax);
    vsbMain_Change(value);
}

void LadderEditor::setScrollMax(int maximum) {
    view_.ScrollMax = std::clamp(maximum, 0, kLastProgramRow);
    // The bar gets a value already cut to the new range, before the view follows: with value 30
    // and a new maximum of 20 it is told 20 of 20, and setScrollValue then moves the view to 20.
    host_.scrollBarChanged(std::min(view_.ScrollValue, view_.ScrollMax), view_.ScrollMax);
    if (view_.ScrollValue > view_.ScrollMax)
        setScrollValue(view_.ScrollMax);
}

void LadderEditor::VzcWheel1_WheelMoved(int direction) {
    const int before = view_.ScrollValue;
    if (direction > 0) {
        if (before > 0)
            setScrollValue(before - 1);
    } else if (before + 1 < view_.ScrollMax) {
        // The wheel stops one short of the maximum, at 9 when ScrollMax is 10, and does not extend
        // the range as scrollDownOne does.
        setScrollValue(before + 1);
    }
    if (view_.ScrollValue != before)
        host_.setRedrawPending();
}

void LadderEditor::scrollUpOne() {
    if (view_.TopRow > 0) {
        setScrollValue(view_.TopRow - 1);
        host_.setRedrawPending();
    }
}

void LadderEditor::scrollDownOne() {
    const int top = view_.TopRow + 1;
    // Moving down may go beyond the current range, so the range grows first; otherwise
    // setScrollValue would clamp the new top back to the old maximum. The cursor stays where it is
    // on the board, so its row number rises by one.
    if (top > view_.ScrollMax)
        setScrollMax(top);
    setScrollValue(top);
    host_.setRedrawPending();
}

// Down, and the second half of Right at column 15: the next row, scrolling when it does not fit.
void LadderEditor::moveDown() {
    if (view_.CursorRow >= kLastProgramRow)
        return;
    if (nextRowFits())
        moveCursor(view_.CursorRow + 1, view_.CursorCol);
    else
        scrollDownOne();
}

// Cases that scroll return early, because a changed scroll value has already redrawn the board
// through vsbMain_Change. Cases that only move the cursor break out to the shared redraw at the
// end.
void LadderEditor::navigate(int key) {
    const int pitch = view_.rowPitch();
    const bool pairs = view_.ColumnMode == 1;
    switch (key) {
    case Key::Home:
        setScrollValue(0);
        host_.setRedrawPending();
        return;
    case Key::End: {
        const int row = searchLadderEnd(grid_).endRow;
        if (row < 0)
            return;
        setScrollMax(row);
        // One row is left visible above END: END on row 40 gives top 39, and END on row 0 gives 0.
        const int top = row == 0 ? 0 : row - 1;
        if (top == view_.ScrollValue)
            vsbMain_Change(top);
        else
            setScrollValue(top);
        host_.setRedrawPending();
        return;
    }
    case Key::PageUp:
        setScrollValue(view_.TopRow <= 8 ? 0 : view_.TopRow - 8);
        host_.setRedrawPending();
        return;
    case Key::PageDown:
        if (view_.CursorRow < 5492) {
            const int top = view_.TopRow + 8;
            // With TopRow 20 and ScrollMax 25 the new top is 28, so the range grows to 29 first;
            // without that the page would stop at 25.
            if (top > view_.ScrollMax)
                setScrollMax(top + 1);
            setScrollValue(top);
        }
        host_.setRedrawPending();
        return;
    case Key::Up:
        // At or above this height the cursor counts as being on the first visible row, so the
        // ladder scrolls under it instead. With TopRow 0 nothing moves.
        if (view_.CursorY > 2 * view_.SymbolHeight + view_.Csai)
            moveCursor(view_.CursorRow - 1, view_.CursorCol);
        else
            return scrollUpOne();
        break;
    case Key::Down: {
        // A changed TopRow tells that moveDown scrolled, and so redrew, rather than moved the
        // cursor on the board.
        const int top = view_.TopRow;
        moveDown();
        if (view_.TopRow != top)
            return;
        break;
    }
    case Key::Left:
        if (pairs) {
            if (view_.CursorCol >= 2)
                moveCursor(view_.CursorRow, view_.CursorCol - 2);
        } else if (view_.CursorCol > 0) {
            moveCursor(view_.CursorRow, view_.CursorCol - 1);
        } else {
            // The wrap sets the column first, because scrolling changes only the row and keeps
            // whatever column the cursor has.
            moveCursor(view_.CursorRow, kLastProgramColumn);
            if (view_.CursorY >= view_.SymbolHeight + pitch) {
                if (view_.CursorRow > 1)
                    moveCursor(view_.CursorRow - 1, kLastProgramColumn);
            } else if (view_.TopRow > 0) {
                return scrollUpOne();
            }
        }
        break;
    case Key::Right:
        if (pairs) {
            if (view_.CursorCol < 14)
                moveCursor(view_.CursorRow, view_.CursorCol + 2);
        } else if (view_.CursorCol < kLastProgramColumn) {
            moveCursor(view_.CursorRow, view_.CursorCol + 1);
        } else {
            // Column 0 is set before moveDown, which carries the current column to the next row.
            // On the last program row moveDown does nothing, so the cursor lands at the start of
            // the same row.
            moveCursor(view_.CursorRow, 0);
            const int top = view_.TopRow;
            moveDown();
            if (view_.TopRow != top)
                return;
        }
        break;
    default:
        return;
    }
    redrawWithCursor();
}

// --- keys

void LadderEditor::picBoard_KeyDown(int key, int shift) {
    // These keys leave before monitoring is stopped or the project is marked as modified.
    if (key == Key::Ctrl || key == Key::Alt || key == Key::Z || (key == Key::F && shift == kCtrl))
        return;
    if (key == Key::Result)
        return acceptResult();
    // The range test relies on the navigation keys having adjacent codes from PageUp to Down. They
    // leave monitoring running, so the ladder can be browsed while it is monitored.
    if (key >= Key::PageUp && key <= Key::Down)
        return navigate(key);

    if (host_.monitoring())
        host_.stopMonitoring();
    // Set before the key is looked at, so a refused placement or a key without a function marks
    // the project too.
    host_.projectModified();
    switch (key) {
    case Key::F3:
        place(Element::NoContact);
        break;
    case Key::F4:
        place(Element::NcContact);
        break;
    case Key::F5:
        place(Element::Wire);
        break;
    case Key::F6:
        place(Element::Link);
        break;
    case Key::F7:
        place(Element::Coil);
        break;
    case Key::F8:
    case Key::OpenBracket:
        place(Element::Box);
        break;
    case Key::F9:
        place(Element::Counter);
        break;
    case Key::F11:
        place(Element::Df);
        break;
    case Key::F12:
        place(Element::Dfn);
        break;
    case Key::Slash:
        place(Element::Not);
        break;
    case Key::Space:
        clearCells(false);
        break;
    case Key::Minus:
        clearCells(true);
        break;
    case Key::Insert:
        insertCell();
        break;
    case Key::Delete:
        deleteCell();
        break;
    case Key::Enter:
        // The snapshot belongs here because acceptResult takes none: undo then returns to the cell
        // as it was before the input line opened.
        SaveUndoSnapshot();
        host_.drawCursor();
        openInputLine(listForCursorCell(), cursorCell().Text);
        break;
    default:
        typeInstruction(key, shift);
        break;
    }
    redrawWithCursor();
}

bool LadderEditor::place(Element element) {
    const bool pairs = view_.ColumnMode == 1;
    const int col = view_.CursorCol;
    // Contacts, wires and the DF, DFN and NOT elements are refused from this column on, so in pair
    // mode the last one starts at column 12 and otherwise at 14.
    const int lastCol = pairs ? 14 : kLastProgramColumn;
    // Looks up the cursor at each call, so once Box has moved the cursor from 15 to 14 it means
    // column 15.
    const auto nextCell = [&]() -> LadderCell& { return grid_.at(view_.CursorRow, view_.CursorCol + 1); };
    const auto kindOf = [](Element e) -> int16_t {
        switch (e) {
        case Element::NoContact:
            return NoContact;
        case Element::NcContact:
            return NcContact;
        case Element::Df:
            return Df;
        case Element::Dfn:
            return Dfn;
        case Element::Not:
            return Not;
        default:
            return Empty;
        }
    };
    switch (element) {
    case Element::NoContact:
    case Element::NcContact:
    case Element::Df:
    case Element::Dfn:
    case Element::Not: {
        const bool contact = element == Element::NoContact || element == Element::NcContact;
        if (col >= lastCol || (!contact && col == 0)) {
            refuseAt(!contact && !pairs);
            return false;
        }
        // Taken after the refusals, so a refused key adds no undo step, and before FillWireLeft,
        // whose wires belong to the same edit.
        SaveUndoSnapshot();
        FillWireLeft();
        // The text stays, so changing a normally open contact to a normally closed one keeps its
        // operand.
        cursorCell().Kind = kindOf(element);
        if (pairs) {
            // In pair mode elements stand on even columns. IsCompactLayout accepts only empty
            // cells and wires on the odd ones, so any other kind here would end the compact
            // layout.
            nextCell().Kind = Wire;
            nextCell().Text.clear();
        }
        return true;
    }
    case Element::Wire:
        if (col >= lastCol) {
            refuseAt(false);
            return false;
        }
        SaveUndoSnapshot();
        FillWireLeft();
        cursorCell().Kind = Wire;
        cursorCell().Text.clear();
        if (pairs) {
            nextCell().Kind = Wire;
            nextCell().Text.clear();
        }
        CursorStepRight();
        return true;
    case Element::Coil:
        if (col == 0) {
            refuseAt(false);
            return false;
        }
        SaveUndoSnapshot();
        FillWireLeft();
        cursorCell().Kind = Coil;
        if (col < 14)
            nextCell().Kind = Empty;
        return true;
    case Element::Box:
        if (col == 0) {
            refuseAt(false);
            return false;
        }
        // A box takes two cells, so at the last column it starts one to the left to leave room for
        // its second half.
        if (col == kLastProgramColumn)
            moveCursor(view_.CursorRow, 14);
        SaveUndoSnapshot();
        FillWireLeft();
        cursorCell().Kind = Box;
        cursorCell().Text.clear();
        nextCell().Kind = Empty;
        nextCell().Text.clear();
        return true;
    case Element::Link:
        return toggleLink();
    case Element::Counter:
        return placeCounter();
    }
    return false;
}

// Looks for cells whose whole text is exactly END, whatever their kind; lastColumn is included in
// the search.
bool LadderEditor::rowHoldsEnd(int row, int lastColumn) const {
    for (int c = 0; c <= lastColumn; ++c)
        if (grid_.peek(row, c).Text == "END")
            return true;
    return false;
}

bool LadderEditor::toggleLink() {
    const int row = view_.CursorRow, col = view_.CursorCol;
    const auto refused = [this] {
        refuseAt(false);
        return false;
    };
    // A link joins this row to the next one, so neither of them may be the END row.
    if (rowHoldsEnd(row, 14) || rowHoldsEnd(row + 1, 14))
        return refused();
    if (col == 0 || col == kLastProgramColumn)
        return refused();
    // The link is stored in the cell left of the cursor and drawn between the two: with the cursor
    // at row 3, column 5 it belongs to row 3, column 4.
    LadderCell& left = grid_.at(row, col - 1);
    const LadderCell& here = grid_.at(row, col);
    if (left.Kind == Coil || left.Kind == Box || left.Kind == CounterBox || left.Kind == CounterResetLeg ||
        here.Kind == CounterBox)
        return refused();
    SaveUndoSnapshot();
    // An existing link can be removed at once. A new one needs something to join: an element on
    // either side of it, or a link coming down from the row above in the same column.
    if (left.Link != 0)
        left.Link = 0;
    else if (left.Kind != Empty || here.Kind != Empty || (row > 0 && grid_.at(row - 1, col - 1).Link != 0))
        left.Link = 1;
    else
        return refused();
    return true;
}

bool LadderEditor::placeCounter() {
    // The reset leg goes on the next row, which the last program row does not have; that row is
    // written whole, so it must not be the END row.
    if (view_.CursorRow >= kLastProgramRow || rowHoldsEnd(view_.CursorRow + 1, kLastProgramColumn)) {
        refuseAt(false);
        return false;
    }
    moveCursor(view_.CursorRow, 14);
    SaveUndoSnapshot();
    FillWireLeft();
    // Read after the snapshot, since saving one can scroll the view and change the cursor's row.
    const int row = view_.CursorRow;
    const auto set = [&](int r, int c, int16_t kind) {
        LadderCell& cell = grid_.at(r, c);
        cell.Kind = kind;
        cell.Text.clear();
    };
    set(row, 14, CounterBox);
    set(row, 15, Empty);
    set(row + 1, 14, CounterResetLeg);
    set(row + 1, 15, Empty);
    // The cursor ends on the reset contact in the row below, ready for its operand, and moveDown
    // scrolls when that row is not visible.
    moveCursor(row, 0);
    moveDown();
    const int next = row + 1;
    grid_.at(next, 0).Kind = NoContact;
    // Wires run from the reset contact at column 0 to the leg at 14, replacing whatever stood
    // between them.
    for (int c = 1; c <= 13; ++c)
        set(next, c, Wire);
    set(next, 14, CounterResetLeg);
    set(next, 15, Empty);
    return true;
}

// Link is left alone, so clearing a cell does not cut a branch that passes its right edge. In pair
// mode both halves are cleared, with the bound guarding column 15.
void LadderEditor::clearCells(bool keepText) {
    SaveUndoSnapshot();
    const int halves = view_.ColumnMode == 1 ? 2 : 1;
    for (int k = 0; k < halves && view_.CursorCol + k <= kLastProgramColumn; ++k) {
        LadderCell& cell = grid_.at(view_.CursorRow, view_.CursorCol + k);
        cell.Kind = Empty;
        if (!keepText)
            cell.Text.clear();
    }
    CursorStepRight();
}

void LadderEditor::insertCell() {
    SaveUndoSnapshot();
    const int row = view_.CursorRow, col = view_.CursorCol;
    const bool pairs = view_.ColumnMode == 1;
    if (pairs) {
        // The shift pushes the last position off the row, so it must be empty: column 14 in pair
        // mode, 15 otherwise. In single mode a box at 14 also blocks it, because the box needs
        // both columns.
        if (col >= 13 || grid_.at(row, 14).Kind != Empty)
            return;
    } else {
        const int16_t k14 = grid_.at(row, 14).Kind;
        if (col == kLastProgramColumn || grid_.at(row, 15).Kind != Empty || k14 == Box || k14 == CounterBox)
            return;
    }
    // Two single shifts in pair mode keep elements on even columns: inserting at 4 moves what
    // stood there to 6. Copying from right to left reads each cell before it is overwritten.
    for (int times = pairs ? 2 : 1; times > 0; --times) {
        for (int c = kLastProgramColumn; c > col; --c)
            moveCell(grid_.at(row, c), grid_.at(row, c - 1));
        emptyCell(grid_.at(row, col));
    }
}

void LadderEditor::deleteCell() {
    SaveUndoSnapshot();
    const int row = view_.CursorRow, col = view_.CursorCol;
    const bool pairs = view_.ColumnMode == 1;
    if (col >= (pairs ? 14 : kLastProgramColumn))
        return;
    for (int times = pairs ? 2 : 1; times > 0; --times) {
        // Runs left to right, the opposite of insertCell, for the same reason: each cell is read
        // before its own turn to be overwritten. In pair mode the element at 6 ends at 4.
        for (int c = col; c < kLastProgramColumn; ++c)
            moveCell(grid_.at(row, c), grid_.at(row, c + 1));
        emptyCell(grid_.at(row, kLastProgramColumn));
    }
}

// --- the input line

int LadderEditor::listForCursorCell() {
    // The number selects the list the input line offers. List 0, for contacts, coils and the like,
    // is filled here first, so the call has a side effect beyond its result.
    switch (cursorCell().Kind) {
    case Empty:
    case Wire:
        return 2;
    case Box:
        return 1;
    case CounterBox:
        return 3;
    default:
        FillRelayDropList();
        return 0;
    }
}

void LadderEditor::openInputLine(int list, const std::string& text) {
    const int x = roundHalfEven(view_.CursorX / 15.0);
    // The offset of 15 is taken after the division: CursorY 600 gives 40 - 15 = 25.
    const int y = roundHalfEven(view_.CursorY / 15.0 - 15);
    host_.promptInputLine(list, x, y, text);
}

void LadderEditor::typeInstruction(int key, int shift) {
    if (key > 48 && key < 111 && key != 91 && shift == 0) {
        // The numeric pad types what its keys show: digits 0 to 9, then * + , - . (codes 96..110).
        std::string typed(1, static_cast<char>(key));
        // Code 96 maps to index 0 and 107 to index 11, which is +. The upper limit of 110 gives
        // index 14, the last character, so widening the key test needs a longer string.
        if (key >= 96)
            typed = std::string(1, "0123456789*+,-."[key - 96]);
        const int list = listForCursorCell();
        SaveUndoSnapshot();
        host_.drawCursor();
        openInputLine(list, typed);
    }
    FillRelayDropList();
    const char* first = nullptr;
    // Shift is not tested here, so the comma and period keys give < and > with or without it.
    // Other keys return before the snapshot and leave the undo state as it was.
    switch (key) {
    case Key::Equals:
        first = "=";
        break;
    case Key::Comma:
        first = "<";
        break;
    case Key::Period:
        first = ">";
        break;
    case Key::Quote:
        first = "'";
        break;
    default:
        return;
    }
    SaveUndoSnapshot();
    host_.drawCursor();
    openInputLine(0, first);
}

void LadderEditor::acceptResult() {
    const std::string result = host_.inputLineResult();
    if (!isValidCellText(result)) {
        // A break would split the cell's line of the instruction list; the cell keeps its text.
        const std::string place = cellPlace(view_.CursorCol, view_.CursorRow);
        refuse(kCellLineBreakEnglish + place, kCellLineBreakKorean + place);
        redrawWithCursor();
        return;
    }
    // A lone apostrophe leaves the cell's text as it was, though the cursor still steps on. Only
    // the text is stored; the kind of element does not change.
    if (result != "'")
        cursorCell().Text = result;
    CursorStepRight();
    redrawWithCursor();
}

// --- wires

void LadderEditor::CursorStepRight() {
    // The limits are pixel positions: with CellWidth 50 a single step is taken while CursorX is
    // below 800 and a double step while it is below 750. At the right edge the cursor stays and
    // does not wrap to the next row.
    const int w = view_.CellWidth;
    if (view_.ColumnMode == 0) {
        if (view_.CursorX < 16 * w)
            moveCursor(view_.CursorRow, view_.CursorCol + 1);
    } else if (view_.CursorX < 15 * w) {
        moveCursor(view_.CursorRow, view_.CursorCol + 2);
    }
}

void LadderEditor::FillWireRight() {
    const int start = view_.CursorCol;
    if (start == 14 || start == kLastProgramColumn)
        return;
    const int row = view_.CursorRow;
    // From column 4 there are 11 passes. In single mode they turn columns 4 to 14 into wire; in
    // pair mode the cursor reaches the edge sooner and the remaining passes rewrite the same last
    // pair.
    for (int n = kLastProgramColumn - start; n > 0; --n) {
        LadderCell& cell = cursorCell();
        cell.Kind = Wire;
        cell.Text.clear();
        cell.Link = 0;
        cell.Address = 0;
        cell.Area = 0;
        const int right = view_.CursorCol + 1;
        if (right <= kLastProgramColumn) {
            LadderCell& next = grid_.at(row, right);
            next.Text.clear();
            if (view_.ColumnMode == 1) {
                next.Kind = Wire;
                next.Link = 0;
                next.Address = 0;
                next.Area = 0;
            } else {
                // The next pass turns this cell into wire, so after the last one only column 15
                // remains empty for an output.
                next.Kind = Empty;
            }
        }
        CursorStepRight();
    }
}

void LadderEditor::FillWireLeft() {
    const int row = view_.CursorRow, col = view_.CursorCol;
    if (col == 0 || grid_.at(row, col - 1).Kind != Empty)
        return;
    int c = col - 1;
    // Walk left over empty cells; stop at an element or where a link from the row above lands.
    while (c >= 0 && grid_.at(row, c).Kind == Empty && !(row > 0 && grid_.at(row - 1, c).Link != 0))
        --c;
    // A negative c means that the row is empty up to the left edge, and the wire then starts at
    // column 0. Otherwise an output that stopped the walk gets no wire on its right.
    if (c >= 0) {
        const int16_t stop = grid_.at(row, c).Kind;
        if (stop == Coil || stop == Box || stop == CounterBox)
            return;
    }
    // With a contact at column 2 and the cursor at 6, columns 3 to 5 become wire. A link landing
    // from column 2 of the row above gives the same three cells, since it comes down on that
    // column's right edge.
    for (int k = c + 1; k < col; ++k)
        grid_.at(row, k).Kind = Wire;
}

} // namespace kq::ladder
