// The ladder editor: the board's keys, the input line's result, scrolling, the mouse, the block
// and row commands, undo, the ladder toolbar, goto and search, on the grid and the view state.
#pragma once

#include "ide/ladder/AliasAccess.h"
#include "ide/ladder/BoardHost.h"
#include "ide/ladder/LadderGrid.h"
#include "ide/ladder/LadderHost.h"
#include "ide/ladder/RelayUsageTable.h"
#include "ide/ladder/UndoRing.h"

#include <cstdint>
#include <string>

namespace kq::ladder {

// Virtual-key codes the board reacts to.
namespace Key {
inline constexpr int Result = 1, Enter = 13, Ctrl = 17, Alt = 18, Space = 32, PageUp = 33, PageDown = 34,
                     End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
                     Z = 90, F = 70, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                     F11 = 122, F12 = 123, Equals = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191,
                     OpenBracket = 219, Quote = 222;
}
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

// The elements the keys and the toolbar place.
enum class Element { NoContact, NcContact, Wire, Link, Coil, Box, Counter, Df, Dfn, Not };

// What the Goto box does after Enter.
enum class GotoOutcome { Close, StayOpen };

struct LadderEditorParts {
    LadderGrid& grid;
    LadderViewState& view;
    UndoRing& undo;
    AliasTableAccess& aliases;
    const RelayUsageTable& usage;
    const ProductTexts& product;
};

class LadderEditor {
public:
    LadderEditor(const LadderEditorParts& parts, BoardHost& host);

    const LadderViewState& view() const { return view_; }

    // Keys (frmMain.picBoard_KeyDown): virtual-key code and modifiers (1 Shift, 2 Ctrl, 4 Alt).
    void picBoard_KeyDown(int key, int shift);

    // The scroll bar and the mouse wheel.
    void vsbMain_Change(int value);
    void setScrollValue(int value);
    void setScrollMax(int maximum);
    void VzcWheel1_WheelMoved(int direction);

    // Mouse on the board, in twips; button 1 left, 2 right.
    void picBoard_MouseDown(int button, int shift, double x, double y);
    void picBoard_MouseMove(int button, int shift, double x, double y);

    // The ladder Edit menu.
    void mnuLadderUndo_Click();
    void mnuBlockCopy_Click();
    void mnuBlockCut_Click();
    void mnuBlockPasteInsert_Click();
    void mnuBlockPasteOverlay_Click();
    void mnuCopyLine_Click();
    void mnuDeleteLine_Click();
    void mnuInsertBlankLine_Click();
    void mnuDuplicateLine_Click();

    // The ladder toolbar (buttons 1..26).
    void tbrLadder_ButtonClick(int button);

    // Goto and Search boxes after Enter.
    GotoOutcome gotoLine(const std::string& text);
    void search(const std::string& text);

    // LadderDraw.SaveUndoSnapshot and LadderDraw.UndoLastEdit.
    void SaveUndoSnapshot();
    bool UndoLastEdit();

    // Grid steps shared with the toolbar: cursor one step right, and the wires right and left.
    void CursorStepRight();
    void FillWireRight();
    void FillWireLeft();

    // SupportCode.FillRelayDropList: the relay and alias candidates as the text of list 0.
    std::string RelayDropList();
    void FillRelayDropList();

private:
    // Keys.
    void navigate(int key);
    void moveDown();
    void scrollUpOne();
    void scrollDownOne();
    bool place(Element element);
    // Whether a cell of `row` up to `lastColumn` holds the END text.
    bool rowHoldsEnd(int row, int lastColumn) const;
    bool toggleLink();
    bool placeCounter();
    void insertCell();
    void deleteCell();
    void clearCells(bool keepText);
    void typeInstruction(int key, int shift);
    void openInputLine(int list, const std::string& text);
    int listForCursorCell();
    void acceptResult();
    void redrawWithCursor();

    // Rows.
    bool rowsFitBelow(int firstRow, int count);
    void insertBlankRow();
    void refuse(const std::string& english, const std::string& korean);
    void refuseAt(bool use);
    void endRung();
    void commonTail();

    LadderCell& cursorCell() { return grid_.at(view_.CursorRow, view_.CursorCol); }
    void moveCursor(int row, int column);
    bool nextRowFits() const;

    LadderGrid& grid_;
    LadderViewState& view_;
    UndoRing& undo_;
    AliasTableAccess& aliases_;
    const RelayUsageTable& usage_;
    const ProductTexts& product_;
    BoardHost& host_;
};

// Moves the five fields a cell moves with (kind, text, link, address, area); bit and net stay.
void moveCell(LadderCell& to, const LadderCell& from);
void emptyCell(LadderCell& cell);

} // namespace kq::ladder
