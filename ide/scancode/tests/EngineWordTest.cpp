// Word and double-word instructions: arithmetic with its status byte, rotates, shifts, conversions and
// data moves, each case run as one rung on both register maps.
#include "EngineParams.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kq::scancode::test {
namespace {

// $1, $2 and $3 stand for the words D(8k), D(8k+2) and D(8k+4) of case k; $1 and $2 are loaded with
// the double words a and b before the scan.
struct Case {
    // The operand text may hold $1, $2 and $3 any number of times; place() turns them into
    // register names when the rung is built, so a case does not depend on its slot in the batch.
    std::string op;
    // The low half of a goes to $1 and the high half to the word after it, so 0x00020001 puts 1 in
    // D(8k) and 2 in D(8k+1). Word instructions on $1 therefore see only the low half.
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::string outAt = "$3";
    // An empty list checks no words, which is how the compare cases test relays alone. Listing
    // more words than the instruction writes also checks that it stops in time.
    std::vector<std::uint16_t> out; // words from outAt up
    int carry = -1;                 // F72 after the instruction; -1: not checked
    int zero = -1;                  // F73
    int f9Before = 0x00;            // status byte before the instruction
    // When set, the whole status byte must still equal f9Before, not just the carry and zero bits.
    bool keepsStatus = false;       // the instruction leaves F9 as it was
    // This field switches on the check of both compare relays: with -1 here, greater is not looked
    // at either, so a case that sets one must set the other.
    int less = -1;                  // F66
    int greater = -1;               // F67
};

// Splits a value into n words, low word first, the order in which the registers hold it:
// words(0x0007FFFF, 2) gives {0xFFFF, 0x0007}. n must not exceed 4, because a shift by 64 is
// undefined for a 64-bit value.
std::vector<std::uint16_t> words(std::uint64_t v, int n) {
    std::vector<std::uint16_t> w;
    for (int i = 0; i < n; ++i) {
        w.push_back(static_cast<std::uint16_t>(v >> (16 * i)));
    }
    return w;
}

class EngineWords : public EngineTest {
protected:
    // Replaces every placeholder with the register of slot k: for k = 1, "WADD $1,$2,$3" becomes
    // "WADD D8,D10,D12". The search restarts from the beginning after each replacement and still
    // ends, since the inserted names contain no dollar sign.
    static std::string place(std::string op, int k) {
        const std::string names[] = {"D" + std::to_string(8 * k), "D" + std::to_string(8 * k + 2),
                                     "D" + std::to_string(8 * k + 4)};
        for (int n = 0; n < 3; ++n) {
            const std::string key = "$" + std::to_string(n + 1);
            for (auto p = op.find(key); p != std::string::npos; p = op.find(key)) {
                op.replace(p, 2, names[n]);
            }
        }
        return op;
    }

