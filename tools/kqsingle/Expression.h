// Assembly-time expressions: numbers, symbols, strings and operators, and their postfix form for the linker.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::assembler {

// One step of a postfix expression. SegmentBase pushes the word address at which the linker places
// segment `value` of the module; Symbol (assembler only, never stored in an object file) pushes the
// final value of symbol number `value`.
struct RpnItem {
    enum class Op : std::uint8_t {
        Push,
        SegmentBase,
        Symbol,
        Add,
        Sub,
        Mul,
        Div,
        Mod,
        And,
        Or,
        Xor,
        Shl,
        Shr,
        Eq,
        Ne,
        Lt,
        Le,
        Gt,
        Ge,
        LogAnd,
        LogOr,
        Neg,
        Cpl,
        LogNot,
        Low,
        High,
        Lwrd,
        Hwrd,
        Byte2,
        Byte3,
    };
    Op op;
    std::int64_t value = 0;
    bool operator==(const RpnItem&) const = default;
};
using Rpn = std::vector<RpnItem>;

// An expression's value: a plain number, an offset into a relocatable segment, or (when either is not
// enough) a postfix expression that is finished later, by the assembler at the end or by the linker.
struct Value {
    std::int64_t number = 0;
    int segment = -1; // >= 0: number is an offset (in words) into that segment
    Rpn rpn;          // not empty: the value is this expression and number/segment are unused

    bool isAbsolute() const { return segment < 0 && rpn.empty(); }
    bool isSimpleRelocatable() const { return segment >= 0 && rpn.empty(); }
    static Value absolute(std::int64_t n) { return Value{n, -1, {}}; }
};

const char* rpnOpName(RpnItem::Op op);
std::optional<RpnItem::Op> rpnOpFromName(std::string_view name);

// Applies an operator to absolute operands. Returns nullopt for a division by zero.
std::optional<std::int64_t> applyBinary(RpnItem::Op op, std::int64_t a, std::int64_t b);
std::int64_t applyUnary(RpnItem::Op op, std::int64_t a);
bool isUnary(RpnItem::Op op);

// Combines two values under an operator, keeping a result relocatable where it stays a segment offset
// (offset + number, offset - offset of the same segment) and building a postfix expression otherwise.
std::optional<Value> combine(RpnItem::Op op, const Value& a, const Value& b);
Value combineUnary(RpnItem::Op op, const Value& a);
// The postfix form of any value.
Rpn toRpn(const Value& v);

// Evaluates a postfix expression. `resolve` answers Symbol and SegmentBase items (returning a Value);
// error text in `error` on failure.
std::optional<Value> evaluateRpn(const Rpn& rpn,
                                 const std::function<std::optional<Value>(const RpnItem&)>& resolve,
                                 std::string& error);

// What the parser asks of the assembler about a name.
class SymbolLookup {
public:
    virtual ~SymbolLookup() = default;
    // The value of the name, or nullopt when it is unknown. May return a value holding a Symbol item
    // for a name that is not defined yet but may be later.
    virtual std::optional<Value> lookup(std::string_view name) = 0;
};

// A string or a value: strings exist only for comparisons and DB.
struct ExprResult {
    Value value;
    bool isString = false;
    std::string text;
};

// Parses and evaluates `text` completely. Numbers: decimal, hexadecimal with an H suffix or 0x prefix,
// binary with a B suffix, character constants in single quotes. Returns nullopt with `error` set.
std::optional<ExprResult> evaluateExpression(std::string_view text, SymbolLookup& symbols,
                                             std::string& error);

// Parses a number token (see above); nullopt when it is not a valid number.
std::optional<std::int64_t> parseNumber(std::string_view token);

} // namespace kq::assembler
