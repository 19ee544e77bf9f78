// kqsingle and kqdouble as the IDE runs them, and their machine code against binutils-avr.
#include "tools/kqdouble/tests/ToolRun.h"
#include "tools/kqsingle/AvrInstructions.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace kq::linker {
namespace {

using testing::readHexLikeTheIde;
using testing::runIn;

// Runs the built tools as separate processes and judges them by exit status, files left behind and
// bytes produced. One test feeds the same instruction list to binutils and to kqsingle plus
// kqdouble, links both at one address and compares the code byte for byte. The fixture tests
// replay a ladder build in a temporary folder: SetUp writes the main source and two of its
// includes, and each test adds KLOUT2.$$$ before it assembles. The linker step reads the object
// file that the assembler step wrote, so the order of the runs matters.
std::string tool(const std::string& name) {
    return (kq::testing::binDir() / name).string();
}

std::string upperCase(std::string s) {
    // The cast to unsigned char matters because `toupper` is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// One instruction line in binutils syntax, and in ours when it is written differently.
struct Line {
    // Instructions start with blanks and labels in the first column, and upper-casing keeps that
    // layout for our assembler.
    std::string gnu;
    std::string ours; // empty: the binutils line in upper case
};

// Every mnemonic in every operand form, with operands at the edges of their fields.
std::vector<Line> instructionList() {
    // Both texts must produce the same number of words line by line, or every later label moves
    // and the comparison reports the wrong place.
    std::vector<Line> out;
    auto add = [&](const std::string& gnu, const std::string& ours = "") { out.push_back({gnu, ours}); };
    auto r = [](int n) { return "r" + std::to_string(n); };
    for (const char* m : {"nop",    "ret", "reti", "sleep", "break", "wdr", "spm", "ijmp", "icall", "eijmp",
                          "eicall", "sec", "clc",  "sez",   "clz",   "sen", "cln", "sev",  "clv",   "ses",
                          "cls",    "seh", "clh",  "set",   "clt",   "sei", "cli", "lpm",  "elpm"}) {
        add(std::string("  ") + m);
    }
    // Registers 0 and 31 clear and set all five bits of a field. Since each pair differs between
    // its two operands, swapped operands change the code.
    const std::pair<int, int> pairs[] = {{0, 31}, {31, 0}, {17, 26}, {5, 16}};
    for (const char* m :
         {"adc", "add", "and", "cp", "cpc", "cpse", "eor", "mov", "mul", "or", "sbc", "sub"}) {
        for (auto [d, s] : pairs) {
            add(std::string("  ") + m + " " + r(d) + ", " + r(s));
        }
    }
    // CLR, LSL, ROL and TST are two-operand instructions with the same register twice (EOR, ADD,
    // ADC and AND), so one number has to fill both fields.
    for (const char* m : {"asr", "com", "dec", "inc", "lsr", "neg", "pop", "push", "ror", "swap", "clr",
                          "lsl", "rol", "tst"}) {
        for (int d : {0, 31, 16, 9}) {
            add(std::string("  ") + m + " " + r(d));
        }
    }
    // The immediate forms reach r16 to r31 only. 5AH and A5H have unlike halves, so exchanged
    // nibbles of the split constant show up.
    for (const char* m : {"andi", "cpi", "ldi", "ori", "sbci", "sbr", "subi", "cbr"}) {
        for (int d : {16, 31, 23}) {
            for (int k : {0, 255, 0x5A, 0xA5}) {
                add(std::string("  ") + m + " " + r(d) + ", " + std::to_string(k));
            }
        }
    }
    add("  ser r16");
    add("  ser r31");
    for (const char* m : {"adiw", "sbiw"}) {
        // ADIW and SBIW take just these four register pairs and a constant from 0 to 63.
        for (int d : {24, 26, 28, 30}) {
            for (int k : {0, 63, 0x2A}) {
                add(std::string("  ") + m + " " + r(d) + ", " + std::to_string(k));
            }
        }
    }
    // MOVW copies register pairs and encodes half the register number, so both operands are even.
    for (auto [d, s] : {std::pair{0, 30}, {30, 0}, {16, 2}}) {
        add("  movw " + r(d) + ", " + r(s));
    }
    add("  muls r16, r31");
    add("  muls r31, r16");
    // These four multiplications have three-bit register fields, r16 to r23, while MULS above
    // reaches r31.
    for (const char* m : {"mulsu", "fmul", "fmuls", "fmulsu"}) {
        add(std::string("  ") + m + " r16, r23");
        add(std::string("  ") + m + " r23, r16");
    }
    for (int a : {0, 63, 0x25}) {
        add("  in r0, " + std::to_string(a));
        add("  in r31, " + std::to_string(a));
        add("  out " + std::to_string(a) + ", r0");
        add("  out " + std::to_string(a) + ", r31");
    }
    // Bit instructions reach the low 32 I/O addresses, unlike IN and OUT with 64.
    for (const char* m : {"sbi", "cbi", "sbic", "sbis"}) {
        for (auto [a, b] : {std::pair{0, 0}, {31, 7}, {0x15, 3}}) {
            add(std::string("  ") + m + " " + std::to_string(a) + ", " + std::to_string(b));
        }
    }
    for (const char* m : {"sbrc", "sbrs", "bst", "bld"}) {
        for (auto [d, b] : {std::pair{0, 0}, {31, 7}, {16, 5}}) {
            add(std::string("  ") + m + " " + r(d) + ", " + std::to_string(b));
        }
    }
    for (int s = 0; s < 8; ++s) {
        add("  bset " + std::to_string(s));
        add("  bclr " + std::to_string(s));
    }
    for (const char* p : {"X", "X+", "-X", "Y", "Y+", "-Y", "Z", "Z+", "-Z"}) {
        // Registers 26 to 31 are left out, because loading or storing a pointer's own register
        // with pre-decrement or post-increment is undefined on AVR.
        for (int d : {0, 17, 25}) {
            add("  ld " + r(d) + ", " + p);
            add(std::string("  st ") + p + ", " + r(d));
        }
    }
    for (const char* p : {"Y", "Z"}) {
        // The displacement's six bits are scattered over the opcode. 0 and 63 clear and set them
        // all, and 2AH alternates them.
        for (int q : {0, 63, 0x2A}) {
            for (int d : {0, 31}) {
                add("  ldd " + r(d) + ", " + p + "+" + std::to_string(q));
                add(std::string("  std ") + p + "+" + std::to_string(q) + ", " + r(d));
            }
        }
    }
    for (int k : {0, 0xFFFF, 0x1234}) {
        for (int d : {0, 31}) {
            add("  lds " + r(d) + ", " + std::to_string(k));
            add("  sts " + std::to_string(k) + ", " + r(d));
        }
    }
    // LWRD keeps the low 16 bits, so 7FFF1234H becomes 1234H and 7FFF0000H+21F2H becomes 21F2H,
    // the plain addresses on the binutils side.
    add("  lds r17, 0x1234", " LDS R17,LWRD 7FFF1234H"); // a memory operand of the ladder macros
    add("  sts 0x21f2, r16", " STS LWRD(7FFF0000H+21f2h),R16");
    for (const char* m : {"lpm", "elpm"}) {
        for (int d : {0, 31}) {
            add(std::string("  ") + m + " " + r(d) + ", Z");
            add(std::string("  ") + m + " " + r(d) + ", Z+");
        }
    }
    // Jumps, calls and branches to labels on both sides, at the ends of their reach.
    add("BACK:");
    // BACK to FWD spans 50 words. The first branch to FWD sits at word 1 and covers 50 - 2 = 48 of
    // the 63 words allowed, so instructions added in between use up the remaining 15.
    for (const char* m : {"breq", "brne", "brcs", "brcc", "brsh", "brlo", "brmi", "brpl", "brge", "brlt",
                          "brhs", "brhc", "brts", "brtc", "brvs", "brvc", "brie", "brid"}) {
        add(std::string("  ") + m + " BACK");
        add(std::string("  ") + m + " FWD");
    }
    add("  brbs 3, BACK");
    add("  brbc 6, FWD");
    add("  rjmp BACK");
    add("  rcall FWD");
    add("  jmp BACK");
    add("  call FWD");
    add("  jmp 0x3FFFFE", " JMP 1FFFFFH"); // binutils takes byte addresses, we take word addresses
    add("  call 0x20000", " CALL 10000H");
    // Labels are byte addresses in binutils and word addresses here, hence the factor 2.
    add("  ldi r30, lo8(TABLE)", " LDI R30,LOW(TABLE*2)");
    add("  ldi r31, hi8(TABLE)", " LDI R31,HIGH(TABLE*2)");
    add("FWD:");
    add("  nop");
    // Branch reach: -64 and +63 words, RJMP/RCALL -2048 and +2047 words.
    add("B64:");
    // BRBS lands on word 63 behind B64, so its distance is 0 - 64 = -64. BRBC at word 64 counts
    // from 65, and 63 more NOPs put F63 at word 128, a distance of 63.
    for (int i = 0; i < 63; ++i) {
        add("  nop");
    }
    add("  brbs 0, B64");
    add("  brbc 0, F63");
    for (int i = 0; i < 63; ++i) {
        add("  nop");
    }
    add("F63:");
    add("R2K:");
    // The same scheme for twelve bits: RJMP at word 2047 goes back 2048 words, and RCALL at word
    // 2048 goes from 2049 to F2K at 4096, which is 2047.
    for (int i = 0; i < 2047; ++i) {
        add("  nop");
    }
    add("  rjmp R2K");
    add("  rcall F2K");
    for (int i = 0; i < 2047; ++i) {
        add("  nop");
    }
    add("F2K:");
    add("TABLE:");
    add("  nop");
    return out;
}

std::vector<std::uint8_t> readBinary(const std::filesystem::path& p) {
    const std::string s = kq::testing::readFile(p);
    return {s.begin(), s.end()};
}

TEST(ToolsAgainstBinutils, EveryMnemonicAndOperandFormEncodesIdentically) {
    const std::string as = testing::onPath("avr-as");
    const std::string ld = testing::onPath("avr-ld");
    const std::string objcopy = testing::onPath("avr-objcopy");
    // All three programs are needed for the reference image, so the test is skipped rather than
    // failed when one is absent.
    if (as.empty() || ld.empty() || objcopy.empty()) {
        GTEST_SKIP() << "binutils-avr is not installed";
    }
    const auto lines = instructionList();
    // The list must reach every instruction the assembler knows.
    std::set<std::string> used;
    std::string gnu;
    std::string ours = " NAME CHECK\n RSEG MAINPROG\n";
    for (const auto& l : lines) {
        gnu += l.gnu + "\n";
        ours += (l.ours.empty() ? upperCase(l.gnu) : l.ours) + "\n";
        std::istringstream words(l.gnu);
        std::string first;
        words >> first;
        // Label lines put names such as `BACK:` into the set too, which does no harm because the
        // set is searched by mnemonic.
        used.insert(upperCase(first));
    }
    ours += " END\n";
    // An instruction added to the assembler's table fails here until the list above covers it.
    for (const auto* def : assembler::allInstructions()) {
        EXPECT_TRUE(used.count(def->mnemonic)) << def->mnemonic << " is not in the list";
    }

    kq::testing::TempDir dir;
    const std::string folder = dir.path().string();
    dir.write("gnu.s", gnu);
    dir.write("check.s90", ours);
    const char* placement = "1C124"; // above 64 KB, so that JMP and the HEX addresses use their high bits
    auto ran = runIn(folder, as, {"-mmcu=atmega2560", "gnu.s", "-o", "gnu.o"});
    ASSERT_EQ(ran.status, 0) << ran.output;
    // Both linkers must place the code at the same address, since JMP, CALL and the LDI of TABLE
    // contain absolute addresses.
    ran = runIn(folder, ld, {"-mavr6", std::string("-Ttext=0x") + placement, "gnu.o", "-o", "gnu.elf"});
    ASSERT_EQ(ran.status, 0) << ran.output;
    // The raw .text bytes have no header or addresses, so they compare directly with the data read
    // from our HEX file.
    ran = runIn(folder, objcopy, {"-O", "binary", "-j", ".text", "gnu.elf", "gnu.bin"});
    ASSERT_EQ(ran.status, 0) << ran.output;

    ran = runIn(folder, tool("kqsingle"), {"check", "-v3"});
    ASSERT_EQ(ran.status, 0) << ran.output;
    ran = runIn(
        folder, tool("kqdouble"),
        {"check.R90", "-Fintel-standard", "-o", "check.hex", std::string("-Z(CODE)MAINPROG=") + placement});
    ASSERT_EQ(ran.status, 0) << ran.output;
    std::vector<std::uint8_t> ourBytes;
    std::string error;
    ASSERT_TRUE(readHexLikeTheIde(dir.read("check.hex"), ourBytes, error)) << error;
    const auto theirs = readBinary(dir / "gnu.bin");
    // Stops the test on unequal sizes, because the loop below uses one index for both vectors.
    ASSERT_EQ(ourBytes.size(), theirs.size());
    // Report the first difference with its source line, not just "vectors differ".
    for (std::size_t i = 0; i < theirs.size(); i += 2) {
        if (ourBytes[i] != theirs[i] || ourBytes[i + 1] != theirs[i + 1]) {
            // The offset is printed before the stream switches to hex, so it appears in decimal
            // and the two code words in hexadecimal.
            ADD_FAILURE() << "first difference at byte " << i << ": ours " << std::hex
                          << (ourBytes[i] | (ourBytes[i + 1] << 8)) << ", binutils "
                          << (theirs[i] | (theirs[i + 1] << 8));
            break;
        }
    }
}

// The ladder build's command lines, in a folder of its own as the IDE's program folder.
class IdeCommandLines : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_.path().string();
        // VRLDREN.$$$ defines DEVICEMODEL and is included ahead of the IF that tests it.
        // KLOUT2.$$$, included inside PLC_MACRO, is left for each test to write.
        dir_.write("klcore1.s90",
                   " NAME KELDAR_LADDER\r\n COL 150\r\n LSTMAC+\r\n$VRLDREN.$$$\r\n"
                   " IF (DEVICEMODEL = 3) OR (DEVICEMODEL = 4)\r\nSREG VAR 3FH\r\n ELSE\r\n"
                   "SREG VAR 3FH\r\n ENDIF\r\n#define NOW R16\r\n$QX4MAC.INC\r\n RSEG MAINPROG\r\n"
                   " JMP MAIN_LOOP\r\n JMP TIMER_COUNT\r\nPLC_MACRO\r\n$KLOUT2.$$$\r\n RET\r\n"
                   "TIMER_COUNT\r\n RET\r\nMAIN_LOOP\r\n CALL PLC_MACRO\r\n RET\r\n END\r\n");
        dir_.write("VRLDREN.$$$", "#define DEVICEMODEL 3\r\n");
        // SETOUT expands to three words, SBRS, RJMP and SBI. LOCAL gives each expansion its own
        // M_Q, so two uses in one source do not define the label twice.
        dir_.write("QX4MAC.INC",
                   "SETOUT MACRO\r\n LOCAL M_Q\r\n SBRS NOW,7\r\n RJMP M_Q\r\n SBI \\1,\\2\r\nM_Q\r\n"
                   " ENDM\r\n");
    }

