// Grid geometry, the system aliases and the whole-grid routines.
#include "LadderFixture.h"

#include "ide/ladder/LadderDraw.h"

#include <gtest/gtest.h>

namespace kq::ladder::test {
namespace {

// Checks the parts of the ladder editor that work without producing instruction lists: cell
// measurements, colours, the built-in alias names, the search for the end row, layout detection,
// clearing, and the text notation the other tests draw with. The geometry cases feed a window
// width in and compare derived positions, while the alias cases use only the fake table. The grid
// routines run on one bench step by step, so each of their checks depends on what was drawn before
// it.
TEST(LadderGeometry, MetricsFromTheWindowWidth) {
    LadderViewState view;
    view.Csai = 400;
    ComputeCellMetrics(view, 19170);
    EXPECT_EQ(view.Unit, 43);
    EXPECT_EQ(view.Tick, 4);
    // The sizes hang together: 989 is 23 units of 43, 301 is 7 units, and the pitch of 701 is that
    // height plus the gap of 400.
    EXPECT_EQ(view.CellWidth, 989);
    EXPECT_EQ(view.SymbolHeight, 301);
    EXPECT_EQ(view.rowPitch(), 701);
    EXPECT_EQ(view.CursorRow, 1);
    EXPECT_EQ(view.CursorCol, 0);
    EXPECT_EQ(view.CursorX, 989);
    // Row 1 refers to the lower edge of its symbol, 701 + 301 = 1002.
    EXPECT_EQ(view.CursorY, 1002);
    EXPECT_EQ(rowReference(view, 1), 1002);
    EXPECT_EQ(leftRailX(view), 985);
    // The board starts one cell width in, so the right edge of column c lies at c + 2 widths.
    EXPECT_EQ(columnRight(view, 15), 17 * 989);
    EXPECT_EQ(linkSpan(view, 1, 2).x, 4 * 989);
    EXPECT_EQ(linkSpan(view, 1, 2).bottom - linkSpan(view, 1, 2).top, 7 * 43 + 400);
    EXPECT_EQ(cursorBand(view, 1).bottom - cursorBand(view, 1).top, 701);
    EXPECT_EQ(aliasLineY(view, 1), 1002 + 7 * 43 + 75);

    // Halves go to the even neighbour; narrow windows keep the smallest unit.
    for (auto [width, unit] : {std::pair{9225, 20}, {9675, 22}, {5000, 20}}) {
        // The widths fit a unit of width / 450: 9225 gives 20.5 and becomes 20, 9675 gives 21.5
        // and becomes 22, and 5000 would give 11 but is held at 20.
        ComputeCellMetrics(view, width);
        EXPECT_EQ(view.Unit, unit) << width;
    }
}

TEST(LadderGeometry, PaletteBySchemeSetting) {
    EXPECT_EQ(paletteForScheme(1).BoardColor, (Rgb{255, 255, 255}));
    EXPECT_EQ(paletteForScheme(1).ValueTextColor, (Rgb{159, 0, 159}));
    // Only setting 1 selects the white board; any of these other values, even a negative one,
    // falls back to black.
    for (int scheme : {0, 2, -1}) {
        EXPECT_EQ(paletteForScheme(scheme).BoardColor, (Rgb{0, 0, 0})) << scheme;
        EXPECT_EQ(paletteForScheme(scheme).CommentColor, (Rgb{0, 255, 255})) << scheme;
    }
}

TEST(SystemAliases, FollowTheUserAliasesAndStayPut) {
    FakeAliasTable table;
    table.addUser("MOTOR", "P3");
    LadderDraw::AddSystemAliases(table);
    // The second call must change nothing: the entries are placed from the saved user count on,
    // not from the current count, so 1 + 23 stays 24.
    LadderDraw::AddSystemAliases(table);
    EXPECT_EQ(table.count, 24);
    EXPECT_EQ(table.entries[1], std::make_pair(std::string("F_OFF"), std::string("F0")));
    EXPECT_EQ(table.entries[23], std::make_pair(std::string("F_ZERO"), std::string("F73")));
    EXPECT_EQ(table.FindAliasTarget("F1"), "F_ON");
    EXPECT_EQ(table.FindAlias("f_0.1SEC"), "F9");

    // A new scan of the program's aliases: the next redraw puts them behind the new count.
    table.count = 0;
    table.savedCount = 0;
    table.addUser("A", "M1");
    table.addUser("B", "M2");
    LadderDraw::AddSystemAliases(table);
    // Two user aliases now, so the block of 23 moves to index 2 and overwrites what stood there.
    EXPECT_EQ(table.count, 25);
    EXPECT_EQ(table.entries[2].first, "F_OFF");
}

TEST(SystemAliases, NeverWritePastTheTable) {
    FakeAliasTable table;
    // 990 user aliases leave 11 free places out of 1001, fewer than the 23 system aliases need;
    // the count has to stop at the capacity.
    for (int i = 0; i < 990; ++i) {
        table.addUser("U" + std::to_string(i), "M" + std::to_string(i));
    }
    LadderDraw::AddSystemAliases(table);
    EXPECT_EQ(table.count, 1001);
    EXPECT_EQ(table.entries[1000].first, "F_80MS"); // the eleventh of the 23
}

TEST(LadderGridRoutines, EndSearchLayoutAndClearing) {
    LadderBench b;
    // An empty grid counts as found, with the end placed in row 1.
    EXPECT_EQ(b.compile->FindLadderEnd(), 0);
    EXPECT_EQ(b.view.EndRow, 1);

    b.draw("|P0| - (M0)");
    b.view.EndRow = 7;
    // A grid with content but no end reports -1 and leaves EndRow alone, which the 7 set
    // beforehand proves.
    EXPECT_EQ(b.compile->FindLadderEnd(), -1);
    EXPECT_EQ(b.view.EndRow, 7);

    b.draw("\"END\"", 4); // the text decides, not the kind
    EXPECT_EQ(b.compile->FindLadderEnd(), 0);
    EXPECT_EQ(b.view.EndRow, 4);
    EXPECT_EQ(b.host.scrollMax, 4);

    b.compile->UpdateColumnMode();
    EXPECT_EQ(b.view.ColumnMode, 1); // odd columns hold only a wire
    // A contact in column 1 of row 2 breaks the pattern of wires in odd columns and switches the
    // mode off.
    b.draw("|P0| |P1| (M0)", 2);
    EXPECT_EQ(b.compile->IsCompactLayout(), 0);
    b.compile->UpdateColumnMode();
    EXPECT_EQ(b.view.ColumnMode, 0);

    b.cell(2, 1).Address = 9;
    b.cell(2, 1).Link = 1;
    // The block buffer is a flat array of rows, so this is row 2, column 1; clearing the grid must
    // empty it as well.
    b.view.blockBuffer[2 * kGridColumns + 1].Text = "P1";
    b.compile->ClearLadderGrid();
    EXPECT_EQ(b.cell(2, 1).Kind, Empty);
    EXPECT_EQ(b.cell(2, 1).Address, 0);
    EXPECT_EQ(b.cell(2, 1).Link, 0);
    EXPECT_EQ(b.cell(2, 1).Text, "");
    EXPECT_EQ(b.view.blockBuffer[2 * kGridColumns + 1].Text, "");
}

TEST(LadderNotationParser, ReadsEveryTokenAndRefusesJunk) {
    LadderGrid grid;
    parseLadderNotation(grid, "|P0|+ |/P1| - ! ^ v (M0) [TON T1,25] {CTU C1,5} \"'note\" .\n{R}");
    const int16_t kinds[] = {NoContact, NcContact, Wire, Not, Df, Dfn, Coil, Box, CounterBox, Empty, Empty};
    // The quoted note and the dot both yield an Empty cell; the note differs only by its text.
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(grid.at(0, c).Kind, kinds[c]) << c;
    }
    EXPECT_EQ(grid.at(0, 0).Link, 1);
    EXPECT_EQ(grid.at(0, 1).Text, "P1");
    EXPECT_EQ(grid.at(0, 7).Text, "TON T1,25");
    EXPECT_EQ(grid.at(0, 9).Text, "'note");
    // A line break in the notation starts the next row at column 0.
    EXPECT_EQ(grid.at(1, 0).Kind, CounterResetLeg);
    EXPECT_THROW(parseLadderNotation(grid, "|P0"), std::invalid_argument);
    EXPECT_THROW(parseLadderNotation(grid, "x"), std::invalid_argument);
    // Each dot is valid by itself, so it is the length of the row that gets refused here.
    EXPECT_THROW(parseLadderNotation(grid, ". . . . . . . . . . . . . . . . ."), std::invalid_argument);
}

} // namespace
} // namespace kq::ladder::test
