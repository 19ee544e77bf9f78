// Grid fixtures compiled into the three instruction lists, compared byte for byte.
#include "LadderFixture.h"

#include <gtest/gtest.h>

namespace kq::ladder::test {
namespace {

// Pins down the exact text of the three instruction lists for a set of small ladder programs,
// along with the side results of a compile. Each test draws a grid, compiles it and compares whole
// files, so a changed space or line end fails. The first list starts with this banner and keeps
// operands as drawn, the second has no banner and splits relays into byte and bit, and the third
// resembles the first without position comments. Afterwards some tests check the net numbers,
// monitor fields and usage marks stored by the same compile.
const std::string kBanner =
    "'This document was automatically generated from Ladder Logic.  It is read-only and cannot be edited.";

class LadderGolden : public ::testing::Test {
protected:
    // Compiles and requires both a zero failure flag and a silent host. ASSERT_EQ returns only
    // from this helper, not from the test that called it, so after a failed compile the file
    // comparisons still run and fail too; the error text and cell printed here are the ones to
    // read first.
    void compile() {
        b.compile->CompileLadder();
        ASSERT_EQ(b.compile->LadderCompileFailed, 0)
            << b.compile->LadderErrorEnglish << " at " << b.compile->CellColumn << "," << b.compile->CellRow;
        EXPECT_TRUE(b.host.messages.empty());
    }
    // GoogleTest builds a new fixture object for each test, so grid, aliases and folder start
    // fresh every time.
    LadderBench b;
};

// Positions are column then row in four hex digits. The coil follows one contact and thirteen
// wires, so it sits in column 14, printed as 000E. The five empty rows give five blank lines in
// the first list, yet the header still counts them into the rung's range, 0 to 5.
TEST_F(LadderGolden, SingleRungBelowEmptyRows) {
    b.draw(R"(
@5
|P0| - - - - - - - - - - - - - (M0)
[END]
)");
    compile();
    EXPECT_EQ(b.file(kKlout1),
              crlf({kBanner, "", "", "", "", "", "' -------------------- Line  0 -  5", " STARTLD ",
                    " LOAD P0 ; __Pos 0000 0005", " OT M0 ; __Pos 000E 0005", " RET "}));
    // The second list carries neither the blank lines nor the header, and its lines have no
    // trailing space after STARTLD and RET.
    EXPECT_EQ(b.file(kKlout2),
              crlf({" STARTLD", " LOAD  P0,0 ; __Pos 0000 0005", " OT  M0,0 ; __Pos 000E 0005", " RET"}));
    EXPECT_EQ(b.file(kKlout3), crlf({kBanner, "", "", "", "", "", "' -------------------- Line  0 -  5",
                                     " STARTLD ", " LOAD P0 ", " OT M0 ", " RET "}));
    // Monitor fields, nets and usage left for the ladder monitor and the relay-usage view.
    EXPECT_EQ(b.cell(5, 0).Area, 6);
    EXPECT_EQ(b.cell(5, 14).Area, 7);
    // A cell's net is the node on its left side: the contact on the rail has 1, and all that
    // follows it up to the coil shares 2, as wires pass a node on unchanged.
    EXPECT_EQ(b.cell(5, 0).Net, 1);
    EXPECT_EQ(b.cell(5, 1).Net, 2);
    EXPECT_EQ(b.cell(5, 14).Net, 2);
    // A used relay is marked with -1, an unused one stays 0.
    EXPECT_EQ(b.usage.P[0], -1);
    EXPECT_EQ(b.usage.M[0], -1);
    EXPECT_EQ(b.usage.M[1], 0);
}

// A grid with nothing in it compiles as if the end stood in row 1, which yields one blank line for
// row 0 before RET. With the end drawn in row 0 that blank line disappears.
TEST_F(LadderGolden, EmptyGridAndEndInRowZero) {
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderCompileFailed, 0);
    EXPECT_EQ(b.view.EndRow, 1);
    EXPECT_EQ(b.file(kKlout1), crlf({kBanner, "", " RET "}));
    EXPECT_EQ(b.file(kKlout2), crlf({" RET"}));

