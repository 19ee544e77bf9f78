// Builds a ladder engine through kqsingle and kqdouble and runs it on an emulated AVR.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct avr_t;

namespace kq::scancode::test {

// One build of the engine for a device code around an instruction list.
struct LadderBuild {
    LadderBuild(int deviceCode, const std::string& klout2, std::uint32_t basicSize = 0x5000);

    bool ok = false;
    std::string log;                              // why it failed: tool output and the listing's error lines
    std::string listing;                          // the assembler listing
    std::uint32_t ladderStart = 0;                // flash byte address of the segment MAINPROG
    std::vector<std::uint8_t> code;               // the linked segment from ladderStart on
    std::map<std::string, std::uint16_t> symbols; // data address of every symbol of the table include
};

// An ATmega2560 or ATmega128 holding the object-image header at C000H and the ladder code behind it.
class Avr {
public:
    Avr(const LadderBuild& build, const char* mcu);
    ~Avr();
    Avr(const Avr&) = delete;
    Avr& operator=(const Avr&) = delete;

    // What the firmware does: call the image start (one scan) or the image start + 4 (one 10 ms tick).
    void scan();
    void tick();
    bool crashed() const { return crashed_; }

    std::uint8_t& byte(std::uint16_t address);
    std::uint8_t& byte(const std::string& symbol) { return byte(address(symbol)); }
    std::uint16_t word(const std::string& symbol, int offset = 0);
    std::uint32_t dword(const std::string& symbol);
    void setWord(const std::string& symbol, std::uint16_t value, int offset = 0);
    void setDword(const std::string& symbol, std::uint32_t value);
    bool bit(const std::string& symbol, int n) { return (byte(symbol) >> n) & 1; }
    void setBit(const std::string& symbol, int n, bool on);
    std::uint16_t address(const std::string& symbol) const;
    // Drives an input pin from outside, as a wire on the module's connector would.
    void drivePin(char port, int bit, bool high);

private:
    void call(std::uint32_t byteAddress);

    avr_t* avr_ = nullptr;
    const LadderBuild& build_;
    bool crashed_ = false;
};

// Data address of every symbol that a table include of the data folder defines.
std::map<std::string, std::uint16_t> tableSymbols(const std::string& fileName);

// The KLOUT2 form of a list of instruction lines: one leading blank, CR LF.
std::string instructionList(const std::vector<std::string>& lines);

} // namespace kq::scancode::test
