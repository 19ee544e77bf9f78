// The AVR instruction set of the ATmega128/ATmega2560 families: mnemonics, operand forms and field patching.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::assembler {

// How an instruction's operands are written; one entry per distinct encoding shape.
enum class OperandForm : std::uint8_t {
    None,         // NOP, RET, SEC ...
    RdRr,         // ADD Rd,Rr
    Rd,           // COM Rd, PUSH Rr
    RdTwice,      // LSL Rd = ADD Rd,Rd
    RdHighK,      // LDI Rd(16..31),K
    RdHighNotK,   // CBR Rd,K = ANDI Rd,~K
    RdHigh,       // SER Rd
    RdPairK6,     // ADIW Rd(24,26,28,30),K
    RdEvenRrEven, // MOVW
    RdHighRrHigh, // MULS
    RdMidRrMid,   // MULSU, FMUL...
    Branch,       // BREQ k
    BranchS,      // BRBS s,k
    Rel12,        // RJMP k
    Abs22,        // JMP k
    InRdA,        // IN Rd,A
    OutARr,       // OUT A,Rr
    IoBit,        // SBI A,b
    RegBit,       // SBRC Rr,b
    SFlag,        // BSET s
    Ld,           // LD Rd,X / X+ / -X / Y ... Z
    St,           // ST X,Rr ...
    Ldd,          // LDD Rd,Y+q
    Std,          // STD Y+q,Rr
    Lds,          // LDS Rd,k
    Sts,          // STS k,Rr
    LpmLike,      // LPM / LPM Rd,Z / LPM Rd,Z+ (ELPM likewise)
};

struct InstructionDef {
    const char* mnemonic;
    OperandForm form;
    std::uint16_t opcode;
    std::uint16_t extra; // second opcode for LPM-like forms (Rd,Z), or the SREG bit of BRBS aliases
};

// Looks a mnemonic up, case-insensitively. Null when it is not an AVR instruction.
const InstructionDef* findInstruction(std::string_view mnemonic);

// Every instruction the assembler knows, in alphabetical order.
std::vector<const InstructionDef*> allInstructions();

// Number of 16-bit words the instruction takes; known from the mnemonic alone.
int instructionWords(const InstructionDef& def);

// Which bits of an instruction an operand value fills. Relocations name the field so that the
// linker can finish an instruction whose operand was not known when it was assembled.
enum class Field : std::uint8_t {
    Imm8,    // K of LDI/CPI/ANDI..., bits 0x0F0F of the word
    ImmNot8, // CBR: the complement of K
    Imm6,    // K of ADIW/SBIW
    Rel7,    // conditional branch offset, relative to the next word
    Rel12,   // RJMP/RCALL offset, relative to the next word
    Abs22,   // JMP/CALL word address, spread over two words
    Abs16,   // LDS/STS data address, the second word
    Io6,     // IN/OUT I/O address
    Io5,     // SBI/CBI/SBIC/SBIS I/O address
    Bit3,    // bit number 0..7
    Disp6,   // LDD/STD displacement
    Sreg3,   // BSET/BCLR/BRBS/BRBC status bit
    Data8,   // a DB byte
    Data16,  // a DW word
};

const char* fieldName(Field field);
std::optional<Field> fieldFromName(std::string_view name);
// Bytes that the field occupies from its offset (the instruction's first byte).
int fieldBytes(Field field);

// What one operand of an instruction is, and which bits of the instruction word it fills.
enum class OperandKind : std::uint8_t {
    Rd,       // R0..R31 in bits 4-8
    Rr,       // R0..R31 in bits 0-3 and 9
    RdRr,     // one register in both places (LSL Rd is ADD Rd,Rd)
    RdHigh,   // R16..R31 in bits 4-7
    RrHigh,   // R16..R31 in bits 0-3
    RdMid,    // R16..R23 in bits 4-6
    RrMid,    // R16..R23 in bits 0-2
    RdPair,   // R24, R26, R28 or R30 in bits 4-5
    RdEven,   // an even register in bits 4-7
    RrEven,   // an even register in bits 0-3
    Pointer,  // X, X+, -X, Y, Y+, -Y, Z, Z+, -Z: the addressing bits
    PointerQ, // Y+q or Z+q: the base in bit 3, q into Disp6
    PointerZ, // Z or Z+ of LPM and ELPM
    Value,    // an expression put into a field
};

struct OperandSlot {
    OperandKind kind;
    Field field = Field::Imm8; // where a Value goes
};

// The operands an operand form is written with, in source order.
struct OperandShape {
    std::size_t count;
    OperandSlot operands[2];
    // It may also stand without operands (LPM, ELPM); written with them, its opcode is `extra`.
    bool mayBeBare = false;
};

const OperandShape& operandShape(OperandForm form);

// The registers a register operand allows.
struct RegisterRange {
    int low;
    int high;
    bool evenOnly;
};

bool isRegisterKind(OperandKind kind);
RegisterRange registerRange(OperandKind kind);
// The bits of the instruction word that register `r` fills as an operand of this kind.
std::uint16_t registerBits(OperandKind kind, int r);

// Puts a value into the field of the instruction whose bytes start at `code` (little-endian words).
// `pcWord` is the word address of the instruction (relative fields count from the next word).
// Returns an error text when the value does not fit.
std::optional<std::string> patchField(Field field, std::uint8_t* code, std::int64_t value,
                                      std::int64_t pcWord);

} // namespace kq::assembler
