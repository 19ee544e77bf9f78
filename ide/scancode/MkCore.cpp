// The ladder runtime core source: register maps, macros, subroutines, the scan and time base; the I/O
// refresh routines are in MkCoreRefresh.
#include "ide/scancode/MkCore.h"

#include "ide/scancode/MkCoreRefresh.h"
#include "ide/scancode/MkCoreText.h"
#include "platform/WholeFile.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace kq::MkCore {

namespace {

using namespace detail;

// Builds the AVR assembler source of the ladder runtime as one text, piece by piece: register
// names and includes, the port macros with the refresh routines that use them, the one-shot,
// counter and BCD subroutines, and the scan. The text is built once and kept, and WriteLadderCore
// puts it into a program folder. In the generated code MAIN_LOOP runs one scan per call, and
// TIMER_COUNT leaves it time flags in F1. The routines hand values to one another in the registers
// named here and save none of them, so a new use of a register has to be checked against the
// callers.
void header(Text& t) {
    t << " NAME KELDAR_LADDER"
      << " COL 150"
      << " LSTMAC+"
      << "";
    t << "$VRLDREN.$$$"
      << "";
    // These codes must stay the same as in isExtended of MkCoreRefresh, which picks IN/OUT or
    // LDS/STS by them.
    t << " IF " + condition({3, 4, 5, 6, 11, 21, 22, 23, 24});
    const char* ioPorts = "ABCDEFG";
    for (int i = 0; ioPorts[i]; ++i) {
        // PIN, DDR and PORT of a port are neighbours, three addresses per port: port C (i = 2)
        // gets 6, 7 and 8.
        t << std::string("PIN") + ioPorts[i] + " VAR " + hex2(3 * i);
        t << std::string("DDR") + ioPorts[i] + " VAR " + hex2(3 * i + 1);
        t << std::string("PORT") + ioPorts[i] + " VAR " + hex2(3 * i + 2);
    }
    const char* dataPorts = "HJKL";
    const char* const regNames[3] = {"PIN", "DDR", "PORT"};
    for (int i = 0; dataPorts[i]; ++i) {
        for (int r = 0; r < 3; ++r) {
            // Port J (i = 1) gets 103H to 105H. The text below writes the leading 1 itself and
            // takes two digits from the low byte, so it holds for addresses 100H to 1FFH.
            const int address = 0x100 + 3 * i + r;
            t << std::string("#define ") + regNames[r] + dataPorts[i] + " 1" +
                     std::string(1, "0123456789ABCDEF"[(address >> 4) & 15]) +
                     "0123456789ABCDEF"[address & 15] + "H";
        }
    }
    t << "SREG VAR 3FH"
      << "RAMPZ VAR 3BH"
      << "EXTMAP VAR 1";
    t << "#define TIME_DIV 21f0h"
      << "#define TIME_DIV2 21f1h"
      << "#define H0 21f2h";
    t << " ELSE";
    t << "SREG VAR 3FH"
      << "RAMPZ VAR 3BH"
      << "EXTMAP VAR 0";
    t << "PORTA VAR 1BH"
      << "DDRA VAR 1AH"
      << "PINA VAR 19H";
    t << "PORTB VAR 18H"
      << "DDRB VAR 17H"
      << "PINB VAR 16H";
    t << "PORTC VAR 15H"
      << "DDRC VAR 14H"
      << "PINC VAR 13H";
    t << "PORTD VAR 12H"
      << "DDRD VAR 11H"
      << "PIND VAR 10H";
    t << "PORTE VAR 03H"
      << "DDRE VAR 02H"
      << "PINE VAR 01H";
    // IN and OUT reach no further than 3FH, so DDRF, PORTF and all of port G need LDS and STS
    // here; RegisterMap::dataSpace makes the same split.
    t << "PINF VAR 00H"
      << "#define DDRF 61H"
      << "#define PORTF 62H";
    t << "#define PING 63H"
      << "#define DDRG 64H"
      << "#define PORTG 65H";
    t << "#define TIME_DIV 10f0h"
      << "#define TIME_DIV2 10f1h"
      << "#define H0 10f2h";
    t << " ENDIF"
      << "";
    // NOW and A to H must stay in R16 or above, because ANDI, ORI, CPI and LDI do not work on
    // lower registers. BIN2BCD also relies on D, E and F being R20 to R22.
    const char* regs[][2] = {{"LOADSTACK", "R0"}, {"TREESTACK", "R1"}, {"NOW", "R16"}, {"A", "R17"},
                             {"B", "R18"},        {"C", "R19"},        {"D", "R20"},   {"E", "R21"},
                             {"F", "R22"},        {"G", "R23"},        {"H", "R24"},   {"FLAG1", "R25"},
                             {"XL", "R26"},       {"XH", "R27"},       {"YL", "R28"},  {"YH", "R29"},
                             {"ZL", "R30"},       {"ZH", "R31"}};
    for (const auto& r : regs) {
        t << std::string("#define ") + r[0] + " " + r[1];
    }
    t << "";
    struct Table {
        std::initializer_list<int> codes;
        const char* file;
    };
    // Each code stands in one list, so a model pulls in a single table; a new code needs an entry
    // here too.
    for (const Table& table : {Table{{0, 1, 7}, "TBL520.INC"}, Table{{2, 10}, "TBL590.INC"},
                               Table{{3, 5, 6, 11, 24}, "TBL620.INC"}, Table{{4}, "TBL705.INC"},
                               Table{{20}, "TBL41A.INC"}, Table{{21, 22, 23}, "TBL43A.INC"}}) {
        t << " IF " + condition(table.codes) << std::string("$") + table.file << " ENDIF";
    }
    t << ""
      << "$QX4MAC.INC"
      << "";
    t << " RSEG MAINPROG";
    // The two jumps come first, so both entries keep their place however much the code behind them
    // grows. JMP takes four bytes, which puts the time base entry 4 bytes after the scan entry.
    t << " JMP MAIN_LOOP"
      << " JMP TIMER_COUNT"
      << "";
    // The included file runs straight on into this RET, which returns to the CALL in MAIN_LOOP.
    t << "PLC_MACRO:"
      << "$KLOUT2.$$$"
      << " RET"
      << "";
    for (int i = 0; i < 4; ++i) {
        t << "#define EOUT" + std::to_string(i) + " 800" + std::to_string(i) + "H";
    }
    // EIN follows EOUT directly: EIN0 is 8004H, EIN3 is 8007H.
    for (int i = 0; i < 4; ++i) {
        t << "#define EIN" + std::to_string(i) + " 800" + std::to_string(i + 4) + "H";
    }
    t << "";
}

// Writes the same macro twice, COMBINE for ports reached by IN/OUT and COMBINE2 for ports in data
// space. The arguments are the relay byte number, the port letter and the mask of relay bits that
// sit on that port.
void outputMacros(Text& t) {
    for (const bool data : {false, true}) {
        const std::string in = data ? " LDS " : " IN ";
        const std::string out = data ? " STS " : " OUT ";
        t << std::string(data ? "COMBINE2" : "COMBINE") + " MACRO"
          << " LOCAL M_Q";
        t << " LDS A,LWRD(PO\\1)"
          << " ANDI A,\\3"
          << " BREQ M_Q";
        // With PO = 0FH, PI = 01H and P = 03H, B becomes 02H: a bit set in both masks is driven
        // low. Port bits outside A keep their state.
        t << " LDS B,LWRD(PI\\1)"
          << " COM B"
          << " LDS C,LWRD(P\\1)"
          << " AND B,C"
          << " AND B,A";
        t << in + "C,PORT\\2"
          << " COM A"
          << " AND C,A"
          << " COM A"
          << " OR C,B" << out + "PORT\\2,C";
        // The direction follows the level, so a pin that turns into an output already carries its
        // value.
        t << in + "C,DDR\\2"
          << " OR C,A" << out + "DDR\\2,C";
        t << "M_Q:"
          << " ENDM"
          << "";
    }
}

void inputMacros(Text& t) {
    for (const bool data : {false, true}) {
        const std::string in = data ? " LDS " : " IN ";
        const std::string out = data ? " STS " : " OUT ";
        t << std::string(data ? "INCOLLECT2" : "INCOLLECT") + " MACRO"
          << " LOCAL M_Q";
        t << " LDS A,LWRD(PI\\1)"
          << " TST A"
          << " BREQ M_Q";
        // Pins named in PI become inputs before they are read; C keeps the inverted mask for the
        // merge below.
        t << " MOV C,A"
          << " COM C" << in + "B,DDR\\2"
          << " AND B,C" << out + "DDR\\2,B";
        // Relay bits outside the mask are kept: PI = F0H, PIN = A5H and P = 0FH give AFH.
        t << " LDS B,LWRD(P\\1)"
          << " AND B,C" << in + "C,PIN\\2"
          << " AND C,A"
          << " OR B,C"
          << " STS LWRD(P\\1),B";
        t << "M_Q:"
          << " ENDM"
          << "";
    }
    // The variant without a mask turns the whole port to input and overwrites the whole relay
    // byte.
    for (const bool data : {false, true}) {
        const std::string in = data ? " LDS " : " IN ";
        const std::string out = data ? " STS " : " OUT ";
        t << std::string(data ? "IN2COLLECT2" : "IN2COLLECT") + " MACRO";
        t << " CLR A" << out + "DDR\\2,A" << in + "A,PIN\\2"
          << " STS LWRD(P\\1),A";
        t << " ENDM"
          << "";
    }
}

// The helpers share their tails: DFN_SUB ends in the DF_ parts, and CTD_SUB in CU_CLR, CU_EDGE0,
// CU_EDGE1 or CU_DONE. A change to one of these parts affects both users.
void subroutines(Text& t) {
    // One-shots: B is the bit, X the one-shot byte, Z its edge-memory byte.
    t << "DF_SUB:"
      << " SBRS NOW,7"
      << " RJMP DF_CLR"
      << " LD A,Z"
      << " AND A,B"
      << " BRNE DF_HELD";
    // Bit 7 of NOW is the condition coming in and the pulse going out. Here it has just come on,
    // so the edge is remembered and the pulse starts.
    t << "DF_SET:"
      << " LD A,Z"
      << " OR A,B"
      << " ST Z,A"
      << " LD A,X"
      << " OR A,B"
      << " ST X,A"
      << " ORI NOW,80H"
      << " RET";
    t << "DF_CLR:"
      << " COM B"
      << " LD A,Z"
      << " AND A,B"
      << " ST Z,A"
      << " LD A,X"
      << " AND A,B"
      << " ST X,A"
      << " ANDI NOW,7FH"
      << " RET";
    // The edge is already remembered: the pulse ends on the second call, and the memory bit stays
    // until the condition goes off.
    t << "DF_HELD:"
      << " COM B"
      << " LD A,X"
      << " AND A,B"
      << " ST X,A"
      << " ANDI NOW,7FH"
      << " RET"
      << "";
    // The same edge logic with the condition inverted: bit 7 on re-arms, and the first call with
    // it off gives the pulse.
    t << "DFN_SUB:"
      << " SBRC NOW,7"
      << " RJMP DF_CLR"
      << " LD A,Z"
      << " AND A,B"
      << " BRNE DF_HELD"
      << " RJMP DF_SET"
      << "";

    // Counters: X counter word, C:B preset (low, high), H:G done byte, D:E edge byte, F the bit.
    const auto counterHead = [&](const std::string& p) {
        t << " MOV ZL,E"
          << " MOV ZH,D";
        // Bit 7 of NOW is the reset: when set, control falls through into the reset code that the
        // caller writes next.
        t << " SBRS NOW,7"
          << " RJMP " + p + "_CNT";
    };
    t << "CTU_SUB:";
    counterHead("CU");
    // Reset zeroes the count and runs on into CU_CLR, which clears the edge bit and the done bit.
    t << " CLR A"
      << " ST X+,A"
      << " ST X,A";
    t << "CU_CLR:"
      << " COM F"
      << " LD A,Z"
      << " AND A,F"
      << " ST Z,A";
    t << " MOV ZL,G"
      << " MOV ZH,H"
      << " LD A,Z"
      << " AND A,F"
      << " ST Z,A"
      << " RET";
    // Bit 7 of FLAG1 is the count input; while it is off, CU_EDGE0 clears the edge bit so that the
    // next rise counts.
    t << "CU_CNT:"
      << " SBRC FLAG1,7"
      << " RJMP CU_IN";
    t << "CU_EDGE0:"
      << " COM F"
      << " LD A,Z"
      << " AND A,F"
      << " ST Z,A"
      << " RET";
    t << "CU_IN:"
      << " LD A,Z"
      << " AND A,F"
      << " BREQ CU_1"
      << " RET";
    // Once done, the counter ignores further edges until it is reset.
    t << "CU_1:"
      << " MOV ZL,G"
      << " MOV ZH,H"
      << " LD A,Z"
      << " AND A,F"
      << " BREQ CU_2"
      << " RET";
    // Z serves as scratch for the 16-bit add, so the done and edge addresses must be loaded into
    // it again afterwards. X ends on the low byte.
    t << "CU_2:"
      << " LD ZL,X+"
      << " LD ZH,X"
      << " ADIW ZL,1"
      << " ST X,ZH"
      << " ST -X,ZL";
    t << " CP ZL,C"
      << " CPC ZH,B"
      << " BRNE CU_EDGE1";
    // Falls into CU_EDGE1, since the edge that reached the preset must be remembered as well.
    t << "CU_DONE:"
      << " MOV ZL,G"
      << " MOV ZH,H"
      << " LD A,Z"
      << " OR A,F"
      << " ST Z,A";
    t << "CU_EDGE1:"
      << " MOV ZL,E"
      << " MOV ZH,D"
      << " LD A,Z"
      << " OR A,F"
      << " ST Z,A"
      << " RET"
      << "";

    t << "CTD_SUB:";
    counterHead("CD");
    // Reset loads the preset, low byte first, where the up counter starts from zero.
    t << " ST X+,C"
      << " ST X,B"
      << " RJMP CU_CLR";
    t << "CD_CNT:"
      << " SBRS FLAG1,7"
      << " RJMP CU_EDGE0";
    t << " LD A,Z"
      << " AND A,F"
      << " BREQ CD_1"
      << " RET";
    // A count of zero is not taken below zero; the edge is recorded and nothing else changes.
    t << "CD_1:"
      << " LD ZL,X+"
      << " LD ZH,X"
      << " MOV A,ZL"
      << " OR A,ZH"
      << " BREQ CU_EDGE1";
    // ST leaves the flags alone, so BRNE still tests the subtraction. From 3, the third edge
    // reaches zero and sets the done bit.
    t << " SBIW ZL,1"
      << " ST X,ZH"
      << " ST -X,ZL"
      << " BRNE CU_EDGE1"
      << " RJMP CU_DONE"
      << "";

    // 16-bit value in C:B to packed BCD in F:E:D, by shift and add 3 over the register file.
    t << "BIN2BCD:"
      << " LDI G,16"
      << " CLR D"
      << " CLR E"
      << " CLR F"
      << " CLR ZH";
    // The return after the sixteenth shift comes before the correction, which must not follow the
    // last shift.
    t << "BB_1:"
      << " LSL B"
      << " ROL C"
      << " ROL D"
      << " ROL E"
      << " ROL F"
      << " DEC G"
      << " BRNE BB_2"
      << " RET";
    // Registers can be read as data at their own number: counting down from 23, Z visits F (22), E
    // (21) and D (20). ZH was cleared for this.
    t << "BB_2:"
      << " LDI ZL,23";
    // A digit of 5 or more gets 3 added before the next shift: 05H becomes 08H, and the shift
    // makes it 10H. Bit 3 or bit 7 of the trial sum shows whether to keep it.
    t << "BB_3:"
      << " LD A,-Z"
      << " SUBI A,-03H"
      << " SBRC A,3"
      << " ST Z,A"
      << " LD A,Z"
      << " SUBI A,-30H"
      << " SBRC A,7"
      << " ST Z,A"
      << " CPI ZL,20"
      << " BRNE BB_3"
      << " RJMP BB_1"
      << "";
}

void scanRoutines(Text& t) {
    // F4 counts the overflows of F3; STS does not touch the flags, so BRNE still sees the result
    // of INC.
    t << "TIMER_COUNT:"
      << " LDS A,LWRD(F3)"
      << " INC A"
      << " STS LWRD(F3),A"
      << " BRNE TC_1";
    t << " LDS A,LWRD(F4)"
      << " INC A"
      << " STS LWRD(F4),A";
    t << "TC_1:"
      << " LDS A,LWRD(F1)"
      << " ORI A,01H"
      << " STS LWRD(F1),A";
    // Bit 0 of F1 is set on every call, bit 1 on every tenth and bit 2 on every hundredth. BRSH
    // also brings a divider that starts above 10 back to zero.
    t << " LDS A,TIME_DIV"
      << " INC A"
      << " STS TIME_DIV,A"
      << " CPI A,10"
      << " BRSH TC_2"
      << " RET";
    t << "TC_2:"
      << " CLR A"
      << " STS TIME_DIV,A";
    t << " LDS A,LWRD(F1)"
      << " ORI A,02H"
      << " STS LWRD(F1),A";
    t << " LDS A,TIME_DIV2"
      << " INC A"
      << " STS TIME_DIV2,A"
      << " CPI A,10"
      << " BRSH TC_3"
      << " RET";
    t << "TC_3:"
      << " CLR A"
      << " STS TIME_DIV2,A";
    t << " LDS A,LWRD(F1)"
      << " ORI A,04H"
      << " STS LWRD(F1),A"
      << " RET"
      << "";

    // Clears just the relays that are set in the output masks, so input relays keep their state.
    t << "ALLOUTPUTOFF:";
    for (int n = 0; n < 8; ++n) {
        const std::string s = std::to_string(n);
        t << " LDS A,LWRD(PO" + s + ")"
          << " COM A"
          << " LDS B,LWRD(P" + s + ")"
          << " AND B,A"
          << " STS LWRD(P" + s + "),B";
    }
    t << " RET"
      << "";

    // F2 counts scans, so its bit 0 changes every scan and bit 1 every second one.
    t << "SPECIAL_RELAY:"
      << " LDS A,LWRD(F2)"
      << " INC A"
      << " STS LWRD(F2),A"
      << " RET"
      << "";

    // F0 moves one step per running scan: 02H, 4AH, 42H, 86H, then 82H for good. Bit 3 is thus on
    // in the first scan alone and bit 2 in the third alone. Other values stay as they are.
    t << "FIRST_FLAG:"
      << " LDS A,LWRD(F0)"
      << " CPI A,82H"
      << " BREQ FF_Q";
    // Both calls use A, so the new state is loaded after them.
    t << " CPI A,02H"
      << " BRNE FF_1"
      << " RCALL FPM_CLEAR"
      << " RCALL XB_SETALL"
      << " LDI A,4AH"
      << " RJMP FF_S";
    t << "FF_1:"
      << " CPI A,4AH"
      << " BRNE FF_2"
      << " LDI A,42H"
      << " RJMP FF_S";
    t << "FF_2:"
      << " CPI A,42H"
      << " BRNE FF_3"
      << " LDI A,86H"
      << " RJMP FF_S";
    t << "FF_3:"
      << " CPI A,86H"
      << " BRNE FF_Q"
      << " LDI A,82H";
    t << "FF_S:"
      << " STS LWRD(F0),A";
    t << "FF_Q:"
      << " RET"
      << "";

    t << "FPM_CLEAR:"
      << " LDI XL,LOW(FPM0)"
      << " LDI XH,HIGH(FPM0)"
      << " CLR A"
      << " LDI B,8";
    t << "FC_1:"
      << " ST X+,A"
      << " DEC B"
      << " BRNE FC_1"
      << " RET"
      << "";

    // The whole address is compared, so an edge memory of 256 bytes or more is preset completely.
    t << "XB_SETALL:"
      << " LDI XL,LOW(XB0)"
      << " LDI XH,HIGH(XB0)"
      << " LDI A,0FFH";
    // The store comes before the test, so S0 must lie above XB0.
    t << "XB_1:"
      << " ST X+,A"
      << " CPI XL,LOW(S0)"
      << " BRNE XB_1"
      << " CPI XH,HIGH(S0)"
      << " BRNE XB_1"
      << " RET"
      << "";

    // A forced relay takes its forced value; relays without a mask bit keep their own.
    for (const char* kind : {"INPUT", "OUTPUT"}) {
        const std::string mask = std::string(kind) == "INPUT" ? "PI" : "PO";
        const std::string p = std::string(kind) == "INPUT" ? "IF_" : "OF_";
        t << std::string(kind) + "_FORCE:";
        for (int n = 0; n < 8; ++n) {
            const std::string s = std::to_string(n);
            const std::string l = p + s;
            t << " LDS B,LWRD(FPM" + s + ")"
              << " TST B"
              << " BREQ " + l;
            // Each pass forces just the relays in its own mask, so a byte shared by inputs and
            // outputs is handled in two halves.
            t << " LDS A,LWRD(" + mask + s + ")"
              << " AND B,A"
              << " BREQ " + l;
            t << " LDS A,LWRD(FPD" + s + ")"
              << " AND A,B"
              << " COM B"
              << " LDS C,LWRD(P" + s + ")"
              << " AND C,B"
              << " OR C,A"
              << " STS LWRD(P" + s + "),C";
            t << l + ":";
        }
        t << " RET"
          << "";
    }

    // Bit 7 of F15 stops the program: outputs are switched off and written, and neither inputs nor
    // ladder run.
    t << "MAIN_LOOP:"
      << " LDS A,LWRD(F15)"
      << " SBRS A,7"
      << " RJMP THISISRUNMODE2";
    t << " RCALL ALLOUTPUTOFF"
      << " RCALL OUTPUT_REFLASH"
      << " RET";
    // The order matters: inputs are forced before the ladder reads them, and outputs after the
    // ladder has set them but before they reach the pins.
    t << "THISISRUNMODE2:"
      << " RCALL FIRST_FLAG"
      << " RCALL INPUT_REFLASH"
      << " RCALL INPUT_FORCE"
      << " RCALL SPECIAL_RELAY"
      << " CALL PLC_MACRO"
      << " RCALL OUTPUT_FORCE"
      << " RCALL OUTPUT_REFLASH";
    // The time flags are dropped after the ladder has run, so it sees a tick in one scan.
    t << " LDS A,LWRD(F1)"
      << " ANDI A,0F8H"
      << " STS LWRD(F1),A"
      << " RET"
      << "";
}

std::string buildText() {
    Text t;
    header(t);
    outputMacros(t);
    // One counter runs through both refresh routines, so their RF_ labels never clash.
    int label = 0;
    OutputRefreshRoutine(t, label);
    t << "";
    inputMacros(t);
    InputRefreshRoutine(t, label);
    t << "";
    subroutines(t);
    scanRoutines(t);
    t << " END";
    return t.str();
}

} // namespace

const std::string& LadderCoreText() {
    // Built on the first call; the reference stays valid until the program ends.
    static const std::string text = buildText();
    return text;
}

void WriteLadderCore(const std::filesystem::path& programFolder) {
    // A folder that cannot be written shows up as the assembler's missing source.
    platform::writeFileAtomic(programFolder / kCoreSourceName, LadderCoreText());
}

} // namespace kq::MkCore
