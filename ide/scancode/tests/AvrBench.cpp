// Build and emulator bench of the scan-engine tests.
#include "AvrBench.h"

#include "ide/scancode/MkCore.h"
#include "ide/scancode/MkOrg.h"
#include "platform/Process.h"
#include "testing/TempDir.h"

#include <simavr/avr_ioport.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_io.h>
#include <simavr/sim_irq.h>

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace kq::scancode::test {

namespace {

// The per-model table include of each device code, as the maker's model list assigns them.
std::string tableInclude(int code) {
    switch (code) {
    case 0:
    case 1:
    case 7:
        return "TBL520.INC";
    case 2:
    case 10:
        return "TBL590.INC";
    case 3:
    case 5:
    case 6:
    case 11:
    case 24:
        return "TBL620.INC";
    case 4:
        return "TBL705.INC";
    case 20:
        return "TBL41A.INC";
    // Any code not listed above, including one that does not exist, gets this table, so a mistyped
    // device code is not reported here.
    default:
        return "TBL43A.INC";
    }
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    const auto e = s.find_last_not_of(" \t\r\n");
    // Text that is all blank makes both searches return npos; the test for it returns an empty
    // string, where substr would throw.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// "NAME EQU LADDERRAM+n" lines; LADDERRAM's own value gives the offset.
std::map<std::string, std::uint16_t> readSymbols(const std::string& text) {
    std::map<std::string, std::uint16_t> out;
    std::istringstream in(text);
    std::uint32_t base = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string name, equ, value;
        // Fewer than three words, or a second word other than EQU, means the line defines no
        // symbol, so comments and blank lines drop out here.
        if (!(f >> name >> equ >> value) || equ != "EQU") {
            continue;
        }
        if (name == "LADDERRAM") {
            // The last character is the radix suffix and is cut off before the hex conversion:
            // 800200H would become 0x800200, of which the additions below keep 0x0200.
            base = static_cast<std::uint32_t>(std::stoul(value.substr(0, value.size() - 1), nullptr, 16));
        } else if (value.rfind("LADDERRAM+", 0) == 0) {
            // The offset behind the plus sign is read as decimal. LADDERRAM must have been defined
            // on an earlier line, since the base counts as 0 until then.
            out[name] = static_cast<std::uint16_t>((base & 0xFFFF) + std::stoul(value.substr(10)));
        } else if (out.count(value)) {
            // An alias of another symbol takes that symbol's address, which works only if the
            // other symbol was defined further up.
            out[name] = out[value];
        }
    }
    return out;
}

int hexByte(const std::string& s, std::size_t at) {
    return std::stoi(s.substr(at, 2), nullptr, 16);
}

// Runs one tool in the build folder and returns true only for a start without timeout and exit
// status 0. Its output goes to a file there and reaches the log just on failure.
bool runTool(const std::filesystem::path& dir, const std::string& tool, const std::vector<std::string>& args,
             std::string& log) {
    platform::ProcessRequest r;
    r.program = (kq::testing::binDir() / tool).string();
    r.args = args;
    r.workingDir = dir.string();
    r.stdoutFile = tool + ".out";
    const platform::ProcessResult res = platform::runProcess(r);
    if (!res.started || res.timedOut || res.exitStatus != 0) {
        log += tool + " failed (" + std::to_string(res.exitStatus) + ") " + res.error + "\n";
        if (std::filesystem::exists(dir / r.stdoutFile)) {
            log += kq::testing::readFile(dir / r.stdoutFile);
        }
        return false;
    }
    return true;
}

// Writes a two-word JMP or CALL. The low 16 address bits fill the second word; bits 17 to 21 go to
// bits 4 to 8 of the first word and bit 16 to its bit 0. Both words are stored low byte first: JMP
// to word 0x8800 gives 0C 94 00 88.
void encodeJump(std::uint8_t* at, std::uint16_t opcode, std::uint32_t wordAddress) {
    const std::uint16_t w1 =
        static_cast<std::uint16_t>(opcode | (((wordAddress >> 17) & 0x1F) << 4) | ((wordAddress >> 16) & 1));
    at[0] = static_cast<std::uint8_t>(w1 & 0xFF);
    at[1] = static_cast<std::uint8_t>(w1 >> 8);
    at[2] = static_cast<std::uint8_t>(wordAddress & 0xFF);
    at[3] = static_cast<std::uint8_t>((wordAddress >> 8) & 0xFF);
}

} // namespace

std::map<std::string, std::uint16_t> tableSymbols(const std::string& fileName) {
    return readSymbols(kq::testing::readFile(kq::testing::sourceDir() / "data" / fileName));
}

std::string instructionList(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += " " + l + "\r\n";
    }
    return out;
}

