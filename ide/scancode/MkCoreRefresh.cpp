// The I/O refresh routines of the runtime core.
#include "ide/scancode/MkCoreRefresh.h"

#include <string>

namespace kq::MkCore::detail {

namespace {

// Where a port register lives: I/O space (IN/OUT) or data space (LDS/STS).
struct RegisterMap {
    bool extended;
    bool dataSpace(char port, const std::string& reg) const {
        // The addresses that header writes in MkCore.cpp must follow the same split: on the
        // extended map, ports H, J, K and L start at 100H, out of reach of IN and OUT.
        if (extended) {
            return port >= 'H';
        }
        if (port == 'G') {
            return true;
        }
        // On the classic map PINF alone of port F is in I/O space, so reading the pins takes IN
        // while PORTF and DDRF take LDS and STS.
        return port == 'F' && reg != "PIN";
    }
};

// Generates the refresh code of one branch; labels are numbered across the whole core.
class Refresh {
public:
    // Text and counter are held by reference: the code goes straight into the caller's text, and
    // the caller's counter moves on with each new label.
    Refresh(Text& t, int& label, RegisterMap map) : t_(t), label_(label), map_(map) {}

    void read(const std::string& r, const std::string& reg, char port) {
        const std::string name = reg + port;
        t_ << (map_.dataSpace(port, reg) ? " LDS " + r + "," + name : " IN " + r + "," + name);
    }
    void write(const std::string& reg, char port, const std::string& r) {
        const std::string name = reg + port;
        t_ << (map_.dataSpace(port, reg) ? " STS " + name + "," + r : " OUT " + name + "," + r);
    }
    // A positive count shifts left and a negative one right, so at most one of the loops runs;
    // zero writes nothing. Vacated bits are filled with 0.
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
        // PORT decides for DDR too, as the macro uses one kind of access for both; the two
        // registers share a space on either map.
        const bool data = map_.dataSpace(port, "PORT");
        t_ << std::string(data ? " COMBINE2 " : " COMBINE ") + std::to_string(n) + "," + port + "," +
                  hex2(mask);
    }

    // Output rule for a group of relay bits that lands on other pin numbers.
    void outGroup(int n, char port, int relayMask, int by) {
        // The same rule as COMBINE, written out because the bits have to move. For mask 03H and a
        // shift of 3, relay bits 0 and 1 land on pins 3 and 4.
        const std::string l = newLabel();
        const std::string s = std::to_string(n);
        t_ << " LDS A,LWRD(PO" + s + ")"
           << " ANDI A," + hex2(relayMask) << " BREQ " + l;
        t_ << " LDS B,LWRD(PI" + s + ")"
           << " COM B"
           << " LDS C,LWRD(P" + s + ")"
           << " AND B,C"
           << " AND B,A";
        // Mask and values move together, so A then names the pins (03H becomes 18H) and the other
        // pins of the port stay untouched.
        shift(t_, "A", by);
        shift(t_, "B", by);
        read("C", "PORT", port);
        // A is inverted and then restored, because the direction step below needs the mask again.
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
        // The test mask limits which input bits can start the read; with the default, any bit of
        // PI does.
        t_ << (testMask == 0xFF ? std::string(" TST A") : " ANDI A," + hex2(testMask)) << " BREQ " + l;
        t_ << " CLR B";
        for (const InPart& p : parts) {
            read("C", "PIN", p.port);
            // Shifting comes before masking, as relayBits names relay positions: PING = 18H
            // shifted right by 3 gives 03H.
            shift(t_, "C", p.by);
            t_ << " ANDI C," + hex2(p.relayBits) << " OR B,C";
        }
        // The way back from relay bits to pins takes the opposite shift: PI = 01H on the group {G,
        // 03H, -3} becomes 08H, and its complement F7H turns pin G3 to input.
        for (const InPart& p : parts) {
            t_ << " LDS A,LWRD(PI" + s + ")"
               << " ANDI A," + hex2(p.relayBits);
            shift(t_, "A", -p.by);
            t_ << " COM A";
            read("C", "DDR", p.port);
            t_ << " AND C,A";
            write("DDR", p.port, "C");
        }
        // B collected all bits of the groups; just those in PI replace relay bits, the rest of the
        // byte is kept.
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
        // The macros use one kind of access for PIN and DDR. Port F on the classic map mixes the
        // two, so it is written out as a single unshifted group.
        if (pinData == ddrData) {
            t_ << std::string(pinData ? " INCOLLECT2 " : " INCOLLECT ") + std::to_string(n) + "," + port;
        } else {
            inGroups(n, {{port, 0xFF, 0}});
        }
    }

