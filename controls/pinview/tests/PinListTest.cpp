// The pin list without its window: rows built from the lock sets, commands, declaration lines and
// the state text.
#include "controls/pinview/PinList.h"
#include "controls/pinview/PinStateStore.h"
#include "controls/pinview/Text64.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// Runs the pin list against a bare grid model and checks its rows, locks, commands, declaration
// lines and state text. A Use click takes the real two-step path: the grid decides whether the box
// reacts, and only then is the list told, which enables or disables the row. Aliases are written
// straight into the cells. Tests that need locked rows set the locks before Start, which builds
// the rows from them. The list keeps a reference to the grid, so the grid is declared first.
class PinListTest : public ::testing::Test {
protected:
    PinGridModel grid;
    PinList list{grid};

    std::string io(int row) const { return grid.GetCellText(row, list.Column("io")); }
    bool used(int row) const { return grid.GetRowEnabled(row); }
    void use(int row) { // a click on the row's Use box
        const PinGridClick c = grid.LeftClick(row, list.Column("use"), false);
        if (c.checkClicked)
            list.CheckToggled(row, list.Column("use"));
    }
    void setAlias(int row, const std::string& text) { grid.SetCellText(row, list.Column("alias"), text); }
};

TEST_F(PinListTest, StartBuildsColumnsRowsAndGroups) {
    list.Start(12, false);
    ASSERT_EQ(grid.GetColumnCount(), 5);
    const char* headers[] = {"Use", "Name", "I/O", "Note", "Group"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid.GetColumn(c).header, headers[c]);
    ASSERT_EQ(grid.GetRowCount(), 12);
    EXPECT_EQ(grid.GetCellText(11, list.Column("name")), "P11");
    // The label sits on the first row of each group of eight and ends at the last existing pin: 12
    // pins give P8~P11, not P8~P15.
    EXPECT_EQ(grid.GetCellText(0, list.Column("group")), " P0~P7");
    EXPECT_EQ(grid.GetCellText(8, list.Column("group")), " P8~P11");
    EXPECT_EQ(grid.GetCellText(7, list.Column("group")), "");
    EXPECT_EQ(grid.GetCheck(3, list.Column("use")), 0);
    EXPECT_EQ(io(3), "Out");
    EXPECT_FALSE(used(3));
    // The direction mark shows only while the row is used; the group mark always.
    EXPECT_FALSE(grid.IsMarkShown(3, list.Column("io")));
    EXPECT_TRUE(grid.IsMarkShown(8, list.Column("group")));
    use(3);
    EXPECT_TRUE(used(3));
    EXPECT_TRUE(grid.IsMarkShown(3, list.Column("io")));
    EXPECT_EQ(list.GetErrorCode(), "success");
}

// A list without pins still gets its columns, and its error code differs from the "success" of a
// list with a used row.
TEST_F(PinListTest, NoPinsGiveColumnsAndNoText) {
    list.Start(0, false);
    EXPECT_EQ(grid.GetColumnCount(), 5);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(list.Output(), "");
    EXPECT_EQ(list.GetErrorCode(), "no_pin_used");
}

TEST_F(PinListTest, LockSetsFixDirectionAndUse) {
    list.InLock("1,2");
    list.OutLock("4");
    EXPECT_TRUE(list.UseLock(false, "6"));
    list.Start(8, false);
    EXPECT_EQ(io(1), "In");
    EXPECT_TRUE(grid.GetRecord(1, list.Column("io"))->bold);
    // A direction lock removes the mark altogether, so there is nothing to click even when the row
    // is used.
    EXPECT_EQ(grid.GetRecord(1, list.Column("io"))->bitmap, 0);
    EXPECT_EQ(io(4), "Out");
    EXPECT_TRUE(grid.GetRecord(4, list.Column("io"))->bold);
    EXPECT_EQ(io(6), "-");
    EXPECT_TRUE(grid.GetRowLocked(6));

    // The commands for all rows still respect the locks: UseAll passes over row 6, and OutAll and
    // InAll leave the locked directions of rows 1 and 4 alone.
    list.UseAll();
    list.OutAll();
    EXPECT_EQ(io(1), "In");
    EXPECT_EQ(io(6), "-");
    EXPECT_FALSE(used(6));
    EXPECT_EQ(grid.GetCheck(6, list.Column("use")), 0);
    list.InAll();
    EXPECT_EQ(io(0), "In");
    EXPECT_EQ(io(4), "Out");
    // Clicks on the locked row are swallowed.
    EXPECT_TRUE(grid.LeftClick(6, list.Column("use"), false).swallowed);
    // Pin 6 is missing because it is not used. The lines are joined by CR LF, with none after the
    // last.
    EXPECT_EQ(list.Output(), " Usepin 0,In\r\n Usepin 1,In\r\n Usepin 2,In\r\n Usepin 3,In\r\n"
                             " Usepin 4,Out\r\n Usepin 5,In\r\n Usepin 7,In");
    list.UseAllNot();
    EXPECT_EQ(list.Output(), "");
}