// Puts all sources into a temporary folder, assembles, links and collects the bytes of the HEX
// file. A failing tool ends the constructor early with ok still false and the reason in log, so
// callers must test ok before using code.
LadderBuild::LadderBuild(int deviceCode, const std::string& klout2, std::uint32_t basicSize) {
    kq::testing::TempDir dir;
    MkOrg::WriteMacroLibrary(dir.path());
    MkCore::WriteLadderCore(dir.path());
    dir.write("VRLDREN.$$$", "#define DEVICEMODEL " + std::to_string(deviceCode) + "\r\n");
    dir.write("KLOUT2.$$$", klout2);
    const std::string table = tableInclude(deviceCode);
    const std::string tableText = kq::testing::readFile(kq::testing::sourceDir() / "data" / table);
    dir.write(table, tableText);
    symbols = readSymbols(tableText);

    // With the default size of 0x5000 the ladder starts at 0x11000, and the linker option below
    // reads -Z(CODE)MAINPROG=11000.
    ladderStart = 0xC000 + basicSize;
    char placement[64];
    std::snprintf(placement, sizeof placement, "-Z(CODE)MAINPROG=%05X", (ladderStart + 0x100000) & 0xFFFFF);
    const bool assembled = runTool(dir.path(), "kqsingle", {"klcore1", "-L", "-v3", " "}, log);
    // The case of the listing's name is not fixed, so four spellings are tried and the first one
    // found is read.
    for (const char* name : {"klcore1.LST", "KLCORE1.lst", "KLCORE1.LST", "klcore1.lst"}) {
        if (dir.exists(name)) {
            listing = dir.read(name);
            break;
        }
    }
    if (!assembled) {
        std::istringstream in(listing);
        for (std::string line; std::getline(in, line);) {
            // Leaving out the first letter matches both "Error" and "error".
            if (line.find("rror") != std::string::npos) {
                log += line + "\n";
            }
        }
        return;
    }
    if (!runTool(dir.path(), "kqdouble", {"klcore1.R90", "-Fintel-standard", "-o", "QXOUT.HEX", placement},
                 log)) {
        return;
    }
    // The IDE appends the data bytes of the records in their order behind the BASIC image.
    std::istringstream hex(dir.read("QXOUT.HEX"));
    for (std::string line; std::getline(hex, line);) {
        line = trim(line);
        // A record without data has 11 characters: the colon, two for the count, four for the
        // address, two for the type and two for the checksum. Anything shorter cannot be parsed.
        if (line.size() < 11 || line[0] != ':') {
            continue;
        }
        const int count = hexByte(line, 1);
        // Type 0 is a data record. Its address is ignored and the bytes are joined in file order:
        // ":02000000AABB99" adds AA from position 9 and BB from position 11.
        if (hexByte(line, 7) == 0) {
            for (int i = 0; i < count; ++i) {
                code.push_back(static_cast<std::uint8_t>(hexByte(line, 9 + 2 * i)));
            }
        }
    }
    ok = !code.empty();
    if (!ok) {
        log += "empty HEX file\n";
    }
}

// Loads the chip's flash by hand instead of from a file. The object keeps a reference to the build
// for its symbol lookups, so the build must outlive it.
Avr::Avr(const LadderBuild& build, const char* mcu) : build_(build) {
    avr_ = avr_make_mcu_by_name(mcu);
    if (!avr_) {
        throw std::runtime_error(std::string("simavr has no ") + mcu);
    }
    avr_init(avr_);
    avr_->log = 0;
    avr_->frequency = 16000000;
    // flashend is the address of the last flash byte, hence the + 1 to get the size.
    if (build.ladderStart + build.code.size() > avr_->flashend + 1) {
        throw std::runtime_error("ladder code does not fit the flash");
    }
    std::memcpy(avr_->flash + build.ladderStart, build.code.data(), build.code.size());
    // The object-image header: JMP scan entry, JMP timer entry.
    const std::uint32_t entry = build.ladderStart / 2;
    encodeJump(avr_->flash + 0xC000, 0x940C, entry);
    // Jump targets count in words, so entry + 2 lies four bytes behind the scan entry, just past
    // one JMP.
    encodeJump(avr_->flash + 0xC004, 0x940C, entry + 2);
    // Power-on state the firmware leaves: the first-scan byte, run mode.
    byte("F0") = 0x82;
}

