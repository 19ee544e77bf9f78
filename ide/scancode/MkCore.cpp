// The ladder runtime core source: register maps, the refresh branches per device, the scan and time base.
#include "ide/scancode/MkCore.h"

#include "platform/WholeFile.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace kq::MkCore {

namespace {

const char* const kCrLf = "\r\n";

// Two hexadecimal digits with the assembler's H, and a leading 0 where the first digit is a letter.
std::string hex2(int v) {
    static const char* const digits = "0123456789ABCDEF";
    std::string s;
    s += digits[(v >> 4) & 15];
    s += digits[v & 15];
    return (s[0] > '9' ? "0" : "") + s + "H";
}

std::string condition(std::initializer_list<int> codes) {
    if (codes.size() == 1) {
        return "DEVICEMODEL = " + std::to_string(*codes.begin());
    }
    std::string c;
    for (int code : codes) {
        c += (c.empty() ? "" : " OR ") + std::string("(DEVICEMODEL = ") + std::to_string(code) + ")";
    }
    return c;
}

class Text {
public:
    Text& operator<<(const std::string& line) {
        text_ += line;
        text_ += kCrLf;
        return *this;
    }
    std::string& raw() { return text_; }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// Where a port register lives: I/O space (IN/OUT) or data space (LDS/STS).
struct RegisterMap {
    bool extended;
    bool dataSpace(char port, const std::string& reg) const {
        if (extended) {
            return port >= 'H';
        }
        if (port == 'G') {
            return true;
        }
        return port == 'F' && reg != "PIN";
    }
};

// Generates the refresh code of one branch; labels are numbered across the whole core.
class Refresh {
public:
    Refresh(Text& t, int& label, RegisterMap map) : t_(t), label_(label), map_(map) {}

    void read(const std::string& r, const std::string& reg, char port) {
        const std::string name = reg + port;
        t_ << (map_.dataSpace(port, reg) ? " LDS " + r + "," + name : " IN " + r + "," + name);
    }
    void write(const std::string& reg, char port, const std::string& r) {
        const std::string name = reg + port;
        t_ << (map_.dataSpace(port, reg) ? " STS " + name + "," + r : " OUT " + name + "," + r);
    }
    static void shift(Text& t, const std::string& r, int by) {
        for (int i = 0; i < by; ++i) {
            t << " LSL " + r;
        }
        for (int i = 0; i < -by; ++i) {
            t << " LSR " + r;
        }
    }
    std::string newLabel() { return "RF_" + std::to_string(++label_); }
    Text& text() { return t_; }

    // Output rule for relay bits of byte n that sit on pins of the same numbers.
    void combine(int n, char port, int mask) {
        const bool data = map_.dataSpace(port, "PORT");
        t_ << std::string(data ? " COMBINE2 " : " COMBINE ") + std::to_string(n) + "," + port + "," +
                  hex2(mask);
    }

    // Output rule for a group of relay bits that lands on other pin numbers.
    void outGroup(int n, char port, int relayMask, int by) {
        const std::string l = newLabel();
        const std::string s = std::to_string(n);
        t_ << " LDS A,LWRD(PO" + s + ")"
           << " ANDI A," + hex2(relayMask) << " BREQ " + l;
        t_ << " LDS B,LWRD(PI" + s + ")"
           << " COM B"
           << " LDS C,LWRD(P" + s + ")"
           << " AND B,C"
           << " AND B,A";
        shift(t_, "A", by);
        shift(t_, "B", by);
        read("C", "PORT", port);
        t_ << " COM A"
           << " AND C,A"
           << " COM A"
           << " OR C,B";
        write("PORT", port, "C");
        read("C", "DDR", port);
        t_ << " OR C,A";
        write("DDR", port, "C");
        t_ << l + ":";
    }

    struct InPart {
        char port;
        int relayBits;
        int by; // pin value shifted by this many places (left positive) onto the relay bits
    };

