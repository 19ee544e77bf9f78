// The ladder macro library: one AVR macro per ladder instruction, written before every ladder assembly.
#include "ide/scancode/MkOrg.h"

#include "platform/WholeFile.h"

#include <fstream>
#include <sstream>

namespace kq::MkOrg {

namespace {

// Operands at or above this value are memory operands; the low word is the data address.
constexpr const char* kIsConst = " < 7FFF0000H";

// Spells the assembler's own reference to macro parameter n, a backslash and the number.
std::string prm(int n) {
    return "\\" + std::to_string(n);
}

// One finished macro without its frame; buildText adds the MACRO and ENDM lines.
struct Macro {
    std::string name;
    std::string body; // lines joined by '\n', each already indented or a label in column 1
};

// Text assembled line by line; "$1".."$6" stand for the macro parameters.
class Body {
public:
    // A placeholder may occur several times in one line. The search can resume at the place just
    // replaced, because the inserted text holds no dollar sign.
    Body& operator<<(const std::string& line) {
        std::string l = line;
        for (int n = 1; n <= 6; ++n) {
            const std::string key = "$" + std::to_string(n);
            for (std::size_t p = l.find(key); p != std::string::npos; p = l.find(key, p)) {
                l.replace(p, key.size(), prm(n));
            }
        }
        text_ += l;
        text_ += '\n';
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// Skips the body when the result bit is 0.
void skipWhenOff(Body& b) {
    // SBRS steps over the jump when bit 7 of NOW, the ladder result, is 1. The calling macro has
    // to declare M_Q as LOCAL and place that label itself.
    b << " SBRS NOW,7"
      << " RJMP M_Q";
}

// Opens an assembly-time IF that the caller must close with ENDIF. The expansion keeps the code of
// one branch, so the choice costs no run time.
void ifConst(Body& b, int p) {
    b << " IF (" + prm(p) + ")" + kIsConst;
}

// Loads a word operand (constant or memory) into two registers.
void loadWord(Body& b, int p, const std::string& lo, const std::string& hi) {
    const std::string x = "$" + std::to_string(p);
    // A constant becomes two immediates, so 1234H puts 34H in lo and 12H in hi; a memory operand
    // is read from its address and the next one. LDI accepts R16 to R31, which limits the
    // registers a caller may name.
    ifConst(b, p);
    b << " LDI " + lo + ",LOW(" + x + ")"
      << " LDI " + hi + ",HIGH(" + x + ")";
    b << " ELSE";
    b << " LDS " + lo + ",LWRD(" + x + ")"
      << " LDS " + hi + ",LWRD((" + x + ")+1)";
    b << " ENDIF";
}

// The registers run from the least to the most significant byte: the constant 12345678H loads 78H,
// 56H, 34H and 12H into r[0] to r[3].
void loadDword(Body& b, int p, const std::string (&r)[4]) {
    const std::string x = "$" + std::to_string(p);
    ifConst(b, p);
    b << " LDI " + r[0] + ",LOW(LWRD(" + x + "))"
      << " LDI " + r[1] + ",HIGH(LWRD(" + x + "))";
    b << " LDI " + r[2] + ",LOW(HWRD(" + x + "))"
      << " LDI " + r[3] + ",HIGH(HWRD(" + x + "))";
    b << " ELSE";
    for (int i = 0; i < 4; ++i) {
        b << " LDS " + r[i] + ",LWRD((" + x + ")+" + std::to_string(i) + ")";
    }
    b << " ENDIF";
}

// Loads the low byte of a constant or memory operand.
void loadByte(Body& b, int p, const std::string& r) {
    const std::string x = "$" + std::to_string(p);
    ifConst(b, p);
    b << " LDI " + r + ",LOW(" + x + ")";
    b << " ELSE";
    b << " LDS " + r + ",LWRD(" + x + ")";
    b << " ENDIF";
}

// Writes the registers to rising addresses, beginning the given number of bytes into operand p;
// incDec uses an offset of 2 to reach the upper word. STS changes no status flags, so callers may
// still test or save them after a store.
void storeBytes(Body& b, int p, std::initializer_list<std::string> regs, int from = 0) {
    const std::string x = "$" + std::to_string(p);
    int i = from;
    for (const std::string& r : regs) {
        b << " STS LWRD((" + x + ")+" + std::to_string(i++) + ")," + r;
    }
}

// Counterpart of storeBytes. There is no constant branch here, so the operand must be a memory
// address.
void loadBytes(Body& b, int p, std::initializer_list<std::string> regs, int from = 0) {
    const std::string x = "$" + std::to_string(p);
    int i = from;
    for (const std::string& r : regs) {
        b << " LDS " + r + ",LWRD((" + x + ")+" + std::to_string(i++) + ")";
    }
}

// Copies the status register to byte F9, where bit 0 is the carry and bit 1 the zero flag. It has
// to come before other arithmetic disturbs the flags, and it overwrites r.
void saveStatus(Body& b, const std::string& r) {
    b << " IN " + r + ",SREG"
      << " STS LWRD(F9)," + r;
}

// Treats one register as a stack of eight bits with the newest in bit 7. ROR makes room and drops
// the oldest bit; what it shifts in is a leftover carry, so BST and BLD replace that with the
// result bit.
void pushResult(Body& b, const std::string& stack) {
    b << " ROR " + stack << " BST NOW,7"
      << " BLD " + stack + ",7";
}

// contact reads both tables with the same index, so entry k here must match entry k of
// kCompareMacros.
const char* const kKeywords[] = {"EQ",  "NE",  "GT",  "LT",  "GE",  "LE",
                                 "DEQ", "DNE", "DGT", "DLT", "DGE", "DLE"};
const char* const kCompareMacros[] = {"CMPEQ",  "CMPNE",  "CMPGT",  "CMPLT",  "CMPGE",  "CMPLE",
                                      "DCMPEQ", "DCMPNE", "DCMPGT", "DCMPLT", "DCMPGE", "DCMPLE"};

// ---- program flow -------------------------------------------------------------------------------

Macro flowGoto() {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    // JMP reaches the whole program memory, so the target need not be near, unlike the short RJMP
    // to M_Q.
    b << " JMP $1"
      << "M_Q:";
    return {"GOTO", b.str()};
}

Macro flowLoop() {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    loadBytes(b, 2, {"ZL", "ZH"});
    // A count that is already 0 is left alone; lowering it would wrap to 0FFFFH.
    b << " MOV A,ZL"
      << " OR A,ZH"
      << " BREQ M_Q"
      << " SBIW ZL,1";
    storeBytes(b, 2, {"ZL", "ZH"});
    // This still tests the zero flag of SBIW, since the stores between change no flags. A count of
    // 3 is stored as 2 and jumps, then as 1 and jumps, then as 0 and falls through.
    b << " BREQ M_Q"
      << " JMP $1"
      << "M_Q:";
    return {"LOOP", b.str()};
}

// For macros that need no local label and no choice between constant and memory; each list entry
// becomes one line.
Macro simple(const std::string& name, std::initializer_list<std::string> lines) {
    Body b;
    for (const std::string& l : lines) {
        b << l;
    }
    return {name, b.str()};
}

Macro flowCalls() {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    b << " CALL $1"
      << "M_Q:";
    return {"CALLS", b.str()};
}

// ---- compares -----------------------------------------------------------------------------------

Macro compareSet(bool dword) {
    // Leaves X and Z one byte past the most significant byte of operands $2 and $3, so that
    // compare can walk down both with pre-decrement loads.
    Body b;
    const int width = dword ? 4 : 2;
    const char* ptr[2][2] = {{"XL", "XH"}, {"ZL", "ZH"}};
    const char* buf[2] = {"CONSTBF0", "CONSTBF1"};
    const char* st[2] = {"X", "Z"};
    for (int k = 0; k < 2; ++k) {
        const int p = k + 2;
        const std::string x = "$" + std::to_string(p);
        ifConst(b, p);
        // A constant has no address, so it is written low byte first into a buffer, CONSTBF0 for
        // the first operand and CONSTBF1 for the second. The post-increment stores bring the
        // pointer to the same end position as in the memory case.
        b << std::string(" LDI ") + ptr[k][0] + ",LOW(" + buf[k] + ")";
        b << std::string(" LDI ") + ptr[k][1] + ",HIGH(" + buf[k] + ")";
        if (dword) {
            b << " LDI A,LOW(LWRD(" + x + "))" << std::string(" ST ") + st[k] + "+,A";
            b << " LDI A,HIGH(LWRD(" + x + "))" << std::string(" ST ") + st[k] + "+,A";
            b << " LDI A,LOW(HWRD(" + x + "))" << std::string(" ST ") + st[k] + "+,A";
            b << " LDI A,HIGH(HWRD(" + x + "))" << std::string(" ST ") + st[k] + "+,A";
        } else {
            b << " LDI A,LOW(" + x + ")" << std::string(" ST ") + st[k] + "+,A";
            b << " LDI A,HIGH(" + x + ")" << std::string(" ST ") + st[k] + "+,A";
        }
        b << " ELSE";
        // A memory operand is compared where it lies; the pointer is set to its address plus 2 or
        // 4.
        b << std::string(" LDI ") + ptr[k][0] + ",LOW((" + x + ")+" + std::to_string(width) + ")";
        b << std::string(" LDI ") + ptr[k][1] + ",HIGH((" + x + ")+" + std::to_string(width) + ")";
        b << " ENDIF";
    }
    return {dword ? "DCMPSET" : "CMPSET", b.str()};
}

// Compare bit = operand 1 <relation> operand 2, unsigned, from the most significant byte down.
Macro compare(const std::string& rel, bool dword) {
    Body b;
    const int bytes = dword ? 4 : 2;
    b << " LOCAL M_Q,M_1";
    // $1 is passed along to keep the operand positions equal; the set-up macro reads $2 and $3.
    b << std::string(" ") + (dword ? "DCMPSET" : "CMPSET") + " $1,$2,$3";
    // Bit 6 of NOW is the compare bit. It starts at 0 and is set at M_1, so a jump to M_Q means
    // false, while reaching M_1 by jump or by falling through means true.
    b << " ANDI NOW,0BFH";
    for (int i = 0; i < bytes; ++i) {
        const bool last = i == bytes - 1;
        b << " LD A,-X"
          << " LD B,-Z";
        if (rel == "EQ") {
            b << " CP A,B"
              << " BRNE M_Q";
        } else if (rel == "NE") {
            // A difference in an upper byte settles the question at once; the last byte is the one
            // that can still prove equality.
            b << " CP A,B" << (last ? " BREQ M_Q" : " BRNE M_1");
        } else if (rel == "GT" || rel == "GE") {
            if (!last) {
                // For 0102H GT 00FFH the upper bytes 01H and 00H decide: not lower and not equal,
                // so the jump goes to M_1 and the low bytes are not looked at. Equal bytes pass on
                // to the next lower pair.
                b << " CP A,B"
                  << " BRLO M_Q"
                  << " BRNE M_1";
            } else if (rel == "GT") {
                // AVR has no single branch for unsigned greater, so the operands are swapped: B at
                // or above A means that A is not greater.
                b << " CP B,A"
                  << " BRSH M_Q";
            } else {
                b << " CP A,B"
                  << " BRLO M_Q";
            }
        } else { // LT, LE
            if (!last) {
                b << " CP A,B"
                  << " BRLO M_1"
                  << " BRNE M_Q";
            } else if (rel == "LT") {
                b << " CP A,B"
                  << " BRSH M_Q";
            } else {
                // Swapped for the same reason: A is at most B unless B is lower than A.
                b << " CP B,A"
                  << " BRLO M_Q";
            }
        }
    }
    b << "M_1:"
      << " ORI NOW,40H"
      << "M_Q:";
    return {std::string(dword ? "DCMP" : "CMP") + rel, b.str()};
}

// ---- contacts -----------------------------------------------------------------------------------

Macro contact(const std::string& name) {
    Body b;
    const bool load = name == "LOAD" || name == "LOADN";
    // AN ends in N as well, but the flag is read in the load branches alone, where it tells LOADN
    // from LOAD.
    const bool negated = name.back() == 'N';
    for (int k = 0; k < 12; ++k) {
        // The first parameter is tested as text during assembly. A relation keyword selects the
        // matching compare macro; anything else ends in the ELSE branch as a bit contact with byte
        // address $1 and bit number $2.
        b << std::string(k == 0 ? " IF" : " ELSEIF") + " \"$1\" = \"" + kKeywords[k] + "\"";
        if (load) {
            // The previous result must be saved before the new contact replaces bit 7 of NOW.
            pushResult(b, "LOADSTACK");
        }
        b << std::string(" ") + kCompareMacros[k] + " $1,$2,$3";
        if (load) {
            b << " BST NOW,6"
              << " BLD NOW,7";
            if (negated) {
                // COM flips the whole byte. Bit 6 changes too, but the next compare clears it
                // before use.
                b << " COM NOW";
            }
        } else if (name == "AN") {
            // An AND contact can turn the result off but not on, and an OR contact the reverse, so
            // each form needs one skip and one mask on bit 7.
            b << " SBRS NOW,6"
              << " ANDI NOW,7FH";
        } else if (name == "ANN") {
            b << " SBRC NOW,6"
              << " ANDI NOW,7FH";
        } else if (name == "IOR") {
            b << " SBRC NOW,6"
              << " ORI NOW,80H";
        } else {
            b << " SBRS NOW,6"
              << " ORI NOW,80H";
        }
    }
    b << " ELSE";
    if (load) {
        pushResult(b, "LOADSTACK");
    }
    b << " LDS A,LWRD($1)";
    if (load) {
        if (negated) {
            // Inverts the copy in A; the byte in memory is not written back.
            b << " COM A";
        }
        b << " BST A,$2"
          << " BLD NOW,7";
    } else if (name == "AN") {
        b << " SBRS A,$2"
          << " ANDI NOW,7FH";
    } else if (name == "ANN") {
        b << " SBRC A,$2"
          << " ANDI NOW,7FH";
    } else if (name == "IOR") {
        b << " SBRC A,$2"
          << " ORI NOW,80H";
    } else {
        b << " SBRS A,$2"
          << " ORI NOW,80H";
    }
    b << " ENDIF";
    return {name, b.str()};
}

Macro stepContact(const std::string& name) {
    Body b;
    b << " LOCAL M_Q";
    const bool load = name == "SLOAD" || name == "SLOADN";
    const bool negated = name == "SLOADN" || name == "SANN" || name == "SIORN";
    if (load) {
        pushResult(b, "LOADSTACK");
        // The load forms start from 0 and then share the code of the OR forms. The clearing must
        // come before CPI, because ANDI would change the flags that the branch reads.
        b << " ANDI NOW,7FH";
    }
    // The current step is kept in one byte, so the low byte of the step number is what counts.
    b << " LDS A,LWRD($1)"
      << " CPI A,LOW($2)";
    if (load || name == "SIOR" || name == "SIORN") {
        b << (negated ? " BREQ M_Q" : " BRNE M_Q") << " ORI NOW,80H";
    } else {
        // The AND forms jump past the clearing when the contact is true: SAN keeps the result if
        // the step is equal, SANN if it differs.
        b << (negated ? " BRNE M_Q" : " BREQ M_Q") << " ANDI NOW,7FH";
    }
    b << "M_Q:";
    return {name, b.str()};
}

Macro coil(const std::string& name) {
    Body b;
    if (name == "OT") {
        // OT writes the bit in both states of the result and therefore has no skip. SETOUT and
        // RSTOUT act on a result of 1 and otherwise leave the bit as it is.
        b << " LDS A,LWRD($1)"
          << " BST NOW,7"
          << " BLD A,$2"
          << " STS LWRD($1),A";
        return {name, b.str()};
    }
    b << " LOCAL M_Q";
    skipWhenOff(b);
    b << " LDS A,LWRD($1)";
    // LOW cuts the inverted mask to one byte, so resetting bit 3 uses 0F7H.
    b << (name == "SETOUT" ? " ORI A,LOW(1 << ($2))" : " ANDI A,LOW(~(1 << ($2)))");
    b << " STS LWRD($1),A"
      << "M_Q:";
    return {name, b.str()};
}

Macro stepOut(const std::string& name) {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    if (name == "STEPOUT") {
        b << " LDI A,LOW($2)"
          << " STS LWRD($1),A";
    } else {
        // Step 0 is stored from whatever step is active. Another step is stored when the byte
        // holds its direct predecessor: step 3 is entered from 2 and ignored from 5.
        b << " IF ($2) = 0"
          << " CLR A"
          << " STS LWRD($1),A"
          << " ELSE";
        b << " LDS A,LWRD($1)"
          << " INC A"
          << " CPI A,LOW($2)"
          << " BRNE M_Q"
          << " STS LWRD($1),A";
        b << " ENDIF";
    }
    b << "M_Q:";
    return {name, b.str()};
}

// ---- timers and counters ------------------------------------------------------------------------

void loadPreset(Body& b, const std::string& lo, const std::string& hi) {
    // Operand 2 is the preset in each timer and counter macro that calls this.
    loadWord(b, 2, lo, hi);
}

// $1 is the count word, $2 the preset, $3 and $4 the byte and bit of the timer contact. The tick
// argument names the bit of F1 that must be set for the count to advance.
Macro onDelay(const std::string& name, int tick) {
    Body b;
    const std::string t = std::to_string(tick);
    b << " LOCAL M_Q,M_CLR";
    b << " SBRS NOW,7"
      << " RJMP M_CLR";
    b << " LDS A,LWRD(F1)"
      << " SBRS A," + t << " RJMP M_Q";
    // Once the contact is on, counting stops and the count keeps its value.
    b << " LDS A,LWRD($3)"
      << " SBRC A,$4"
      << " RJMP M_Q";
    loadBytes(b, 1, {"ZL", "ZH"});
    // At 0FFFFH the addition carries and the store is skipped, so the count stays at its top value
    // and does not wrap to 0.
    b << " ADIW ZL,1"
      << " BRCS M_Q";
    storeBytes(b, 1, {"ZL", "ZH"});
    loadPreset(b, "B", "C");
    // CPC takes in the borrow of the low bytes, which makes this one 16-bit compare. With a preset
    // of 3 the ticks give 1, 2 and 3, and the third goes on to set the contact; A still holds the
    // contact byte read above.
    b << " CP ZL,B"
      << " CPC ZH,C"
      << " BRLO M_Q";
    b << " ORI A,LOW(1 << ($4))"
      << " STS LWRD($3),A"
      << " RJMP M_Q";
    // When the input is off, count and contact are both cleared, so an interrupted delay starts
    // again from 0.
    b << "M_CLR:"
      << " CLR A";
    storeBytes(b, 1, {"A", "A"});
    b << " LDS A,LWRD($3)"
      << " ANDI A,LOW(~(1 << ($4)))"
      << " STS LWRD($3),A";
    b << "M_Q:";
    return {name, b.str()};
}

Macro offDelay(const std::string& name, int tick) {
    Body b;
    const std::string t = std::to_string(tick);
    b << " LOCAL M_Q,M_OFF,M_1";
    b << " SBRS NOW,7"
      << " RJMP M_OFF";
    // While the input is on, each pass reloads the count and holds the contact on, so the delay
    // begins with the first pass that finds the input off.
    loadPreset(b, "B", "C");
    storeBytes(b, 1, {"B", "C"});
    b << " LDS A,LWRD($3)"
      << " ORI A,LOW(1 << ($4))"
      << " STS LWRD($3),A"
      << " RJMP M_Q";
    b << "M_OFF:";
    b << " LDS A,LWRD(F1)"
      << " SBRS A," + t << " RJMP M_Q";
    b << " LDS A,LWRD($3)"
      << " SBRS A,$4"
      << " RJMP M_Q";
    loadBytes(b, 1, {"ZL", "ZH"});
    // The zero test uses B because A must keep the contact byte for the ANDI below. The count is
    // tested before it is lowered, so the contact drops on the tick that finds it at 0.
    b << " MOV B,ZL"
      << " OR B,ZH"
      << " BRNE M_1";
    b << " ANDI A,LOW(~(1 << ($4)))"
      << " STS LWRD($3),A"
      << " RJMP M_Q";
    b << "M_1:"
      << " SBIW ZL,1";
    storeBytes(b, 1, {"ZL", "ZH"});
    b << "M_Q:";
    return {name, b.str()};
}

// $1 to $4 are used as in onDelay; $5 and $6 are the byte and bit that remember that the present
// input has already started its pulse.
Macro pulse(const std::string& name, int tick) {
    Body b;
    const std::string t = std::to_string(tick);
    b << " LOCAL M_Q,M_ON,M_RUN";
    // The running pulse is checked first, so it goes on whatever the input does meanwhile.
    b << " LDS A,LWRD($3)"
      << " SBRC A,$4"
      << " RJMP M_RUN";
    b << " SBRC NOW,7"
      << " RJMP M_ON";
    // With the input off and no pulse running, the memory bit is released, which allows the next
    // start.
    b << " LDS B,LWRD($5)"
      << " ANDI B,LOW(~(1 << ($6)))"
      << " STS LWRD($5),B";
    b << " CLR B";
    storeBytes(b, 1, {"B", "B"});
    b << " RJMP M_Q";
    b << "M_ON:";
    // An input that is still on after its pulse has ended does not start a second one.
    b << " LDS B,LWRD($5)"
      << " SBRC B,$6"
      << " RJMP M_Q";
    b << " ORI B,LOW(1 << ($6))"
      << " STS LWRD($5),B";
    b << " ORI A,LOW(1 << ($4))"
      << " STS LWRD($3),A";
    b << "M_RUN:";
    // The pass that starts the pulse also falls in here, so it can already count a tick. F1 goes
    // to B, which the preset overwrites later.
    b << " LDS B,LWRD(F1)"
      << " SBRS B," + t << " RJMP M_Q";
    loadBytes(b, 1, {"ZL", "ZH"});
    b << " ADIW ZL,1"
      << " BRCS M_Q";
    storeBytes(b, 1, {"ZL", "ZH"});
    loadPreset(b, "B", "C");
    b << " CP ZL,B"
      << " CPC ZH,C"
      << " BRNE M_Q";
    // The count returns to 0 together with the contact, so the next pulse begins from a fresh
    // count.
    b << " CLR B";
    storeBytes(b, 1, {"B", "B"});
    b << " LDS A,LWRD($3)"
      << " ANDI A,LOW(~(1 << ($4)))"
      << " STS LWRD($3),A";
    b << "M_Q:";
    return {name, b.str()};
}

Macro counter(const std::string& name, const std::string& sub) {
    Body b;
    // The operands travel in registers: X takes the address $1, H:G takes $3, D:E takes $4, F the
    // low byte of $5 and B:C the preset. The routine named by sub is called whatever the result
    // bit is, so this assignment must stay in step with what it reads.
    b << " LDI XL,LOW($1)"
      << " LDI XH,HIGH($1)";
    b << " LDI G,LOW($3)"
      << " LDI H,HIGH($3)";
    b << " LDI E,LOW($4)"
      << " LDI D,HIGH($4)";
    b << " LDI F,LOW($5)";
    // The pair is named the other way round than in the timers: C is the low byte and B the high
    // byte.
    loadPreset(b, "C", "B");
    b << " CALL " + sub;
    return {name, b.str()};
}

Macro resetCounter() {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    b << " CLR A";
    storeBytes(b, 1, {"A", "A"});
    // $4 is a ready mask here, not a bit number as in the timers: 04H clears bit 2 in the bytes $2
    // and $3.
    b << " LDS A,LWRD($2)"
      << " ANDI A,LOW(~($4))"
      << " STS LWRD($2),A";
    b << " LDS A,LWRD($3)"
      << " ANDI A,LOW(~($4))"
      << " STS LWRD($3),A";
    b << "M_Q:";
    return {"RSTCNT", b.str()};
}

Macro oneShot(const std::string& name, const std::string& sub) {
    Body b;
    b << " LDI XL,LOW($1)"
      << " LDI XH,HIGH($1)";
    // Z gets the byte at the same offset from XB0 as $1 has from X0, so X0+5 leads to XB0+5.
    b << " LDI ZL,LOW(($1)-X0+XB0)"
      << " LDI ZH,HIGH(($1)-X0+XB0)";
    // The bit number is handed over as a mask, bit 3 as 08H. The call is made in both states of
    // the result.
    b << " LDI B,LOW(1 << ($2))"
      << " CALL " + sub;
    return {name, b.str()};
}

// ---- data moves ---------------------------------------------------------------------------------

Macro plainMove(const std::string& name, int bytes) {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    if (bytes == 1) {
        loadByte(b, 1, "A");
        b << " STS LWRD($2),A";
    } else if (bytes == 2) {
        // The whole source is in registers before the first store, so source and destination may
        // overlap.
        loadWord(b, 1, "A", "B");
        storeBytes(b, 2, {"A", "B"});
    } else {
        const std::string r[4] = {"A", "B", "C", "D"};
        loadDword(b, 1, r);
        storeBytes(b, 2, {"A", "B", "C", "D"});
    }
    b << "M_Q:";
    return {name, b.str()};
}

// Z = address of D[index word p], or a jump to M_ERR when the element lies beyond ENDOFD.
void indexedElement(Body& b, int p) {
    // Clears F65 first, so a valid access removes the error mark of an earlier one.
    b << " LDS A,LWRD(F8)"
      << " ANDI A,0FDH"
      << " STS LWRD(F8),A";
    loadBytes(b, p, {"ZL", "ZH"});
    // Elements are words, so the index is doubled: index 5 gives D0+10. An index of 8000H or more
    // shifts out a carry and is refused.
    b << " LSL ZL"
      << " ROL ZH"
      << " BRCS M_ERR";
    b << " LDI A,LOW(LWRD(D0))"
      << " ADD ZL,A"
      << " LDI A,HIGH(LWRD(D0))"
      << " ADC ZH,A"
      << " BRCS M_ERR";
    // LDI leaves the borrow of the first compare intact for CPC. The address ENDOFD itself is
    // still accepted.
    b << " LDI A,LOW(LWRD(ENDOFD))"
      << " CP A,ZL"
      << " LDI A,HIGH(LWRD(ENDOFD))"
      << " CPC A,ZH"
      << " BRLO M_ERR";
}

void indexedError(Body& b) {
    // The good path jumps over the error code. The failing path arrives here before anything was
    // stored, so the destination keeps its old value.
    b << " RJMP M_Q"
      << "M_ERR:"
      << " LDS A,LWRD(F8)"
      << " ORI A,02H"
      << " STS LWRD(F8),A"
      << "M_Q:";
}

Macro indexedMove(const std::string& name) {
    Body b;
    b << " LOCAL M_Q,M_ERR";
    skipWhenOff(b);
    if (name == "ISWMOV") {
        indexedElement(b, 1);
        b << " LD B,Z+"
          << " LD C,Z";
        storeBytes(b, 2, {"B", "C"});
    } else if (name == "IDWMOV") {
        // The address comes first because its calculation uses A and Z; the value then goes into B
        // and C, which leaves Z ready for the stores.
        indexedElement(b, 2);
        loadWord(b, 1, "B", "C");
        b << " ST Z+,B"
          << " ST Z,C";
    } else {
        indexedElement(b, 1);
        b << " LD B,Z+"
          << " LD C,Z";
        // The second calculation overwrites A and Z, so the word read waits in B and C. It runs
        // after a valid source index, so clearing F65 again hides no error.
        indexedElement(b, 2);
        b << " ST Z+,B"
          << " ST Z,C";
    }
    indexedError(b);
    return {name, b.str()};
}

Macro exchange(const std::string& name, int bytes) {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    for (int i = 0; i < bytes; ++i) {
        const std::string o = std::to_string(i);
        // Both bytes are read before either is written, so two registers are enough for any width.
        b << " LDS A,LWRD(($1)+" + o + ")"
          << " LDS B,LWRD(($2)+" + o + ")";
        b << " STS LWRD(($1)+" + o + "),B"
          << " STS LWRD(($2)+" + o + "),A";
    }
    b << "M_Q:";
    return {name, b.str()};
}

// A fill or group move whose last word would pass the end of the ladder's RAM writes nothing and
// sets F65: a count word is program data, and a run past the end would overwrite the firmware's stack.
void checkRange(Body& b, const std::string& countLo, const std::string& countHi) {
    // Builds the end address $2 + 2 * count in D:A: 10 words from 300H end at 314H. A carry in
    // doubling or adding is refused, as is an end above LADDEREND; an end equal to it passes. A, D
    // and E are overwritten, so the caller must keep its data and count elsewhere.
    b << " MOV A," + countLo << " MOV D," + countHi << " LSL A"
      << " ROL D"
      << " BRCS M_ERR";
    b << " LDI E,LOW($2)"
      << " ADD A,E"
      << " LDI E,HIGH($2)"
      << " ADC D,E"
      << " BRCS M_ERR";
    b << " LDI E,LOW(LWRD(LADDEREND))"
      << " CP E,A"
      << " LDI E,HIGH(LWRD(LADDEREND))"
      << " CPC E,D"
      << " BRLO M_ERR";
}

Macro fill() {
    Body b;
    b << " LOCAL M_Q,M_1,M_ERR";
    skipWhenOff(b);
    loadWord(b, 1, "B", "C");
    loadWord(b, 3, "ZL", "ZH");
    checkRange(b, "ZL", "ZH");
    b << " LDI XL,LOW($2)"
      << " LDI XH,HIGH($2)";
    // The count is tested before the first store, so a count of 0 writes nothing.
    b << "M_1:"
      << " MOV A,ZL"
      << " OR A,ZH"
      << " BREQ M_Q";
    b << " ST X+,B"
      << " ST X+,C"
      << " SBIW ZL,1"
      << " RJMP M_1";
    b << "M_ERR:"
      << " LDS A,LWRD(F8)"
      << " ORI A,02H"
      << " STS LWRD(F8),A"
      << "M_Q:";
    return {"FMOV", b.str()};
}

Macro groupMove() {
    Body b;
    b << " LOCAL M_Q,M_1,M_ERR";
    skipWhenOff(b);
    loadByte(b, 3, "C");
    // A count of 0 has to leave here: the loop lowers C before testing it and would run 256 times.
    // B is cleared to serve as the upper count byte for checkRange, which looks at the destination
    // $2.
    b << " TST C"
      << " BREQ M_Q"
      << " CLR B";
    checkRange(b, "C", "B");
    b << " LDI XL,LOW($1)"
      << " LDI XH,HIGH($1)"
      << " LDI ZL,LOW($2)"
      << " LDI ZH,HIGH($2)";
    b << "M_1:"
      << " LD A,X+"
      << " ST Z+,A"
      << " LD A,X+"
      << " ST Z+,A"
      << " DEC C"
      << " BRNE M_1"
      << " RJMP M_Q";
    b << "M_ERR:"
      << " LDS A,LWRD(F8)"
      << " ORI A,02H"
      << " STS LWRD(F8),A"
      << "M_Q:";
    return {"GMOV", b.str()};
}

Macro interruptMove() {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    // The bit in F5 is set before the word is written, so it is already there when $2 changes.
    b << " LDS A,LWRD(F5)"
      << " ORI A,01H"
      << " STS LWRD(F5),A";
    loadWord(b, 1, "A", "B");
    storeBytes(b, 2, {"A", "B"});
    b << "M_Q:";
    return {"INTON", b.str()};
}

// ---- word arithmetic and logic ------------------------------------------------------------------

Macro incDec(const std::string& name) {
    Body b;
    const bool dword = name[0] == 'D';
    const std::string op = name.find("INC") != std::string::npos ? " ADIW ZL,1" : " SBIW ZL,1";
    b << " LOCAL M_Q";
    skipWhenOff(b);
    loadBytes(b, 1, {"ZL", "ZH"});
    b << op;
    if (!dword) {
        saveStatus(b, "A");
        storeBytes(b, 1, {"ZL", "ZH"});
    } else {
        // ADIW and SBIW handle 16 bits, so the upper word is changed when the lower one carries or
        // borrows. 0001FFFFH plus 1 stores 0000H in the lower word, then turns 0001H into 0002H.
        // BRCC still sees the right carry because STS keeps the flags.
        storeBytes(b, 1, {"ZL", "ZH"});
        b << " BRCC M_Q";
        loadBytes(b, 1, {"ZL", "ZH"}, 2);
        b << op;
        saveStatus(b, "A");
        storeBytes(b, 1, {"ZL", "ZH"}, 2);
    }
    b << "M_Q:";
    return {name, b.str()};
}

Macro negate(bool dword) {
    Body b;
    b << " LOCAL M_Q,M_1";
    skipWhenOff(b);
    if (!dword) {
        loadBytes(b, 1, {"ZL", "ZH"});
        // Negation is inversion plus one: 0005H becomes 0FFFAH and then 0FFFBH.
        b << " COM ZL"
          << " COM ZH"
          << " ADIW ZL,1";
        storeBytes(b, 1, {"ZL", "ZH"});
        // The result is already stored, so A may be overwritten to make the zero flag cover both
        // bytes. OR leaves the carry of ADIW as it was.
        b << " MOV A,ZL"
          << " OR A,ZH";
    } else {
        loadBytes(b, 1, {"A", "B", "C", "D"});
        b << " COM A"
          << " COM B"
          << " COM C"
          << " COM D";
        // The plus one runs through Z because ADIW works on certain register pairs. MOV changes no
        // flags, so BRCC still tests the carry of ADIW, which occurs when the lower word was 0 and
        // the upper word must take it.
        b << " MOV ZL,A"
          << " MOV ZH,B"
          << " ADIW ZL,1"
          << " MOV A,ZL"
          << " MOV B,ZH"
          << " BRCC M_1";
        b << " MOV ZL,C"
          << " MOV ZH,D"
          << " ADIW ZL,1"
          << " MOV C,ZL"
          << " MOV D,ZH";
        b << "M_1:";
        storeBytes(b, 1, {"A", "B", "C", "D"});
        b << " OR A,B"
          << " OR A,C"
          << " OR A,D";
    }
    saveStatus(b, "A");
    b << "M_Q:";
    return {dword ? "DWNEG" : "WNEG", b.str()};
}

Macro invert(bool dword) {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    if (!dword) {
        loadBytes(b, 1, {"A", "B"});
        b << " COM A"
          << " COM B";
        storeBytes(b, 1, {"A", "B"});
        // Merging the bytes makes the zero flag speak for the whole value; it has to follow the
        // store because it destroys A.
        b << " OR A,B";
    } else {
        loadBytes(b, 1, {"A", "B", "C", "D"});
        b << " COM A"
          << " COM B"
          << " COM C"
          << " COM D";
        storeBytes(b, 1, {"A", "B", "C", "D"});
        b << " OR A,B"
          << " OR A,C"
          << " OR A,D";
    }
    saveStatus(b, "A");
    b << "M_Q:";
    return {dword ? "DWINV" : "WINV", b.str()};
}

Macro logical(bool dword) {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    if (!dword) {
        loadWord(b, 1, "A", "B");
        loadWord(b, 2, "C", "D");
        // Parameter 4 is the instruction itself. logicUser supplies AND, OR or EOR, which take two
        // registers each.
        b << " $4 C,A"
          << " $4 D,B";
        storeBytes(b, 3, {"C", "D"});
        b << " OR C,D";
        saveStatus(b, "C");
    } else {
        const std::string s1[4] = {"A", "B", "C", "D"};
        const std::string s2[4] = {"E", "F", "G", "H"};
        loadDword(b, 1, s1);
        loadDword(b, 2, s2);
        b << " $4 E,A"
          << " $4 F,B"
          << " $4 G,C"
          << " $4 H,D";
        storeBytes(b, 3, {"E", "F", "G", "H"});
        b << " OR E,F"
          << " OR E,G"
          << " OR E,H";
        saveStatus(b, "E");
    }
    b << "M_Q:";
    return {dword ? "DWLOGICAL" : "WLOGICAL", b.str()};
}

Macro logicUser(const std::string& name, const std::string& instruction) {
    Body b;
    // A leading D selects the four-byte body; the named macro then adds nothing but the
    // instruction.
    b << std::string(" ") + (name[0] == 'D' ? "DWLOGICAL" : "WLOGICAL") + " $1,$2,$3," + instruction;
    return {name, b.str()};
}

// Add, subtract and compare share the byte chain; a compare stores nothing.
Macro addSub(const std::string& name) {
    Body b;
    const bool dword = name[0] == 'D';
    // Cuts off W or DW and leaves ADD, SUB or CMP. A compare runs as a subtraction whose
    // difference is not stored.
    const std::string kind = name.substr(dword ? 2 : 1);
    const bool add = kind == "ADD";
    b << " LOCAL M_Q";
    skipWhenOff(b);
    if (!dword) {
        loadWord(b, 1, "A", "B");
        loadWord(b, 2, "C", "D");
        b << (add ? " ADD A,C" : " SUB A,C") << (add ? " ADC B,D" : " SBC B,D");
        // SBC can clear the zero flag but not set it, so after a subtraction the flag tells
        // whether all result bytes were 0. The compare below relies on that.
        saveStatus(b, "E");
        if (kind != "CMP") {
            storeBytes(b, 3, {"A", "B"});
        }
    } else {
        const std::string s1[4] = {"A", "B", "C", "D"};
        const std::string s2[4] = {"E", "F", "G", "H"};
        loadDword(b, 1, s1);
        loadDword(b, 2, s2);
        b << (add ? " ADD A,E" : " SUB A,E");
        b << (add ? " ADC B,F" : " SBC B,F") << (add ? " ADC C,G" : " SBC C,G")
          << (add ? " ADC D,H" : " SBC D,H");
        saveStatus(b, "E");
        if (kind != "CMP") {
            storeBytes(b, 3, {"A", "B", "C", "D"});
        }
    }
    if (kind == "CMP") {
        // E holds the saved status, with the borrow in bit 0 and zero in bit 1. In F8, bit 2
        // becomes less and bit 3 greater: 5 against 7 borrows and sets bit 2, 7 against 5 sets bit
        // 3, and 7 against 7 sets bit 3 and then loses it in the zero test.
        b << " LDS A,LWRD(F8)"
          << " ANDI A,0F3H";
        b << " SBRC E,0"
          << " ORI A,04H"
          << " SBRS E,0"
          << " ORI A,08H"
          << " SBRC E,1"
          << " ANDI A,0F7H";
        b << " STS LWRD(F8),A";
    }
    b << "M_Q:";
    return {name, b.str()};
}

Macro multiply(bool dword) {
    Body b;
    b << " LOCAL M_Q,M_1,M_2";
    skipWhenOff(b);
    if (!dword) {
        loadWord(b, 1, "A", "B");
        loadWord(b, 2, "C", "D");
        // Shift and add: D:C holds the multiplier and gives up one bit per round, while F:E
        // gathers the upper part of the product and shifts down into the space set free. The first
        // shift here brings multiplier bit 0 into the carry.
        b << " CLR E"
          << " CLR F"
          << " LDI G,16"
          << " LSR D"
          << " ROR C";
        // In 3 times 5 the multiplier bits 1, 0, 1 add 3 in the first and third round, worth 3 and
        // 12, which makes 15.
        b << "M_1:"
          << " BRCC M_2"
          << " ADD E,A"
          << " ADC F,B";
        // The carry of the addition, or 0 after the jump, enters at the top, so a 17-bit sum loses
        // nothing. The last ROR leaves the next multiplier bit in the carry, and DEC does not
        // touch it.
        b << "M_2:"
          << " ROR F"
          << " ROR E"
          << " ROR D"
          << " ROR C"
          << " DEC G"
          << " BRNE M_1";
        storeBytes(b, 3, {"C", "D", "E", "F"});
        b << " MOV A,E"
          << " OR A,F";
        saveStatus(b, "A");
    } else {
        const std::string s1[4] = {"XL", "XH", "ZL", "ZH"};
        const std::string s2[4] = {"A", "B", "C", "D"};
        loadDword(b, 1, s1);
        loadDword(b, 2, s2);
        // The multiplier and the product fill A to H, so the multiplicand sits in X and Z and
        // FLAG1 counts the rounds. The bit that SAVECNT puts into FLAG1 is lost.
        b << " CLR E"
          << " CLR F"
          << " CLR G"
          << " CLR H"
          << " LDI FLAG1,32";
        b << " LSR D"
          << " ROR C"
          << " ROR B"
          << " ROR A";
        b << "M_1:"
          << " BRCC M_2"
          << " ADD E,XL"
          << " ADC F,XH"
          << " ADC G,ZL"
          << " ADC H,ZH";
        b << "M_2:"
          << " ROR H"
          << " ROR G"
          << " ROR F"
          << " ROR E"
          << " ROR D"
          << " ROR C"
          << " ROR B"
          << " ROR A";
        b << " DEC FLAG1"
          << " BRNE M_1";
        // The product is twice as wide as the operands, so $3 needs room for eight bytes.
        storeBytes(b, 3, {"A", "B", "C", "D", "E", "F", "G", "H"});
        b << " OR A,B"
          << " OR A,C"
          << " OR A,D"
          << " OR A,E"
          << " OR A,F"
          << " OR A,G"
          << " OR A,H";
        saveStatus(b, "A");
    }
    b << "M_Q:";
    return {dword ? "DWMUL" : "WMUL", b.str()};
}

Macro divide(bool dword) {
    Body b;
    b << " LOCAL M_Q,M_1,M_2,M_3,M_END";
    skipWhenOff(b);
    if (!dword) {
        loadWord(b, 1, "A", "B");
        loadWord(b, 2, "C", "D");
        // Division by trial subtraction. SUB F,F clears the carry together with F, which CLR would
        // not, so the first ROL brings in a 0. The count of 17 covers sixteen quotient bits and
        // one last shift that moves the final bit into A.
        b << " CLR E"
          << " SUB F,F"
          << " LDI G,17";
        // B:A gives out dividend bits at the top and takes in quotient bits at the bottom. DEC
        // leaves the carry alone, so the dividend bit arrives in ROL E.
        b << "M_1:"
          << " ROL A"
          << " ROL B"
          << " DEC G"
          << " BREQ M_END";
        b << " ROL E"
          << " ROL F"
          << " SUB E,C"
          << " SBC F,D"
          << " BRCC M_3";
        // The divisor did not fit: it is added back and a 0 goes on as quotient bit, while M_3
        // passes on a 1.
        b << " ADD E,C"
          << " ADC F,D"
          << " CLC"
          << " RJMP M_1";
        b << "M_3:"
          << " SEC"
          << " RJMP M_1";
        b << "M_END:";
        // The quotient comes first and the remainder in the next word: 7 divided by 2 stores 3 and
        // 1.
        storeBytes(b, 3, {"A", "B", "E", "F"});
        b << " OR A,B";
        saveStatus(b, "A");
    } else {
        const std::string s1[4] = {"A", "B", "C", "D"};
        const std::string s2[4] = {"E", "F", "G", "H"};
        loadDword(b, 1, s1);
        loadDword(b, 2, s2);
        // The same scheme with the remainder in X and Z and 33 rounds. FLAG1 is the counter and
        // loses its former content.
        b << " CLR XL"
          << " CLR XH"
          << " CLR ZL"
          << " SUB ZH,ZH"
          << " LDI FLAG1,33";
        b << "M_1:"
          << " ROL A"
          << " ROL B"
          << " ROL C"
          << " ROL D"
          << " DEC FLAG1"
          << " BREQ M_END";
        b << " ROL XL"
          << " ROL XH"
          << " ROL ZL"
          << " ROL ZH";
        b << " SUB XL,E"
          << " SBC XH,F"
          << " SBC ZL,G"
          << " SBC ZH,H"
          << " BRCC M_3";
        b << " ADD XL,E"
          << " ADC XH,F"
          << " ADC ZL,G"
          << " ADC ZH,H"
          << " CLC"
          << " RJMP M_1";
        b << "M_3:"
          << " SEC"
          << " RJMP M_1";
        b << "M_END:";
        storeBytes(b, 3, {"A", "B", "C", "D", "XL", "XH", "ZL", "ZH"});
        b << " OR A,B"
          << " OR A,C"
          << " OR A,D";
        saveStatus(b, "A");
    }
    b << "M_Q:";
    return {dword ? "DWDIV" : "WDIV", b.str()};
}

// ---- rotates, shifts and conversions ------------------------------------------------------------

Macro rotate(const std::string& name) {
    Body b;
    const bool dword = name[0] == 'D';
    const std::string kind = name.substr(dword ? 2 : 1); // ROL, ROR, RCL, RCR
    const bool left = kind == "ROL" || kind == "RCL";
    // Listed from the least significant byte up; the loops below depend on that order.
    const std::vector<std::string> regs =
        dword ? std::vector<std::string>{"A", "B", "C", "D"} : std::vector<std::string>{"A", "B"};
    b << " LOCAL M_Q";
    skipWhenOff(b);
    for (std::size_t i = 0; i < regs.size(); ++i) {
        b << " LDS " + regs[i] + ",LWRD(($1)+" + std::to_string(i) + ")";
    }
    // Prime the carry: the top bit, bit 0, or the carry relay F72.
    if (kind == "ROL") {
        // E is a scratch copy, rotated just to bring the outgoing bit into the carry, from where
        // it enters at the other end: 8001H rotated left gives 0003H.
        b << " MOV E," + regs.back() << " ROL E";
    } else if (kind == "ROR") {
        b << " MOV E," + regs.front() << " ROR E";
    } else {
        // Bit 0 of F9 is the carry that saveStatus left there, so rotates in sequence can pass a
        // bit from one value to the next.
        b << " LDS E,LWRD(F9)"
          << " ROR E";
    }
    // The carry has to travel in the direction of the rotation, from the lowest byte up for left
    // and from the highest byte down for right.
    if (left) {
        for (const std::string& r : regs) {
            b << " ROL " + r;
        }
    } else {
        for (auto it = regs.rbegin(); it != regs.rend(); ++it) {
            b << " ROR " + *it;
        }
    }
    // The carry saved here is the bit that left the value, where a following RCL or RCR finds it.
    saveStatus(b, "E");
    for (std::size_t i = 0; i < regs.size(); ++i) {
        b << " STS LWRD(($1)+" + std::to_string(i) + ")," + regs[i];
    }
    b << "M_Q:";
    return {name, b.str()};
}

Macro bitShift(const std::string& name) {
    Body b;
    const bool dword = name[0] == 'D';
    const bool left = name.back() == 'L';
    const std::vector<std::string> regs =
        dword ? std::vector<std::string>{"A", "B", "C", "D"} : std::vector<std::string>{"A", "B"};
    b << " LOCAL M_Q,M_1";
    skipWhenOff(b);
    for (std::size_t i = 0; i < regs.size(); ++i) {
        b << " LDS " + regs[i] + ",LWRD(($1)+" + std::to_string(i) + ")";
    }
    // The count is tested after the first shift, so LOW($2) has to be at least 1. 0003H shifted
    // left by 2 gives 000CH.
    b << " LDI E,LOW($2)"
      << "M_1:";
    // The first instruction brings in a 0; the remaining bytes take the carry of their neighbour.
    if (left) {
        b << " LSL " + regs.front();
        for (std::size_t i = 1; i < regs.size(); ++i) {
            b << " ROL " + regs[i];
        }
    } else {
        b << " LSR " + regs.back();
        // The index is unsigned, so the test is made before it is lowered: four registers give 2,
        // 1 and 0, and the loop ends without going below 0.
        for (std::size_t i = regs.size() - 1; i-- > 0;) {
            b << " ROR " + regs[i];
        }
    }
    b << " DEC E"
      << " BRNE M_1";
    for (std::size_t i = 0; i < regs.size(); ++i) {
        b << " STS LWRD(($1)+" + std::to_string(i) + ")," + regs[i];
    }
    b << "M_Q:";
    return {name, b.str()};
}

Macro wordShift(bool left) {
    Body b;
    b << " LOCAL M_Q,M_1";
    // $1 is the first word and $2 the last. An equal or reversed range assembles to no code, which
    // also keeps the word count in D:C from being 0.
    b << " IF ($1) < ($2)";
    skipWhenOff(b);
    b << " LDI C,LOW((($2)-($1))/2)"
      << " LDI D,HIGH((($2)-($1))/2)";
    if (left) {
        // Moves the words one place toward $1 from low to high addresses, so that each is read
        // before it is overwritten. A range of 200H to 206H moves three words.
        b << " LDI XL,LOW($1)"
          << " LDI XH,HIGH($1)"
          << " LDI ZL,LOW(($1)+2)"
          << " LDI ZH,HIGH(($1)+2)";
        b << "M_1:"
          << " LD A,Z+"
          << " ST X+,A"
          << " LD A,Z+"
          << " ST X+,A";
        // SUBI and SBCI form a 16-bit countdown. SBCI leaves the zero flag set when both bytes are
        // 0, so BRNE tests the whole count.
        b << " SUBI C,1"
          << " SBCI D,0"
          << " BRNE M_1";
        // X has arrived at the last word, which becomes the empty place.
        b << " CLR A"
          << " ST X+,A"
          << " ST X,A";
    } else {
        // Toward $2 the copy must run from the top down for the same reason. Both pointers start
        // just past their word because the accesses decrement first.
        b << " LDI XL,LOW(($2)+2)"
          << " LDI XH,HIGH(($2)+2)"
          << " LDI ZL,LOW($2)"
          << " LDI ZH,HIGH($2)";
        b << "M_1:"
          << " LD A,-Z"
          << " ST -X,A"
          << " LD A,-Z"
          << " ST -X,A";
        b << " SUBI C,1"
          << " SBCI D,0"
          << " BRNE M_1";
        // X has come down to $1+2, so two more stores clear the first word.
        b << " CLR A"
          << " ST -X,A"
          << " ST -X,A";
    }
    b << "M_Q:"
      << " ENDIF";
    return {left ? "WSHL" : "WSHR", b.str()};
}

Macro distribute() {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    loadWord(b, 1, "A", "B");
    loadByte(b, 3, "C");
    b << " LDI XL,LOW($2)"
      << " LDI XH,HIGH($2)"
      << " CLR E";
    // The digits go out from the top, each in a word of its own: 1234H gives 1, 2, 3, 4. SWAP
    // brings the upper half of a byte into reach of the mask.
    const char* digits[4][2] = {{"B", " SWAP D"}, {"B", ""}, {"A", " SWAP D"}, {"A", ""}};
    for (int i = 0; i < 4; ++i) {
        b << std::string(" MOV D,") + digits[i][0];
        if (*digits[i][1]) {
            b << digits[i][1];
        }
        b << " ANDI D,0FH"
          << " ST X+,D"
          << " ST X+,E";
        // The count ends the row early. A count of 0 does not reach zero within three DECs, so it
        // writes four words, as a count of 4 does.
        if (i < 3) {
            b << " DEC C"
              << " BREQ M_Q";
        }
    }
    b << "M_Q:";
    return {"DIST", b.str()};
}

Macro unite() {
    Body b;
    b << " LOCAL M_Q,M_S";
    skipWhenOff(b);
    loadByte(b, 3, "C");
    b << " LDI XL,LOW($1)"
      << " LDI XH,HIGH($1)"
      << " CLR A"
      << " CLR B";
    // The reverse of distribute, again from the top digit: words 1, 2, 3, 4 give 1234H, and a
    // count of 2 gives 1200H.
    const char* target[4][2] = {{"B", " SWAP D"}, {"B", ""}, {"A", " SWAP D"}, {"A", ""}};
    for (int i = 0; i < 4; ++i) {
        // The high byte is read into E to move X on to the next word; its value is not used.
        b << " LD D,X+"
          << " LD E,X+"
          << " ANDI D,0FH";
        if (*target[i][1]) {
            b << target[i][1];
        }
        b << std::string(" OR ") + target[i][0] + ",D";
        if (i < 3) {
            b << " DEC C"
              << " BREQ M_S";
        }
    }
    b << "M_S:";
    storeBytes(b, 2, {"A", "B"});
    b << "M_Q:";
    return {"UNIT", b.str()};
}

Macro decode() {
    Body b;
    b << " LOCAL M_Q,M_1,M_2";
    skipWhenOff(b);
    loadByte(b, 1, "A");
    // Limits the number to 0 to 15. INC makes up for the DEC at the head of the loop, so 0 leaves
    // at once with bit 0 set, and 5 shifts five times and gives 0020H.
    b << " ANDI A,0FH"
      << " LDI B,1"
      << " CLR C"
      << " INC A";
    b << "M_1:"
      << " DEC A"
      << " BREQ M_2"
      << " LSL B"
      << " ROL C"
      << " RJMP M_1";
    b << "M_2:";
    storeBytes(b, 2, {"B", "C"});
    b << "M_Q:";
    return {"DECO", b.str()};
}

Macro encode() {
    Body b;
    b << " LOCAL M_Q,M_1,M_2";
    skipWhenOff(b);
    loadWord(b, 1, "A", "B");
    b << " CLR C"
      << " LDI D,16";
    // Shifts right until a 1 drops into the carry, so the lowest set bit wins: 0028H gives 3.
    // Without a set bit C has counted to 16 and is cleared, so 0 gives the same result as bit 0.
    b << "M_1:"
      << " LSR B"
      << " ROR A"
      << " BRCS M_2"
      << " INC C"
      << " DEC D"
      << " BRNE M_1"
      << " CLR C";
    // D was the round counter and is reused as the upper byte of the result, so it must be cleared
    // on both ways in.
    b << "M_2:"
      << " CLR D";
    storeBytes(b, 2, {"C", "D"});
    b << "M_Q:";
    return {"ENCO", b.str()};
}

// The pattern table sits in the expansion; ELPM with RAMPZ reaches it wherever the ladder code lies.
Macro sevenSegment() {
    Body b;
    b << " LOCAL M_Q,M_GO,M_TAB,M_SUB";
    skipWhenOff(b);
    // Table and subroutine lie in the middle of the ladder code, so execution has to jump around
    // them.
    b << " RJMP M_GO";
    b << "M_TAB:";
    b << " DB 3FH,06H,5BH,4FH,66H,6DH,7DH,27H,7FH,6FH,77H,7CH,39H,5EH,79H,71H";
    b << "M_SUB:";
    // Replaces the digit in C by its pattern. Code labels count words, so the address is doubled
    // for ELPM, which reads bytes; its third byte is meant for RAMPZ. A, B and X stay untouched
    // because the four calls below need them.
    b << " ANDI C,0FH"
      << " LDI ZL,LOW(M_TAB*2)"
      << " LDI ZH,HIGH(M_TAB*2)"
      << " LDI E,BYTE3(M_TAB*2)";
    // CLR does not change the carry of ADD, so C can serve as the 0 with which the carry moves up.
    b << " ADD ZL,C"
      << " CLR C"
      << " ADC ZH,C"
      << " ADC E,C";
    // RAMPZ is saved in D and put back, so the code around the macro keeps its own setting.
    b << " IN D,RAMPZ"
      << " OUT RAMPZ,E"
      << " ELPM C,Z"
      << " OUT RAMPZ,D"
      << " RET";
    b << "M_GO:";
    loadWord(b, 1, "A", "B");
    b << " LDI XL,LOW($2)"
      << " LDI XH,HIGH($2)";
    // The low byte goes first, and within each byte the upper digit: 1234H stores the patterns of
    // 3, 4, 1 and 2.
    b << " MOV C,A"
      << " SWAP C"
      << " RCALL M_SUB"
      << " ST X+,C";
    b << " MOV C,A"
      << " RCALL M_SUB"
      << " ST X+,C";
    b << " MOV C,B"
      << " SWAP C"
      << " RCALL M_SUB"
      << " ST X+,C";
    b << " MOV C,B"
      << " RCALL M_SUB"
      << " ST X+,C";
    b << "M_Q:";
    return {"SEG", b.str()};
}

Macro toBcd() {
    Body b;
    b << " LOCAL M_Q";
    skipWhenOff(b);
    // BIN2BCD gets the value with the low byte in B and the high byte in C; its result is taken
    // from D and E.
    loadWord(b, 1, "B", "C");
    b << " CALL BIN2BCD";
    storeBytes(b, 2, {"D", "E"});
    b << "M_Q:";
    return {"WBCD", b.str()};
}

Macro fromBcd() {
    Body b;
    b << " LOCAL M_Q,M_GO,M_X10";
    skipWhenOff(b);
    b << " RJMP M_GO";
    // Multiplies B:A by 10 as twice plus eight times the value. The doubled value waits in C and
    // D, which the callers must therefore keep free.
    b << "M_X10:"
      << " LSL A"
      << " ROL B"
      << " MOV C,A"
      << " MOV D,B";
    b << " LSL A"
      << " ROL B"
      << " LSL A"
      << " ROL B"
      << " ADD A,C"
      << " ADC B,D"
      << " RET";
    b << "M_GO:";
    loadWord(b, 1, "E", "F");
    // H stays 0, so that ADC B,H adds the carry alone.
    b << " CLR A"
      << " CLR B"
      << " CLR H";
    const char* digits[4][2] = {{"F", " SWAP G"}, {"F", ""}, {"E", " SWAP G"}, {"E", ""}};
    // Works from the top digit, multiplying the sum so far by 10 each time: 1234H passes through
    // 1, 12 and 123 to 1234.
    for (int i = 0; i < 4; ++i) {
        b << " RCALL M_X10" << std::string(" MOV G,") + digits[i][0];
        if (*digits[i][1]) {
            b << digits[i][1];
        }
        b << " ANDI G,0FH"
          << " ADD A,G"
          << " ADC B,H";
    }
    storeBytes(b, 2, {"A", "B"});
    b << "M_Q:";
    return {"WBIN", b.str()};
}

Macro bitCount(bool dword) {
    Body b;
    b << " LOCAL M_Q,M_1";
    skipWhenOff(b);
    if (dword) {
        const std::string r[4] = {"A", "B", "C", "D"};
        loadDword(b, 1, r);
    } else {
        loadWord(b, 1, "A", "B");
    }
    // F stays 0: ADC E,F then adds the carry alone, and F is also the upper byte of the stored
    // count.
    b << " CLR E"
      << " CLR F" << std::string(" LDI G,") + (dword ? "32" : "16");
    // Each round shifts the top bit into the carry and adds it to E, so 000DH gives 3.
    b << "M_1:"
      << " LSL A"
      << " ROL B";
    if (dword) {
        b << " ROL C"
          << " ROL D";
    }
    b << " ADC E,F"
      << " DEC G"
      << " BRNE M_1";
    storeBytes(b, 2, {"E", "F"});
    b << "M_Q:";
    return {dword ? "DWBCNT" : "WBCNT", b.str()};
}

// The order of this list is the order of the macros in the library text and in MacroNames.
std::vector<Macro> buildMacros() {
    std::vector<Macro> m;
    m.push_back(flowGoto());
    m.push_back(flowLoop());
    m.push_back(simple("STARTLD", {" ORI NOW,80H"}));
    m.push_back(simple("SAVECNT", {" BST NOW,7", " BLD FLAG1,7"}));
    // The empty body makes this name expand to no instruction.
    m.push_back({"NOP", ""});
    m.push_back(simple("LABEL", {"\\1:"}));
    m.push_back(simple("DEFCON", {"#define \\1 \\2"}));
    m.push_back(flowCalls());
    // SBRC skips the RET while the result is 0, so the routine is left when it is 1.
    m.push_back(simple("TND", {" SBRC NOW,7", " RET"}));
    m.push_back(simple("SBRT", {"\\1:"}));
    m.push_back(simple("ENDMAIN", {" RET"}));
    m.push_back(compareSet(false));
    m.push_back(compareSet(true));
    for (const char* rel : {"EQ", "NE", "GT", "GE", "LT", "LE"}) {
        m.push_back(compare(rel, false));
        m.push_back(compare(rel, true));
    }
    for (const char* c : {"LOAD", "LOADN", "IOR", "IORN", "AN", "ANN"}) {
        m.push_back(contact(c));
    }
    // Bit 7 of LOADSTACK is the result that pushResult saved last. It is combined first, then ROL
    // drops it and brings the next older one into bit 7.
    m.push_back(simple("ORLOAD", {" OR NOW,LOADSTACK", " ROL LOADSTACK"}));
    m.push_back(simple("ANDLOAD", {" AND NOW,LOADSTACK", " ROL LOADSTACK"}));
    m.push_back(simple("NT", {" COM NOW"}));
    // Branch points have a bit stack of their own, so they do not disturb LOADSTACK. PUSHS saves
    // the result, READS copies the top back, and POPS copies it and removes it.
    m.push_back(simple("PUSHS", {" ROR TREESTACK", " BST NOW,7", " BLD TREESTACK,7"}));
    m.push_back(simple("READS", {" BST TREESTACK,7", " BLD NOW,7"}));
    m.push_back(simple("POPS", {" BST TREESTACK,7", " BLD NOW,7", " ROL TREESTACK"}));
    m.push_back(simple("MCS", {" LDS A,LWRD(H0)", " BST NOW,7", " BLD A,\\1", " STS LWRD(H0),A"}));
    for (const char* s : {"SLOAD", "SLOADN", "SAN", "SANN", "SIOR", "SIORN"}) {
        m.push_back(stepContact(s));
    }
    m.push_back(stepOut("STEPOUT"));
    m.push_back(stepOut("STEPSET"));
    m.push_back(coil("SETOUT"));
    m.push_back(coil("RSTOUT"));
    m.push_back(coil("OT"));
    // The number is the tick bit in F1; the two macros of each timer kind differ in nothing else.
    m.push_back(onDelay("TON", 0));
    m.push_back(onDelay("TAON", 1));
    m.push_back(pulse("TMON", 0));
    m.push_back(pulse("TAMON", 1));
    m.push_back(offDelay("TOFF", 0));
    m.push_back(offDelay("TAOFF", 1));
    m.push_back(oneShot("DF", "DF_SUB"));
    m.push_back(oneShot("DFN", "DFN_SUB"));
    m.push_back(resetCounter());
    m.push_back(counter("CTU", "CTU_SUB"));
    m.push_back(counter("CTD", "CTD_SUB"));
    // The K forms call the same routines and have the same body as CTU and CTD.
    m.push_back(counter("KCTU", "CTU_SUB"));
    m.push_back(counter("KCTD", "CTD_SUB"));
    m.push_back(plainMove("MOVE", 1));
    m.push_back(indexedMove("ISWMOV"));
    m.push_back(indexedMove("IDWMOV"));
    m.push_back(indexedMove("IXWMOV"));
    m.push_back(plainMove("WMOV", 2));
    m.push_back(plainMove("DWMOV", 4));
    for (const char* n : {"WINC", "DWINC", "WDEC", "DWDEC"}) {
        m.push_back(incDec(n));
    }
    m.push_back(negate(false));
    m.push_back(negate(true));
    m.push_back(invert(false));
    m.push_back(invert(true));
    m.push_back(logical(false));
    m.push_back(logical(true));
    m.push_back(logicUser("WAND", "AND"));
    m.push_back(logicUser("DWAND", "AND"));
    m.push_back(logicUser("WOR", "OR"));
    m.push_back(logicUser("DWOR", "OR"));
    m.push_back(logicUser("WXOR", "EOR"));
    m.push_back(logicUser("DWXOR", "EOR"));
    for (const char* n : {"WADD", "DWADD", "WSUB", "DWSUB", "WCMP", "DWCMP"}) {
        m.push_back(addSub(n));
    }
    m.push_back(fill());
    m.push_back(groupMove());
    for (const char* n : {"WROL", "DWROL", "WROR", "DWROR", "WRCL", "DWRCL", "WRCR", "DWRCR"}) {
        m.push_back(rotate(n));
    }
    m.push_back(multiply(false));
    m.push_back(multiply(true));
    m.push_back(divide(false));
    m.push_back(divide(true));
    m.push_back(exchange("WXCHG", 2));
    m.push_back(exchange("DWXCHG", 4));
    m.push_back(interruptMove());
    m.push_back(distribute());
    m.push_back(unite());
    m.push_back(decode());
    m.push_back(encode());
    m.push_back(sevenSegment());
    for (const char* n : {"BSHR", "BSHL", "DBSHR", "DBSHL"}) {
        m.push_back(bitShift(n));
    }
    m.push_back(wordShift(false));
    m.push_back(wordShift(true));
    m.push_back(toBcd());
    m.push_back(fromBcd());
    m.push_back(bitCount(false));
    m.push_back(bitCount(true));
    return m;
}

// Built on first use and then kept, so the library text and the name list come from the same
// macros.
const std::vector<Macro>& macros() {
    static const std::vector<Macro> all = buildMacros();
    return all;
}

std::string buildText() {
    std::string out;
    for (int i = 0; i < 5; ++i) {
        out += "\r\n";
    }
    bool first = true;
    for (const Macro& m : macros()) {
        if (!first) {
            out += "\r\n";
        }
        first = false;
        // Pads the name so that MACRO starts in column 11: GOTO gets six blanks. A name of ten or
        // more characters still gets one, as the assembler needs a separator.
        out += m.name + std::string(m.name.size() < 10 ? 10 - m.name.size() : 1, ' ') + "MACRO\r\n";
        // Bodies separate their lines with a bare line feed; each line receives its CR LF here.
        // The empty body of NOP yields no line at all.
        std::istringstream lines(m.body);
        for (std::string line; std::getline(lines, line);) {
            out += line + "\r\n";
        }
        out += " ENDM\r\n";
    }
    return out;
}

} // namespace

// The text is put together once, and the returned reference stays valid for the rest of the run.
const std::string& MacroLibraryText() {
    static const std::string text = buildText();
    return text;
}

const std::vector<std::string>& MacroNames() {
    // Collected from the same list on first use, so a macro added to buildMacros appears here
    // without further work.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Macro& m : macros()) {
            n.push_back(m.name);
        }
        return n;
    }();
    return names;
}

void WriteMacroLibrary(const std::filesystem::path& programFolder) {
    // A folder that cannot be written shows up as the assembler's missing include.
    platform::writeFileAtomic(programFolder / kMacroLibraryName, MacroLibraryText());
}

} // namespace kq::MkOrg
