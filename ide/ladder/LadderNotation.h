// A small text notation for ladder grids, so that rungs in tests and notes read like the board.
//
// One line per row, one token per cell (columns from 0; missing cells are empty):
//   .            empty cell              -            wire
//   |P0|         normally-open contact   |/P0|        normally-closed contact
//   (M0)         coil                    [TON T1,25]  instruction box ([END] is the END cell)
//   {CTU C1,5}   counter box             {R}          counter reset leg
//   !            NOT                     ^  v         rising and falling edge
//   "text"       empty cell holding a text (a comment)
// A "+" right after a token adds a vertical link down from the cell's right edge.
// A line "@N" continues at row N; an empty line is an empty row; "#" starts a remark line.
#pragma once

#include "ide/ladder/LadderGrid.h"

#include <stdexcept>
#include <string_view>

namespace kq::ladder {

// Fills the grid from `text` starting at `firstRow`; throws std::invalid_argument on bad input.
void parseLadderNotation(LadderGrid& grid, std::string_view text, int firstRow = 0);

} // namespace kq::ladder
