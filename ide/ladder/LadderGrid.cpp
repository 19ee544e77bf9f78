// The grid's empty neighbour, the palettes and the board arithmetic.
#include "ide/ladder/LadderGrid.h"

#include <cmath>

namespace kq::ladder {

// One shared cell that peek returns by reference for positions outside the grid.
const LadderCell LadderGrid::kEmptyCell{};

// The colours are given by position, in the order of LadderPalette's members, so reordering those
// members would silently swap colours.
LadderPalette paletteForScheme(int colorSetting) {
    if (colorSetting == 1) {
        return {{255, 255, 255}, {0, 0, 0},     {0, 255, 0}, {244, 244, 244},
                {159, 0, 159},   {64, 128, 32}, {0, 0, 255}};
    }
    return {{0, 0, 0},       {255, 255, 255}, {255, 255, 0}, {128, 128, 128},
            {255, 255, 255}, {0, 255, 0},     {0, 255, 255}};
}

LadderEnd searchLadderEnd(const LadderGrid& grid) {
    LadderEnd end;
    for (int r = 0; r <= kLastProgramRow; ++r) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            const LadderCell& cell = grid.at(r, c);
            end.anyElement = end.anyElement || cell.Kind != Empty;
            if (end.endRow < 0 && cell.Text == "END")
                end.endRow = r;
        }
        // END alone does not stop the search: it goes on until an element is found too, which may
        // lie below END.
        if (end.anyElement && end.endRow >= 0)
            break;
    }
    return end;
}

// Address, Bit, Area and Net do not count: a cell holding only those is treated as empty.
bool cellUsed(const LadderCell& cell) {
    return cell.Kind != Empty || !cell.Text.empty() || cell.Link != 0;
}

bool rowEmpty(const LadderGrid& grid, int row) {
    for (int c = 0; c <= kLastProgramColumn; ++c)
        if (cellUsed(grid.at(row, c)))
            return false;
    return true;
}

int lastUsedRow(const LadderGrid& grid) {
    int row = kLastProgramRow;
    while (row >= 0 && rowEmpty(grid, row))
        --row;
    return row;
}

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// A width of 9900 gives Unit 22, Tick 2, SymbolHeight 154 and, with Spacing 7, CellWidth 23 * 22 =
// 506. Widths that round below 20 units use 20. The cursor comes last because its position depends
// on the new sizes.
void ComputeCellMetrics(LadderViewState& view, int formWidthTwips) {
    int unit = roundHalfEven(formWidthTwips / 450.0);
    if (unit < 20) {
        unit = 20;
    }
    view.Unit = static_cast<int16_t>(unit);
    view.Tick = static_cast<int16_t>(roundHalfEven(unit / 10.0));
    view.CellWidth = static_cast<int16_t>((2 * view.Spacing + 9) * unit);
    view.SymbolHeight = static_cast<int16_t>(7 * unit);
    placeCursor(view, view.TopRow + 1, 0);
}

void placeCursor(LadderViewState& view, int row, int column) {
    view.CursorRow = static_cast<int16_t>(row);
    view.CursorCol = static_cast<int16_t>(column);
    view.CursorX = static_cast<int16_t>((column + 1) * view.CellWidth);
    view.CursorY = static_cast<int16_t>(rowReference(view, row));
}

int columnLeft(const LadderViewState& view, int column) {
    return (column + 1) * view.CellWidth;
}
int columnRight(const LadderViewState& view, int column) {
    return (column + 2) * view.CellWidth;
}
// With the default sizes the pitch is 140 + 150 = 290, so row 1 under TopRow 0 lies at 430.
int rowReference(const LadderViewState& view, int row) {
    return view.SymbolHeight + (row - view.TopRow) * view.rowPitch();
}
int wireLevel(const LadderViewState& view, int row) {
    return rowReference(view, row) + 5 * view.Unit;
}
int leftRailX(const LadderViewState& view) {
    return view.CellWidth - view.Tick;
}
int aliasLineY(const LadderViewState& view, int row) {
    return rowReference(view, row) + 7 * view.Unit + 75;
}

// With the default sizes, row 1, column 0 gives x 920, top 530 and bottom 820.
VerticalSpan linkSpan(const LadderViewState& view, int row, int column) {
    return {columnRight(view, column), wireLevel(view, row), wireLevel(view, row + 1)};
}

// Neighbouring bands meet without a gap: by default row 1 covers 290 to 580 and row 2 starts at
// 580.
Band cursorBand(const LadderViewState& view, int row) {
    int y = rowReference(view, row);
    return {y - view.SymbolHeight, y + view.Csai};
}

} // namespace kq::ladder
