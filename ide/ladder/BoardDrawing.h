// Drawing the ladder on the board: background, rails and row numbers, one symbol per cell, the
// cell, operand and alias texts, vertical links, the block selection and the cursor.
#pragma once

#include "ide/ladder/AliasAccess.h"
#include "ide/ladder/BoardCanvas.h"
#include "ide/ladder/LadderGrid.h"

#include <array>
#include <cstdint>
#include <string>

namespace kq::ladder {

// What the monitor lends the drawing: whether it runs, the board height when it started, and the
// module's force mask of the P relays (byte n bit k is relay 8n + k).
struct BoardMonitorState {
    int16_t MonitoringOn = 0;
    int PollBottom = 0;
    std::array<uint8_t, 16> ForceImage{};
};

class BoardDrawing {
public:
    BoardDrawing(const LadderGrid& grid, const LadderViewState& view, AliasTableAccess& aliases,
                 const BoardMonitorState& monitor)
        : grid_(grid), view_(view), aliases_(aliases), monitor_(monitor) {}

    // The whole board from the top row down (LadderCompile.RedrawLadder); not the cursor.
    void RedrawLadder(BoardCanvas& canvas) const;
    // Background, left rail, guides and row numbers (LadderCompile.ClearBoardAndRails).
    void ClearBoardAndRails(BoardCanvas& canvas) const;
    // The cursor and its link marker, in the pen mode last used, monitoring or not. Returns the
    // status-bar text of the cursor ("X:3  Y:10").
    std::string DrawCursor(BoardCanvas& canvas) const;
    // Inverts the selected block's cursor bands; drawing it twice restores the board.
    void DrawBlockSelection(BoardCanvas& canvas) const;

    // One cell at the board position of its row (symbol, link, texts), as the redraw draws it.
    void DrawCell(BoardCanvas& canvas, int row, int column, bool firstRowShown) const;

private:
    struct At;
    void drawSymbol(BoardCanvas& canvas, const LadderCell& cell, const At& at) const;
    void drawBox(BoardCanvas& canvas, const std::string& text, const At& at) const;
    void DrawCellText(BoardCanvas& canvas, const std::string& text, int16_t kind, const At& at) const;
    void DrawOperandText(BoardCanvas& canvas, const std::string& text, const At& at) const;
    bool forced(const LadderCell& cell) const;

    const LadderGrid& grid_;
    const LadderViewState& view_;
    AliasTableAccess& aliases_;
    const BoardMonitorState& monitor_;
};

} // namespace kq::ladder
