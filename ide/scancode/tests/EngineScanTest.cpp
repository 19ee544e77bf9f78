// The scan cycle around the ladder: first scans, the time base, the stop bit, forcing and the refresh of
// the pins, on both register maps and on the device branches that differ in how they reach their ports.
#include "EngineParams.h"

#include <gtest/gtest.h>

namespace kq::scancode::test {
namespace {

// Data-space addresses of port registers: I/O registers sit 20H above their I/O address.
struct PortRegs {
    std::uint16_t pin, ddr, port;
};
PortRegs portB(bool extended) {
    return extended ? PortRegs{0x23, 0x24, 0x25} : PortRegs{0x36, 0x37, 0x38};
}

class EngineScan : public EngineTest {
protected:
    bool extended() const { return GetParam().deviceCode == 3; }
};

TEST_P(EngineScan, FirstScansStepThroughTheirSequence) {
    auto& e = build({"STARTLD", "LOAD  F0,3", "OT  M0,0", "STARTLD", "LOAD  F0,2", "OT  M0,1", "STARTLD",
                     "LOAD  F0,1", "OT  M0,2", "STARTLD", "LOAD  F0,0", "OT  M0,3", "RET"});
    e->byte("F0") = 0x02;
    e->byte("FPM0") = 0xFF;
    e->byte("FPM7") = 0x0F;
    e->byte("FPM8") = 0x55; // beyond the eight bytes the core handles
    std::vector<int> f0, seen;
    for (int s = 0; s < 5; ++s) {
        e->scan();
        f0.push_back(e->byte("F0"));
        seen.push_back(e->byte("M0"));
    }
    EXPECT_EQ(f0, (std::vector<int>{0x4A, 0x42, 0x86, 0x82, 0x82}));
    // Scan 1 sees F1 and F3, scan 2 F1, scan 3 F1 and F2, then F1 alone; F0 never.
    EXPECT_EQ(seen, (std::vector<int>{0x05, 0x04, 0x06, 0x04, 0x04}));
    EXPECT_EQ(e->byte("FPM0"), 0);
    EXPECT_EQ(e->byte("FPM7"), 0);
    EXPECT_EQ(e->byte("FPM8"), 0x55);
    EXPECT_EQ(e->byte("XB0"), 0xFF);
    EXPECT_EQ(e->byte(static_cast<std::uint16_t>(e->address("S0") - 1)), 0xFF);

    // A first-scan byte outside the sequence stays as it is and shows no always-on relay.
    e->byte("F0") = 0x00;
    e->scan();
    EXPECT_EQ(e->byte("F0"), 0x00);
    EXPECT_EQ(e->byte("M0"), 0x00);
}

TEST_P(EngineScan, TicksSetPulsesThatTheNextRunScanClears) {
    auto& e = build({"STARTLD", "LOAD  F1,0", "OT  M0,0", "STARTLD", "LOAD  F1,1", "OT  M0,1", "STARTLD",
                     "LOAD  F1,2", "OT  M0,2", "RET"});
    e->byte("F1") = 0xF0; // bits the core does not own
    e->byte("F3") = 0xFE;
    std::vector<int> seen;
    int tenths = 0, seconds = 0;
    for (int t = 1; t <= 100; ++t) {
        e->tick();
        e->scan();
        seen.push_back(e->byte("M0"));
        tenths += e->bit("M0", 1);
        seconds += e->bit("M0", 2);
        EXPECT_EQ(e->byte("F1"), 0xF0) << t; // cleared after every run scan
    }
    EXPECT_EQ(seen[0], 0x01);
    EXPECT_EQ(seen[9], 0x03);
    EXPECT_EQ(seen[99], 0x07);
    EXPECT_EQ(tenths, 10);
    EXPECT_EQ(seconds, 1);
    // The 10 ms count carries into its high byte; the scan counter counts run scans.
    EXPECT_EQ(e->byte("F3"), (0xFE + 100) & 0xFF);
    EXPECT_EQ(e->byte("F4"), 1);
    EXPECT_EQ(e->byte("F2"), 100);
    e->scan();
    EXPECT_EQ(e->byte("M0"), 0); // a scan without a tick sees none

    // A divider holding 10 or more gives its tick at the next tick.
    const std::uint16_t divider = extended() ? 0x21F0 : 0x10F0;
    e->byte(divider) = 12;
    e->tick();
    EXPECT_EQ(e->byte(divider), 0);
    EXPECT_EQ(e->byte("F1") & 0x03, 0x03);
}

TEST_P(EngineScan, StopBitHoldsOutputsOffAndSkipsTheLadder) {
    auto& e = build({"STARTLD", "OT  P0,1", "OT  P8,0", "STARTLD", "WINC  D0", "RET"});
    const PortRegs b = portB(extended());
    e->byte("PO0") = 0x03;
    e->byte("PO8") = 0x01; // beyond the bytes that the stop clears
    e->scan();
    EXPECT_EQ(e->byte(b.port) & 0x03, 0x02);
    EXPECT_EQ(e->byte(b.ddr) & 0x03, 0x03);
    EXPECT_EQ(e->word("D0"), 1);

    e->setBit("F15", 7, true);
    e->byte("FPM0") = 0x01;
    e->byte("FPD0") = 0x01; // forced on, and still off while stopped
    e->byte("F2") = 7;
    e->tick();
    e->scan();
    EXPECT_EQ(e->byte("P0") & 0x03, 0x00);
    EXPECT_EQ(e->byte(b.port) & 0x03, 0x00);
    EXPECT_TRUE(e->bit("P8", 0));
    EXPECT_EQ(e->word("D0"), 1);  // no ladder
    EXPECT_EQ(e->byte("F2"), 7);  // no scan count
    EXPECT_TRUE(e->bit("F1", 0)); // the tick waits for the first run scan

    e->setBit("F15", 7, false);
    e->scan();
    EXPECT_EQ(e->word("D0"), 2);
    EXPECT_FALSE(e->bit("F1", 0));
    EXPECT_EQ(e->byte("P0") & 0x03, 0x03); // the forced bit and the ladder's coil
}

TEST_P(EngineScan, ForcedRelaysTakeTheirValueAndReleasedOnesTheirOwn) {
    auto& e = build({"STARTLD", "LOAD  P0,0", "OT  M0,0", "STARTLD", "LOAD  P0,2", "OT  M0,2", //
                     "STARTLD", "OT  P0,1", "STARTLD", "OT  P0,3", "RET"});
    e->byte("PI0") = 0x05; // P0 and P2 are inputs
    e->byte("PO0") = 0x0A; // P1 and P3 are outputs
    e->drivePin('B', 0, false);
    e->drivePin('B', 2, true);
    e->byte("FPM0") = 0x03; // force P0 on and P1 off
    e->byte("FPD0") = 0x01;
    e->scan();
    EXPECT_TRUE(e->bit("M0", 0));  // the ladder saw the forced input
    EXPECT_TRUE(e->bit("M0", 2));  // and the real one
    EXPECT_FALSE(e->bit("P0", 1)); // the coil was overridden
    EXPECT_TRUE(e->bit("P0", 3));
    EXPECT_EQ(e->byte(portB(extended()).port) & 0x0A, 0x08);

    // Release: the mask bit goes, the data bit stays; the relays follow pin and coil again.
    e->byte("FPM0") = 0x00;
    e->byte("FPD0") = 0x0F;
    e->scan();
    EXPECT_FALSE(e->bit("M0", 0));
    EXPECT_TRUE(e->bit("P0", 1));
    EXPECT_TRUE(e->bit("P0", 3));

    // A forced bit of an input-only relay byte is not applied to outputs, and force data bits
    // outside the mask reach no relay while another bit of the byte is forced.
    e->byte("FPM0") = 0x08;
    e->byte("FPD0") = 0x01;
    e->scan();
    EXPECT_FALSE(e->bit("M0", 0));
    EXPECT_FALSE(e->bit("P0", 3));
    EXPECT_FALSE(e->bit("P0", 0));
}

TEST_P(EngineScan, RefreshMovesOnlyDeclaredPins) {
    auto& e = build({"STARTLD", "LOAD  M1,0", "OT  P0,4", "OT  P0,5", "RET"});
    const PortRegs b = portB(extended());
    std::vector<std::uint8_t> before(0x100);
    for (int a = 0x20; a < 0x100; ++a) {
        before[a] = e->byte(static_cast<std::uint16_t>(a));
    }
    e->byte("M1") = 1;
    e->scan();
    for (int a = 0x20; a < 0x100; ++a) {
        if (a != 0x5B && a != 0x5D && a != 0x5E && a != 0x5F) { // RAMPZ, stack pointer, status
            EXPECT_EQ(e->byte(static_cast<std::uint16_t>(a)), before[a]) << std::hex << a;
        }
    }
    EXPECT_EQ(e->byte("P0") & 0x30, 0x30); // relays without a pin keep what the ladder wrote

    e->byte("PO0") = 0x30;
    e->byte("PI0") = 0x20; // P5 is both: its pin is driven low
    e->scan();
    EXPECT_EQ(e->byte(b.port) & 0x30, 0x10);
    EXPECT_EQ(e->byte(b.ddr) & 0x30, 0x30);
    e->byte("PO0") = 0x00;
    e->drivePin('B', 5, true);
    e->scan(); // the next input refresh makes it an input again and reads it
    EXPECT_EQ(e->byte(b.ddr) & 0x30, 0x10);
    EXPECT_TRUE(e->bit("P0", 5));
}

INSTANTIATE_TEST_SUITE_P(Maps, EngineScan, kChips, chipName);

// Branches that reach their pins through the data space or through shifted groups.
struct BranchCase {
    int deviceCode;
    const char* mcu;
};

class EngineBranches : public ::testing::Test {
protected:
    static std::unique_ptr<Engine> make(int code, const char* mcu) {
        auto e = std::make_unique<Engine>(
            Chip{code, mcu, 0},
            instructionList({"STARTLD", "LOAD  M0,0", "OT  P1,0", "OT  P3,0", "OT  P3,7", "RET"}));
        if (!e->ok()) {
            ADD_FAILURE() << e->log();
        }
        return e;
    }
};

TEST_F(EngineBranches, ExtendedMapReachesPortsAboveTheIoSpace) {
    auto e = make(3, "atmega2560");
    ASSERT_TRUE(e->ok());
    Engine& en = *e;
    // P8 drives PH0 (data space 102H); P24 drives PG3; P31 drives PE7. P8-P15 read from port H.
    en->byte("PO1") = 0x01;
    en->byte("PO3") = 0x81;
    en->byte("PI1") = 0x0E;
    en->byte("M0") = 1;
    en->drivePin('H', 1, true);
    en->drivePin('H', 3, true);
    en->scan();
    EXPECT_EQ(en->byte(0x102) & 0x01, 0x01); // PORTH
    EXPECT_EQ(en->byte(0x101) & 0x0F, 0x01); // DDRH: PH1-PH3 inputs
    EXPECT_EQ(en->byte(0x34) & 0x08, 0x08);  // PORTG bit 3
    EXPECT_EQ(en->byte(0x33) & 0x08, 0x08);  // DDRG
    EXPECT_EQ(en->byte(0x2E) & 0x80, 0x80);  // PORTE bit 7
    EXPECT_EQ(en->byte("P1") & 0x0E, 0x0A);  // P9 and P11 from PH1 and PH3
}

TEST_F(EngineBranches, SharedBranchUsesEachMapsOwnRegisters) {
    // Codes 6 and 1 share a branch: P10-P11 sit on PG0-PG1, P48 on PG2; port G is I/O space on the
    // ATmega2560 and data space on the ATmega128.
    struct Map {
        int code;
        const char* mcu;
        std::uint16_t ddrG, portG, portD;
    };
    for (const Map& m : {Map{6, "atmega2560", 0x33, 0x34, 0x2B}, Map{1, "atmega128", 0x64, 0x65, 0x32}}) {
        auto e = std::make_unique<Engine>(
            Chip{m.code, m.mcu, 0},
            instructionList({"STARTLD", "LOAD  M0,0", "OT  P1,0", "OT  P1,3", "OT  P6,0", "RET"}));
        ASSERT_TRUE(e->ok()) << e->log();
        Engine& en = *e;
        en->byte("PO1") = 0x09; // P8 on PD0, P11 on PG1
        en->byte("PO6") = 0x01; // P48 on PG2
        en->byte("M0") = 1;
        en->scan();
        EXPECT_EQ(en->byte(m.portD) & 0x01, 0x01) << m.mcu;
        EXPECT_EQ(en->byte(m.portG) & 0x06, 0x06) << m.mcu;
        EXPECT_EQ(en->byte(m.ddrG) & 0x06, 0x06) << m.mcu;
    }
}

TEST_F(EngineBranches, ClassicMapAssemblesOneRelayByteFromTwoPorts) {
    // Code 7: P0-P1 from PG3-PG4 (data space on the ATmega128) with P2-P7 from PE2-PE7; P30 drives PC0.
    auto e =
        std::make_unique<Engine>(Chip{7, "atmega128", 0}, instructionList({"STARTLD", "OT  P3,6", "RET"}));
    ASSERT_TRUE(e->ok()) << e->log();
    Engine& en = *e;
    en->byte("PI0") = 0xFF;
    en->byte("PO3") = 0x40;
    en->byte(0x64) = 0x07; // DDRG: PG0-PG2 are no part of P0
    en->byte(0x22) = 0x03; // DDRE: nor are PE0-PE1
    en->drivePin('G', 3, true);
    en->drivePin('E', 2, true);
    en->drivePin('E', 7, true);
    en->scan();
    EXPECT_EQ(en->byte("P0"), 0x85);
    EXPECT_EQ(en->byte(0x64), 0x07);
    EXPECT_EQ(en->byte(0x22), 0x03);
    EXPECT_EQ(en->byte(0x35) & 0x01, 0x01); // PORTC bit 0
    EXPECT_EQ(en->byte(0x34) & 0x01, 0x01); // DDRC bit 0
}

TEST_F(EngineBranches, RelaysWithoutAnOutputPinStayOffThePort) {
    // Codes 0 and 5: P16 and P17 read PE0 and PE1 but drive nothing.
    for (const Chip& chip : {Chip{0, "atmega128", 0}, Chip{5, "atmega2560", 0}}) {
        auto e = std::make_unique<Engine>(chip, instructionList({"STARTLD", "OT  P2,1", "OT  P2,2", "RET"}));
        ASSERT_TRUE(e->ok()) << e->log();
        Engine& en = *e;
        const std::uint16_t portE = chip.deviceCode == 0 ? 0x23 : 0x2E;
        en->byte("PO2") = 0x06;
        en->byte("PI2") = 0x01;
        en->drivePin('E', 0, true);
        en->scan();
        EXPECT_EQ(en->byte(portE) & 0x07, 0x04) << chip.mcu;
        EXPECT_TRUE(en->bit("P2", 0)) << chip.mcu;
    }
}

TEST_F(EngineBranches, WholeByteInputsIgnoreTheMasks) {
    // Code 24 reads port F into P0 whatever PI0 says and makes the port an input.
    auto e = std::make_unique<Engine>(Chip{24, "atmega2560", 0}, instructionList({"RET"}));
    ASSERT_TRUE(e->ok()) << e->log();
    Engine& en = *e;
    en->byte(0x30) = 0xFF; // DDRF
    en->drivePin('F', 1, true);
    en->drivePin('J', 7, true);
    en->drivePin('G', 2, true);
    en->scan();
    EXPECT_EQ(en->byte("P0"), 0x02);
    EXPECT_EQ(en->byte(0x30), 0x00);
    EXPECT_EQ(en->byte("P3"), 0x82); // PJ7, and PG2 on bit 1
}

TEST_F(EngineBranches, StatusLedFollowsF64WhateverTheMasks) {
    auto e = std::make_unique<Engine>(Chip{23, "atmega2560", 0},
                                      instructionList({"STARTLD", "LOAD  M0,0", "OT  F8,0", "RET"}));
    ASSERT_TRUE(e->ok()) << e->log();
    Engine& en = *e;
    for (const bool on : {true, false}) {
        en->byte("M0") = on ? 1 : 0;
        en->scan();
        EXPECT_EQ(en->byte(0x25) & 0x01, on ? 1 : 0);
        EXPECT_EQ(en->byte(0x24) & 0x01, 0x01);
    }
}

TEST_F(EngineBranches, LargeEdgeMemoryIsPresetWhole) {
    // The QXP43A family keeps 4096 one-shot bits: 512 bytes of edge memory before S0.
    auto e =
        std::make_unique<Engine>(Chip{21, "atmega2560", 0},
                                 instructionList({"STARTLD", "LOAD  M0,0", "DF  X511,7", "OT  M1,0", "RET"}));
    ASSERT_TRUE(e->ok()) << e->log();
    Engine& en = *e;
    const std::uint16_t from = en->address("XB0");
    const std::uint16_t to = en->address("S0");
    ASSERT_EQ(to - from, 512);
    en->byte("F0") = 0x02;
    en->byte("M0") = 1; // already on at the first scan: no pulse
    en->scan();
    for (std::uint16_t a = from; a < to; ++a) {
        ASSERT_EQ(en->byte(a), 0xFF) << std::hex << a;
    }
    EXPECT_FALSE(en->bit("M1", 0));
    en->byte("M0") = 0;
    en->scan();
    en->byte("M0") = 1;
    en->scan();
    EXPECT_TRUE(en->bit("M1", 0));
}

} // namespace
} // namespace kq::scancode::test