TEST_F(PinListTest, UseLockTrueIsRefused) {
    list.UseLock(false, "3");
    EXPECT_FALSE(list.UseLock(true, "5"));
    // The refused call must neither add pin 5 nor drop pin 3 from the earlier call.
    EXPECT_EQ(list.UseLockSet(), (std::set<int>{3}));
}

TEST_F(PinListTest, PinListsParseAsTheModulesWriteThem) {
    // An item that is no number counts as pin 0, and so does the blank item after a trailing
    // comma. Spaces and signs are accepted, and reading stops at the first non-digit, so "7a"
    // gives 7.
    struct Case {
        std::string text;
        std::set<int> pins;
    } cases[] = {
        {"", {}},
        {"3,x,5", {0, 3, 5}},
        {"3,5,", {0, 3, 5}},
        {"1,56, 57,  58", {1, 56, 57, 58}},
        {"-2,+4,7a", {-2, 4, 7}},
    };
    for (const Case& c : cases) {
        // Pin 9 is set first to show that the next call replaces the set: no expected set contains
        // it.
        list.InLock("9");
        list.InLock(c.text);
        EXPECT_EQ(list.InLockSet(), c.pins) << c.text;
    }
    list.FreeAllLocks();
    EXPECT_TRUE(list.InLockSet().empty());
}

TEST_F(PinListTest, DeclarationLines) {
    list.Start(10, false);
    // The alias gets a capital first letter and small letters after it, and outer spaces go. In "
    // lamp " the first character is the space, so the "l" stays small. An alias of spaces only
    // drops its comma too.
    struct Case {
        int pin;
        std::string dir, alias, line;
    } cases[] = {
        {3, "Out", "MOTOR on", " Usepin 3,Out,Motor on"},
        {7, "In", "", " Usepin 7,In"},
        {8, "In", "   ", " Usepin 8,In"},
        {9, "Out", " lamp ", " Usepin 9,Out,lamp"},
    };
    std::string expected;
    for (const Case& c : cases) {
        use(c.pin);
        // A click flips the direction, so it is sent only when the row does not show the wanted
        // one yet.
        if (c.dir != io(c.pin))
            list.CellClicked(c.pin, list.Column("io"));
        setAlias(c.pin, c.alias);
        expected += (expected.empty() ? "" : "\r\n") + c.line;
    }
    EXPECT_EQ(list.Output(), expected);
}

TEST_F(PinListTest, DirectionMarkFlipsInAndOut) {
    list.Start(2, false);
    // False means that no menu is wanted; the flip has already been done.
    EXPECT_FALSE(list.CellClicked(0, list.Column("io")));
    EXPECT_EQ(io(0), "In");
    list.CellClicked(0, list.Column("io"));
    EXPECT_EQ(io(0), "Out");
}

TEST_F(PinListTest, GroupMenusActOnEightRows) {
    list.UseLock(false, "9");
    list.InLock("10");
    list.Start(20, false);
    // The click remembers row 8 as the start of the group, so the commands below act on rows 8 to
    // 15 without naming them.
    EXPECT_TRUE(list.CellClicked(8, list.Column("group")));
    EXPECT_EQ(list.GroupMenu(), kMenuGroupSet);
    list.GroupCommand(kGroupUse);
    // Row 9 lies in the group but is locked against use, so it stays unused.
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(used(n), n >= 8 && n < 16 && n != 9) << n;
    list.GroupCommand(kGroupIn);
    EXPECT_EQ(io(11), "In");
    EXPECT_EQ(io(9), "-");
    list.GroupCommand(kGroupOut);
    EXPECT_EQ(io(10), "In");
    EXPECT_EQ(io(15), "Out");
    EXPECT_EQ(io(16), "Out");
    setAlias(9, "x");
    setAlias(15, "y");
    setAlias(16, "z");
    list.GroupCommand(kGroupClearAlias);
    // Clearing aliases reaches the locked row 9 as well, unlike the use and direction commands.
    // Row 16 belongs to the next group and keeps its text.
    EXPECT_EQ(grid.GetCellText(9, list.Column("alias")), "");
    EXPECT_EQ(grid.GetCellText(15, list.Column("alias")), "");
    EXPECT_EQ(grid.GetCellText(16, list.Column("alias")), "z");
    // The last group stops at the last row.
    list.CellClicked(16, list.Column("group"));
    // Eight rows from 16 would end at 23, but the grid has only rows up to 19. Going through Do
    // Not Use first makes the group's rows start unused.
    list.GroupCommand(kGroupDoNotUse);
    list.GroupCommand(kGroupUse);
    EXPECT_TRUE(used(19));

    list.EnableUse(false);
    EXPECT_EQ(list.GroupMenu(), kMenuGroupSetHideUse);
    EXPECT_TRUE(grid.IsColumnDisabled(list.Column("use")));
    EXPECT_TRUE(grid.LeftClick(0, list.Column("use"), false).swallowed);
    // Use is enabled again first, so the shorter menu after the next Start can come only from the
    // hidden column.
    list.EnableUse(true);
    list.Start(20, true);
    EXPECT_EQ(list.GroupMenu(), kMenuGroupSetHideUse);
    EXPECT_EQ(list.Column("use"), -1);
    EXPECT_EQ(list.Column("name"), 0);
    EXPECT_EQ(grid.GetCellAlign(0), PinAlign::Centre);
}