    // Runs the cases in batches of at most twelve, each batch as one program and one scan. Each
    // case owns eight D words and two K bytes, so the twelfth (k = 11) ends at D95 and K23. A
    // thirteenth would need D96 to D103, beyond the 100 D registers of the models.
    void run(const std::vector<Case>& cases) {
        for (std::size_t from = 0; from < cases.size(); from += 12) {
            const std::size_t to = std::min(cases.size(), from + 12);
            std::vector<std::string> l;
            for (std::size_t i = from; i < to; ++i) {
                const int k = static_cast<int>(i - from);
                l.push_back("STARTLD");
                // The status byte is loaded inside the program, directly before the instruction,
                // because the preceding cases of the same scan have already changed it.
                l.push_back("MOVE " + std::to_string(cases[i].f9Before) + ",F9");
                l.push_back(place(cases[i].op, k));
                // F9 and F8 are saved to this case's own K bytes at once. All cases share the two
                // relay bytes, so after the scan they would show only what the end of the program
                // left there.
                l.push_back("MOVE F9,K" + std::to_string(2 * k));
                l.push_back("MOVE F8,K" + std::to_string(2 * k + 1));
                l.push_back("STARTLD");
                // F8 is cleared after it has been saved, so that a compare relay set by this case
                // cannot show up in the copy taken by the next one.
                l.push_back("MOVE 0,F8");
            }
            l.push_back("RET");
            auto& e = build(l);
            for (std::size_t i = from; i < to; ++i) {
                const int k = static_cast<int>(i - from);
                e->setDword("D" + std::to_string(8 * k), cases[i].a);
                e->setDword("D" + std::to_string(8 * k + 2), cases[i].b);
                for (int w = 4; w < 8; ++w) {
                    // The filler makes untouched memory visible in the result area. A byte move of
                    // 1234H has to leave 0xEE34, and a two-word result must be followed by 0xEEEE
                    // where the case lists that word.
                    e->setWord("D" + std::to_string(8 * k + w), 0xEEEE);
                }
            }
            e->scan();
            ASSERT_FALSE(e->crashed());
            for (std::size_t i = from; i < to; ++i) {
                const Case& c = cases[i];
                const int k = static_cast<int>(i - from);
                const std::string at = place(c.outAt, k);
                std::vector<std::uint16_t> got;
                for (std::size_t w = 0; w < c.out.size(); ++w) {
                    // The second argument is an offset in bytes, hence two for each word.
                    got.push_back(e->word(at, static_cast<int>(2 * w)));
                }
                EXPECT_EQ(got, c.out) << c.op << " a=" << std::hex << c.a << " b=" << c.b;
                // A relay number is eight times its byte plus the bit, so F72 and F73 are bits 0
                // and 1 of F9, while F66 and F67 are bits 2 and 3 of F8.
                const std::uint8_t status = e->byte("K" + std::to_string(2 * k));
                const std::uint8_t compare = e->byte("K" + std::to_string(2 * k + 1));
                if (c.keepsStatus) {
                    EXPECT_EQ(status, c.f9Before) << c.op;
                }
                if (c.carry >= 0) {
                    EXPECT_EQ(status & 1, c.carry) << c.op << " a=" << std::hex << c.a << " b=" << c.b;
                }
                if (c.zero >= 0) {
                    EXPECT_EQ((status >> 1) & 1, c.zero) << c.op << " a=" << std::hex << c.a << " b=" << c.b;
                }
                if (c.less >= 0) {
                    EXPECT_EQ((compare >> 2) & 1, c.less) << c.op << " a=" << c.a << " b=" << c.b;
                    EXPECT_EQ((compare >> 3) & 1, c.greater) << c.op << " a=" << c.a << " b=" << c.b;
                }
            }
        }
    }
};

// Carry also stands for borrow: 5 - 7 gives 0xFFFE with carry 1. Divisions store the quotient
// first and the remainder after it, 100 / 7 as {14, 2}; a zero divisor gives a quotient of all
// ones and the dividend as remainder, so 5 / 0 is {0xFFFF, 5}. A case with -1 for a flag leaves
// that flag unchecked.
TEST_P(EngineWords, ArithmeticGivesValuesAndStatus) {
    // The 64-bit operands keep the full product on the host, so all four result words of the
    // double-word multiplication can be compared.
    const std::uint64_t big = 0x12345678ull * 0x9ABCDEF0ull;
    run({
        {"WINC $1", 0xFFFF, 0, "$1", {0}, 1, 1},
        {"WINC $1", 0x1234, 0, "$1", {0x1235}, 0, 0},
        {"WDEC $1", 0, 0, "$1", {0xFFFF}, 1, 0},
        {"DWINC $1", 0x0000FFFF, 0, "$1", {0x0000, 0x0001}, 0, 0},
        {"DWINC $1", 0xFFFFFFFF, 0, "$1", {0, 0}, 1, 1},
        {"DWINC $1", 5, 0, "$1", {6, 0}, -1, -1, 0xA5, true},
        {"DWDEC $1", 0x00010000, 0, "$1", {0xFFFF, 0x0000}, 0, 1},
        {"DWDEC $1", 7, 0, "$1", {6, 0}, -1, -1, 0x5A, true},
        {"WNEG $1", 0, 0, "$1", {0}, 1, 1},
        {"WNEG $1", 1, 0, "$1", {0xFFFF}, 0, 0},
        {"DWNEG $1", 0, 0, "$1", {0, 0}, -1, 1},
        {"DWNEG $1", 1, 0, "$1", {0xFFFF, 0xFFFF}, -1, 0},
        {"WINV $1", 0x00FF, 0, "$1", {0xFF00}, 1, 0},
        {"WINV $1", 0xFFFF, 0, "$1", {0}, 1, 1},
        {"DWINV $1", 0xFFFFFFFF, 0, "$1", {0, 0}, -1, 1},
        {"DWINV $1", 0x0000FFFF, 0, "$1", {0, 0xFFFF}, -1, 0},
        {"WAND 0F0FH,00F0H,$3", 0, 0, "$3", {0}, -1, 1},
        {"WAND $1,$2,$3", 0x1234, 0xFF0F, "$3", {0x1204}, -1, 0},
        {"WOR $1,$2,$3", 0x1200, 0x0034, "$3", {0x1234}, -1, 0},
        {"WXOR $1,5555H,$3", 0xFFFF, 0, "$3", {0xAAAA}, -1, 0},
        {"DWAND $1,$2,$3", 0x12345678, 0x0F0F0F0F, "$3", words(0x02040608, 2), -1, 0},
        {"DWOR 10000H,$2,$3", 0, 1, "$3", words(0x10001, 2), -1, 0},
        {"DWXOR $1,$2,$3", 0x89ABCDEF, 0x89ABCDEF, "$3", {0, 0}, -1, 1},
        {"WADD $1,$2,$3", 0x00FF, 0x0001, "$3", {0x0100}, 0, 0},
        {"WADD 8000H,8000H,$3", 0, 0, "$3", {0}, 1, 1},
        {"WADD $1,$2,$3", 0x0010, 0x0020, "$3", {0x0030}, 0, 1}, // the zero bit sees the high byte only
        {"DWADD $1,$2,$3", 0xFFFFFFFF, 1, "$3", {0, 0}, 1, 1},
        {"DWADD $1,70000H,$3", 0x0000FFFF, 0, "$3", words(0x0007FFFF, 2), 0, 1}, // the top byte is 0
        {"WSUB 5,7,$3", 0, 0, "$3", {0xFFFE}, 1, 0},
        {"WSUB $1,$2,$3", 7, 7, "$3", {0}, 0, 1},
        {"WSUB $1,$2,$3", 0x0100, 0x0001, "$3", {0x00FF}, 0, 0},
        {"DWSUB $1,$2,$3", 0x10000, 1, "$3", {0xFFFF, 0}, 0, 0},
        {"DWSUB $1,$2,$3", 1, 2, "$3", {0xFFFF, 0xFFFF}, 1, 0},
        {"DWSUB $1,$2,$3", 0x10000, 0x10000, "$3", {0, 0}, 0, 1},
        {"WMUL $1,$2,$3", 1000, 1000, "$3", words(1000000, 2), -1, 0},
        {"WMUL 200,300,$3", 0, 0, "$3", words(60000, 2), -1, 1},
        {"WMUL $1,$2,$3", 0xFFFF, 0xFFFF, "$3", words(0xFFFE0001, 2), -1, 0},
        {"DWMUL $1,$2,$3", 0xFFFFFFFF, 0xFFFFFFFF, "$3", words(0xFFFFFFFE00000001ull, 4), -1, 0},
        {"DWMUL $1,$2,$3", 0x12345678, 0x9ABCDEF0, "$3", words(big, 4), -1, 0},
        {"DWMUL $1,5,$3", 0, 0, "$3", words(0, 4), -1, 1},
        {"WDIV $1,$2,$3", 100, 7, "$3", {14, 2}, -1, 0},
        {"WDIV 5,0,$3", 0, 0, "$3", {0xFFFF, 5}, -1, 0},
        {"WDIV $1,$2,$3", 3, 5, "$3", {0, 3}, -1, 1},
        {"WDIV $1,$2,$3", 0xFFFF, 0x00FF, "$3", {0x0101, 0}, -1, 0},
        {"DWDIV $1,$2,$3", 5, 0, "$3", {0xFFFF, 0xFFFF, 5, 0}, -1, 0},
        {"DWDIV $1,$2,$3", 1000000, 7, "$3", words(142857ull | (1ull << 32), 4), -1, 0},
        {"DWDIV 0FFFFFFFH,10000H,$3", 0, 0, "$3", words(0x0FFFull | (0xFFFFull << 32), 4), -1, 0},
    });
}

// Equal operands leave both relays off and set the zero bit. The pair 0x10000 and 0xFFFF shows
// that the upper word counts: its low words alone, 0 and 0xFFFF, would compare the other way
// round.
TEST_P(EngineWords, ComparesSetTheLessAndGreaterRelays) {
    run({
        {"WCMP 3,5", 0, 0, "$1", {}, 1, 0, 0, false, 1, 0},
        {"WCMP $1,$2", 5, 3, "$1", {}, 0, 0, 0, false, 0, 1},
        {"WCMP $1,$2", 5, 5, "$1", {}, 0, 1, 0, false, 0, 0},
        {"WCMP $1,$2", 0x0100, 0x00FF, "$1", {}, 0, 0, 0, false, 0, 1},
        {"DWCMP $1,$2", 0x10000, 0xFFFF, "$1", {}, 0, 0, 0, false, 0, 1},
        {"DWCMP $1,$2", 0xFFFF, 0x10000, "$1", {}, 1, 0, 0, false, 1, 0},
        {"DWCMP $1,12345678H", 0x12345678, 0, "$1", {}, 0, 1, 0, false, 0, 0},
    });
}

// A plain rotate sends the outgoing bit both to the other end and to the carry, so WROL of 0x8001
// gives 0x0003 with carry 1. The rotates through carry bring in the old carry instead: WRCL of 0
// with F9 = 1 gives 1 and leaves carry 0. That is why these cases set f9Before.
TEST_P(EngineWords, RotatesAndShiftsMoveBitsThroughTheCarryRelay) {
    run({
        {"WROL $1", 0x8001, 0, "$1", {0x0003}, 1},
        {"WROR $1", 0x0001, 0, "$1", {0x8000}, 1},
        {"WRCL $1", 0x8000, 0, "$1", {0x0000}, 1, 1, 0x00},
        {"WRCL $1", 0x0000, 0, "$1", {0x0001}, 0, -1, 0x01},
        {"WRCR $1", 0x0001, 0, "$1", {0x0000}, 1, -1, 0x00},
        {"WRCR $1", 0x0000, 0, "$1", {0x8000}, 0, -1, 0x01},
        {"DWROL $1", 0x80000001, 0, "$1", words(0x00000003, 2), 1},
        {"DWROR $1", 0x00000001, 0, "$1", words(0x80000000, 2), 1},
        {"DWRCL $1", 0x80000000, 0, "$1", {0, 0}, 1, -1, 0x00},
        {"DWRCR $1", 0x00000000, 0, "$1", words(0x80000000, 2), 0, -1, 0x01},
        {"BSHR $1,15", 0x8000, 0, "$1", {0x0001}, -1, -1, 0x33, true},
        {"BSHL $1,16", 0x0001, 0, "$1", {0}, -1, -1, 0x33, true},
        {"BSHL $1,4", 0x1234, 0, "$1", {0x2340}},
        {"BSHL $1,0", 0x1234, 0, "$1", {0}}, // a count of 0 runs 256 times
        {"DBSHL $1,31", 0x00000001, 0, "$1", words(0x80000000, 2)},
        {"DBSHR $1,8", 0x12345678, 0, "$1", words(0x00123456, 2)},
        {"DBSHR $1,32", 0xFFFFFFFF, 0, "$1", {0, 0}},
    });
}

// Digits go highest first: DIST of 1234H with count 2 writes 1 and 2, and UNIT with count 2 fills
// only the top two digits, 0x1200. A DIST count of 0 acts as four. WBCD keeps the last four
// decimal digits, so 65535 becomes 0x5535, and WBIN weighs each digit even above 9, so 0xFFFF
// gives 15 * 1111 = 16665.
TEST_P(EngineWords, ConversionsSplitCombineAndRecode) {
    run({
        {"DIST 1234H,$3,4", 0, 0, "$3", {1, 2, 3, 4}, -1, -1, 0x44, true},
        {"DIST $1,$3,2", 0x1234, 0, "$3", {1, 2, 0xEEEE, 0xEEEE}},
        {"DIST $1,$3,0", 0xABCD, 0, "$3", {0xA, 0xB, 0xC, 0xD}},
        {"DIST $1,$3,$2", 0xABCD, 0x0103, "$3", {0xA, 0xB, 0xC, 0xEEEE}}, // the count word's low byte
        {"UNIT $1,$3,4", 0x00020001, 0x00040003, "$3", {0x1234}},
        {"UNIT $1,$3,2", 0x00020001, 0x00040003, "$3", {0x1200}},
        {"UNIT $1,$3,7", 0x00F200F1, 0x00F400F3, "$3", {0x1234}},
        {"DECO $1,$3", 0x0013, 0, "$3", {0x0008}},
        {"DECO 0,$3", 0, 0, "$3", {0x0001}},
        {"DECO $1,$3", 0x000F, 0, "$3", {0x8000}},
        {"ENCO $1,$3", 0x0008, 0, "$3", {3}},
        {"ENCO $1,$3", 0, 0, "$3", {0}},
        {"ENCO $1,$3", 0x8000, 0, "$3", {15}},
        {"ENCO 0FFFFH,$3", 0, 0, "$3", {0}},
        {"SEG $1,$3", 0x1234, 0, "$3", {0x664F, 0x5B06}, -1, -1, 0x21, true},
        {"SEG 0F7A0H,$3", 0, 0, "$3", {0x3F77, 0x2771}},
        {"WBCD $1,$3", 1234, 0, "$3", {0x1234}},
        {"WBCD $1,$3", 65535, 0, "$3", {0x5535}},
        {"WBCD 12345,$3", 0, 0, "$3", {0x2345}},
        {"WBCD $1,$3", 0, 0, "$3", {0x0000}},
        {"WBIN $1,$3", 0x9999, 0, "$3", {9999}},
        {"WBIN $1,$3", 0xFFFF, 0, "$3", {16665}},
        {"WBIN $1,$3", 0x0407, 0, "$3", {407}},
        {"WBCNT $1,$3", 0xFFFF, 0, "$3", {16}},
        {"WBCNT $1,$3", 0x8001, 0, "$3", {2}},
        {"DWBCNT $1,$3", 0, 0, "$3", {0}},
        {"DWBCNT $1,$3", 0xF0F0F0F1, 0, "$3", {17}},
    });
}

// The word exchange lists three words from $1, so the zero in the middle shows that the upper half
// of a stayed as it was. The last group move takes its count of 2 from the first word it
// overwrites, yet both words must arrive.
TEST_P(EngineWords, MovesCopyFillAndExchange) {
    run({
        {"MOVE 1234H,$3", 0, 0, "$3", {0xEE34}},
        {"MOVE $1,$3", 0x5678, 0, "$3", {0xEE78}},
        {"WMOV 0ABCDH,$3", 0, 0, "$3", {0xABCD, 0xEEEE}},
        {"WMOV $1,$3", 0x12345678, 0, "$3", {0x5678, 0xEEEE}},
        {"DWMOV 7FFEFFFFH,$3", 0, 0, "$3", words(0x7FFEFFFF, 2)},
        {"DWMOV $2,$3", 0, 0x89ABCDEF, "$3", words(0x89ABCDEF, 2)},
        {"WXCHG $1,$2", 0x1111, 0x2222, "$1", {0x2222, 0, 0x1111}},
        {"WXCHG $1,$1", 0x1234, 0, "$1", {0x1234}},
        {"DWXCHG $1,$2", 0x11112222, 0x33334444, "$1", {0x4444, 0x3333, 0x2222, 0x1111}},
        {"FMOV 7,$3,3", 0, 0, "$3", {7, 7, 7, 0xEEEE}},
        {"FMOV $1,$3,1", 0x55, 0, "$3", {0x55, 0xEEEE}},
        {"FMOV $1,$3,$2", 0x55, 0, "$3", {0xEEEE}}, // a count of 0 writes nothing
        {"GMOV $1,$3,4", 0x00020001, 0x00040003, "$3", {1, 2, 3, 4}},
        {"GMOV $1,$3,0", 0x00020001, 0x00040003, "$3", {0xEEEE}},
        {"GMOV $1,$2,$2", 0x00020001, 0x00000002, "$1", {1, 2, 1, 2}}, // overlapping, ascending
    });
}

// Parameterised tests run only through this instantiation, once for each entry of kChips, with
// chipName supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Maps, EngineWords, kChips, chipName);

// These tests need several instructions that share index and count words, so they build their own
// programs instead of using the one-rung cases of run().
class EngineIndexed : public EngineTest {};

TEST_P(EngineIndexed, IndexedMovesStayInsideTheDArea) {
    // Both maps' models keep 100 D registers, D0 to D99; the index operands are timer words.
    auto& e = build({"STARTLD", "ISWMOV T0,T1", "MOVE F8,K0",    //
                     "STARTLD", "IDWMOV 4321H,T2", "MOVE F8,K1", //
                     "STARTLD", "IXWMOV T3,T4", "MOVE F8,K2",    //
                     "STARTLD", "LOAD  M0,0", "INTON T5,T6", "RET"});
    // The flags give the expected outcome for the read through T0, the write through T2 and the
    // copy from T3 to T4. The copy needs both indexes in range: 4 to 0x8001 fails although D4
    // exists.
    struct Case {
        std::uint16_t source, target, fromIndex, toIndex;
        bool readOk, writeOk, copyOk;
    };
    // Within a case the write target differs from both copy indexes. The write runs earlier in the
    // same scan, so a shared register would hold 0x4321 and spoil the expected copy.
    for (const Case& c :
         {Case{0, 1, 2, 3, true, true, true}, Case{99, 97, 99, 98, true, true, true},
          Case{100, 100, 100, 5, false, false, false}, Case{0x8000, 0x8000, 4, 0x8001, false, false, false},
          Case{7, 6, 0xFFFF, 8, true, true, false}}) {
        for (int d = 0; d < 100; ++d) {
            // Each register holds a value that names it, so a result tells which one was read: D99
            // holds 0x1063. The refill in every round also removes what the previous case wrote.
            e->setWord("D" + std::to_string(d), static_cast<std::uint16_t>(0x1000 + d));
        }
        e->setWord("T0", c.source);
        e->setWord("T1", 0xEEEE);
        e->setWord("T2", c.target);
        e->setWord("T3", c.fromIndex);
        e->setWord("T4", c.toIndex);
        // Bit 1 of F8 is F65. It starts out on, so a clear bit in the saved copy proves that the
        // instruction cleared it and not merely that it had never been set.
        e->byte("F8") = 0x02; // every executed indexed move clears F65 first
        e->scan();
        EXPECT_EQ(e->word("T1"), c.readOk ? 0x1000 + c.source : 0xEEEE) << c.source;
        EXPECT_EQ(e->bit("K0", 1), !c.readOk) << c.source;
        if (c.writeOk) {
            EXPECT_EQ(e->word("D" + std::to_string(c.target)), 0x4321);
        }
        EXPECT_EQ(e->bit("K1", 1), !c.writeOk) << c.target;
        EXPECT_EQ(e->bit("K2", 1), !c.copyOk) << c.fromIndex << "->" << c.toIndex;
        if (c.copyOk) {
            EXPECT_EQ(e->word("D" + std::to_string(c.toIndex)), 0x1000 + c.fromIndex);
        }
    }
    // A valid source with a destination out of range writes nothing.
    e->setWord("T3", 5);
    e->setWord("T4", 100);
    // D99 is the last register before the invalid index 100, so comparing it before and after also
    // rules out a destination that is clamped to the end of the area.
    const std::uint16_t before = e->word("D99");
    e->scan();
    EXPECT_TRUE(e->bit("K2", 1));
    EXPECT_EQ(e->word("D99"), before);

    // INTON raises F40 in every scan in which its input is on.
    e->setWord("T5", 0x2468);
    // F40 is bit 0 of F5, and T6 receives the value of T5. Both are cleared before each scan, so
    // what an earlier round left behind cannot pass for a new result.
    for (const bool in : {true, false, true}) {
        e->byte("F5") = 0;
        e->byte("M0") = in ? 1 : 0;
        e->setWord("T6", 0);
        e->scan();
        EXPECT_EQ(e->bit("F5", 0), in);
        EXPECT_EQ(e->word("T6"), in ? 0x2468 : 0);
    }
}

// The registers start as 1, 2, 3, 4, 1, 2, 3, 4, 1, 2. WSHL drops D0 and clears D3, giving 2, 3,
// 4, 0; WSHR drops D7 and clears D4, giving 0, 1, 2, 3. D8 and D9 stay at 1 and 2, because a
// reversed range and a range of one word change nothing.
TEST_P(EngineIndexed, WordRangeShiftsMoveWholeWords) {
    auto& e = build({"STARTLD", "LOAD  M0,0", "WSHL D0,D3", "STARTLD", "LOAD  M0,1", "WSHR D4,D7", "STARTLD",
                     "WSHL D9,D8", "WSHR D9,D9", "RET"});
    for (int d = 0; d < 10; ++d) {
        e->setWord("D" + std::to_string(d), static_cast<std::uint16_t>(d % 4 + 1));
    }
    e->byte("M0") = 0x03;
    e->scan();
    std::vector<std::uint16_t> got;
    for (int d = 0; d < 10; ++d) {
        got.push_back(e->word("D" + std::to_string(d)));
    }
    EXPECT_EQ(got, (std::vector<std::uint16_t>{2, 3, 4, 0, 0, 1, 2, 3, 1, 2}));
}

// A block that does not fit is refused whole, with F65 set, not cut short: five words at CONSTBF0
// leave even the first word untouched. A count of 0 writes nothing and is no error. The count
// 0xFFFF matters because its length in bytes, 0x1FFFE, no longer fits in 16 bits.
TEST_P(EngineIndexed, FillsAndGroupMovesStopAtTheEndOfTheLadderRam) {
    // CONSTBF1 holds the last four bytes before the end: two words fit, three do not.
    auto& e = build({"STARTLD", "FMOV 7,CONSTBF0,T0", "MOVE F8,K0", "STARTLD", "MOVE 0,F8", //
                     "GMOV D0,CONSTBF1,T1", "MOVE F8,K1", "STARTLD", "MOVE 0,F8", "RET"});
    struct Case {
        std::uint16_t fillCount, moveCount;
        bool fillOk, moveOk;
    };
    for (const Case& c : {Case{4, 2, true, true}, Case{5, 3, false, false}, Case{0xFFFF, 255, false, false},
                          Case{0, 0, true, true}}) {
        for (int i = 0; i < 8; ++i) {
            // The filler covers the eight bytes from CONSTBF0, which include CONSTBF1, so both
            // blocks start from a known state in every round.
            e->byte(static_cast<std::uint16_t>(e->address("CONSTBF0") + i)) = 0xEE;
        }
        e->setWord("D0", 0x1111);
        e->setWord("D1", 0x2222);
        e->setWord("T0", c.fillCount);
        e->setWord("T1", c.moveCount);
        e->scan();
        ASSERT_FALSE(e->crashed());
        EXPECT_EQ(e->bit("K0", 1), !c.fillOk) << c.fillCount;
        EXPECT_EQ(e->bit("K1", 1), !c.moveOk) << c.moveCount;
        const std::uint16_t firstFill = c.fillOk && c.fillCount > 0 ? 7 : 0xEEEE;
        EXPECT_EQ(e->word("CONSTBF0"), firstFill) << c.fillCount;
        // CONSTBF1 is the third word of the fill area. If the group move writes nothing, the word
        // shows the fill value when the fill succeeded with more than two words, and otherwise the
        // filler.
        const std::uint16_t firstMoved =
            c.moveOk && c.moveCount > 0 ? 0x1111 : (c.fillOk && c.fillCount > 2 ? 7 : 0xEEEE);
        EXPECT_EQ(e->word("CONSTBF1"), firstMoved) << c.moveCount;
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, EngineIndexed, kChips, chipName);

} // namespace
} // namespace kq::scancode::test
