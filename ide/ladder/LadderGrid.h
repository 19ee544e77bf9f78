// The ladder program as a grid of cells, the board's view state and its geometry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kq::ladder {

// What a cell holds. Values 4 and 7 are unused; other values draw nothing but text and link.
enum CellKind : int16_t {
    Empty = 0,
    NoContact = 1,
    NcContact = 2,
    Wire = 3,
    Coil = 5,
    Box = 6,
    CounterBox = 8,
    CounterResetLeg = 9,
    Not = 10,
    Dfn = 11,
    Df = 12,
};

inline constexpr int kGridRows = 5502;  // rows 0..5500 hold the program, 5501 is the spare row
inline constexpr int kGridColumns = 17; // columns 0..15 hold the program, 16 is the spare column
inline constexpr int kLastProgramRow = 5500;
inline constexpr int kLastProgramColumn = 15;

struct LadderCell {
    int16_t Kind = Empty;
    std::string Text; // ANSI code page bytes
    int16_t Link = 0; // 1: a vertical link runs down from the right edge of this cell
    int16_t Address = 0;
    int16_t Bit = 0;
    int16_t Area = 0; // RelayAreaCode
    int16_t Net = 0;  // net of the cell's left node
};

// Invariant: cells_.size() == kGridRows * kGridColumns; the spare row and column read as empty
// because nothing of ours writes them except the net of column 16 (the right node of column 15).
class LadderGrid {
public:
    LadderGrid() : cells_(kGridRows * kGridColumns) {}

    static bool inGrid(int row, int column) {
        return row >= 0 && row < kGridRows && column >= 0 && column < kGridColumns;
    }
    LadderCell& at(int row, int column) { return cells_[index(row, column)]; }
    const LadderCell& at(int row, int column) const { return cells_[index(row, column)]; }

    // A read outside the grid gives an empty cell, so that neighbour tests never fall off the edge.
    const LadderCell& peek(int row, int column) const {
        return inGrid(row, column) ? at(row, column) : kEmptyCell;
    }

private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>(row) * kGridColumns + static_cast<std::size_t>(column);
    }
    static const LadderCell kEmptyCell;
    std::vector<LadderCell> cells_;
};

// The ladder editor's block-copy buffer: the five fields a cell moves with (kind, text, link,
// address, area); a new project empties kind, text and link.
struct BlockBufferCell {
    int16_t Kind = Empty;
    std::string Text;
    int16_t Link = 0;
    int16_t Address = 0;
    int16_t Area = 0;
};

// Copies the five fields a cell moves with between grid cells and block-buffer cells.
template <class To, class From> void copyMovableFields(To& to, const From& from) {
    to.Kind = from.Kind;
    to.Text = from.Text;
    to.Link = from.Link;
    to.Address = from.Address;
    to.Area = from.Area;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct LadderPalette {
    Rgb BoardColor, InkColor, MonitorOnColor, ValueBackColor, ValueTextColor, AliasTextColor, CommentColor;
};

// Scheme 1 is the white board; every other value the black board.
LadderPalette paletteForScheme(int colorSetting);

inline constexpr Rgb kCursorColor{255, 0, 0};
inline constexpr Rgb kGuideColor{244, 244, 244};
inline constexpr Rgb kSelectionInvertColor{255, 255, 255};

// The board's view state; one record for the process, owned by the main window.
struct LadderViewState {
    int16_t CursorRow = 1, CursorCol = 0;
    int16_t CursorX = 0, CursorY = 0;
    int16_t TopRow = 0;
    int16_t EndRow = 1;
    int16_t Unit = 20;
    int16_t Tick = 2;
    int16_t Spacing = 7;
    int16_t CellWidth = 460;
    int16_t SymbolHeight = 140;
    int16_t Csai = 150;
    uint8_t ColumnMode = 1;
    int16_t SelStartCol = 0, SelStartRow = 0, SelEndCol = 0, SelEndRow = 0;
    int16_t BlockSelected = 0;
    // The end corner last drawn, so that the XOR rectangle can be taken off again.
    int16_t SelPrevEndCol = 0, SelPrevEndRow = 0;
    int16_t BoardPressed = 0; // -1 once a mouse button went down on the board
    LadderPalette palette = paletteForScheme(1);
    std::vector<BlockBufferCell> blockBuffer = std::vector<BlockBufferCell>(kGridRows * kGridColumns);
    // Width - 1 and height - 1 of the last block copied or cut; the next Copy or Delete Line's row.
    int16_t BlockSpanCols = 0, BlockSpanRows = 0;
    int16_t RungBufferRow = 0;
    // Search: the last word, the column the next search starts at in its first row, and whether
    // the next one starts again at row 0 after a search that found nothing.
    std::string LastSearchText;
    int16_t SearchResumeColumn = 0;
    bool SearchRestart = false;
    // The scroll bar vsbMain: its value is the top row; its maximum the END row once searched.
    int ScrollValue = 0;
    int ScrollMax = 1200;

    int rowPitch() const { return SymbolHeight + Csai; }
};

// Where the program ends: whether any cell of the program holds an element, and the row of the
// first cell, row by row, whose text is exactly "END" (-1 when there is none).
struct LadderEnd {
    bool anyElement = false;
    int endRow = -1;
};
LadderEnd searchLadderEnd(const LadderGrid& grid);

// A cell is in use when it holds an element, a text or a link; so is a row with such a cell.
bool cellUsed(const LadderCell& cell);
bool rowEmpty(const LadderGrid& grid, int row);
// The last row of the program in use, -1 for an empty grid.
int lastUsedRow(const LadderGrid& grid);

// Rounds to the nearest integer, a half going to the even neighbour (the form runtime's rounding).
int roundHalfEven(double value);

// Unit, Tick, CellWidth and SymbolHeight from the main window's width in twips; the cursor goes to
// column 0 of row TopRow + 1. Nothing is redrawn.
void ComputeCellMetrics(LadderViewState& view, int formWidthTwips);

// Moves the cursor to (row, column) and recomputes its board position.
void placeCursor(LadderViewState& view, int row, int column);

// Board geometry in twips.
int columnLeft(const LadderViewState& view, int column);  // (c + 1) * W
int columnRight(const LadderViewState& view, int column); // (c + 2) * W
int rowReference(const LadderViewState& view, int row);   // H + (row - TopRow) * pitch
int wireLevel(const LadderViewState& view, int row);      // reference + 5u
int leftRailX(const LadderViewState& view);               // W - Tick
int aliasLineY(const LadderViewState& view, int row);     // reference + 7u + 75

struct VerticalSpan {
    int x = 0, top = 0, bottom = 0;
};
// The vertical link of cell (row, column): from the wire level of the row to that of the next.
VerticalSpan linkSpan(const LadderViewState& view, int row, int column);

struct Band {
    int top = 0, bottom = 0;
};
// The cursor band of a row: one pitch, from reference - H to reference + Csai.
Band cursorBand(const LadderViewState& view, int row);

} // namespace kq::ladder
