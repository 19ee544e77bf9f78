// Instruction operands: registers, pointers and values, read by the operand form of the instruction.
#include "tools/kqsingle/AssemblerCore.h"

#include <algorithm>

namespace kq::assembler::detail {

namespace {

// Turns an instruction's operand text into its opcode word and any fields that follow. The operand
// form says what each slot takes: register and pointer bits are ORed into the word, while values
// and displacements are set aside and read by operandValue. Then the space is reserved, the word
// is written, and setField fills in each value or leaves it to a fix-up. operandValue also serves
// the data directives.
std::optional<std::uint16_t> pointerOpcode(std::string_view text) {
    std::string p;
    for (char c : text) {
        // Dropping blanks and raising case lets "x +" match the entry "X+".
        if (!isBlank(c)) {
            p += (asciiUpper(c));
        }
    }
    static const std::pair<const char*, std::uint16_t> kPointers[] = {
        {"X", 0x900C},  {"X+", 0x900D}, {"-X", 0x900E}, {"Y", 0x8008}, {"Y+", 0x9009},
        {"-Y", 0x900A}, {"Z", 0x8000},  {"Z+", 0x9001}, {"-Z", 0x9002}};
    for (const auto& [name, code] : kPointers) {
        if (p == name) {
            return code;
        }
    }
    return std::nullopt;
}

// The addressing bits of a pointer operand; nothing when the text is no pointer of that kind.
// Y+q and Z+q leave the text of q in `displacement`.
std::optional<std::uint16_t> pointerBits(OperandKind kind, std::string_view text,
                                         std::string_view& displacement) {
    if (kind == OperandKind::Pointer) {
        return pointerOpcode(text);
    }
    if (kind == OperandKind::PointerZ) {
        const std::string p = upper(trim(text));
        if (p != "Z" && p != "Z+") {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(p == "Z+" ? 1 : 0);
    }
    const std::string_view ptr = trim(text);
    // Empty text gets a base that matches no pointer, so it is refused without being indexed.
    const char base = ptr.empty() ? '\0' : asciiUpper(ptr[0]);
    const std::string_view after = ptr.empty() ? ptr : trim(ptr.substr(1));
    if ((base != 'Y' && base != 'Z') || after.empty() || after[0] != '+') {
        return std::nullopt;
    }
    // "Y+TAB" leaves "TAB" here and returns 0x0008. A bare "Y+" leaves empty text, which
    // operandValue later reports as a missing operand.
    displacement = trim(after.substr(1));
    return static_cast<std::uint16_t>(base == 'Y' ? 0x0008 : 0);
}

std::string pointerExpected(OperandKind kind, std::string_view text) {
    switch (kind) {
    case OperandKind::Pointer:
        return "Pointer expected (X, X+, -X, Y, Y+, -Y, Z, Z+, -Z): " + std::string(text);
    case OperandKind::PointerQ:
        return "Y+q or Z+q expected: " + std::string(trim(text));
    default:
        return "Z or Z+ expected: " + std::string(text);
    }
}

} // namespace

// Reads one operand that may name something defined further down, so allowForward_ is on only
// around the lookups and is cleared again for whoever evaluates next. The result is empty when an
// error was reported.
std::optional<Value> Assembler::operandValue(std::string_view text) {
    if (text.empty()) {
        error("Missing operand");
        return std::nullopt;
    }
    // Most operands are one number or one name: take them without the expression parser.
    if (isAsciiDigit(text[0]) &&
        std::all_of(text.begin(), text.end(), [](char c) { return isAsciiAlnum(c); })) {
        // Text that starts like a number but cannot be read as one falls through to the full
        // parser, which decides on the value or the error message.
        if (auto n = parseNumber(text)) {
            return Value::absolute(*n);
        }
    } else if (isNameStart(text[0]) &&
               std::all_of(text.begin(), text.end(), [](char c) { return isNameChar(c); }) &&
               !isOperatorWord(text)) {
        allowForward_ = true;
        auto v = lookup(text);
        allowForward_ = false;
        // A failed lookup is not reported here; the full evaluation below tries the name again and
        // supplies the message.
        if (v) {
            return v;
        }
    }
    std::string err;
    allowForward_ = true;
    auto r = evaluateExpression(text, *this, err);
    allowForward_ = false;
    if (!r) {
        error(err);
        return std::nullopt;
    }
    if (r->isString) {
        error("A string is not allowed here");
        return std::nullopt;
    }
    return std::move(r->value);
}

void Assembler::instruction(const InstructionDef& def, std::string_view operandText) {
    std::vector<std::string_view>& ops = operands_;
    splitOperands(operandText, ops);
    const OperandShape& shape = operandShape(def.form);
    // Some instructions exist with and without operands, as LPM does on AVR. Written bare, the
    // count must be 0 and def.opcode is used; with operands, def.extra is the base word instead.
    const bool bare = shape.mayBeBare && ops.empty();
    const std::size_t count = bare ? 0 : shape.count;
    if (ops.size() != count) {
        error(std::string(def.mnemonic) + " takes " + std::to_string(count) + " operand" +
              (count == 1 ? "" : "s"));
        return;
    }
    std::uint16_t w = shape.mayBeBare && !bare ? def.extra : def.opcode;

    // Every register operand is read first, so that each wrong one is named.
    bool registersRead = true;
    for (std::size_t k = 0; k < count; ++k) {
        const OperandKind kind = shape.operands[k].kind;
        if (!isRegisterKind(kind)) {
            continue;
        }
        const RegisterRange range = registerRange(kind);
        const auto r = parseRegister(ops[k]);
        if (!r) {
            error("Register expected: " + std::string(ops[k]));
            registersRead = false;
        } else if (*r < range.low || *r > range.high || (range.evenOnly && (*r % 2) != 0)) {
            error("Register not allowed here: " + std::string(ops[k]));
            registersRead = false;
        } else {
            w = static_cast<std::uint16_t>(w | registerBits(kind, *r));
        }
    }
    if (!registersRead) {
        return;
    }

    struct Pending {
        Field field;
        std::string_view text;
    };
    // Room for two, as in `values` below, so an operand shape may have at most two slots that take
    // a value or a displacement.
    Pending pending[2];
    int pendingCount = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const OperandSlot& slot = shape.operands[k];
        if (slot.kind == OperandKind::Value) {
            pending[pendingCount++] = {slot.field, ops[k]};
        } else if (!isRegisterKind(slot.kind)) {
            std::string_view displacement;
            const auto bits = pointerBits(slot.kind, ops[k], displacement);
            if (!bits) {
                error(pointerExpected(slot.kind, ops[k]));
                return;
            }
            w = static_cast<std::uint16_t>(w | *bits);
            // The pointer's own bits are already in the word; q still has to be evaluated, so it
            // joins the pending values.
            if (slot.kind == OperandKind::PointerQ) {
                pending[pendingCount++] = {Field::Disp6, displacement};
            }
        }
    }
    const int words = instructionWords(def);
    // Operand values are worked out before any byte is placed, so that a failing operand leaves
    // the instruction out as a whole rather than half made.
    std::optional<Value> values[2];
    for (int k = 0; k < pendingCount; ++k) {
        values[k] = operandValue(pending[k].text);
        if (!values[k]) {
            return;
        }
    }
    auto at = reserve(static_cast<std::size_t>(words) * 2);
    if (!at) {
        return;
    }
    // Taken only after reserve(), which may resize the bytes and so move them.
    std::uint8_t* code = currentSegment().bytes.data() + *at;
    // AVR words are stored low byte first: 0x940C becomes 0C 94.
    code[0] = static_cast<std::uint8_t>(w & 0xFF);
    code[1] = static_cast<std::uint8_t>(w >> 8);
    for (int k = 0; k < pendingCount; ++k) {
        // Runs after the word is written, because fields are patched into the opcode bytes already
        // in place.
        setField(pending[k].field, *values[k], *at);
    }
}

} // namespace kq::assembler::detail