    b.draw("[END]");
    b.compile->CompileLadder();
    EXPECT_EQ(b.file(kKlout1), crlf({kBanner, " RET "}));
}

// The plus sign links the cell downward on its right side, joining both rows behind the second
// contact. The lower row has two contacts in series, so it cannot be merged one contact at a time:
// it is opened with its own LOAD and joined to the upper block by ORLOAD.
TEST_F(LadderGolden, SeriesAndParallelBlocks) {
    b.draw(R"(
|P0| |/P1|+ - (M0)
|P2| |P3|
[END]
)");
    compile();
    EXPECT_EQ(b.file(kKlout1),
              crlf({kBanner, "' -------------------- Line  0 -  1", " STARTLD ", " LOAD P0 ; __Pos 0000 0000",
                    " ANN P1 ; __Pos 0001 0000", " LOAD P2 ; __Pos 0000 0001", " AN P3 ; __Pos 0001 0001",
                    " ORLOAD", " OT M0 ; __Pos 0003 0000", " RET "}));
    EXPECT_EQ(b.file(kKlout2),
              crlf({" STARTLD", " LOAD  P0,0 ; __Pos 0000 0000", " ANN  P0,1 ; __Pos 0001 0000",
                    " LOAD  P0,2 ; __Pos 0000 0001", " AN  P0,3 ; __Pos 0001 0001", " ORLOAD",
                    " OT  M0,0 ; __Pos 0003 0000", " RET"}));
    EXPECT_EQ(b.file(kKlout3), crlf({kBanner, "' -------------------- Line  0 -  1", " STARTLD ", " LOAD P0 ",
                                     " ANN P1 ", " LOAD P2 ", " AN P3 ", " ORLOAD", " OT M0 ", " RET "}));
}

// A lower branch with a single contact needs no block of its own and becomes one IOR line, in
// contrast to the LOAD and ORLOAD pair of a longer branch.
TEST_F(LadderGolden, OrBranchTakesTheUpperNode) {
    b.draw(R"(
|P0| - -+ - (M0)
|P1| - -
[END]
)");
    compile();
    EXPECT_EQ(b.file(kKlout2), crlf({" STARTLD", " LOAD  P0,0 ; __Pos 0000 0000",
                                     " IOR  P0,1 ; __Pos 0000 0001", " OT  M0,0 ; __Pos 0004 0000", " RET"}));
    EXPECT_EQ(b.cell(1, 0).Net, 1);
    // The link behind column 2 makes the lower wire and the upper row one node, so both cells must
    // carry the same net number.
    EXPECT_EQ(b.cell(1, 1).Net, b.cell(0, 3).Net);
}

// Output branches: the empty cell a branch starts from is not an element, or none would compile.
TEST_F(LadderGolden, OutputBranchesPushReadAndPop) {
    // Three outputs hang on the node behind P0. The first branch saves the logic result with
    // PUSHS, the middle one fetches it with READS and the last takes it off with POPS, so the
    // stack is balanced at the end of the rung. The contact P1 comes after POPS and therefore
    // affects M2 alone.
    b.draw(R"(
|P0|+ - - (M0)
.+ - - (M1)
. |P1| - (M2)
[END]
)");
    compile();
    EXPECT_EQ(b.file(kKlout1),
              crlf({kBanner, "' -------------------- Line  0 -  2", " STARTLD ", " LOAD P0 ; __Pos 0000 0000",
                    " PUSHS ; Net2", " OT M0 ; __Pos 0003 0000", " READS ; Net2", " OT M1 ; __Pos 0003 0001",
                    " POPS ; Net2", " AN P1 ; __Pos 0001 0002", " OT M2 ; __Pos 0003 0002", " RET "}));
    EXPECT_EQ(b.file(kKlout2),
              crlf({" STARTLD", " LOAD  P0,0 ; __Pos 0000 0000", " PUSHS ; Net2",
                    " OT  M0,0 ; __Pos 0003 0000", " READS ; Net2", " OT  M0,1 ; __Pos 0003 0001",
                    " POPS ; Net2", " AN  P0,1 ; __Pos 0001 0002", " OT  M0,2 ; __Pos 0003 0002", " RET"}));
}

// Each open level adds one AN H line before a coil: with levels 0 and 1 open, M0 gets H0 and H1.
// TND in the next row is written without these guards although both levels are still open. MCSCLR
// 0 closes level 0 and the one above it, so M1 is unguarded again.
TEST_F(LadderGolden, McsLevelsGuardOutputs) {
    b.draw(R"(
|P0| - [MCS 0]
|P1| - [MCS 1]
|P2| - (M0)
|P3| - [TND]
[MCSCLR 0]
|P4| - (M1)
[END]
)");
    compile();
    EXPECT_EQ(b.file(kKlout1), crlf({kBanner,
                                     "' -------------------- Line  0",
                                     " STARTLD ",
                                     " LOAD P0 ; __Pos 0000 0000",
                                     " MCS 0 ; __Pos 0002 0000",
                                     "' -------------------- Line  1",
                                     " STARTLD ",
                                     " LOAD P1 ; __Pos 0000 0001",
                                     " MCS 1 ; __Pos 0002 0001",
                                     "' -------------------- Line  2",
                                     " STARTLD ",
                                     " LOAD P2 ; __Pos 0000 0002",
                                     " AN H0 ",
                                     " AN H1 ",
                                     " OT M0 ; __Pos 0002 0002",
                                     "' -------------------- Line  3",
                                     " STARTLD ",
                                     " LOAD P3 ; __Pos 0000 0003",
                                     " TND ; __Pos 0002 0003",
                                     "' -------------------- Line  4",
                                     " STARTLD ",
                                     " MCSCLR 0 ; __Pos 0000 0004",
                                     "' -------------------- Line  5",
                                     " STARTLD ",
                                     " LOAD P4 ; __Pos 0000 0005",
                                     " OT M1 ; __Pos 0002 0005",
                                     " RET "}));
    // In this list the clearing rung leaves only its STARTLD, which is why two of them follow each
    // other.
    EXPECT_EQ(
        b.file(kKlout2),
        crlf({" STARTLD", " LOAD  P0,0 ; __Pos 0000 0000", " MCS 0 ; __Pos 0002 0000", " STARTLD",
              " LOAD  P0,1 ; __Pos 0000 0001", " MCS 1 ; __Pos 0002 0001", " STARTLD",
              " LOAD  P0,2 ; __Pos 0000 0002", " AN  H0,0 ", " AN  H0,1 ", " OT  M0,0 ; __Pos 0002 0002",
              " STARTLD", " LOAD  P0,3 ; __Pos 0000 0003", " TND ; __Pos 0002 0003", " STARTLD", " STARTLD",
              " LOAD  P0,4 ; __Pos 0000 0005", " OT  M0,1 ; __Pos 0002 0005", " RET"}));
    // With no level open the counter rests at -1, since 0 already means that level 0 is open.
    EXPECT_EQ(b.compile->McsLevel, -1);
}

// Levels change only through an MCS behind a contact and an MCSCLR straight from the rail.
TEST_F(LadderGolden, McsOnTheRailAndMcsClearBehindAContact) {
    // The MCS of row 0 is written out but opens nothing, so M0 has no guard. The one in row 2
    // opens level 0. The MCSCLR in row 3 stands behind P2, leaves no line of its own and does not
    // close the level, so M1 still gets AN H0,0.
    b.draw(R"(
[MCS 0]
|P0| - (M0)
|P1| - [MCS 0]
|P2| - [MCSCLR 0]
|P3| - (M1)
[END]
)");
    compile();
    EXPECT_EQ(b.file(kKlout2),
              crlf({" STARTLD", " MCS 0 ; __Pos 0000 0000", " STARTLD", " LOAD  P0,0 ; __Pos 0000 0001",
                    " OT  M0,0 ; __Pos 0002 0001", " STARTLD", " LOAD  P0,1 ; __Pos 0000 0002",
                    " MCS 0 ; __Pos 0002 0002", " STARTLD", " LOAD  P0,2 ; __Pos 0000 0003", " STARTLD",
                    " LOAD  P0,3 ; __Pos 0000 0004", " AN  H0,0 ", " OT  M0,1 ; __Pos 0002 0004", " RET"}));
}

// A rung over rows 3 to 5 is followed by the rung of row 6; its branch rows begin nothing.
TEST_F(LadderGolden, BranchRowsBelongToTheirRung) {
    // Rows 4 and 5 start with an empty cell at the rail and are reached through the links. The
    // first header covers rows 0 to 5, including the three blank rows above the rung, and the next
    // one starts at 6.
    b.draw(R"(
@3
|P0|+ - (M0)
.+ - (M1)
. - (M2)
|P1| - (M3)
[END]
)");
    compile();
    EXPECT_EQ(b.file(kKlout1),
              crlf({kBanner, "", "", "", "' -------------------- Line  0 -  5", " STARTLD ",
                    " LOAD P0 ; __Pos 0000 0003", " PUSHS ; Net2", " OT M0 ; __Pos 0002 0003",
                    " READS ; Net2", " OT M1 ; __Pos 0002 0004", " POPS ; Net2", " OT M2 ; __Pos 0002 0005",
                    "' -------------------- Line  6", " STARTLD ", " LOAD P1 ; __Pos 0000 0006",
                    " OT M3 ; __Pos 0002 0006", " RET "}));
}

// One box per rung, so the row number in a position tells which box a line came from. Relay
// numbers split by eight in the second list: P7 is P0,7 and P8 is P1,0, and likewise T5 uses U0,5.
// A counter takes two rungs, the counting leg and the {R} leg below it.
TEST_F(LadderGolden, TimersCountersAndWordMoves) {
    b.draw(R"(
|P0| - [TON T5,100]
|P1| - [TMON T6,50]
|P2| - {CTU C9,10}
|P3| - {R}
|P4| - [RSTCNT C9]
|P5| - [WMOV D1,D2]
|P6| - [WMOV #D1,D2]
|P7| - [WMOV D1,#D2]
|P8| - [wmov #d1,#d2]
|P9| - [DWMOV 7FFEFFFFH,D0]
|P10| - [WADD D1,D2,T3]
|P11| - {KCTU C1,5}
|P12| - {R}
[END]
)");
    compile();
    // The counting leg ends in SAVECNT; the counter instruction itself follows only after the
    // reset leg's logic, at the reset leg's position. CTU gets an extra IOR F0,3 in front, KCTU
    // does not. A # on the source turns WMOV into ISWMOV, on the destination into IDWMOV and on
    // both into IXWMOV, and the # is dropped from the operands.
    EXPECT_EQ(b.file(kKlout2), crlf({" STARTLD",
                                     " LOAD  P0,0 ; __Pos 0000 0000",
                                     " TON T5,100,U0,5 ; __Pos 0002 0000",
                                     " STARTLD",
                                     " LOAD  P0,1 ; __Pos 0000 0001",
                                     " TMON T6,50,U0,6,X0,0 ; __Pos 0002 0001",
                                     " STARTLD",
                                     " LOAD  P0,2 ; __Pos 0000 0002",
                                     " SAVECNT",
                                     " STARTLD",
                                     " LOAD  P0,3 ; __Pos 0000 0003",
                                     " IOR  F0,3 ",
                                     " CTU C9,10,CC1,CB1,2 ; __Pos 0002 0003",
                                     " STARTLD",
                                     " LOAD  P0,4 ; __Pos 0000 0004",
                                     " RSTCNT C9,CC1,CB1,2 ; __Pos 0002 0004",
                                     " STARTLD",
                                     " LOAD  P0,5 ; __Pos 0000 0005",
                                     " WMOV D1,D2 ; __POS 0002 0005",
                                     " STARTLD",
                                     " LOAD  P0,6 ; __Pos 0000 0006",
                                     " ISWMOV D1,D2 ; __POS 0002 0006",
                                     " STARTLD",
                                     " LOAD  P0,7 ; __Pos 0000 0007",
                                     " IDWMOV D1,D2 ; __POS 0002 0007",
                                     " STARTLD",
                                     " LOAD  P1,0 ; __Pos 0000 0008",
                                     " IXWMOV D1,D2 ; __POS 0002 0008",
                                     " STARTLD",
                                     " LOAD  P1,1 ; __Pos 0000 0009",
                                     " DWMOV 7FFEFFFFH,D0 ; __POS 0002 0009",
                                     " STARTLD",
                                     " LOAD  P1,2 ; __Pos 0000 000A",
                                     " WADD D1,D2,T3 ; __POS 0002 000A",
                                     " STARTLD",
                                     " LOAD  P1,3 ; __Pos 0000 000B",
                                     " SAVECNT",
                                     " STARTLD",
                                     " LOAD  P1,4 ; __Pos 0000 000C",
                                     " KCTU C1,5,CC0,CB0,2 ; __Pos 0002 000C",
                                     " RET"}));
    // The counter line carries the cell of its reset leg.
    EXPECT_EQ(b.file(kKlout1).find(" KCTU C1,5 ; __Pos 0002 000C\r\n") != std::string::npos, true);

    struct Field {
        int row, column, address, area;
    };
    // Moves and sums are watched at their destination: WMOV D1,D2 gives address 2 and WADD
    // D1,D2,T3 gives address 3. The area follows the kind of operand and also its width, as D2
    // under WMOV has 15 and D0 under DWMOV has 18.
    for (const Field& f : {Field{0, 2, 5, 3}, Field{1, 2, 6, 3}, Field{3, 2, 9, 5}, Field{4, 2, 9, 13},
                           Field{5, 2, 2, 15}, Field{6, 2, 2, 15}, Field{9, 2, 0, 18}, Field{10, 2, 3, 14}}) {
        EXPECT_EQ(b.cell(f.row, f.column).Address, f.address) << f.row;
        EXPECT_EQ(b.cell(f.row, f.column).Area, f.area) << f.row;
    }
    EXPECT_EQ(b.cell(7, 2).Area, 0); // a pointer destination has nothing to watch
    // The counting leg stays without fields because the reset leg in the row below carries them
    // for the whole counter.
    EXPECT_EQ(b.cell(2, 2).Area, 0);
    // T5 and T6 are marked by their timer boxes, T3 as the destination of WADD.
    for (int t : {3, 5, 6}) {
        EXPECT_EQ(b.usage.T[static_cast<std::size_t>(t)], -1) << t;
    }
    for (int c : {1, 9}) {
        EXPECT_EQ(b.usage.C[static_cast<std::size_t>(c)], -1) << c;
    }
    // D2 and D0 are written to and so are marked; D1 is only read, directly or as a pointer, and
    // stays 0.
    EXPECT_EQ(b.usage.D[2], -1);
    EXPECT_EQ(b.usage.D[0], -1);
    EXPECT_EQ(b.usage.D[1], 0);
    // No drawn cell names F3; the mark comes from the IOR F0,3 that the compiler put before CTU.
    EXPECT_EQ(b.usage.F[3], -1);
}

// The alias is stored in upper case and drawn in lower case to cover the case-insensitive lookup.
// The first list prints the name as drawn, the second the relay behind it, P0,3. The slash makes
// it a normally closed contact, LOADN at the rail.
TEST_F(LadderGolden, ComparesEdgesAndAliases) {
    b.aliases.addUser("MOTOR", "P3");
    b.draw(R"(
|=,D0,10| - (M0)
|P0| |D>=,D2,D4| ^ (M1)
|/motor| ! v (M2)
[END]
)");
    compile();
    EXPECT_EQ(
        b.file(kKlout1),
        crlf({kBanner, "' -------------------- Line  0", " STARTLD ", " LOAD EQ,D0,10 ; __Pos 0000 0000",
              " OT M0 ; __Pos 0002 0000", "' -------------------- Line  1", " STARTLD ",
              " LOAD P0 ; __Pos 0000 0001", " AN DGE,D2,D4 ; __Pos 0001 0001", " DF  ; __Pos 0002 0001",
              " OT M1 ; __Pos 0003 0001", "' -------------------- Line  2", " STARTLD ",
              " LOADN motor ; __Pos 0000 0002", " NT  ; __Pos 0001 0002", " DFN  ; __Pos 0002 0002",
              " OT M2 ; __Pos 0003 0002", " RET "}));
    // Every edge instruction needs a bit of its own to remember the last state, so DF and DFN are
    // numbered in order of appearance, X0,0 and X0,1.
    EXPECT_EQ(b.file(kKlout2),
              crlf({" STARTLD", " LOAD  EQ,D0,10 ; __Pos 0000 0000", " OT  M0,0 ; __Pos 0002 0000",
                    " STARTLD", " LOAD  P0,0 ; __Pos 0000 0001", " AN  DGE,D2,D4 ; __Pos 0001 0001",
                    " DF  X0,0 ; __Pos 0002 0001", " OT  M0,1 ; __Pos 0003 0001", " STARTLD",
                    " LOADN  P0,3 ; __Pos 0000 0002", " NT", " DFN  X0,1 ; __Pos 0002 0002",
                    " OT  M0,2 ; __Pos 0003 0002", " RET"}));
    // The alias must be resolved before the usage is marked, so the mark lands on P3 itself.
    EXPECT_EQ(b.usage.P[3], -1);
    EXPECT_EQ(b.cell(2, 0).Area, 6);
    EXPECT_EQ(b.cell(2, 0).Bit, 3);
    EXPECT_EQ(b.cell(0, 0).Area, 0); // compares have no monitor field
}

// A register bit above 7 moves to the next byte: bit 11 of D10 is 8 + 3 and becomes D10+1,3, while
// bit 2 stays D10,2. A step contact at the rail loads with SLOAD instead of LOAD.
TEST_F(LadderGolden, StepOperandsAndBitsOfRegisters) {
    b.draw(R"(
|S3:2| |D10.11| |/D10.2| (S1:7)
[END]
)");
    compile();
    EXPECT_EQ(b.file(kKlout2),
              crlf({" STARTLD", " SLOAD  S3,2 ; __Pos 0000 0000", " AN  D10+1,3 ; __Pos 0001 0000",
                    " ANN  D10,2 ; __Pos 0002 0000", " OT  S1,7 ; __Pos 0003 0000", " RET"}));
    EXPECT_EQ(b.cell(0, 0).Area, 11);
    EXPECT_EQ(b.cell(0, 0).Address, 3);
    EXPECT_EQ(b.cell(0, 0).Bit, 2);
    EXPECT_EQ(b.cell(0, 1).Area, 2);
    EXPECT_EQ(b.cell(0, 1).Address, 10);
    // The cell keeps the bit as drawn, 11, and not the byte and bit split used in the instruction
    // list.
    EXPECT_EQ(b.cell(0, 1).Bit, 11);
    EXPECT_EQ(b.usage.S[3], -1);
    EXPECT_EQ(b.usage.S[1], -1);
}

// Two leading apostrophes ask for a watched value, a single one is plain text: 'D100 keeps all
// fields at 0. Aliases work here too, as level leads to D7.
TEST_F(LadderGolden, WatchCommentsGetMonitorFields) {
    b.aliases.addUser("LEVEL", "D7");
    b.draw(R"(
"''D100" "'D100" "''K19" "''level" "''WM3" "''T2"
[END]
)");
    compile();
    struct Expect {
        int column, address, bit, area;
    };
    // K19 is a bit relay and is split by eight, 19 = 2 * 8 + 3, giving address 2 and bit 3. Word
    // operands keep their number as address and have bit 0.
    for (const Expect& e : {Expect{0, 100, 0, 15}, Expect{1, 0, 0, 0}, Expect{2, 2, 3, 12},
                            Expect{3, 7, 0, 15}, Expect{4, 3, 0, 23}, Expect{5, 2, 0, 14}}) {
        EXPECT_EQ(b.cell(0, e.column).Address, e.address) << e.column;
        EXPECT_EQ(b.cell(0, e.column).Bit, e.bit) << e.column;
        EXPECT_EQ(b.cell(0, e.column).Area, e.area) << e.column;
    }
}

} // namespace
} // namespace kq::ladder::test
