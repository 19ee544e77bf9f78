// Random drawings: every compile ends in success or in an error at a cell of the grid.
#include "LadderFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace kq::ladder::test {
namespace {

// Builds 400 random grids, compiles each one and checks that the outcome is either a finished
// output file or an error message with a position inside the grid. The generator has a fixed seed,
// so a run repeats the same grids and the round number printed with a failed check leads back to
// its grid. One bench serves the whole loop: the grid is cleared at the start of a round and
// closed with an END box before the compile.
TEST(LadderRobustness, RandomGridsCompileOrPointAtACell) {
    std::mt19937 random(20261217);
    const int16_t inputs[] = {Wire, Wire, NoContact, NoContact, NcContact, Not, Dfn, Df};
    const int16_t outputs[] = {Coil, Coil, Box, CounterBox, CounterResetLeg};
    const char* operands[] = {"P1", "M9", "T3", "C4", "=,D0,5", "D1.3", "S1:2", "K7"};
    const char* boxes[] = {"TON T1,5", "CTU C2,3", "MCS 0", "MCSCLR 0", "WMOV D1,#D2", "M3"};
    LadderBench b;
    int compiled = 0;
    for (int round = 0; round < 400; ++round) {
        b.compile->ClearLadderGrid();
        const int rows = 1 + static_cast<int>(random() % 10);
        for (int r = 0; r < rows; ++r) {
            // Mostly rung-shaped rows: inputs from the rail, one output, links here and there.
            const int length = static_cast<int>(random() % 16);
            const int start = random() % 4 == 0 ? 1 + static_cast<int>(random() % 3) : 0;
            // A start beyond the length leaves the row blank: start 3 with length 1 makes no pass.
            // Length 0 with start 0 puts a lone output in column 0.
            for (int c = start; c <= length; ++c) {
                LadderCell& cell = b.cell(r, c);
                cell.Kind = c == length ? outputs[random() % std::size(outputs)]
                                        : inputs[random() % std::size(inputs)];
                if (cell.Kind == NoContact || cell.Kind == NcContact || cell.Kind == Coil) {
                    cell.Text = operands[random() % std::size(operands)];
                } else if (cell.Kind == Box || cell.Kind == CounterBox) {
                    cell.Text = boxes[random() % std::size(boxes)];
                }
                cell.Link = random() % 8 == 0 ? 1 : 0;
            }
        }
        // rows is 1 to 10, so END lands directly under the last random row, in row 10 at the
        // lowest.
        b.cell(rows, 0) = LadderCell{Box, "END"};
        b.compile->CompileLadder();
        if (b.compile->LadderCompileFailed == 1) {
            EXPECT_FALSE(b.compile->LadderErrorEnglish.empty()) << round;
            EXPECT_TRUE(LadderGrid::inGrid(b.compile->CellRow, b.compile->CellColumn)) << round;
        } else {
            EXPECT_NE(b.file(kKlout2).find(" RET"), std::string::npos) << round;
            ++compiled;
        }
    }
    std::printf("%d of 400 random grids compiled\n", compiled);
}

} // namespace
} // namespace kq::ladder::test
