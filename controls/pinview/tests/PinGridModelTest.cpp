// The grid's click rules and cell colours, on records without a window.
#include "controls/pinview/PinGridModel.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// Checks the grid's rules for clicks, out-of-range cells, colours and alignment on a bare model.
// The fixture adds three columns before its four rows, because a row holds no records for a column
// added later. Columns 0 and 1 get an unchecked box in each row; column 2 gets none, so GetCheck
// gives -1 there. Each test gets a fresh grid.
class PinGridModelTest : public ::testing::Test {
protected:
    PinGridModelTest() {
        for (int c = 0; c < 3; ++c)
            grid.InsertColumn(c, "c" + std::to_string(c), PinAlign::Left, 40);
        for (int r = 0; r < 4; ++r) {
            grid.InsertRow(r, "");
            grid.SetCheck(r, 0, 0);
            grid.SetCheck(r, 1, 0);
        }
    }
    PinGridModel grid;
};

TEST_F(PinGridModelTest, ClicksFollowTheRowsFlags) {
    struct Case {
        const char* what;
        int row, column;
        bool inMark;
        bool swallowed, cellClicked, checkClicked, editBegin;
        int checkAfter;
    };
    grid.SetRowLocked(1);
    grid.SetRowEnabled(2, false);
    // The last argument decides whether the mark stays visible on a disabled row. Both rows are
    // disabled here, so the same click is dead on row 2 and reaches the cell on row 3.
    grid.SetCellBitmap(2, 2, 203, false);
    grid.SetCellBitmap(3, 2, 206, true);
    grid.SetRowEnabled(3, false);
    grid.SetEditable(0, 2, true);
    grid.SetEditable(2, 2, true);
    const Case cases[] = {
        {"locked row", 1, 0, false, true, false, false, false, 0},
        {"disabled row, column 1", 2, 1, false, false, false, true, false, 0},
        {"disabled row, column 0", 2, 0, false, false, false, true, false, 1},
        {"hidden mark", 2, 2, true, false, false, false, false, -1},
        {"mark shown when disabled", 3, 2, true, false, true, false, false, -1},
        {"beside the mark", 3, 2, false, false, false, false, false, -1},
        {"editable, enabled", 0, 2, false, false, false, false, true, -1},
        {"below the rows", -1, 0, false, false, false, false, false, -1},
    };
    // The cases share one grid. On the disabled row both boxes report a click, but only column 0
    // changes its value, from 0 to 1.
    for (const Case& c : cases) {
        const PinGridClick click = grid.LeftClick(c.row, c.column, c.inMark);
        EXPECT_EQ(click.swallowed, c.swallowed) << c.what;
        EXPECT_EQ(click.cellClicked, c.cellClicked) << c.what;
        EXPECT_EQ(click.checkClicked, c.checkClicked) << c.what;
        EXPECT_EQ(click.editBegin, c.editBegin) << c.what;
        EXPECT_EQ(grid.GetCheck(c.row, c.column), c.checkAfter) << c.what;
    }
    // A disabled column swallows the click even on an enabled row and leaves the check at 0; once
    // enabled again, the same click sets it to 1.
    grid.SetColumnDisabled(1, true);
    EXPECT_TRUE(grid.LeftClick(0, 1, false).swallowed);
    EXPECT_EQ(grid.GetCheck(0, 1), 0);
    grid.SetColumnDisabled(1, false);
    EXPECT_TRUE(grid.LeftClick(0, 1, false).checkClicked);
    EXPECT_EQ(grid.GetCheck(0, 1), 1);
}

TEST_F(PinGridModelTest, OutOfRangeCellsAreIgnored) {
    // Valid rows are 0 to 3 and columns 0 to 2, so 4 and 3 are the first values past the end.
    EXPECT_FALSE(grid.SetCellText(4, 0, "x"));
    EXPECT_FALSE(grid.SetCellText(0, 3, "x"));
    EXPECT_FALSE(grid.SetCheck(-1, 0, 1));
    EXPECT_EQ(grid.GetCheck(0, 5), -1);
    EXPECT_FALSE(grid.GetRowEnabled(9));
    EXPECT_FALSE(grid.SetRowLocked(9));
    // A row inserted after a column was added has no record for it.
    grid.InsertColumn(3, "late", PinAlign::Left, 10);
    // The missing record refuses a check, yet a text write to the same cell succeeds and reads
    // back.
    EXPECT_FALSE(grid.SetCheck(0, 3, 1));
    EXPECT_TRUE(grid.SetCellText(0, 3, "text"));
    EXPECT_EQ(grid.GetCellText(0, 3), "text");
}

TEST_F(PinGridModelTest, DisabledRowsTakeTheDisabledColourUnlessKept) {
    grid.SetRowEnabled(0, false);
    grid.SetKeepColour(0, 2, true);
    EXPECT_EQ(grid.GetTextColour(0, 1), PinRgb(200, 200, 225));
    EXPECT_EQ(grid.GetTextColour(0, 2), 0u);
    EXPECT_EQ(grid.GetTextColour(1, 1), 0u);
    // The third argument becomes the disabled colour. Row 0 is not touched again, so its colour
    // follows the change by itself.
    grid.SysColorChange(0xFFFFFF, 0, PinRgb(109, 109, 109));
    EXPECT_EQ(grid.GetTextColour(0, 1), PinRgb(109, 109, 109));
}

TEST_F(PinGridModelTest, AlignmentOverrideWinsOverTheHeader) {
    // Inserting at 0 moves the fixture's columns right, so column 1 is now the left-aligned "c0".
    grid.InsertColumn(0, "centred", PinAlign::Centre, 10);
    EXPECT_EQ(grid.GetCellAlign(0), PinAlign::Centre);
    EXPECT_EQ(grid.GetCellAlign(1), PinAlign::Left);
    grid.SetColumnAlign(1, PinAlign::Right);
    EXPECT_EQ(grid.GetCellAlign(1), PinAlign::Right);
}

} // namespace
} // namespace kq
