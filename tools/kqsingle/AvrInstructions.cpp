// The AVR opcode table and the bit layout of every operand field.
#include "tools/kqsingle/AvrInstructions.h"
#include "tools/kqsingle/Ascii.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace kq::assembler {
namespace {

using F = OperandForm;

// Turns AVR mnemonics and operand values into instruction bits. findInstruction searches a sorted
// index of this table and yields a definition, whose form gives the operand layout through
// operandShape and the length through instructionWords. Register operands become bits through
// registerBits, and numeric operands are written by patchField into bytes that already hold the
// opcode. patchField works from the field, the bytes and the position alone, so an operand can be
// filled in long after its instruction was chosen. Several tables here are indexed by an enum and
// depend on the order of its members.
constexpr InstructionDef kInstructions[] = {
    {"ADC", F::RdRr, 0x1C00, 0},
    {"ADD", F::RdRr, 0x0C00, 0},
    {"ADIW", F::RdPairK6, 0x9600, 0},
    {"AND", F::RdRr, 0x2000, 0},
    {"ANDI", F::RdHighK, 0x7000, 0},
    {"ASR", F::Rd, 0x9405, 0},
    {"BCLR", F::SFlag, 0x9488, 0},
    {"BLD", F::RegBit, 0xF800, 0},
    {"BRBC", F::BranchS, 0xF400, 0},
    {"BRBS", F::BranchS, 0xF000, 0},
    {"BRCC", F::Branch, 0xF400, 0},
    {"BRCS", F::Branch, 0xF000, 0},
    {"BREAK", F::None, 0x9598, 0},
    {"BREQ", F::Branch, 0xF001, 0},
    {"BRGE", F::Branch, 0xF404, 0},
    {"BRHC", F::Branch, 0xF405, 0},
    {"BRHS", F::Branch, 0xF005, 0},
    {"BRID", F::Branch, 0xF407, 0},
    {"BRIE", F::Branch, 0xF007, 0},
    {"BRLO", F::Branch, 0xF000, 0},
    {"BRLT", F::Branch, 0xF004, 0},
    {"BRMI", F::Branch, 0xF002, 0},
    {"BRNE", F::Branch, 0xF401, 0},
    {"BRPL", F::Branch, 0xF402, 0},
    {"BRSH", F::Branch, 0xF400, 0},
    {"BRTC", F::Branch, 0xF406, 0},
    {"BRTS", F::Branch, 0xF006, 0},
    {"BRVC", F::Branch, 0xF403, 0},
    {"BRVS", F::Branch, 0xF003, 0},
    {"BSET", F::SFlag, 0x9408, 0},
    {"BST", F::RegBit, 0xFA00, 0},
    {"CALL", F::Abs22, 0x940E, 0},
    {"CBI", F::IoBit, 0x9800, 0},
    {"CBR", F::RdHighNotK, 0x7000, 0},
    {"CLC", F::None, 0x9488, 0},
    {"CLH", F::None, 0x94D8, 0},
    {"CLI", F::None, 0x94F8, 0},
    {"CLN", F::None, 0x94A8, 0},
    {"CLR", F::RdTwice, 0x2400, 0},
    {"CLS", F::None, 0x94C8, 0},
    {"CLT", F::None, 0x94E8, 0},
    {"CLV", F::None, 0x94B8, 0},
    {"CLZ", F::None, 0x9498, 0},
    {"COM", F::Rd, 0x9400, 0},
    {"CP", F::RdRr, 0x1400, 0},
    {"CPC", F::RdRr, 0x0400, 0},
    {"CPI", F::RdHighK, 0x3000, 0},
    {"CPSE", F::RdRr, 0x1000, 0},
    {"DEC", F::Rd, 0x940A, 0},
    {"EICALL", F::None, 0x9519, 0},
    {"EIJMP", F::None, 0x9419, 0},
    {"ELPM", F::LpmLike, 0x95D8, 0x9006},
    {"EOR", F::RdRr, 0x2400, 0},
    {"FMUL", F::RdMidRrMid, 0x0308, 0},
    {"FMULS", F::RdMidRrMid, 0x0380, 0},
    {"FMULSU", F::RdMidRrMid, 0x0388, 0},
    {"ICALL", F::None, 0x9509, 0},
    {"IJMP", F::None, 0x9409, 0},
    {"IN", F::InRdA, 0xB000, 0},
    {"INC", F::Rd, 0x9403, 0},
    {"JMP", F::Abs22, 0x940C, 0},
    {"LD", F::Ld, 0x0000, 0},
    {"LDD", F::Ldd, 0x8000, 0},
    {"LDI", F::RdHighK, 0xE000, 0},
    {"LDS", F::Lds, 0x9000, 0},
    {"LPM", F::LpmLike, 0x95C8, 0x9004},
    {"LSL", F::RdTwice, 0x0C00, 0},
    {"LSR", F::Rd, 0x9406, 0},
    {"MOV", F::RdRr, 0x2C00, 0},
    {"MOVW", F::RdEvenRrEven, 0x0100, 0},
    {"MUL", F::RdRr, 0x9C00, 0},
    {"MULS", F::RdHighRrHigh, 0x0200, 0},
    {"MULSU", F::RdMidRrMid, 0x0300, 0},
    {"NEG", F::Rd, 0x9401, 0},
    {"NOP", F::None, 0x0000, 0},
    {"OR", F::RdRr, 0x2800, 0},
    {"ORI", F::RdHighK, 0x6000, 0},
    {"OUT", F::OutARr, 0xB800, 0},
    {"POP", F::Rd, 0x900F, 0},
    {"PUSH", F::Rd, 0x920F, 0},
    {"RCALL", F::Rel12, 0xD000, 0},
    {"RET", F::None, 0x9508, 0},
    {"RETI", F::None, 0x9518, 0},
    {"RJMP", F::Rel12, 0xC000, 0},
    {"ROL", F::RdTwice, 0x1C00, 0},
    {"ROR", F::Rd, 0x9407, 0},
    {"SBC", F::RdRr, 0x0800, 0},
    {"SBCI", F::RdHighK, 0x4000, 0},
    {"SBI", F::IoBit, 0x9A00, 0},
    {"SBIC", F::IoBit, 0x9900, 0},
    {"SBIS", F::IoBit, 0x9B00, 0},
    {"SBIW", F::RdPairK6, 0x9700, 0},
    {"SBR", F::RdHighK, 0x6000, 0},
    {"SBRC", F::RegBit, 0xFC00, 0},
    {"SBRS", F::RegBit, 0xFE00, 0},
    {"SEC", F::None, 0x9408, 0},
    {"SEH", F::None, 0x9458, 0},
    {"SEI", F::None, 0x9478, 0},
    {"SEN", F::None, 0x9428, 0},
    {"SER", F::RdHigh, 0xEF0F, 0},
    {"SES", F::None, 0x9448, 0},
    {"SET", F::None, 0x9468, 0},
    {"SEV", F::None, 0x9438, 0},
    {"SEZ", F::None, 0x9418, 0},
    {"SLEEP", F::None, 0x9588, 0},
    {"SPM", F::None, 0x95E8, 0},
    {"ST", F::St, 0x0200, 0},
    {"STD", F::Std, 0x8200, 0},
    {"STS", F::Sts, 0x9200, 0},
    {"SUB", F::RdRr, 0x1800, 0},
    {"SUBI", F::RdHighK, 0x5000, 0},
    {"SWAP", F::Rd, 0x9402, 0},
    {"TST", F::RdTwice, 0x2000, 0},
    {"WDR", F::None, 0x95A8, 0},
};

// A mnemonic of up to eight letters packed into one number, so that a lookup is a binary search over
// integers rather than string hashing (it runs once per source line).
std::uint64_t pack(std::string_view upper) {
    std::uint64_t key = 0;
    for (char c : upper) {
        // The first letter ends up in the highest used byte: "LD" gives 0x4C44. A ninth letter
        // would push the first one out, so callers keep to eight. The cast keeps a byte above 127
        // from being sign-extended over the letters before it.
        key = (key << 8) | static_cast<unsigned char>(c);
    }
    return key;
}

struct Keyed {
    std::uint64_t key;
    const InstructionDef* def;
};

const std::vector<Keyed>& table() {
    // Built on the first call and then kept for the life of the program, as the vector is not
    // deleted. The entries point into kInstructions, which has static storage, so the definitions
    // handed out stay valid too.
    static const auto* sorted = [] {
        auto* v = new std::vector<Keyed>();
        for (const auto& def : kInstructions) {
            v->push_back({pack(def.mnemonic), &def});
        }
        // Numeric order is not alphabetical: "OR" (0x4F52) comes before "ADC" (0x414443) because
        // its key is shorter. The binary search in findInstruction needs exactly this order.
        std::sort(v->begin(), v->end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        return v;
    }();
    return *sorted;
}

// The index counts words, not bytes, and the low byte goes first: word 0x2345 at index 1 puts 0x45
// in code[2] and 0x23 in code[3].
void putWord(std::uint8_t* code, int index, std::uint16_t word) {
    code[index * 2] = static_cast<std::uint8_t>(word & 0xFF);
    code[index * 2 + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t getWord(const std::uint8_t* code, int index) {
    return static_cast<std::uint16_t>(code[index * 2] | (code[index * 2 + 1] << 8));
}

std::string outOfRange(const char* what, std::int64_t value) {
    return std::string(what) + " out of range: " + std::to_string(value);
}

// Refuses a relative target outside [next + low, next + high], naming the exact distance. The
// target is compared before anything is subtracted: a damaged object file may give any 64-bit
// value, whose distance from the instruction need not fit in 64 bits. `next` is a word address of
// the program memory, far from either end of the range.
std::optional<std::string> distanceOutOfRange(const char* what, std::int64_t target, std::int64_t next,
                                              int low, int high) {
    if (target >= next + low && target <= next + high) {
        return std::nullopt;
    }
    // Unsigned subtraction of the smaller from the larger gives the exact magnitude even where a
    // signed one would overflow. With the lowest 64-bit target and next = 1, the text reads
    // -9223372036854775809, which no int64_t can hold.
    const auto t = static_cast<std::uint64_t>(target);
    const auto n = static_cast<std::uint64_t>(next);
    const std::string distance = target >= next ? std::to_string(t - n) : "-" + std::to_string(n - t);
    return std::string(what) + " out of range: " + distance;
}

// Indexed by the value of Field, so the names must stand in the order of that enum. A new field
// needs its name here and a larger count, or fieldName would read past the end.
constexpr std::array<const char*, 14> kFieldNames = {"IMM8",  "IMMNOT8", "IMM6",  "REL7",  "REL12",
                                                     "ABS22", "ABS16",   "IO6",   "IO5",   "BIT3",
                                                     "DISP6", "SREG3",   "DATA8", "DATA16"};

} // namespace

const InstructionDef* findInstruction(std::string_view mnemonic) {
    // The limit protects both the eight-byte buffer below and the 64-bit key. A longer word cannot
    // match, since no mnemonic in the table has more than eight letters.
    if (mnemonic.empty() || mnemonic.size() > 8) {
        return nullptr;
    }
    char upper[8];
    for (std::size_t i = 0; i < mnemonic.size(); ++i) {
        upper[i] = asciiUpper(mnemonic[i]);
    }
    const std::uint64_t key = pack(std::string_view(upper, mnemonic.size()));
    const auto& sorted = table();
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                               [](const Keyed& k, std::uint64_t wanted) { return k.key < wanted; });
    // lower_bound stops at the first key that is not smaller, which for an unknown mnemonic is
    // some other instruction or the end, so the key has to be compared again.
    return (it != sorted.end() && it->key == key) ? it->def : nullptr;
}

// Walks kInstructions rather than the search index, because the index is ordered by packed key.
// The alphabetical result therefore rests on new rows being inserted in their alphabetical place.
std::vector<const InstructionDef*> allInstructions() {
    std::vector<const InstructionDef*> all;
    for (const auto& def : kInstructions) {
        all.push_back(&def);
    }
    return all;
}

// Depends on the form alone, so a length can be had before any operand is evaluated. A new form
// with a second word must be added to the cases, or it would count as one word.
int instructionWords(const InstructionDef& def) {
    switch (def.form) {
    case OperandForm::Abs22:
    case OperandForm::Lds:
    case OperandForm::Sts:
        return 2;
    default:
        return 1;
    }
}

const OperandShape& operandShape(OperandForm form) {
    using K = OperandKind;
    // One row per OperandForm, in the order of the enum, since the form is used as the index. The
    // row comments are the only link to the names.
    static const OperandShape kShapes[] = {
        /* None */ {0, {}},
        /* RdRr */ {2, {{K::Rd}, {K::Rr}}},
        /* Rd */ {1, {{K::Rd}}},
        /* RdTwice */ {1, {{K::RdRr}}},
        /* RdHighK */ {2, {{K::RdHigh}, {K::Value, Field::Imm8}}},
        /* RdHighNotK */ {2, {{K::RdHigh}, {K::Value, Field::ImmNot8}}},
        /* RdHigh */ {1, {{K::RdHigh}}},
        /* RdPairK6 */ {2, {{K::RdPair}, {K::Value, Field::Imm6}}},
        /* RdEvenRrEven */ {2, {{K::RdEven}, {K::RrEven}}},
        /* RdHighRrHigh */ {2, {{K::RdHigh}, {K::RrHigh}}},
        /* RdMidRrMid */ {2, {{K::RdMid}, {K::RrMid}}},
        /* Branch */ {1, {{K::Value, Field::Rel7}}},
        /* BranchS */ {2, {{K::Value, Field::Sreg3}, {K::Value, Field::Rel7}}},
        /* Rel12 */ {1, {{K::Value, Field::Rel12}}},
        /* Abs22 */ {1, {{K::Value, Field::Abs22}}},
        /* InRdA */ {2, {{K::Rd}, {K::Value, Field::Io6}}},
        /* OutARr */ {2, {{K::Value, Field::Io6}, {K::Rd}}},
        /* IoBit */ {2, {{K::Value, Field::Io5}, {K::Value, Field::Bit3}}},
        /* RegBit */ {2, {{K::Rd}, {K::Value, Field::Bit3}}},
        /* SFlag */ {1, {{K::Value, Field::Sreg3}}},
        /* Ld */ {2, {{K::Rd}, {K::Pointer}}},
        /* St */ {2, {{K::Pointer}, {K::Rd}}},
        /* Ldd */ {2, {{K::Rd}, {K::PointerQ}}},
        /* Std */ {2, {{K::PointerQ}, {K::Rd}}},
        /* Lds */ {2, {{K::Rd}, {K::Value, Field::Abs16}}},
        /* Sts */ {2, {{K::Value, Field::Abs16}, {K::Rd}}},
        /* LpmLike */ {2, {{K::Rd}, {K::PointerZ}}, true},
    };
    // Catches a missing or surplus row as long as LpmLike remains the last form. Two swapped rows
    // would still pass.
    static_assert(std::size(kShapes) == static_cast<std::size_t>(OperandForm::LpmLike) + 1);
    return kShapes[static_cast<std::size_t>(form)];
}

bool isRegisterKind(OperandKind kind) {
    // Relies on the register kinds standing together at the start of OperandKind, with RrEven as
    // the last of them. A register kind added after it would be taken for a pointer or a value.
    return kind <= OperandKind::RrEven;
}

RegisterRange registerRange(OperandKind kind) {
    switch (kind) {
    case OperandKind::RdHigh:
    case OperandKind::RrHigh:
        return {16, 31, false};
    case OperandKind::RdMid:
    case OperandKind::RrMid:
        return {16, 23, false};
    case OperandKind::RdPair:
        return {24, 30, true};
    case OperandKind::RdEven:
    case OperandKind::RrEven:
        return {0, 30, true};
    // Covers Rd, Rr and RdRr, which take all 32 registers. Pointer and value kinds land here as
    // well, so the result means something only when isRegisterKind holds.
    default:
        return {0, 31, false};
    }
}

std::uint16_t registerBits(OperandKind kind, int r) {
    // The Rr field is split: the low four bits stay in bits 0-3 and the fifth moves to bit 9. R17
    // gives 0x0001 | 0x0200 = 0x0201.
    const auto rr = static_cast<std::uint16_t>((r & 15) | ((r & 16) << 5));
    switch (kind) {
    case OperandKind::Rr:
        return rr;
    case OperandKind::RdRr:
        // R17 gives 0x0110 | 0x0201 = 0x0311, so LSL R17 becomes 0x0C00 | 0x0311 = 0x0F11, the
        // same word as ADD R17,R17.
        return static_cast<std::uint16_t>((r << 4) | rr);
    case OperandKind::RdHigh:
    case OperandKind::RdMid:
        // The field holds the distance from R16. The register must already lie in registerRange
        // for its kind; a lower one would make this negative and set bits of the opcode.
        return static_cast<std::uint16_t>((r - 16) << 4);
    case OperandKind::RrHigh:
    case OperandKind::RrMid:
        return static_cast<std::uint16_t>(r - 16);
    case OperandKind::RdPair:
        // Pairs are numbered 0 to 3 from R24, so R30 gives 3 in bits 4-5, or 0x30.
        return static_cast<std::uint16_t>(((r - 24) / 2) << 4);
    case OperandKind::RdEven:
        // An even register is stored halved. MOVW R30,R24 takes 15 here and 12 from RrEven, giving
        // 0x0100 | 0xF0 | 0x0C = 0x01FC.
        return static_cast<std::uint16_t>((r / 2) << 4);
    case OperandKind::RrEven:
        return static_cast<std::uint16_t>(r / 2);
    default:
        return static_cast<std::uint16_t>(r << 4);
    }
}

const char* fieldName(Field field) {
    return kFieldNames[static_cast<std::size_t>(field)];
}

// The inverse of fieldName: the position of the matching name is the value of the field. The match
// is exact, including case, and an unknown name gives no field.
std::optional<Field> fieldFromName(std::string_view name) {
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
        if (name == kFieldNames[i]) {
            return static_cast<Field>(i);
        }
    }
    return std::nullopt;
}

int fieldBytes(Field field) {
    switch (field) {
    case Field::Abs22:
    case Field::Abs16:
        // The value of Abs16 sits in the second word, but the count starts at the first byte of
        // the instruction, so both words are included.
        return 4;
    case Field::Data8:
        return 1;
    default:
        return 2;
    }
}

std::optional<std::string> patchField(Field field, std::uint8_t* code, std::int64_t value,
                                      std::int64_t pcWord) {
    if (field == Field::Data8) { // a single byte: the next one may lie outside the segment
        if (value < -128 || value > 255) {
            return outOfRange("Byte value", value);
        }
        code[0] = static_cast<std::uint8_t>(value & 0xFF);
        return std::nullopt;
    }
    // Every field from here on needs at least two bytes at `code`, and Abs22 and Abs16 need four.
    // Each case checks its range before it writes, so an error leaves the bytes as they were. The
    // masks clear just the bits of one field, which lets two fields of the same word be patched in
    // either order and a field be patched again.
    std::uint16_t w = getWord(code, 0);
    switch (field) {
    case Field::Imm8:
    case Field::ImmNot8: {
        // Signed and unsigned spellings of a byte are both accepted: -1 and 255 each store 0xFF.
        if (value < -128 || value > 255) {
            return outOfRange("Constant", value);
        }
        auto k = static_cast<std::uint16_t>(value & 0xFF);
        if (field == Field::ImmNot8) {
            // CBR names the bits to clear while the ANDI opcode wants the bits to keep: 0x0F is
            // stored as 0xF0.
            k = static_cast<std::uint16_t>(~k & 0xFF);
        }
        // The two halves of K lie apart, the high one in bits 8-11 and the low one in bits 0-3.
        // LDI R16,0xA5 becomes 0xEA05.
        w = static_cast<std::uint16_t>((w & 0xF0F0) | ((k & 0xF0) << 4) | (k & 0x0F));
        break;
    }
    case Field::Imm6:
        if (value < 0 || value > 63) {
            return outOfRange("Constant", value);
        }
        // The two upper bits of K go to bits 6-7, around the register pair in bits 4-5: ADIW
        // R24,63 becomes 0x96CF.
        w = static_cast<std::uint16_t>((w & 0xFF30) | ((value & 0x30) << 2) | (value & 0x0F));
        break;
    case Field::Rel7: {
        if (auto e = distanceOutOfRange("Branch distance", value, pcWord + 1, -64, 63)) {
            return e;
        }
        // The subtraction cannot overflow now that the target is known to be close. BREQ to itself
        // gives d = -1, whose low seven bits are 0x7F, so 0xF001 becomes 0xF3F9.
        const std::int64_t d = value - (pcWord + 1);
        w = static_cast<std::uint16_t>((w & 0xFC07) | ((d & 0x7F) << 3));
        break;
    }
    case Field::Rel12: {
        if (auto e = distanceOutOfRange("Jump distance", value, pcWord + 1, -2048, 2047)) {
            return e;
        }
        const std::int64_t d = value - (pcWord + 1);
        // Keeping twelve bits stores a negative distance in two's complement: RJMP to itself has d
        // = -1 and becomes 0xCFFF.
        w = static_cast<std::uint16_t>((w & 0xF000) | (d & 0x0FFF));
        break;
    }
    case Field::Abs22:
        if (value < 0 || value > 0x3FFFFF) {
            return outOfRange("Address", value);
        }
        // The top six bits of the address go into the first word, five in bits 4-8 and one in bit
        // 0, and the low sixteen fill the second. JMP 0x12345 gives 0x940D followed by 0x2345.
        w = static_cast<std::uint16_t>((w & 0xFE0E) | (((value >> 17) & 0x1F) << 4) | ((value >> 16) & 1));
        putWord(code, 1, static_cast<std::uint16_t>(value & 0xFFFF));
        break;
    case Field::Abs16:
        if (value < 0 || value > 0xFFFF) {
            return outOfRange("Data address", value);
        }
        // The first word holds just the opcode and the register, so it is left alone and the
        // common write at the end is skipped.
        putWord(code, 1, static_cast<std::uint16_t>(value));
        return std::nullopt;
    case Field::Io6:
        if (value < 0 || value > 63) {
            return outOfRange("I/O address", value);
        }
        // The upper two bits move to bits 9-10 because the register occupies bits 4-8: IN R0,0x3F
        // becomes 0xB60F.
        w = static_cast<std::uint16_t>((w & 0xF9F0) | ((value & 0x30) << 5) | (value & 0x0F));
        break;
    case Field::Io5:
        if (value < 0 || value > 31) {
            return outOfRange("I/O address", value);
        }
        w = static_cast<std::uint16_t>((w & 0xFF07) | (value << 3));
        break;
    case Field::Bit3:
    case Field::Sreg3:
        if (value < 0 || value > 7) {
            return outOfRange("Bit number", value);
        }
        // The word itself tells which layout applies. Without bits 4-7, both BSET (0x9408) and
        // BCLR (0x9488) read 0x9408, whatever flag number is already in place. The opcode must
        // therefore be in the bytes before this field is patched.
        if (field == Field::Sreg3 && (w & 0xFF0F) != 0x9408 && (w & 0xFF0F) != 0x9488) {
            w = static_cast<std::uint16_t>((w & 0xFFF8) | value); // BRBS/BRBC keep s in bits 0-2
        } else if (field == Field::Sreg3) {
            // BSET and BCLR hold the flag in bits 4-6: BCLR 3 gives 0x9488 | 0x30 = 0x94B8, the
            // word listed for CLV.
            w = static_cast<std::uint16_t>((w & 0xFF8F) | (value << 4));
        } else {
            w = static_cast<std::uint16_t>((w & 0xFFF8) | value);
        }
        break;
    case Field::Disp6:
        if (value < 0 || value > 63) {
            return outOfRange("Displacement", value);
        }
        // The displacement is scattered over bit 13, bits 10-11 and bits 0-2. A value of 63 sets
        // 0x2C07, and the mask 0xD3F8 clears those same bits while keeping the base register in
        // bit 3.
        w = static_cast<std::uint16_t>((w & 0xD3F8) | ((value & 0x20) << 8) | ((value & 0x18) << 7) |
                                       (value & 7));
        break;
    case Field::Data8:
        return std::nullopt; // handled above
    case Field::Data16:
        // As with bytes, both readings of a word are allowed: -1 and 65535 each store 0xFFFF.
        if (value < -32768 || value > 65535) {
            return outOfRange("Word value", value);
        }
        putWord(code, 0, static_cast<std::uint16_t>(value & 0xFFFF));
        return std::nullopt;
    }
    putWord(code, 0, w);
    return std::nullopt;
}

} // namespace kq::assembler