    kq::testing::TempDir dir_;
    std::string folder_;
};

TEST_F(IdeCommandLines, AssembleAndLinkBehindTheImage) {
    dir_.write("KLOUT2.$$$", " SETOUT 5,1 ; __Pos 0001 0001\r\n SETOUT 5,2 ; __Pos 0002 0001\r\n");
    // The trailing argument of a single blank is part of the command line being replayed and must
    // not make the run fail.
    auto ran = runIn(folder_, tool("kqsingle"), {"klcore1", "-L", "-v3", " "});
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(dir_.exists("klcore1.LST"));
    // A run without errors must keep the position comments out of the listing. The failure test
    // below expects to find one beside the faulty line.
    EXPECT_EQ(dir_.read("klcore1.LST").find("__Pos"), std::string::npos);
    // The object is found whatever the case of its name on disk.
    std::filesystem::rename(dir_ / "klcore1.R90", dir_ / "KLCORE1.r90");
    // Image size 4660 (1234H): the IDE appends the last five digits of 10C000H + size.
    ran = runIn(folder_, tool("kqdouble"),
                {"klcore1.R90", "-Fintel-standard", "-o", "QXOUT.HEX", "-Z(CODE)MAINPROG=0D234"});
    ASSERT_EQ(ran.status, 0) << ran.output;
    std::vector<std::uint8_t> code;
    std::string error;
    ASSERT_TRUE(readHexLikeTheIde(dir_.read("QXOUT.HEX"), code, error)) << error;
    ASSERT_GE(code.size(), 8u);
    // Offset 0 jumps to the scan entry, offset 4 to the timer entry, as word addresses of the flash.
    const std::uint32_t base = 0xD234 / 2;
    // D234H / 2 = 691AH. Two JMPs of two words put PLC_MACRO at 691EH, two SETOUTs of three words
    // and a RET put TIMER_COUNT at 6925H, and its one-word RET puts MAIN_LOOP at 6926H.
    const std::uint32_t plc = base + 4, timer = plc + 2 * 3 + 1, main = timer + 1;
    // The targets fit in 16 bits, so the opcode word carries no address bits and the second word
    // is the whole target.
    EXPECT_EQ(code[0] | (code[1] << 8), 0x940C);
    EXPECT_EQ(code[2] | (code[3] << 8), static_cast<int>(main));
    EXPECT_EQ(code[6] | (code[7] << 8), static_cast<int>(timer));
}

