// Contact logic, stacks, compares, coils, steps, master control and one-shots, on both register maps.
#include "AvrBench.h"
#include "EngineParams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace kq::scancode::test {
namespace {

// Adds nothing to EngineTest; the separate type gives these tests a suite name of their own, which
// the instantiation at the end of the file refers to.
class EngineLogic : public EngineTest {};

// Puts one rung per contact or block form on its own coil of M1 and compares all eight coils with
// the C++ expression for the same logic, over the four states of two inputs.
TEST_P(EngineLogic, ContactsAndBlocksFollowBooleanLogic) {
    auto& avr = build({"STARTLD", "LOAD  M0,0",  "AN  M0,1",    "OT  M1,0",             //
                       "STARTLD", "LOAD  M0,0",  "ANN  M0,1",   "OT  M1,1",             //
                       "STARTLD", "LOAD  M0,0",  "IOR  M0,1",   "OT  M1,2",             //
                       "STARTLD", "LOAD  M0,0",  "IORN  M0,1",  "OT  M1,3",             //
                       "STARTLD", "LOADN  M0,0", "OT  M1,4",                            //
                       "STARTLD", "LOAD  M0,0",  "LOAD  M0,1",  "ANDLOAD",  "OT  M1,5", //
                       "STARTLD", "LOAD  M0,0",  "NT",          "OT  M1,6",             //
                       "STARTLD", "LOADN  M0,0", "LOADN  M0,1", "ORLOAD",   "OT  M1,7", "RET"});
    for (int in = 0; in < 4; ++in) {
        const bool a = in & 1;
        const bool b = (in >> 1) & 1;
        avr->byte("M0") = static_cast<std::uint8_t>(in);
        avr->scan();
        ASSERT_FALSE(avr->crashed());
        // The index is the coil number. For in = 1, a is true and b false, so coils 1, 2, 3 and 7
        // must be on and M1 reads 0x8E.
        const bool expected[8] = {a && b, a && !b, a || b, a || !b, !a, a && b, !a, !a || !b};
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(avr->bit("M1", k), expected[k]) << "inputs " << in << " coil " << k;
        }
    }
}

// Each LOAD pushes the previous result, so after nine pushes the stack holds M2 bits 0 to 7 with
// bit 7 on top. The ORLOADs then take them off one at a time into the M4 bit of the same number.
TEST_P(EngineLogic, LoadStackKeepsTheEightLatestEntriesInReverseOrder) {
    std::vector<std::string> l{"STARTLD"};
    for (int k = 0; k < 8; ++k) {
        l.push_back("LOAD  M2," + std::to_string(k));
    }
    l.push_back("LOAD  F0,0"); // ninth push: the result of STARTLD falls out
    for (int k = 7; k >= 0; --k) {
        l.push_back("ORLOAD");
        l.push_back("OT  M4," + std::to_string(k));
        // F0 bit 0 is expected to be 0, so this clears the result and the next ORLOAD yields the
        // popped entry alone. Without it, one set bit would turn on all coils after it.
        l.push_back("AN  F0,0");
    }
    l.push_back("RET");
    auto& avr = build(l);
    for (const std::uint8_t pattern : {0x00, 0xFF, 0xA5, 0x5A, 0x81}) {
        avr->byte("M2") = pattern;
        // Presetting the complement makes each coil start wrong, so a bit the program fails to
        // write shows up as a mismatch.
        avr->byte("M4") = static_cast<std::uint8_t>(~pattern);
        avr->scan();
        EXPECT_EQ(avr->byte("M4"), pattern);
    }
}