TEST_F(PinListTest, StateTextRestoresUseDirectionAndAlias) {
    list.UseLock(false, "2");
    list.Start(12, false);
    use(0);
    use(5);
    list.CellClicked(5, list.Column("io"));
    setAlias(5, " Motor on ");
    setAlias(11, "idle");
    const std::string state = list.GetState();
    EXPECT_EQ(state.find_first_not_of(std::string(kText64Alphabet) + "$"), std::string::npos);

    PinGridModel grid2;
    PinList other(grid2);
    // The second list gets the same lock and pin count, so its own state text can be compared with
    // the first one's.
    other.UseLock(false, "2");
    other.Start(12, false);
    EXPECT_TRUE(other.SetState(state));
    EXPECT_EQ(other.GetState(), state);
    EXPECT_EQ(other.Output(), " Usepin 0,Out\r\n Usepin 5,In,motor on");
    EXPECT_EQ(grid2.GetCellText(11, other.Column("alias")), "idle");

    // A locked pin is listed once a restored state marks it used.
    PinStateStore store;
    // The count of 3 covers rows 0 to 2 only. Pin 0 has no use value in the store and drops out of
    // the output below, while pin 5 lies past the count and keeps its state.
    store.SetInt("count", 3);
    store.SetInt("use2", 1);
    store.SetString("io2", "-");
    std::string marked;
    store.ToText(marked);
    EXPECT_TRUE(other.SetState(marked));
    EXPECT_EQ(other.Output(), " Usepin 2,-\r\n Usepin 5,In,motor on");
}

TEST_F(PinListTest, StateOfAnEmptyListAndOfHiddenUse) {
    list.Start(0, false);
    PinStateStore store;
    ASSERT_EQ(store.FromText(list.GetState()), 1);
    // With no rows the state still carries the count, so the text is a valid image with a single
    // variable.
    EXPECT_EQ(store.GetNames(), std::vector<std::string>{"count"});
    EXPECT_EQ(store.GetInt("count", -1), 0);

    list.Start(4, true);
    ASSERT_EQ(store.FromText(list.GetState()), 1);
    EXPECT_EQ(store.Find("use0"), nullptr);
    EXPECT_NE(store.Find("io3"), nullptr);

    // Read into a list with the Use column, the boxes stay unchecked and the rows unused.
    PinGridModel grid2;
    PinList other(grid2);
    other.Start(4, false);
    // All rows are used beforehand, so the unchecked boxes below must come from the restored
    // state.
    other.UseAll();
    EXPECT_TRUE(other.SetState(list.GetState()));
    EXPECT_EQ(grid2.GetCheck(1, 0), 0);
    EXPECT_FALSE(grid2.GetRowEnabled(1));
    // The empty text restores nothing and is no error.
    other.UseAll();
    EXPECT_TRUE(other.SetState(""));
    EXPECT_TRUE(grid2.GetRowEnabled(1));
}

TEST_F(PinListTest, ARejectedStateIsReportedAndChangesNothing) {
    list.Start(4, false);
    use(1);
    const std::string before = list.GetState();
    // One digit after the "$" is half a byte, so the text fails to decode before a row is touched.
    EXPECT_FALSE(list.SetState("X9sO$6"));
    EXPECT_EQ(list.GetState(), before);
}

TEST_F(PinListTest, EnterMovesToTheNextUsedRowAndWraps) {
    list.UseLock(false, "4");
    list.Start(8, false);
    for (int n : {1, 3, 6})
        use(n);
    // Used rows are 1, 3 and 6; row 4 is locked. The search starts after the given row, so 6 wraps
    // round to 1.
    EXPECT_EQ(list.NextEditRow(1), 3);
    EXPECT_EQ(list.NextEditRow(3), 6);
    EXPECT_EQ(list.NextEditRow(6), 1);
    // A second click clears the box again. Row 1 is then the only used row, and the search does
    // not return the row it started from.
    use(3);
    use(6);
    EXPECT_EQ(list.NextEditRow(1), -1);
}

TEST_F(PinListTest, AliasColumnTakesTheRestOfTheWidth) {
    list.Start(4, false);
    // The four other columns take 215 pixels and the slack 23, which leaves 162 of 400. At 100 the
    // rest would be negative and is held at 0. Without the Use column 197 remain.
    EXPECT_EQ(list.AliasWidth(400), 400 - (35 + 50 + 55 + 75) - 23);
    EXPECT_EQ(list.AliasWidth(100), 0);
    list.Start(4, true);
    EXPECT_EQ(list.AliasWidth(400), 400 - (50 + 55 + 75) - 23);
}

} // namespace
} // namespace kq