    // Input rule for one relay byte assembled from one or more pin groups.
    void inGroups(int n, std::initializer_list<InPart> parts, int testMask = 0xFF) {
        const std::string l = newLabel();
        const std::string s = std::to_string(n);
        t_ << " LDS A,LWRD(PI" + s + ")";
        t_ << (testMask == 0xFF ? std::string(" TST A") : " ANDI A," + hex2(testMask)) << " BREQ " + l;
        t_ << " CLR B";
        for (const InPart& p : parts) {
            read("C", "PIN", p.port);
            shift(t_, "C", p.by);
            t_ << " ANDI C," + hex2(p.relayBits) << " OR B,C";
        }
        for (const InPart& p : parts) {
            t_ << " LDS A,LWRD(PI" + s + ")"
               << " ANDI A," + hex2(p.relayBits);
            shift(t_, "A", -p.by);
            t_ << " COM A";
            read("C", "DDR", p.port);
            t_ << " AND C,A";
            write("DDR", p.port, "C");
        }
        t_ << " LDS A,LWRD(PI" + s + ")"
           << " AND B,A"
           << " COM A"
           << " LDS C,LWRD(P" + s + ")"
           << " AND C,A"
           << " OR C,B"
           << " STS LWRD(P" + s + "),C";
        t_ << l + ":";
    }

    // Input rule for a whole port onto the same bit numbers.
    void incollect(int n, char port) {
        const bool pinData = map_.dataSpace(port, "PIN");
        const bool ddrData = map_.dataSpace(port, "DDR");
        if (pinData == ddrData) {
            t_ << std::string(pinData ? " INCOLLECT2 " : " INCOLLECT ") + std::to_string(n) + "," + port;
        } else {
            inGroups(n, {{port, 0xFF, 0}});
        }
    }

    void wholeByte(int n, char port) {
        t_ << std::string(map_.dataSpace(port, "PIN") ? " IN2COLLECT2 " : " IN2COLLECT ") +
                  std::to_string(n) + "," + port;
    }

    // One pin of its own: pin = relay bit, direction output, whatever the input mask says.
    void specialOut(int n, int relayBit, char port, int pin) {
        const std::string l = newLabel();
        const std::string s = std::to_string(n);
        const std::string b = std::to_string(relayBit);
        t_ << " LDS A,LWRD(PO" + s + ")"
           << " SBRS A," + b << " RJMP " + l;
        t_ << " LDS A,LWRD(P" + s + ")";
        read("B", "PORT", port);
        t_ << " BST A," + b << " BLD B," + std::to_string(pin);
        write("PORT", port, "B");
        read("B", "DDR", port);
        t_ << " ORI B," + hex2(1 << pin);
        write("DDR", port, "B");
        t_ << l + ":";
    }

    void statusLed() {
        t_ << " LDS A,LWRD(F8)";
        read("B", "PORT", 'B');
        t_ << " BST A,0"
           << " BLD B,0";
        write("PORT", 'B', "B");
        read("B", "DDR", 'B');
        t_ << " ORI B,01H";
        write("DDR", 'B', "B");
    }

    void outputLatches() {
        for (int n = 3; n <= 6; ++n) {
            const std::string l = newLabel();
            const std::string s = std::to_string(n);
            t_ << " LDS A,LWRD(PO" + s + ")"
               << " TST A"
               << " BREQ " + l;
            t_ << " LDS B,LWRD(PI" + s + ")"
               << " COM A"
               << " AND B,A"
               << " COM A";
            t_ << " LDS C,LWRD(P" + s + ")"
               << " AND C,A"
               << " OR B,C";
            t_ << " STS LWRD(PI" + s + "),B"
               << " STS EOUT" + std::to_string(n - 3) + ",B";
            t_ << l + ":";
        }
    }