    void wholeByte(int n, char port) {
        // PIN alone decides here, so this suits ports whose DDR lies in the same space; in24, its
        // user, runs on the extended map, where that holds.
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
        // The bit travels through the T flag, so relay bit and pin number are free of each other:
        // out7 takes bit 6 of P3 to pin C0.
        t_ << " BST A," + b << " BLD B," + std::to_string(pin);
        write("PORT", port, "B");
        read("B", "DDR", port);
        t_ << " ORI B," + hex2(1 << pin);
        write("DDR", port, "B");
        t_ << l + ":";
    }

    // Copies bit 0 of F8 to pin B0 on every refresh and makes the pin an output, without asking a
    // mask.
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
            // PI serves as the image of the latch here: output bits come from P, the others repeat
            // what was written last. PO = 0FH, PI = A0H and P = 05H give A5H.
            t_ << " LDS B,LWRD(PI" + s + ")"
               << " COM A"
               << " AND B,A"
               << " COM A";
            t_ << " LDS C,LWRD(P" + s + ")"
               << " AND C,A"
               << " OR B,C";
            // Byte 3 goes to EOUT0 and byte 6 to EOUT3.
            t_ << " STS LWRD(PI" + s + "),B"
               << " STS EOUT" + std::to_string(n - 3) + ",B";
            t_ << l + ":";
        }
    }

    void inputLatches() {
        for (int n = 0; n < 4; ++n) {
            // Whole bytes without a mask: EIN0 goes to P7 and EIN3 to P10.
            t_ << " LDS A,EIN" + std::to_string(n) << " STS LWRD(P" + std::to_string(n + 7) + "),A";
        }
    }

private:
    Text& t_;
    int& label_;
    RegisterMap map_;
};

using BranchFn = void (*)(Refresh&);