// PUSHS saves the result of M0.0, READS fetches it again and leaves it stacked, and POPS fetches
// it for the last branch. For in = 5 the first branch is off, yet coils 1 and 2 must be on, which
// shows that M0.1 does not leak into the later branches.
TEST_P(EngineLogic, BranchStackServesOutputBranches) {
    auto& avr = build({"STARTLD", "LOAD  M0,0", "PUSHS", "AN  M0,1", "OT  M1,0", "READS", "AN  M0,2",
                       "OT  M1,1", "POPS", "OT  M1,2", "RET"});
    for (int in = 0; in < 8; ++in) {
        avr->byte("M0") = static_cast<std::uint8_t>(in);
        avr->scan();
        const bool a = in & 1;
        EXPECT_EQ(avr->bit("M1", 0), a && (in & 2)) << in;
        EXPECT_EQ(avr->bit("M1", 1), a && (in & 4)) << in;
        EXPECT_EQ(avr->bit("M1", 2), a) << in;
    }
}

// One compare to generate. A keyword with a leading D compares double words, the others words.
struct CompareCase {
    const char* keyword;
    std::uint32_t left;
    std::uint32_t right;
    // Writes the right operand into the instruction as a decimal number instead of naming a
    // register.
    bool rightIsConstant;
};

// Works out the expected result on the host with unsigned arithmetic. Word compares are cut to 16
// bits first, and a keyword matching none of the tests is taken as LE.
bool relation(const std::string& k, std::uint32_t a, std::uint32_t b, bool dword) {
    if (!dword) {
        a &= 0xFFFF;
        b &= 0xFFFF;
    }
    const std::string r = dword ? k.substr(1) : k;
    if (r == "EQ")
        return a == b;
    if (r == "NE")
        return a != b;
    if (r == "GT")
        return a > b;
    if (r == "GE")
        return a >= b;
    if (r == "LT")
        return a < b;
    return a <= b;
}

TEST_P(EngineLogic, ComparesAreUnsignedOverEveryBytePair) {
    std::vector<CompareCase> cases;
    // 0x0100 against 0x00FF has the larger high byte but the smaller low byte, so a compare that
    // weighs the bytes wrongly fails. 0xFFFF against 1 would turn round if taken as signed.
    const std::uint32_t wordPairs[][2] = {{1, 2},           {2, 1},           {2, 2},
                                          {0x0100, 0x00FF}, {0x00FF, 0x0100}, {0xFFFF, 1}};
    const std::uint32_t dwordPairs[][2] = {{0x80000000u, 1},         {1, 0x80000000u},
                                           {0x12345678, 0x12345678}, {0x00010000, 0x0000FFFF},
                                           {0x12345678, 0x12345679}, {0xFF000000u, 0xFE00FFFFu}};
    for (const char* k : {"EQ", "NE", "GT", "GE", "LT", "LE"}) {
        for (const auto& p : wordPairs) {
            cases.push_back({k, p[0], p[1], false});
            cases.push_back({k, p[0], p[1], true});
        }
    }
    for (const char* k : {"DEQ", "DNE", "DGT", "DGE", "DLT", "DLE"}) {
        for (const auto& p : dwordPairs) {
            // Right operands from 0x7FFF0000 up are placed in registers: of the six pairs these
            // are the ones with 0x80000000 and 0xFE00FFFF. The other four are written as
            // constants.
            cases.push_back({k, p[0], p[1], p[1] < 0x7FFF0000u});
        }
    }
    // Operands: case i compares D(4i) with D(4i+2) or a constant; the coil is bit i%8 of M(8+i/8).
    std::vector<std::string> l;
    // The lists give 72 word and 36 double-word cases. Case 30, for example, is GT on 0x0100 and
    // 0x00FF; it compares D24 with D26 and drives M11 bit 6.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CompareCase& c = cases[i];
        const std::string right =
            c.rightIsConstant ? std::to_string(c.right) : "D" + std::to_string(4 * (i % 24) + 2);
        l.push_back("STARTLD");
        l.push_back(std::string("LOAD  ") + c.keyword + ",D" + std::to_string(4 * (i % 24)) + "," + right);
        l.push_back("OT  M" + std::to_string(8 + i / 8) + "," + std::to_string(i % 8));
    }
    l.push_back("RET");
    auto& avr = build(l);
    // Cases share their operand registers in groups of 24; run each group on its own.
    for (std::size_t group = 0; group * 24 < cases.size(); ++group) {
        // A scan runs the rungs of all cases, but the registers hold the operands of this group
        // alone, so only its coils are checked. The 108 cases make five groups, the last with 12.
        for (std::size_t i = group * 24; i < std::min(cases.size(), group * 24 + 24); ++i) {
            // Both operands are stored as double words even for a word compare, which then uses
            // the low half. The right register is filled for constant cases too, where the rung
            // does not read it.
            avr->setDword("D" + std::to_string(4 * (i % 24)), cases[i].left);
            avr->setDword("D" + std::to_string(4 * (i % 24) + 2), cases[i].right);
        }
        avr->scan();
        for (std::size_t i = group * 24; i < std::min(cases.size(), group * 24 + 24); ++i) {
            const CompareCase& c = cases[i];
            const bool dword = c.keyword[0] == 'D';
            EXPECT_EQ(avr->bit("M" + std::to_string(8 + i / 8), static_cast<int>(i % 8)),
                      relation(c.keyword, c.left, c.right, dword))
                << c.keyword << " " << std::hex << c.left << " " << c.right
                << (c.rightIsConstant ? " const" : "");
        }
    }
}