    void inputLatches() {
        for (int n = 0; n < 4; ++n) {
            t_ << " LDS A,EIN" + std::to_string(n) << " STS LWRD(P" + std::to_string(n + 7) + "),A";
        }
    }

private:
    Text& t_;
    int& label_;
    RegisterMap map_;
};

using BranchFn = void (*)(Refresh&);

struct Branch {
    std::initializer_list<int> codes;
    BranchFn fn;
};

// ---- output branches ----------------------------------------------------------------------------

void out0(Refresh& r) {
    r.combine(0, 'B', 0xFF);
    r.combine(1, 'D', 0xFF);
    r.combine(2, 'E', 0xFC);
}
void out7(Refresh& r) {
    r.outGroup(0, 'G', 0x03, 3);
    r.combine(0, 'E', 0xFC);
    r.combine(1, 'A', 0xFF);
    r.combine(2, 'F', 0xFF);
    r.specialOut(3, 6, 'C', 0);
}
void out1(Refresh& r) {
    r.combine(0, 'B', 0xFF);
    r.combine(1, 'D', 0x03);
    r.outGroup(1, 'G', 0x0C, -2);
    r.combine(1, 'D', 0xF0);
    r.outGroup(2, 'G', 0x03, 3);
    r.combine(2, 'E', 0xFC);
    r.combine(3, 'F', 0xFF);
    r.combine(4, 'A', 0xFF);
    r.combine(5, 'C', 0xFF);
    r.specialOut(6, 0, 'G', 2);
}
void out2(Refresh& r) {
    r.combine(0, 'B', 0xFF);
    r.combine(1, 'F', 0xFF);
    r.combine(2, 'D', 0x03);
    r.outGroup(2, 'E', 0x0C, 4);
    r.combine(2, 'D', 0xF0);
    r.outputLatches();
    r.outGroup(11, 'E', 0x0F, 2);
}
void out10(Refresh& r) {
    r.combine(0, 'F', 0xFF);
    r.outGroup(1, 'B', 0x07, 5);
    r.combine(1, 'E', 0xF8);
    r.outGroup(2, 'D', 0x03, 6);
    r.outputLatches();
}
void out4(Refresh& r) {
    r.combine(0, 'B', 0xFF);
    r.combine(1, 'H', 0xFF);
    r.combine(2, 'F', 0xFF);
    r.outGroup(3, 'G', 0x03, 3);
    r.combine(3, 'E', 0xFC);
    r.combine(4, 'K', 0xFF);
    r.combine(5, 'D', 0xFF);
    r.combine(6, 'L', 0xFF);
    r.combine(7, 'J', 0xFF);
}
void out3(Refresh& r) {
    out4(r);
    r.combine(8, 'A', 0xFF);
    r.combine(9, 'C', 0xFF);
    r.combine(10, 'G', 0x07);
}
void out23(Refresh& r) {
    r.outGroup(4, 'G', 0x03, 3);
    r.combine(4, 'E', 0xFC);
    r.combine(5, 'L', 0xFF);
    r.combine(6, 'C', 0xFF);
    r.outGroup(7, 'B', 0x0F, 4);
    r.outGroup(7, 'H', 0xF0, -2);
    r.statusLed();
}
void out11(Refresh& r) {
    r.outGroup(4, 'G', 0x03, 3);
    r.combine(4, 'E', 0x0C);
    r.combine(5, 'L', 0xFF);
    r.combine(6, 'C', 0xFF);
    r.statusLed();
}

// ---- input branches -----------------------------------------------------------------------------

void in0(Refresh& r) {
    r.incollect(0, 'B');
    r.incollect(1, 'D');
    r.incollect(2, 'E');
}
void in7(Refresh& r) {
    r.inGroups(0, {{'G', 0x03, -3}, {'E', 0xFC, 0}});
    r.incollect(1, 'A');
    r.incollect(2, 'F');
}
void in1(Refresh& r) {
    r.incollect(0, 'B');
    r.inGroups(1, {{'D', 0x03, 0}, {'G', 0x0C, 2}, {'D', 0xF0, 0}});
    r.inGroups(2, {{'G', 0x03, -3}, {'E', 0xFC, 0}});
    r.incollect(3, 'F');
    r.incollect(4, 'A');
    r.incollect(5, 'C');
    // P48 takes the whole byte P6: the pin's level in bit 0, relays P49 to P55 cleared.
    Text& t = r.text();
    const std::string l = r.newLabel();
    t << " LDS A,LWRD(PI6)"
      << " SBRS A,0"
      << " RJMP " + l;
    r.read("B", "DDR", 'G');
    t << " ANDI B,0FBH";
    r.write("DDR", 'G', "B");
    r.read("B", "PIN", 'G');
    t << " CLR A"
      << " SBRC B,2"
      << " LDI A,01H"
      << " STS LWRD(P6),A";
    t << l + ":";
}
void in2(Refresh& r) {
    r.incollect(0, 'B');
    r.incollect(1, 'F');
    r.inGroups(2, {{'D', 0x03, 0}, {'E', 0x0C, -4}, {'D', 0xF0, 0}});
    r.inputLatches();
    r.inGroups(11, {{'E', 0x0F, -2}}, 0x0F);
}
void in10(Refresh& r) {
    r.incollect(0, 'F');
    r.inGroups(1, {{'B', 0x07, -5}, {'E', 0xF8, 0}});
    r.inGroups(2, {{'D', 0x03, -6}});
    r.inputLatches();
}
void in4(Refresh& r) {
    r.incollect(0, 'B');
    r.incollect(1, 'H');
    r.incollect(2, 'F');
    r.inGroups(3, {{'G', 0x03, -3}, {'E', 0xFC, 0}});
    r.incollect(4, 'K');
    r.incollect(5, 'D');
    r.incollect(6, 'L');
    r.incollect(7, 'J');
}
void in3(Refresh& r) {
    in4(r);
    r.incollect(8, 'A');
    r.incollect(9, 'C');
    r.incollect(10, 'G');
}
void in23(Refresh& r) {
    r.incollect(0, 'F');
    r.incollect(1, 'K');
    r.incollect(2, 'A');
    r.inGroups(3, {{'G', 0x03, -1}, {'J', 0xFC, 0}});
}
void in24(Refresh& r) {
    r.wholeByte(0, 'F');
    r.wholeByte(1, 'K');
    r.wholeByte(2, 'A');
    Text& t = r.text();
    r.read("A", "DDR", 'J');
    t << " ANDI A,03H";
    r.write("DDR", 'J', "A");
    r.read("A", "DDR", 'G');
    t << " ANDI A,0F9H";
    r.write("DDR", 'G', "A");
    r.read("A", "PIN", 'J');
    t << " ANDI A,0FCH";
    r.read("B", "PIN", 'G');
    t << " LSR B"
      << " ANDI B,03H"
      << " OR A,B"
      << " STS LWRD(P3),A";
}
void in11(Refresh& r) {
    r.incollect(0, 'K');
    r.incollect(1, 'A');
    r.inGroups(2, {{'G', 0x03, -1}, {'J', 0xFC, 0}});
}

bool isExtended(int code) {
    for (int c : {3, 4, 5, 6, 11, 21, 22, 23, 24}) {
        if (c == code) {
            return true;
        }
    }
    return false;
}

// One routine with one conditional block over the device codes; a branch shared by codes of both
// register maps is written for each map and chosen by EXTMAP.
void refreshRoutine(Text& t, int& label, const std::string& name, std::initializer_list<Branch> branches) {
    t << name + ":";
    bool first = true;
    for (const Branch& b : branches) {
        t << std::string(first ? " IF " : " ELSEIF ") + condition(b.codes);
        first = false;
        bool ext = false;
        bool classic = false;
        for (int c : b.codes) {
            (isExtended(c) ? ext : classic) = true;
        }
        Text extText;
        Text classicText;
        int extLabel = label;
        if (ext) {
            Refresh r(extText, extLabel, RegisterMap{true});
            b.fn(r);
        }
        int classicLabel = extLabel;
        if (classic) {
            Refresh r(classicText, classicLabel, RegisterMap{false});
            b.fn(r);
        }
        label = classicLabel;
        if (ext && classic) {
            t << " IF EXTMAP = 1";
            t.raw() += extText.str();
            t << " ELSE";
            t.raw() += classicText.str();
            t << " ENDIF";
        } else {
            t.raw() += ext ? extText.str() : classicText.str();
        }
    }
    t << " ENDIF";
    t << " RET";
}

void header(Text& t) {
    t << " NAME KELDAR_LADDER"
      << " COL 150"
      << " LSTMAC+"
      << "";
    t << "$VRLDREN.$$$"
      << "";
    t << " IF " + condition({3, 4, 5, 6, 11, 21, 22, 23, 24});
    const char* ioPorts = "ABCDEFG";
    for (int i = 0; ioPorts[i]; ++i) {
        t << std::string("PIN") + ioPorts[i] + " VAR " + hex2(3 * i);
        t << std::string("DDR") + ioPorts[i] + " VAR " + hex2(3 * i + 1);
        t << std::string("PORT") + ioPorts[i] + " VAR " + hex2(3 * i + 2);
    }
    const char* dataPorts = "HJKL";
    const char* const regNames[3] = {"PIN", "DDR", "PORT"};
    for (int i = 0; dataPorts[i]; ++i) {
        for (int r = 0; r < 3; ++r) {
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
    for (const Table& table : {Table{{0, 1, 7}, "TBL520.INC"}, Table{{2, 10}, "TBL590.INC"},
                               Table{{3, 5, 6, 11, 24}, "TBL620.INC"}, Table{{4}, "TBL705.INC"},
                               Table{{20}, "TBL41A.INC"}, Table{{21, 22, 23}, "TBL43A.INC"}}) {
        t << " IF " + condition(table.codes) << std::string("$") + table.file << " ENDIF";
    }
    t << ""
      << "$QX4MAC.INC"
      << "";
    t << " RSEG MAINPROG";
    t << " JMP MAIN_LOOP"
      << " JMP TIMER_COUNT"
      << "";
    t << "PLC_MACRO:"
      << "$KLOUT2.$$$"
      << " RET"
      << "";
    for (int i = 0; i < 4; ++i) {
        t << "#define EOUT" + std::to_string(i) + " 800" + std::to_string(i) + "H";
    }
    for (int i = 0; i < 4; ++i) {
        t << "#define EIN" + std::to_string(i) + " 800" + std::to_string(i + 4) + "H";
    }
    t << "";
}

void outputMacros(Text& t) {
    for (const bool data : {false, true}) {
        const std::string in = data ? " LDS " : " IN ";
        const std::string out = data ? " STS " : " OUT ";
        t << std::string(data ? "COMBINE2" : "COMBINE") + " MACRO"
          << " LOCAL M_Q";
        t << " LDS A,LWRD(PO\\1)"
          << " ANDI A,\\3"
          << " BREQ M_Q";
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
        t << " MOV C,A"
          << " COM C" << in + "B,DDR\\2"
          << " AND B,C" << out + "DDR\\2,B";
        t << " LDS B,LWRD(P\\1)"
          << " AND B,C" << in + "C,PIN\\2"
          << " AND C,A"
          << " OR B,C"
          << " STS LWRD(P\\1),B";
        t << "M_Q:"
          << " ENDM"
          << "";
    }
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

void subroutines(Text& t) {
    // One-shots: B is the bit, X the one-shot byte, Z its edge-memory byte.
    t << "DF_SUB:"
      << " SBRS NOW,7"
      << " RJMP DF_CLR"
      << " LD A,Z"
      << " AND A,B"
      << " BRNE DF_HELD";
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
    t << "DF_HELD:"
      << " COM B"
      << " LD A,X"
      << " AND A,B"
      << " ST X,A"
      << " ANDI NOW,7FH"
      << " RET"
      << "";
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
        t << " SBRS NOW,7"
          << " RJMP " + p + "_CNT";
    };
    t << "CTU_SUB:";
    counterHead("CU");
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
    t << "CU_1:"
      << " MOV ZL,G"
      << " MOV ZH,H"
      << " LD A,Z"
      << " AND A,F"
      << " BREQ CU_2"
      << " RET";
    t << "CU_2:"
      << " LD ZL,X+"
      << " LD ZH,X"
      << " ADIW ZL,1"
      << " ST X,ZH"
      << " ST -X,ZL";
    t << " CP ZL,C"
      << " CPC ZH,B"
      << " BRNE CU_EDGE1";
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
    t << "CD_1:"
      << " LD ZL,X+"
      << " LD ZH,X"
      << " MOV A,ZL"
      << " OR A,ZH"
      << " BREQ CU_EDGE1";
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
    t << "BB_1:"
      << " LSL B"
      << " ROL C"
      << " ROL D"
      << " ROL E"
      << " ROL F"
      << " DEC G"
      << " BRNE BB_2"
      << " RET";
    t << "BB_2:"
      << " LDI ZL,23";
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

    t << "SPECIAL_RELAY:"
      << " LDS A,LWRD(F2)"
      << " INC A"
      << " STS LWRD(F2),A"
      << " RET"
      << "";

    t << "FIRST_FLAG:"
      << " LDS A,LWRD(F0)"
      << " CPI A,82H"
      << " BREQ FF_Q";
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

    t << "MAIN_LOOP:"
      << " LDS A,LWRD(F15)"
      << " SBRS A,7"
      << " RJMP THISISRUNMODE2";
    t << " RCALL ALLOUTPUTOFF"
      << " RCALL OUTPUT_REFLASH"
      << " RET";
    t << "THISISRUNMODE2:"
      << " RCALL FIRST_FLAG"
      << " RCALL INPUT_REFLASH"
      << " RCALL INPUT_FORCE"
      << " RCALL SPECIAL_RELAY"
      << " CALL PLC_MACRO"
      << " RCALL OUTPUT_FORCE"
      << " RCALL OUTPUT_REFLASH";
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
    int label = 0;
    refreshRoutine(t, label, "OUTPUT_REFLASH",
                   {Branch{{0, 5}, out0}, Branch{{7}, out7}, Branch{{1, 6, 20, 22}, out1}, Branch{{2}, out2},
                    Branch{{10}, out10}, Branch{{3, 21}, out3}, Branch{{4}, out4}, Branch{{23, 24}, out23},
                    Branch{{11}, out11}});
    t << "";
    inputMacros(t);
    refreshRoutine(t, label, "INPUT_REFLASH",
                   {Branch{{0, 5}, in0}, Branch{{7}, in7}, Branch{{1, 6, 20, 22}, in1}, Branch{{2}, in2},
                    Branch{{10}, in10}, Branch{{3, 21}, in3}, Branch{{4}, in4}, Branch{{23}, in23},
                    Branch{{24}, in24}, Branch{{11}, in11}});
    t << "";
    subroutines(t);
    scanRoutines(t);
    t << " END";
    return t.str();
}

} // namespace

const std::string& LadderCoreText() {
    static const std::string text = buildText();
    return text;
}

void WriteLadderCore(const std::filesystem::path& programFolder) {
    // A folder that cannot be written shows up as the assembler's missing source.
    platform::writeFileAtomic(programFolder / kCoreSourceName, LadderCoreText());
}

} // namespace kq::MkCore