// Device codes wired alike share one function, which is run once for each register map found among
// them.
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
// Relay byte 0 is split over two ports: bits 0 and 1 on G3 and G4, the other six on their own
// numbers on E.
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
    // Bits 2 and 3 go to G0 and G1. With G3 and G4 for byte 2 and G2 for the single pin below, the
    // groups on port G do not overlap.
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
    // Bits 2 and 3 land on E6 and E7, which leaves E2 to E5 for byte 11 below.
    r.outGroup(2, 'E', 0x0C, 4);
    r.combine(2, 'D', 0xF0);
    r.outputLatches();
    r.outGroup(11, 'E', 0x0F, 2);
}
void out10(Refresh& r) {
    r.combine(0, 'F', 0xFF);
    // Mask 07H moved by 5 is E0H, pins B5 to B7; port E carries the other five bits.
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
    // The same wiring as out4 plus three more bytes, so a change there reaches these models too.
    out4(r);
    r.combine(8, 'A', 0xFF);
    r.combine(9, 'C', 0xFF);
    // Pins G0 to G2; G3 and G4 already belong to byte 3.
    r.combine(10, 'G', 0x07);
}
void out23(Refresh& r) {
    r.outGroup(4, 'G', 0x03, 3);
    r.combine(4, 'E', 0xFC);
    r.combine(5, 'L', 0xFF);
    r.combine(6, 'C', 0xFF);
    // Byte 7 is split between B4 to B7 and H2 to H5, so B0 stays free for the status output.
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
    // The groups mirror those of out7, with the shift sign reversed because the bits now travel
    // from pin to relay.
    r.inGroups(0, {{'G', 0x03, -3}, {'E', 0xFC, 0}});
    r.incollect(1, 'A');
    r.incollect(2, 'F');
}
void in1(Refresh& r) {
    r.incollect(0, 'B');
    // Port D appears twice because bits 2 and 3 come from G0 and G1. A part carries one shift, so
    // D's two unshifted pieces stay separate entries.
    r.inGroups(1, {{'D', 0x03, 0}, {'G', 0x0C, 2}, {'D', 0xF0, 0}});
    r.inGroups(2, {{'G', 0x03, -3}, {'E', 0xFC, 0}});
    r.incollect(3, 'F');
    r.incollect(4, 'A');
    r.incollect(5, 'C');
    // P48 takes the whole byte P6: the pin's level in bit 0, relays P49 to P55 cleared.
    Text& t = r.text();
    const std::string l = r.newLabel();
    // Without its input mask bit, P6 is left alone and specialOut may drive the same pin.
    t << " LDS A,LWRD(PI6)"
      << " SBRS A,0"
      << " RJMP " + l;
    r.read("B", "DDR", 'G');
    t << " ANDI B,0FBH";
    r.write("DDR", 'G', "B");
    r.read("B", "PIN", 'G');
    // SBRC skips the LDI when pin G2 is low, so A ends as 0 or 1.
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
    // Pins E2 to E5 fill four relays. The test mask keeps bits 4 to 7 of PI11, which have no pin
    // here, from starting the read.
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
    // Pins G1 and G2 give bits 0 and 1, and J2 to J7 the rest.
    r.inGroups(3, {{'G', 0x03, -1}, {'J', 0xFC, 0}});
}
void in24(Refresh& r) {
    // The wiring matches in23, but the inputs are read on every refresh whatever the input masks
    // say, so the relay bytes are overwritten whole.
    r.wholeByte(0, 'F');
    r.wholeByte(1, 'K');
    r.wholeByte(2, 'A');
    Text& t = r.text();
    // The AND masks keep the directions of J0, J1 and the other G pins: 03H clears J2 to J7, F9H
    // clears G1 and G2.
    r.read("A", "DDR", 'J');
    t << " ANDI A,03H";
    r.write("DDR", 'J', "A");
    r.read("A", "DDR", 'G');
    t << " ANDI A,0F9H";
    r.write("DDR", 'G', "A");
    r.read("A", "PIN", 'J');
    t << " ANDI A,0FCH";
    r.read("B", "PIN", 'G');
    // With PINJ = A4H and PING = 04H, A holds A4H, B becomes 02H and P3 gets A6H.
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

// Must name the same codes as the first IF in header of MkCore.cpp, which sets EXTMAP and the
// register addresses.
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
        // For the codes 1, 6, 20 and 22 both flags end up set: 6 and 22 use the extended map, 1
        // and 20 the classic one.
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
        // Numbering goes on from the extended text, so the two versions of a branch have different
        // labels although one of them is assembled.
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
            // With one map among the codes no inner choice is needed.
            t.raw() += ext ? extText.str() : classicText.str();
        }
    }
    // A code found in no branch still gets the RET, so the call from MAIN_LOOP comes back without
    // touching a port.
    t << " ENDIF";
    t << " RET";
}

} // namespace

void OutputRefreshRoutine(Text& t, int& label) {
    // The routine name is what MAIN_LOOP calls, so the two must change together.
    refreshRoutine(t, label, "OUTPUT_REFLASH",
                   {Branch{{0, 5}, out0}, Branch{{7}, out7}, Branch{{1, 6, 20, 22}, out1}, Branch{{2}, out2},
                    Branch{{10}, out10}, Branch{{3, 21}, out3}, Branch{{4}, out4}, Branch{{23, 24}, out23},
                    Branch{{11}, out11}});
}

void InputRefreshRoutine(Text& t, int& label) {
    // Codes 23 and 24 share their output branch but not their inputs, hence two branches here.
    refreshRoutine(t, label, "INPUT_REFLASH",
                   {Branch{{0, 5}, in0}, Branch{{7}, in7}, Branch{{1, 6, 20, 22}, in1}, Branch{{2}, in2},
                    Branch{{10}, in10}, Branch{{3, 21}, in3}, Branch{{4}, in4}, Branch{{23}, in23},
                    Branch{{24}, in24}, Branch{{11}, in11}});
}

} // namespace kq::MkCore::detail