// The compares have a fixed outcome, so the coils show how it is combined with M0.0. The last
// three coils must not change with the input: ANN forces 0 even when it is on, IORN forces 1 even
// when it is off.
TEST_P(EngineLogic, CompareContactsCombineWithTheResult) {
    auto& avr =
        build({"STARTLD", "LOAD  M0,0",      "AN  EQ,5,5",     "OT  M1,0", // holds: AN keeps the result
               "STARTLD", "LOAD  M0,0",      "IOR  NE,5,5",    "OT  M1,1", // fails: IOR keeps the result
               "STARTLD", "LOAD  M0,0",      "ANN  EQ,D0,D0",  "OT  M1,2", // a word equals itself
               "STARTLD", "LOAD  M0,0",      "IORN  GT,D0,D0", "OT  M1,3", //
               "STARTLD", "LOADN  LT,D0,D0", "OT  M1,4",                   //
               "RET"});
    for (const bool in : {false, true}) {
        avr->byte("M0") = in ? 1 : 0;
        avr->setWord("D0", 0x1234);
        avr->scan();
        EXPECT_EQ(avr->bit("M1", 0), in);
        EXPECT_EQ(avr->bit("M1", 1), in);
        EXPECT_FALSE(avr->bit("M1", 2));
        EXPECT_TRUE(avr->bit("M1", 3));
        EXPECT_TRUE(avr->bit("M1", 4));
    }
}

TEST_P(EngineLogic, CoilsWriteOnlyWhatTheirKindAllows) {
    auto& avr = build({"STARTLD", "LOAD  M0,0", "OT  M1,0", "SETOUT  M1,1", "RSTOUT  M1,2", "RET"});
    // Bit 2 starts on so that RSTOUT has something to clear, while bits 0 and 1 start off for OT
    // and SETOUT.
    avr->byte("M1") = 0x04;
    avr->byte("M0") = 0;
    avr->scan();
    EXPECT_EQ(avr->byte("M1"), 0x04); // OT wrote 0, SETOUT and RSTOUT did nothing
    avr->byte("M0") = 1;
    avr->scan();
    // OT and SETOUT turned on bits 0 and 1 and RSTOUT cleared bit 2.
    EXPECT_EQ(avr->byte("M1"), 0x03);
    avr->byte("M0") = 0;
    avr->scan();
    EXPECT_EQ(avr->byte("M1"), 0x02); // a set coil stays set
}