Avr::~Avr() {
    if (avr_) {
        avr_terminate(avr_);
    }
}

void Avr::call(std::uint32_t byteAddress) {
    // CALL target at flash 0, then RJMP to itself at 4: reaching 4 means the routine returned.
    encodeJump(avr_->flash, 0x940E, byteAddress / 2);
    avr_->flash[4] = 0xFF;
    avr_->flash[5] = 0xCF;
    // The firmware keeps its stack below the time-base dividers and the master-control byte at the
    // top of the internal RAM.
    const std::uint16_t sp = static_cast<std::uint16_t>(avr_->ramend - 0x10);
    // 0x5D and 0x5E are the data addresses of SPL and SPH.
    avr_->data[0x5D] = static_cast<std::uint8_t>(sp & 0xFF);
    avr_->data[0x5E] = static_cast<std::uint8_t>(sp >> 8);
    // Only the program counter, the state and the stack pointer are set anew. The rest of the RAM
    // carries over, so timers, coils and edge memory live on from one call to the next.
    avr_->pc = 0;
    avr_->state = cpu_Running;
    // The step limit ends a routine that loops forever. Running out of steps counts as a crash
    // like a stop of the core, and the flag stays set for all later calls.
    for (long steps = 0; steps < 5000000; ++steps) {
        const int state = avr_run(avr_);
        if (avr_->pc == 4) {
            return;
        }
        if (state == cpu_Done || state == cpu_Crashed) {
            break;
        }
    }
    crashed_ = true;
}

void Avr::scan() {
    call(0xC000);
}
void Avr::tick() {
    call(0xC004);
}

// Throws for an unknown name, so a misspelt symbol stops the test instead of touching some other
// address.
std::uint16_t Avr::address(const std::string& symbol) const {
    const auto it = build_.symbols.find(symbol);
    if (it == build_.symbols.end()) {
        throw std::runtime_error("no symbol " + symbol);
    }
    return it->second;
}

// Gives direct access to the emulated data memory. A write through it bypasses simavr's I/O
// handling, which is why input pins are driven through drivePin.
std::uint8_t& Avr::byte(std::uint16_t a) {
    return avr_->data[a];
}

// Reads low byte first; the offset counts bytes, not words. 0x34 followed by 0x12 gives 0x1234.
std::uint16_t Avr::word(const std::string& symbol, int offset) {
    const std::uint16_t a = static_cast<std::uint16_t>(address(symbol) + offset);
    return static_cast<std::uint16_t>(byte(a) | (byte(static_cast<std::uint16_t>(a + 1)) << 8));
}

std::uint32_t Avr::dword(const std::string& symbol) {
    return word(symbol) | (static_cast<std::uint32_t>(word(symbol, 2)) << 16);
}

void Avr::setWord(const std::string& symbol, std::uint16_t value, int offset) {
    const std::uint16_t a = static_cast<std::uint16_t>(address(symbol) + offset);
    byte(a) = static_cast<std::uint8_t>(value & 0xFF);
    byte(static_cast<std::uint16_t>(a + 1)) = static_cast<std::uint8_t>(value >> 8);
}

void Avr::setDword(const std::string& symbol, std::uint32_t value) {
    setWord(symbol, static_cast<std::uint16_t>(value & 0xFFFF));
    setWord(symbol, static_cast<std::uint16_t>(value >> 16), 2);
}

void Avr::drivePin(char port, int bit, bool high) {
    avr_irq_t* irq = avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ(port), bit);
    if (!irq) {
        throw std::runtime_error(std::string("no port ") + port);
    }
    // Raising the pin's IRQ lets simavr's port model update the input as an outside signal would.
    avr_raise_irq(irq, high ? 1 : 0);
}

void Avr::setBit(const std::string& symbol, int n, bool on) {
    std::uint8_t& b = byte(symbol);
    b = static_cast<std::uint8_t>(on ? (b | (1 << n)) : (b & ~(1 << n)));
}

} // namespace kq::scancode::test

// simavr keeps its interrupt tables after avr_terminate; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks up this function by name and drops the leaks whose call stack matches
    // the pattern.
    return "leak:libsimavr\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