TEST_F(IdeCommandLines, FailuresExitNonZeroAndLeaveNoOldOutput) {
    // Bit number 9 does not exist in an I/O register, so the SBI inside the macro cannot be
    // encoded.
    dir_.write("KLOUT2.$$$", " SETOUT 5,9 ; __Pos 0003 0004\r\n");
    // Leftovers of an earlier build: had they survived a failed run, the IDE could take them for
    // fresh results.
    dir_.write("klcore1.R90", "old");
    dir_.write("QXOUT.HEX", "old");
    auto ran = runIn(folder_, tool("kqsingle"), {"klcore1", "-L", "-v3"});
    EXPECT_EQ(ran.status, 1) << ran.output;
    EXPECT_FALSE(dir_.exists("klcore1.R90"));
    const std::string listing = dir_.read("klcore1.LST");
    EXPECT_NE(listing.find("SETOUT 5,9 ; __Pos 0003 0004"), std::string::npos) << listing;
    // The assembler has just removed the object file, so kqdouble fails on opening it and deletes
    // the old HEX file before it returns.
    ran = runIn(folder_, tool("kqdouble"),
                {"klcore1.R90", "-Fintel-standard", "-o", "QXOUT.HEX", "-Z(CODE)MAINPROG=0D234"});
    EXPECT_NE(ran.status, 0);
    EXPECT_FALSE(dir_.exists("QXOUT.HEX"));
    dir_.write("nosuchfile.LST", "old");
    ran = runIn(folder_, tool("kqsingle"), {"nosuchfile", "-L"});
    // Status 2 stands for input or options that cannot be used, as opposed to 1 for errors found
    // in the source.
    EXPECT_EQ(ran.status, 2);
    EXPECT_FALSE(dir_.exists("nosuchfile.LST"));
    ran = runIn(folder_, tool("kqsingle"), {"klcore1", "-Q"});
    EXPECT_EQ(ran.status, 2);
}

} // namespace
} // namespace kq::linker