TEST_P(EngineLogic, StepsAdvanceOnlyFromThePreviousStep) {
    auto& avr = build({"STARTLD", "LOAD  M0,0",   "STEPSET  S0,3",             //
                       "STARTLD", "LOAD  M0,1",   "STEPSET  S1,0",             //
                       "STARTLD", "LOAD  M0,2",   "STEPOUT  S2,7",             //
                       "STARTLD", "SLOAD  S3,4",  "OT  M1,0",                  //
                       "STARTLD", "SLOADN  S3,4", "OT  M1,1",                  //
                       "STARTLD", "LOAD  M0,3",   "SAN  S3,4",     "OT  M1,2", //
                       "STARTLD", "LOAD  M0,3",   "SANN  S3,4",    "OT  M1,3", //
                       "STARTLD", "LOAD  M0,3",   "SIOR  S3,4",    "OT  M1,4", //
                       "STARTLD", "LOAD  M0,3",   "SIORN  S3,4",   "OT  M1,5", "RET"});
    // Pairs of the step before the scan and the one expected in S0 after it. STEPSET S0,3 takes
    // effect from step 2 alone; 1, 3 and 255 stay as they are.
    const std::pair<std::uint8_t, std::uint8_t> stepSet[] = {{2, 3}, {1, 1}, {3, 3}, {255, 255}};
    for (const auto& [from, to] : stepSet) {
        avr->byte("S0") = from;
        avr->byte("S1") = from;
        avr->byte("S2") = from;
        // Turns on the conditions of all three step rungs. STEPSET to step 0 and STEPOUT must
        // succeed from each of the starting steps, unlike the STEPSET to step 3.
        avr->byte("M0") = 0x07;
        avr->scan();
        EXPECT_EQ(avr->byte("S0"), to) << int(from);
        EXPECT_EQ(avr->byte("S1"), 0);
        EXPECT_EQ(avr->byte("S2"), 7);
    }
    avr->byte("S0") = 2;
    avr->byte("M0") = 0;
    avr->scan();
    EXPECT_EQ(avr->byte("S0"), 2); // no step change with the result bit 0
    // Step 4 matches the step contacts and step 5 does not; with both input states this covers the
    // plain and negated forms of load, AND and OR.
    for (const std::uint8_t step : {4, 5}) {
        for (const bool in : {false, true}) {
            avr->byte("S3") = step;
            // Only M0.3 is used here, so the rungs that change steps stay off.
            avr->byte("M0") = in ? 0x08 : 0;
            avr->scan();
            const bool eq = step == 4;
            EXPECT_EQ(avr->bit("M1", 0), eq);
            EXPECT_EQ(avr->bit("M1", 1), !eq);
            EXPECT_EQ(avr->bit("M1", 2), in && eq);
            EXPECT_EQ(avr->bit("M1", 3), in && !eq);
            EXPECT_EQ(avr->bit("M1", 4), in || eq);
            EXPECT_EQ(avr->bit("M1", 5), in || !eq);
        }
    }
}

// MCS n stores the rung's result in bit n of the master-control byte, and the coil is guarded by
// the H0 contacts written into its own rung. With in = 3 both levels are on but M0.2 is off, so
// the coil stays off.
TEST_P(EngineLogic, MasterControlLevelsGuardCoils) {
    auto& avr = build({"STARTLD", "LOAD  M0,0", "MCS 0", "STARTLD", "LOAD  M0,1", "MCS 1", "STARTLD",
                       "LOAD  M0,2", "AN  H0,0", "AN  H0,1", "OT  M1,0", "RET"});
    for (int in = 0; in < 8; ++in) {
        avr->byte("M0") = static_cast<std::uint8_t>(in);
        avr->scan();
        // The mask limits the check to the two levels this program sets.
        EXPECT_EQ(avr->byte(avr.h0()) & 3, in & 3) << in;
        EXPECT_EQ(avr->bit("M1", 0), in == 7) << in;
    }
}

