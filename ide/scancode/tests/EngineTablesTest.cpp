// The per-model table includes: every area the ladder compiler names assembles for every device code,
// and the relays sit where the module's RAM map puts them.
#include "EngineParams.h"

#include <gtest/gtest.h>

namespace kq::scancode::test {
namespace {

// Highest numbers of the areas of a model group (the monitor's RAM map and the one-shot budgets).
struct Limits {
    // The first four are highest element numbers, while xBytes is a count, so the last edge byte
    // is xBytes - 1. m numbers single relays: 511 is bit 7 of byte M63 (511 / 8 = 63, remainder 7)
    // and lies in word WM31 (511 / 16 = 31).
    int m, t, c, d, xBytes;
    // True for the codes whose list also gets a Y49 operand.
    bool y;
};

// Codes not listed here fall to the smallest limits, so a new model with larger areas needs its
// own case, or only the lower part of its areas is exercised.
Limits limitsOf(int code) {
    switch (code) {
    case 2:
    case 10:
    case 4:
        return {2047, 255, 255, 511, 256, false};
    case 20:
        return {2047, 99, 49, 255, 256, true};
    case 21:
    case 22:
    case 23:
        return {4095, 255, 99, 255, 512, true};
    default:
        return {511, 99, 49, 99, 32, false};
    }
}

// Builds one list per device code from operands at or near the top of each area, so a table that
// lacks a name or ends early fails to assemble. Nothing is run. EXPECT rather than ASSERT lets the
// remaining codes be tried after a failure.
TEST(EngineTables, EveryDeviceCodeAssemblesEveryArea) {
    for (const int code : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 20, 21, 22, 23, 24}) {
        const Limits l = limitsOf(code);
        const std::string t = std::to_string(l.t);
        const std::string c = std::to_string(l.c);
        // Timer and counter state bits are addressed as byte and bit. Timer 99 gives U12,3 and
        // timer 255 gives U31,7. Counter 49 gives CC6,1, and CTU takes that bit as a mask too: CB6
        // with 1 << 1 = 2.
        const std::string tb = "U" + std::to_string(l.t / 8) + "," + std::to_string(l.t % 8);
        const std::string cb = std::to_string(l.c / 8);
        std::vector<std::string> lines{"STARTLD",
                                       "LOAD  P15,7",
                                       "AN  F15,7",
                                       "AN  M" + std::to_string(l.m / 8) + ",7",
                                       "AN  K255,7",
                                       "AN  H0,7",
                                       "AN  O49,7",
                                       "AN  G15,7",
                                       "AN  " + tb,
                                       "AN  CC" + cb + "," + std::to_string(l.c % 8),
                                       "AN  D" + std::to_string(l.d) + ",7",
                                       "AN  D" + std::to_string(l.d) + "+1,7",
                                       "SAN  S15,3",
                                       "DF  X" + std::to_string(l.xBytes - 1) + ",7",
                                       "TON T" + t + ",10," + tb,
                                       "TMON T0,10,U0,0,X" + std::to_string(l.xBytes - 1) + ",6",
                                       "CTU C" + c + ",5,CC" + cb + ",CB" + cb + "," +
                                           std::to_string(1 << (l.c % 8)),
                                       "WMOV WP7,WF7",
                                       "WMOV WM" + std::to_string(l.m / 16) + ",WK127",
                                       "DWMOV A49,B49",
                                       "WMOV T" + t + ",C" + c};
        // Added only where the model has the area, since the name may not assemble elsewhere.
        if (l.y) {
            lines.push_back("WMOV Y49,D0");
        }
        lines.push_back("RET");
        const LadderBuild b(code, instructionList(lines));
        EXPECT_TRUE(b.ok) << "device code " << code << "\n" << b.log;
    }
}

// Module RAM addresses of the monitor (frame addresses); the table includes add 200H.
struct RamMap {
    const char* table;
    // Start of each area, counted from the frame address; k is -1 where K0 is not checked. The
    // distances follow from the element sizes: in TBL520.INC the timer values start at 208 and
    // their state bits at 408, which leaves 200 bytes, room for 100 words.
    int s, k, tValue, tState, cValue, cState, forceMask, forceValue, d;
};

TEST(EngineTables, RelaysSitWhereTheMonitorLooksForThem) {
    for (const RamMap& m : {RamMap{"TBL590.INC", 832, -1, 848, 1360, 1392, 1904, 1968, 1984, 2160},
                            RamMap{"TBL705.INC", 832, -1, 848, 1360, 1392, 1904, 1968, 1984, 2160},
                            RamMap{"TBL520.INC", 192, -1, 208, 408, 422, 522, 536, 552, 572},
                            RamMap{"TBL620.INC", 192, -1, 208, 408, 422, 522, 536, 552, 572},
                            RamMap{"TBL41A.INC", 832, 848, 1104, 1304, 1318, 1418, 1432, 1448, 1468},
                            RamMap{"TBL43A.INC", 1600, 1616, 1872, 2384, 2416, 2616, 2642, 2658, 2716}}) {
        const auto s = tableSymbols(m.table);
        // A name absent from the table yields -1, which matches none of the expected addresses, so
        // a missing symbol fails its check instead of stopping the test.
        auto at = [&](const char* name) {
            const auto it = s.find(name);
            return it == s.end() ? -1 : it->second - 0x200;
        };
        EXPECT_EQ(at("P0"), 0) << m.table;
        EXPECT_EQ(at("F0"), 48) << m.table;
        EXPECT_EQ(at("F15"), 63) << m.table; // the stop bit's byte
        EXPECT_EQ(at("M0"), 64) << m.table;
        EXPECT_EQ(at("S0"), m.s) << m.table;
        if (m.k >= 0) {
            EXPECT_EQ(at("K0"), m.k) << m.table;
        }
        EXPECT_EQ(at("T0"), m.tValue) << m.table;
        EXPECT_EQ(at("U0"), m.tState) << m.table;
        EXPECT_EQ(at("C0"), m.cValue) << m.table;
        EXPECT_EQ(at("CC0"), m.cState) << m.table;
        EXPECT_EQ(at("FPM0"), m.forceMask) << m.table;
        EXPECT_EQ(at("FPD0"), m.forceValue) << m.table;
        EXPECT_EQ(at("D0"), m.d) << m.table;
        // Data registers are words, so the fifth after D0 lies 10 bytes on.
        EXPECT_EQ(at("D5"), m.d + 10) << m.table;
        EXPECT_EQ(at("FPM7") - at("FPM0"), 7) << m.table;
        // The edge memory ends where the step bytes begin; nothing lies in the register file or I/O space.
        int lastEdge = -1;
        // Starts above every 16-bit address, so the first symbol replaces it.
        int lowest = 0x10000;
        for (const auto& [name, address] : s) {
            // Matches names that begin with XB. Taking the maximum makes the order of the symbols
            // irrelevant, as XB9 sorts after XB31.
            if (name.rfind("XB", 0) == 0) {
                lastEdge = std::max(lastEdge, address - 0x200);
            }
            lowest = std::min<int>(lowest, address);
        }
        // The scan tests depend on this adjacency: they treat S0 - 1 as the last edge byte and XB0
        // up to S0 as the whole edge memory.
        EXPECT_EQ(lastEdge + 1, m.s) << m.table;
        EXPECT_GE(lowest, 0x200) << m.table;
    }
}

// Instruction lists as the ladder compiler writes them, position markers included.
TEST(EngineTables, LadderCompilerListsAssembleAndRun) {
    // This text goes to the build as it stands, without instructionList, so the CRLF ends, leading
    // blanks and trailing comments are part of what is tested.
    const std::string list =
        " STARTLD\r\n LOAD  P0,0 ; __Pos 0000 0000\r\n TON T5,100,U0,5 ; __Pos 0002 0000\r\n STARTLD\r\n"
        " LOAD  P0,1 ; __Pos 0000 0001\r\n TMON T6,50,U0,6,X0,0 ; __Pos 0002 0001\r\n STARTLD\r\n"
        " LOAD  P0,2 ; __Pos 0000 0002\r\n SAVECNT\r\n STARTLD\r\n LOAD  P0,3 ; __Pos 0000 0003\r\n"
        " IOR  F0,3 \r\n CTU C9,10,CC1,CB1,2 ; __Pos 0002 0003\r\n STARTLD\r\n LOAD  P0,5 ; __Pos 0000 "
        "0005\r\n"
        " WMOV D1,D2 ; __POS 0002 0005\r\n STARTLD\r\n LOAD  P1,1 ; __Pos 0000 0009\r\n"
        " DWMOV 7FFEFFFFH,D10 ; __POS 0002 0009\r\n STARTLD\r\n LOAD  EQ,D0,10 ; __Pos 0000 0000\r\n"
        " AN  H0,0 \r\n PUSHS ; Net2\r\n OT  M0,0 ; __Pos 0002 0000\r\n POPS ; Net2\r\n"
        " DF  X0,1 ; __Pos 0002 0001\r\n OT  M0,1 ; __Pos 0003 0001\r\n RET\r\n";
    for (const Chip& chip : {Chip{3, "atmega2560", 0x21F2}, Chip{0, "atmega128", 0x10F2}}) {
        const LadderBuild b(chip.deviceCode, list);
        ASSERT_TRUE(b.ok) << b.log;
        Avr avr(b, chip.mcu);
        // Relays are written straight to RAM, with no input pin declared that would overwrite
        // them. P1 bit 1 enables the DWMOV rung and P0 bit 5 (20H) the WMOV rung.
        avr.byte("P1") = 0x02;
        avr.byte("P0") = 0x20;
        avr.setWord("D1", 0x4321);
        // Satisfies EQ,D0,10 in the last rung, which also needs H0,0 in series; the write to
        // chip.h0 below supplies that.
        avr.setWord("D0", 10);
        avr.byte(chip.h0) = 0x01;
        avr.scan();
        ASSERT_FALSE(avr.crashed());
        EXPECT_EQ(avr.word("D2"), 0x4321);
        EXPECT_EQ(avr.dword("D10"), 0x7FFEFFFFu);
        EXPECT_TRUE(avr.bit("M0", 0));
        EXPECT_TRUE(avr.bit("M0", 1)); // the rising edge of the rung, F0 at 82H: no first scan
    }
}

TEST(EngineTables, NopCostsNoCode) {
    const LadderBuild plain(3, instructionList({"STARTLD", "LOAD  M0,0", "OT  M0,1", "RET"}));
    const LadderBuild padded(
        3, instructionList({"STARTLD", "NOP", "LOAD  M0,0", "NOP", "NOP", "OT  M0,1", "RET"}));
    // Both builds must succeed before the comparison, because two failed ones could compare equal
    // without proving anything.
    ASSERT_TRUE(plain.ok) << plain.log;
    ASSERT_TRUE(padded.ok) << padded.log;
    EXPECT_EQ(padded.code, plain.code);
}

// The pattern table of SEG is read with RAMPZ set for it and restored after, wherever the code lies.
TEST(EngineTables, SegmentTableIsReachedBelowAndAbove64KiB) {
    struct Place {
        int code;
        const char* mcu;
        std::uint32_t basicSize;
    };
    // The larger sizes, 14000H (81920) and 12000H (73728), push the code past 65536, where reading
    // the table takes RAMPZ = 1; the smaller ones keep it in the first 64 KiB, where it takes 0.
    for (const Place& p : {Place{3, "atmega2560", 0x100}, Place{3, "atmega2560", 0x14000},
                           Place{0, "atmega128", 0x200}, Place{0, "atmega128", 0x12000}}) {
        const LadderBuild b(p.code, instructionList({"STARTLD", "SEG D0,D2", "RET"}), p.basicSize);
        ASSERT_TRUE(b.ok) << b.log;
        Avr avr(b, p.mcu);
        avr.setWord("D0", 0x1234);
        // In the low placements this value is wrong for the table, so SEG has to change it for the
        // read and put it back for the last check to hold.
        avr.byte(0x5B) = 0x01; // RAMPZ as the firmware left it
        avr.scan();
        ASSERT_FALSE(avr.crashed());
        // Each hex digit of 1234H becomes one seven-segment byte: 4 is 66H and 3 is 4FH in D2, 2
        // is 5BH and 1 is 06H in D3. The lower digit of each pair lands in the high byte.
        EXPECT_EQ(avr.word("D2"), 0x664F) << p.mcu << " " << std::hex << p.basicSize;
        EXPECT_EQ(avr.word("D3"), 0x5B06) << p.mcu << " " << std::hex << p.basicSize;
        EXPECT_EQ(avr.byte(0x5B), 0x01);
    }
}

} // namespace
} // namespace kq::scancode::test
