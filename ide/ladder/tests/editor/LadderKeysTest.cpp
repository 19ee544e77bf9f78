// Keys on the board: element placement and its refusals, cells, links, counters, navigation and
// the drop-down input line, as tables on the grid.
#include "EditorFixture.h"

namespace kq::ladder::test {
namespace {

// Drives the editor by keys, the wheel and the wire-filling calls on small drawn grids, and checks
// cell kinds, cursor, scroll position, messages, undo snapshots and the modified count. The tables
// build a fresh bench for each case, so no case sees another's cells. Rows are compared as strings
// of 16 kinds, where 0 is an empty cell, 1 a contact, 3 a wire, 5 a coil, 6 a box, 8 a counter box
// and 9 its reset leg. The undo write index shows whether a key took a snapshot, which some
// refusals do and others do not.
struct PlaceCase {
    const char* name;
    int columnMode;
    int column;
    int key;
    const char* message; // empty: placed
    const char* kindsAfter;
    int cursorAfter;
};

// Placing an element fills the empty cells to its left with wires: F3 in column 5 gives five 3s
// and then a 1. In layout 1 an element takes two columns, so F3 in column 4 also writes a wire
// into column 5.
TEST(LadderKeys, ElementsArePlacedOrRefusedByColumnAndLayout) {
    const PlaceCase cases[] = {
        {"F3 mid row", 0, 5, Key::F3, "", "3333310000000000", 5},
        {"F3 col 15", 0, 15, Key::F3, "Can't put this position.", "0000000000000000", 15},
        {"F3 pairs col 14", 1, 14, Key::F3, "Can't put this position.", "0000000000000000", 14},
        {"F3 pairs writes the wire half", 1, 4, Key::F3, "", "3333130000000000", 4},
        {"F4", 0, 2, Key::F4, "", "3320000000000000", 2},
        {"F5 steps right", 0, 2, Key::F5, "", "3330000000000000", 3},
        {"F7 col 0", 0, 0, Key::F7, "Can't put this position.", "0000000000000000", 0},
        {"F7", 0, 15, Key::F7, "", "3333333333333335", 15},
        {"F8 col 15 moves to 14", 0, 15, Key::F8, "", "3333333333333360", 14},
        {"[ is F8", 0, 3, Key::OpenBracket, "", "3336000000000000", 3},
        {"F11 col 15", 0, 15, Key::F11, "Can't use this position.", "0000000000000000", 15},
        {"F11 col 0", 0, 0, Key::F11, "Can't use this position.", "0000000000000000", 0},
        {"F11 pairs col 14", 1, 14, Key::F11, "Can't put this position.", "0000000000000000", 14},
        {"F12", 0, 1, Key::F12, "", "3b00000000000000", 1},
        {"slash", 0, 1, Key::Slash, "", "3a00000000000000", 1},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBench b(c.columnMode);
        b.at(3, c.column);
        b.key(c.key);
        EXPECT_EQ(b.kinds(3), c.kindsAfter);
        EXPECT_EQ(b.view.CursorCol, c.cursorAfter);
        // Column 0 begins one cell width from the left edge, so column c has its x at (c + 1) *
        // CellWidth.
        EXPECT_EQ(b.view.CursorX, (c.cursorAfter + 1) * b.view.CellWidth);
        if (*c.message) {
            ASSERT_EQ(b.messages().size(), 1u);
            EXPECT_EQ(b.messages()[0].text, c.message);
            EXPECT_EQ(b.messages()[0].title, "KELDAR  Ladder Error !");
            // The refusals in this table come before the snapshot, so undo has nothing to take
            // back.
            EXPECT_TRUE(b.undo.empty());
        } else {
            EXPECT_TRUE(b.messages().empty());
            EXPECT_FALSE(b.undo.empty());
        }
        // Every key but navigation marks the project, refused or not.
        EXPECT_EQ(b.board.modified, 1);
    }
}

TEST(LadderKeys, ContactKeepsTheCoilsTextThenMinusAndSpaceClear) {
    EditorBench b;
    b.draw("@3\n. . (P0)");
    b.at(3, 2);
    b.key(Key::F3);
    EXPECT_EQ(b.cell(3, 2).Kind, NoContact);
    EXPECT_EQ(b.cell(3, 2).Text, "P0");
    b.at(3, 2);
    // Minus clears only the kind and steps to column 3, so the cursor is put back before Space,
    // which clears the text too.
    b.key(Key::Minus);
    EXPECT_EQ(b.cell(3, 2).Kind, Empty);
    EXPECT_EQ(b.cell(3, 2).Text, "P0");
    EXPECT_EQ(b.view.CursorCol, 3);
    b.at(3, 2);
    b.key(Key::Space);
    EXPECT_EQ(b.cell(3, 2).Text, "");
    // F3, Minus and Space took one snapshot each.
    EXPECT_EQ(b.undo.WriteIndex, 3);
}

TEST(LadderKeys, LinkKeySetsAndRemovesAndIsRefusedNearEnd) {
    EditorBench b;
    b.draw("@5\n|P0| .\n. .\n\n[END]");
    b.at(5, 1);
    // The key works on the link of the cell left of the cursor: from column 1 it toggles the link
    // stored in column 0.
    b.key(Key::F6);
    EXPECT_EQ(b.cell(5, 0).Link, 1);
    b.key(Key::F6);
    EXPECT_EQ(b.cell(5, 0).Link, 0);
    // Two empty cells and no link from above: refused after the snapshot.
    b.at(6, 1);
    b.key(Key::F6);
    EXPECT_EQ(b.messageTexts(), std::vector<std::string>{"Can't put this position."});
    // Setting, removing and the refused try on row 6 make three snapshots.
    EXPECT_EQ(b.undo.WriteIndex, 3);
    EXPECT_EQ(b.cell(6, 0).Link, 0);
    // The next row holds the END box.
    b.draw("@7\n|P1|");
    b.at(7, 1);
    b.key(Key::F6);
    EXPECT_EQ(b.messages().size(), 2u);
    EXPECT_EQ(b.cell(7, 0).Link, 0);
    // This refusal comes before the snapshot, so the index stays at 3.
    EXPECT_EQ(b.undo.WriteIndex, 3);
}

TEST(LadderKeys, CounterKeyLaysTheBoxResetLegAndResetContact) {
    EditorBench b;
    b.draw("@10\n|P0|");
    b.at(10, 3);
    b.key(Key::F9);
    // The box goes to column 14 although the cursor was in column 3, with wires from the contact
    // up to it. The row below gets a contact in column 0, wires and the leg in column 14, and the
    // cursor moves onto that new contact.
    EXPECT_EQ(b.kinds(10), "1333333333333380");
    EXPECT_EQ(b.kinds(11), "1333333333333390");
    EXPECT_EQ(b.view.CursorRow, 11);
    EXPECT_EQ(b.view.CursorCol, 0);
    // One snapshot covers both rows.
    EXPECT_EQ(b.undo.WriteIndex, 1);
    // The last program row has no row below for the reset leg.
    b.at(kLastProgramRow, 3);
    b.key(Key::F9);
    EXPECT_EQ(b.messageTexts(), std::vector<std::string>{"Can't put this position."});
    EXPECT_EQ(b.kinds(kLastProgramRow + 1).substr(0, 16), "0000000000000000");
}

// The reset leg's row is written whole: on the row above END it would overwrite the END box, wherever
// on its row the END text stands.
TEST(LadderKeys, CounterKeyIsRefusedAboveTheEndRow) {
    for (int endColumn : {0, 15}) {
        SCOPED_TRACE(endColumn);
        EditorBench b;
        b.draw("@10\n|P0|");
        b.cell(11, endColumn).Kind = Box;
        b.cell(11, endColumn).Text = "END";
        const std::string row10 = b.kinds(10), row11 = b.kinds(11);
        b.at(10, 3);
        b.key(Key::F9);
        ASSERT_EQ(b.messageTexts(), std::vector<std::string>{"Can't put this position."});
        EXPECT_EQ(b.messages()[0].title, b.product.ShortName + " Ladder Error !");
        EXPECT_EQ(b.cell(11, endColumn).Text, "END");
        EXPECT_EQ(b.kinds(10), row10);
        EXPECT_EQ(b.kinds(11), row11);
        // The check runs before the snapshot and before a cell is written, so both rows and the
        // cursor are as they were.
        EXPECT_EQ(b.undo.WriteIndex, 0);
        EXPECT_EQ(b.view.CursorRow, 10);
        EXPECT_EQ(b.view.CursorCol, 3);

        // Two rows above END there is room for the leg.
        b.at(9, 3);
        b.key(Key::F9);
        EXPECT_EQ(b.messages().size(), 1u);
        // Row 9 was empty, so its wires start in column 0. Row 10 is now the leg's row and takes
        // the reset contact, wires and leg in place of what it held.
        EXPECT_EQ(b.kinds(9), "3333333333333380");
        EXPECT_EQ(b.kinds(10), "1333333333333390");
        EXPECT_EQ(b.cell(11, endColumn).Text, "END");
    }
}

TEST(LadderKeys, InsertAndDeleteShiftCellsOrRefuseSilently) {
    struct Case {
        const char* row;
        int column;
        int key;
        const char* after;
    };
    // Insert in column 1 turns 1 1 5 into 1 0 1 5, and Delete in column 0 turns it into 1 5.
    // Insert is refused when the shift would push the coil out of column 15, or move a box from
    // column 14 to 15, where F8 does not place one either.
    const Case cases[] = {
        {"|P0| |P1| (M0)", 1, Key::Insert, "1015000000000000"},
        {"|P0| |P1| (M0)", 0, Key::Delete, "1500000000000000"},
        {". . . . . . . . . . . . . . . (M0)", 2, Key::Insert, "0000000000000005"},
        {". . . . . . . . . . . . . . [X] .", 2, Key::Insert, "0000000000000060"},
        {"|P0| (M0)", 15, Key::Delete, "1500000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EditorBench b;
        b.draw(c.row);
        b.at(0, c.column);
        b.key(c.key);
        EXPECT_EQ(b.kinds(0), c.after);
        EXPECT_TRUE(b.messages().empty());
        EXPECT_EQ(b.undo.WriteIndex, 1); // the snapshot is taken even when refused
    }
}

TEST(LadderKeys, NavigationScrollsWithoutMarkingTheProject) {
    EditorBench b;
    b.draw("@40\n[END]");
    // End brings the END row to second place on the board: END in row 40 gives top row 39.
    b.key(Key::End);
    EXPECT_EQ(b.view.ScrollMax, 40);
    EXPECT_EQ(b.view.TopRow, 39);
    EXPECT_EQ(b.board.scrollValue, 39);
    EXPECT_TRUE(b.board.redrawPending);
    b.key(Key::Home);
    EXPECT_EQ(b.view.TopRow, 0);
    EXPECT_EQ(b.board.modified, 0);

    // PgDn with the cursor on row 5492 or later does not scroll.
    b.view.ScrollMax = 5500;
    b.view.TopRow = 5490;
    // TopRow and ScrollValue are set together by hand, as no scroll call runs here to keep them in
    // step.
    b.view.ScrollValue = 5490;
    b.at(5492, 0);
    b.key(Key::PageDown);
    EXPECT_EQ(b.view.TopRow, 5490);
    b.at(5491, 0);
    b.key(Key::PageDown);
    // From row 5491 the same key still scrolls, here by 8 rows from 5490 to 5498.
    EXPECT_EQ(b.view.TopRow, 5498);
}

TEST(LadderKeys, ArrowsMoveAndScrollAtTheEdges) {
    EditorBench b;
    // The symbol of row 3 spans 301 + 3 * 701 = 2404 to 2705 and fits into 3000; that of row 4
    // would begin at 3105.
    b.board.height = 3000; // rows 0..3 are shown
    b.at(1, 0);
    b.key(Key::Up); // screen row 1: top row 0 does not scroll
    EXPECT_EQ(b.view.CursorRow, 1);
    b.key(Key::Down);
    b.key(Key::Down);
    EXPECT_EQ(b.view.CursorRow, 3);
    EXPECT_EQ(b.view.TopRow, 0);
    b.key(Key::Down); // row 4 does not fit: the board scrolls, the cursor keeps its screen row
    EXPECT_EQ(b.view.TopRow, 1);
    EXPECT_EQ(b.view.CursorRow, 4);
    EXPECT_EQ(b.view.CursorY, 301 + 3 * 701);
    b.key(Key::Left); // column 0: to column 15 of the row above
    EXPECT_EQ(b.view.CursorRow, 3);
    EXPECT_EQ(b.view.CursorCol, 15);
    b.key(Key::Right);
    EXPECT_EQ(b.view.CursorRow, 4);
    EXPECT_EQ(b.view.CursorCol, 0);

    // With column pairs the cursor moves two columns at a time. Column 14 starts the last pair,
    // and Right stays there instead of going on to the next row.
    EditorBench pairs(1);
    pairs.at(2, 14);
    pairs.key(Key::Right);
    EXPECT_EQ(pairs.view.CursorCol, 14);
    pairs.key(Key::Left);
    EXPECT_EQ(pairs.view.CursorCol, 12);
}

TEST(LadderKeys, WheelStopsOneBelowTheMaximum) {
    EditorBench b;
    b.editor.setScrollMax(10);
    b.editor.setScrollValue(9);
    // Setting the scroll value may already have raised the flag, so it is lowered to see the
    // wheel's effect alone.
    b.board.redrawPending = false;
    // A turn of -1 would lead from 9 to the maximum of 10 and is ignored; a turn of 1 goes up to
    // 8.
    b.editor.VzcWheel1_WheelMoved(-1);
    EXPECT_EQ(b.view.ScrollValue, 9);
    EXPECT_FALSE(b.board.redrawPending);
    b.editor.VzcWheel1_WheelMoved(1);
    EXPECT_EQ(b.view.TopRow, 8);
    EXPECT_TRUE(b.board.redrawPending);
}

TEST(LadderKeys, TypedKeysOpenTheInputLineWithTheirCharacter) {
    struct Case {
        const char* name;
        const char* cell;
        int key, shift;
        int list;         // -1: no line opens
        const char* text; // the line's first text
    };
    // For letters and digits the list follows the cell: 0 for a contact, 1 for a box, 2 for an
    // empty cell, 3 for a counter box. Quote, equals, comma and period open list 0 on an empty
    // cell or a box as well. Code 96 + n is digit n of the keypad; its 0 opens the line, while the
    // 0 of the main row does not.
    const Case cases[] = {
        {"letter on a contact", "|X|", 'P', 0, 0, "P"},
        {"digit on an empty cell", ".", '5', 0, 2, "5"},
        {"letter on a box", "[X]", 'W', 0, 1, "W"},
        {"letter on a counter box", "{CTU C1,5}", 'C', 0, 3, "C"},
        {"keypad digit 7", ".", 96 + 7, 0, 2, "7"},
        {"keypad digit 0", ".", 96, 0, 2, "0"},
        {"keypad point", ".", 110, 0, 2, "."},
        {"digit 0 opens nothing", ".", '0', 0, -1, ""},
        {"shift A opens nothing", ".", 'A', kShift, -1, ""},
        {"quote opens list 0", ".", Key::Quote, 0, 0, "'"},
        {"equals opens list 0", "[X]", Key::Equals, kShift, 0, "="},
        {"comma", ".", Key::Comma, 0, 0, "<"},
        {"period", ".", Key::Period, 0, 0, ">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBench b;
        b.draw(std::string("@3\n- ") + c.cell);
        b.at(3, 1);
        b.key(c.key, c.shift);
        EXPECT_EQ(b.board.modified, 1);
        ASSERT_EQ(b.board.prompts.size(), c.list < 0 ? 0u : 1u);
        if (c.list >= 0) {
            EXPECT_EQ(b.board.prompts[0].list, c.list);
            EXPECT_EQ(b.board.prompts[0].text, c.text);
            // The prompt is placed in units of 15 twips: 2 * 989 / 15 = 131.9 rounds to 132, and
            // 2404 / 15 - 15 = 145.3 rounds to 145.
            EXPECT_EQ(b.board.prompts[0].x, roundHalfEven(2 * 989 / 15.0));
            EXPECT_EQ(b.board.prompts[0].y, roundHalfEven((301 + 3 * 701) / 15.0 - 15));
            EXPECT_EQ(b.undo.WriteIndex, 1);
        }
        EXPECT_EQ(b.board.listColumns[0], 2); // the relay list is rebuilt for every such key
    }
}

TEST(LadderKeys, EnterEditsTheTextAndTheResultLandsOnTheCursorCell) {
    EditorBench b;
    b.draw("@2\n|P0| (M0)");
    b.at(2, 1);
    b.key(Key::Enter);
    ASSERT_EQ(b.board.prompts.size(), 1u);
    EXPECT_EQ(b.board.prompts[0].list, 0);
    EXPECT_EQ(b.board.prompts[0].text, "M0");
    const int modified = b.board.modified;
    b.board.result = "MOTOR";
    b.key(Key::Result);
    EXPECT_EQ(b.cell(2, 1).Text, "MOTOR");
    EXPECT_EQ(b.view.CursorCol, 2);
    EXPECT_EQ(b.board.modified, modified);
    // The snapshot dates from Enter, when the line opened; storing the result adds no second one
    // and does not mark the project again.
    EXPECT_EQ(b.undo.WriteIndex, 1);
    // A lone apostrophe is dropped; an empty result is stored.
    b.at(2, 0);
    b.board.result = "'";
    b.key(Key::Result);
    EXPECT_EQ(b.cell(2, 0).Text, "P0");
    b.at(2, 0);
    b.board.result = "";
    b.key(Key::Result);
    EXPECT_EQ(b.cell(2, 0).Text, "");
    // A line break (pasted into the input line) is refused: the cell and the cursor stay.
    for (const char* text : {"P\n1", "\rP1"}) {
        b.at(2, 1);
        // Emptied on each pass so that the single message expected below belongs to this text.
        b.board.messages.clear();
        b.board.result = text;
        b.key(Key::Result);
        EXPECT_EQ(b.cell(2, 1).Text, "MOTOR");
        EXPECT_EQ(b.view.CursorCol, 1);
        ASSERT_EQ(b.messages().size(), 1u);
        // The position in the message counts from 0, as the grid does.
        EXPECT_EQ(b.messages()[0].text, std::string(kCellLineBreakEnglish) + " (column 1, row 2)");
    }
}

TEST(LadderKeys, IgnoredKeysAndMonitoring) {
    EditorBench b;
    for (const int k : {Key::Ctrl, Key::Alt, Key::Z})
        b.key(k);
    b.key(Key::F, kCtrl);
    // These keys must return before the step that marks the project and before a redraw, which the
    // two zero counts show.
    EXPECT_EQ(b.board.modified, 0);
    EXPECT_EQ(b.board.redraws, 0);
    b.board.monitoringOn = true;
    b.key(27); // Esc still stops the monitor and marks the project
    EXPECT_EQ(b.board.monitorStops, 1);
    EXPECT_EQ(b.board.modified, 1);
}

TEST(LadderWires, FillRightAndLeft) {
    EditorBench b;
    b.at(4, 3);
    b.editor.FillWireRight();
    // Wires run from the cursor's column 3 to 14, and the cursor ends in the empty column 15. With
    // pairs they run through 15 and the cursor ends in 14, the start of the last pair.
    EXPECT_EQ(b.kinds(4), "0003333333333330");
    EXPECT_EQ(b.view.CursorCol, 15);

    EditorBench pairs(1);
    pairs.at(4, 2);
    pairs.editor.FillWireRight();
    EXPECT_EQ(pairs.kinds(4), "0033333333333333");
    EXPECT_EQ(pairs.view.CursorCol, 14);

    struct Case {
        const char* row;
        const char* after;
    };
    // The walk begins left of the cursor, so column 6 itself stays empty. It fills 5 to 3 and
    // stops at the contact in column 2; with a coil there it writes nothing, and with no element
    // in the way it goes on to column 0.
    const Case cases[] = {
        {". . |P0| . . . .", "0013330000000000"},
        {". . (P0) . . . .", "0050000000000000"},
        {". . . . . . .", "3333330000000000"},
    };
    for (const Case& c : cases) {
        EditorBench l;
        l.draw(std::string("@4\n") + c.row);
        l.at(4, 6);
        l.editor.FillWireLeft();
        EXPECT_EQ(l.kinds(4), c.after) << c.row;
    }
    // A link landing from the row above stops the walk.
    EditorBench link;
    link.draw("@3\n. |P0|+ .\n. . . . . .");
    link.at(4, 5);
    link.editor.FillWireLeft();
    // The link belongs to column 1 of the row above and lands between columns 1 and 2, so columns
    // 4, 3 and 2 are filled and column 1 is left empty.
    EXPECT_EQ(link.kinds(4), "0033300000000000");
}

} // namespace
} // namespace kq::ladder::test