TEST_P(EngineLogic, OneShotsPulseOncePerEdge) {
    auto& avr = build({"STARTLD", "LOAD  M0,0", "DF  X0,0", "OT  M1,0", //
                       "STARTLD", "LOAD  M0,0", "DFN  X0,1", "OT  M1,1", "RET"});
    avr->byte("F0") = 0x02; // power-on: the first run scan presets the edge memory
    // The sequence holds a level for two scans and also toggles on successive scans, so it tests
    // both that a steady input gives no second pulse and that back-to-back edges are not lost.
    const bool input[] = {true, true, false, false, true, false, true, false, true, true};
    std::vector<bool> rise, fall;
    for (std::size_t s = 0; s < std::size(input); ++s) {
        avr->byte("M0") = input[s] ? 1 : 0;
        avr->scan();
        rise.push_back(avr->bit("M1", 0));
        fall.push_back(avr->bit("M1", 1));
        // The X0 bit named in the instruction carries the pulse itself, so it must match the coil
        // after each scan and fall back to 0 with it.
        EXPECT_EQ(avr->bit("X0", 0), rise.back());
        EXPECT_EQ(avr->bit("X0", 1), fall.back());
    }
    // An input already on at the first scan gives no pulse; every later edge gives one scan.
    EXPECT_EQ(rise, (std::vector<bool>{false, false, false, false, true, false, true, false, true, false}));
    EXPECT_EQ(fall, (std::vector<bool>{false, false, true, false, false, true, false, true, false, false}));
}

// M0.0 skips the first coil, M0.1 calls the subroutine and M0.2 makes TND leave it before its
// second coil. Inputs 6 therefore give coils 0x03: the first coil and the one set ahead of TND.
TEST_P(EngineLogic, FlowMacrosJumpCallAndLoop) {
    auto& avr = build({"STARTLD",      "LOAD  M0,0",      "GOTO L_SKIP", //
                       "STARTLD",      "SETOUT  M1,0",                   // skipped when M0.0
                       "LABEL L_SKIP",                                   //
                       "STARTLD",      "LOAD  M0,1",      "CALLS L_SUB", //
                       "LABEL L_BACK", "STARTLD",         "WINC  D2",    // once, and again per jump back
                       "STARTLD",      "LOOP  L_BACK,D0",                //
                       "NOP",          "DEFCON SEVEN,7",  "STARTLD",      "STEPOUT  S0,SEVEN", //
                       "ENDMAIN",                                                              //
                       "SBRT L_SUB",   "STARTLD",         "SETOUT  M1,1", "LOAD  M0,2",
                       "TND",          "STARTLD",         "SETOUT  M1,2", "RET"});
    struct Case {
        int inputs;
        std::uint16_t loop;
        std::uint8_t coils;
        std::uint16_t passes; // a loop from n jumps back n - 1 times
    };
    // D0 = 3 counts down to 2 and 1 with a jump back each time, then to 0 without one, so WINC
    // runs three times. D0 = 0 must stay 0 and give a single pass.
    for (const Case& c :
         {Case{0, 0, 0x01, 1}, Case{1, 1, 0x00, 1}, Case{2, 3, 0x07, 3}, Case{6, 2, 0x03, 2}}) {
        avr->byte("M0") = static_cast<std::uint8_t>(c.inputs);
        // SETOUT coils and the WINC counter keep their values between scans, so both are cleared
        // before each case.
        avr->byte("M1") = 0;
        avr->setWord("D0", c.loop);
        avr->setWord("D2", 0);
        avr->scan();
        ASSERT_FALSE(avr->crashed());
        EXPECT_EQ(avr->byte("M1"), c.coils) << c.inputs;
        EXPECT_EQ(avr->word("D0"), 0) << c.loop;
        EXPECT_EQ(avr->word("D2"), c.passes) << c.loop;
        // Holds only if the constant defined by DEFCON reached STEPOUT and the program went on
        // behind the loop.
        EXPECT_EQ(avr->byte("S0"), 7);
    }
}

// Runs each test above once per entry of kChips, with chipName supplying the suffix of the test
// names.
INSTANTIATE_TEST_SUITE_P(Maps, EngineLogic, kChips, chipName);

} // namespace
} // namespace kq::scancode::test
