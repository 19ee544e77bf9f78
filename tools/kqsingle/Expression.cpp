// Expression parsing by precedence climbing, and the arithmetic shared by the assembler and the linker.
#include "tools/kqsingle/Expression.h"
#include "tools/kqsingle/Ascii.h"

#include <array>
#include <limits>

namespace kq::assembler {
namespace {

using Op = RpnItem::Op;

// Evaluates assembler expressions to numbers, strings or values that still depend on where a
// segment will lie. Parser reads the text by recursive descent and folds each operator through
// combine or combineUnary as soon as its operands are read. Operands that cannot be folded yet are
// joined into a postfix list, which evaluateRpn later runs through the same two functions, so
// early and late evaluation share one arithmetic. Failures travel up as empty optionals, with the
// message in an error string owned by the caller.
struct OpName {
    Op op;
    const char* name;
};
// Used in both directions, by rpnOpName and rpnOpFromName, so the names must differ from each
// other; NEG keeps the unary minus apart from the binary one. They are not the full source syntax,
// which also allows = and <>. The count must match the rows, as a surplus element would hold a
// null name.
constexpr std::array<OpName, 30> kOpNames = {{
    {Op::Push, "#"},      {Op::SegmentBase, "S"}, {Op::Symbol, "SYM"}, {Op::Add, "+"},
    {Op::Sub, "-"},       {Op::Mul, "*"},         {Op::Div, "/"},      {Op::Mod, "%"},
    {Op::And, "&"},       {Op::Or, "|"},          {Op::Xor, "^"},      {Op::Shl, "<<"},
    {Op::Shr, ">>"},      {Op::Eq, "=="},         {Op::Ne, "!="},      {Op::Lt, "<"},
    {Op::Le, "<="},       {Op::Gt, ">"},          {Op::Ge, ">="},      {Op::LogAnd, "&&"},
    {Op::LogOr, "||"},    {Op::Neg, "NEG"},       {Op::Cpl, "~"},      {Op::LogNot, "!"},
    {Op::Low, "LOW"},     {Op::High, "HIGH"},     {Op::Lwrd, "LWRD"},  {Op::Hwrd, "HWRD"},
    {Op::Byte2, "BYTE2"}, {Op::Byte3, "BYTE3"},
}};

constexpr bool isIdentStart(char c) {
    return isNameStart(c);
}
constexpr bool isIdentChar(char c) {
    return isNameChar(c);
}

// The second argument must be in upper case, since just the first is converted. The final length
// test rejects words that merely begin with it, such as LOWER against LOW.
bool equalsUpper(std::string_view word, const char* upper) {
    std::size_t i = 0;
    for (; upper[i] != 0; ++i) {
        if (i >= word.size() || asciiUpper(word[i]) != upper[i]) {
            return false;
        }
    }
    return i == word.size();
}

// Binary operator levels, lowest first.
int binaryLevel(Op op) {
    // A higher level binds tighter. As in C, comparisons bind tighter than the bitwise operators,
    // so A & 1 == 1 means A & (1 == 1). Operators that are not binary get 0, below the lowest
    // level that parseBinary is called with.
    switch (op) {
    case Op::LogOr:
        return 1;
    case Op::LogAnd:
        return 2;
    case Op::Or:
        return 3;
    case Op::Xor:
        return 4;
    case Op::And:
        return 5;
    case Op::Eq:
    case Op::Ne:
        return 6;
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge:
        return 7;
    case Op::Shl:
    case Op::Shr:
        return 8;
    case Op::Add:
    case Op::Sub:
        return 9;
    case Op::Mul:
    case Op::Div:
    case Op::Mod:
        return 10;
    default:
        return 0;
    }
}

// Good for one pass over one text: the position moves forward and is not reset. The text, the
// symbol lookup and the error string are held by reference and must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, SymbolLookup& symbols, std::string& error)
        : s_(text), symbols_(symbols), error_(error) {}

    std::optional<ExprResult> parseAll() {
        auto r = parseBinary(1);
        if (!r) {
            return std::nullopt;
        }
        skipBlanks();
        // parseBinary simply stops where no operator follows, so leftovers have to be refused
        // here. In "1 2" the 2 would otherwise be dropped silently.
        if (pos_ < s_.size()) {
            return fail("Unexpected text in expression: " + std::string(s_.substr(pos_)));
        }
        return r;
    }

private:
    std::optional<ExprResult> fail(std::string message) {
        // The first message wins, since the innermost failure is the most exact. Text already in
        // the string when parsing starts also stays, so it should be passed in empty.
        if (error_.empty()) {
            error_ = std::move(message);
        }
        return std::nullopt;
    }

    void skipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) {
            ++pos_;
        }
    }

    // Reads a binary operator at the current position without consuming it.
    std::optional<Op> peekBinary(std::size_t& length) {
        skipBlanks();
        if (pos_ >= s_.size()) {
            return std::nullopt;
        }
        const char c = s_[pos_];
        // The zero stands in for a missing next character, so the two-character tests below need
        // no bounds check of their own.
        const char n = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
        length = 1;
        switch (c) {
        case '+':
            return Op::Add;
        case '-':
            return Op::Sub;
        case '*':
            return Op::Mul;
        case '/':
            return Op::Div;
        case '%':
            return Op::Mod;
        case '^':
            return Op::Xor;
        case '&':
            if (n == '&') {
                length = 2;
                return Op::LogAnd;
            }
            return Op::And;
        case '|':
            if (n == '|') {
                length = 2;
                return Op::LogOr;
            }
            return Op::Or;
        case '=':
            // A single = and a double one both mean equality; there is no assignment in an
            // expression.
            if (n == '=') {
                length = 2;
            }
            return Op::Eq;
        case '!':
            if (n == '=') {
                length = 2;
                return Op::Ne;
            }
            // A lone ! is a prefix operator, so it ends the expression here instead of joining two
            // operands.
            return std::nullopt;
        case '<':
            if (n == '=') {
                length = 2;
                return Op::Le;
            }
            if (n == '>') {
                length = 2;
                return Op::Ne;
            }
            if (n == '<') {
                length = 2;
                return Op::Shl;
            }
            return Op::Lt;
        case '>':
            if (n == '=') {
                length = 2;
                return Op::Ge;
            }
            if (n == '>') {
                length = 2;
                return Op::Shr;
            }
            return Op::Gt;
        default:
            break;
        }
        // The whole word is read before comparing, so a name such as ORDER is not mistaken for OR.
        // Words other than the six below yield no operator.
        if (isIdentStart(c)) {
            std::size_t e = pos_;
            while (e < s_.size() && isIdentChar(s_[e])) {
                ++e;
            }
            const std::string_view w = s_.substr(pos_, e - pos_);
            length = w.size();
            if (equalsUpper(w, "AND"))
                return Op::And;
            if (equalsUpper(w, "OR"))
                return Op::Or;
            if (equalsUpper(w, "XOR"))
                return Op::Xor;
            if (equalsUpper(w, "MOD"))
                return Op::Mod;
            if (equalsUpper(w, "SHL"))
                return Op::Shl;
            if (equalsUpper(w, "SHR"))
                return Op::Shr;
        }
        return std::nullopt;
    }

    std::optional<ExprResult> parseBinary(int minLevel) {
        auto left = parseUnary();
        if (!left) {
            return std::nullopt;
        }
        for (;;) {
            std::size_t length = 0;
            const auto op = peekBinary(length);
            // An operator that binds too loosely is left unread for an outer call of parseBinary,
            // which sees it again at the same position.
            if (!op || binaryLevel(*op) < minLevel) {
                return left;
            }
            pos_ += length;
            // Asking for one level more on the right makes operators of equal level group from the
            // left. In 10 - 4 - 3 the right side stops after 4, the loop stores 6, and the next
            // round gives 3.
            auto right = parseBinary(binaryLevel(*op) + 1);
            if (!right) {
                return std::nullopt;
            }
            if (left->isString || right->isString) {
                if (!left->isString || !right->isString || (*op != Op::Eq && *op != Op::Ne)) {
                    return fail("Strings can only be compared with = or <>");
                }
                const bool same = left->text == right->text;
                ExprResult r;
                // The two tests agree when the comparison holds: for "a" <> "b" the operator is
                // not Eq and the texts are not the same, so the result is 1.
                r.value = Value::absolute((*op == Op::Eq) == same ? 1 : 0);
                // Replacing the whole result also clears the string flag and text, so the outcome
                // of the comparison can be used as a number by the next operator.
                left = r;
                continue;
            }
            auto v = combine(*op, left->value, right->value);
            // Only a division or remainder of two known numbers can fail here. With a relocatable
            // operand the operation is put off, and a zero divisor shows up in evaluateRpn.
            if (!v) {
                return fail("Division by zero");
            }
            left->value = std::move(*v);
        }
    }

    // Prefix operators take just the next unary operand and so bind tighter than any binary one:
    // LOW 0x1FF + 1 is 0xFF + 1 = 0x100. The recursion applies a chain of them from the innermost
    // outwards.
    std::optional<ExprResult> parseUnary() {
        skipBlanks();
        if (pos_ >= s_.size()) {
            return fail("Missing operand in expression");
        }
        const char c = s_[pos_];
        std::optional<Op> op;
        if (c == '-') {
            op = Op::Neg;
            ++pos_;
        } else if (c == '+') {
            ++pos_;
            return parseUnary();
        } else if (c == '~') {
            op = Op::Cpl;
            ++pos_;
        } else if (c == '!') {
            op = Op::LogNot;
            ++pos_;
        } else if (isIdentStart(c)) {
            std::size_t e = pos_;
            while (e < s_.size() && isIdentChar(s_[e])) {
                ++e;
            }
            const std::string_view w = s_.substr(pos_, e - pos_);
            if (equalsUpper(w, "LOW"))
                op = Op::Low;
            else if (equalsUpper(w, "HIGH"))
                op = Op::High;
            else if (equalsUpper(w, "LWRD"))
                op = Op::Lwrd;
            else if (equalsUpper(w, "HWRD"))
                op = Op::Hwrd;
            else if (equalsUpper(w, "BYTE2"))
                op = Op::Byte2;
            else if (equalsUpper(w, "BYTE3"))
                op = Op::Byte3;
            else if (equalsUpper(w, "NOT"))
                op = Op::Cpl;
            // The position moves only if the word was an operator; otherwise parsePrimary reads
            // the same word again as a symbol. Operator words are tested first, so a symbol called
            // LOW cannot be reached from an expression.
            if (op) {
                pos_ = e;
            }
        }
        if (op) {
            auto operand = parseUnary();
            if (!operand) {
                return std::nullopt;
            }
            if (operand->isString) {
                return fail("String used as a number");
            }
            operand->value = combineUnary(*op, operand->value);
            return operand;
        }
        return parsePrimary();
    }

    std::optional<ExprResult> parsePrimary() {
        skipBlanks();
        // Reading without a bounds check relies on parseUnary, the one caller, having found a
        // character at this position.
        const char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            // Parentheses start again at the lowest level, so any operator may appear inside,
            // whatever surrounds them.
            auto inner = parseBinary(1);
            if (!inner) {
                return std::nullopt;
            }
            skipBlanks();
            if (pos_ >= s_.size() || s_[pos_] != ')') {
                return fail("Missing ) in expression");
            }
            ++pos_;
            return inner;
        }
        if (c == '"') {
            // The string ends at the next double quote. There are no escapes, so a string cannot
            // contain one.
            const std::size_t end = s_.find('"', pos_ + 1);
            if (end == std::string_view::npos) {
                return fail("Missing closing quote");
            }
            ExprResult r;
            r.isString = true;
            r.text = std::string(s_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            return r;
        }
        if (c == '\'') {
            // Exactly one character must stand between the quotes, and it is taken as it is: '''
            // gives 39, the code of the quote itself.
            if (pos_ + 2 < s_.size() && s_[pos_ + 2] == '\'') {
                ExprResult r;
                r.value = Value::absolute(static_cast<unsigned char>(s_[pos_ + 1]));
                pos_ += 3;
                return r;
            }
            return fail("Bad character constant");
        }
        if (isAsciiDigit(c)) {
            std::size_t e = pos_;
            // Letters are taken along for hex digits and radix suffixes. A word operator therefore
            // needs a blank before it: 1AND 2 is a bad number. A hex number such as FFh needs a
            // leading zero, or it is read as a symbol.
            while (e < s_.size() && isAsciiAlnum(s_[e])) {
                ++e;
            }
            const std::string_view token = s_.substr(pos_, e - pos_);
            auto n = parseNumber(token);
            if (!n) {
                return fail("Bad number: " + std::string(token));
            }
            pos_ = e;
            ExprResult r;
            r.value = Value::absolute(*n);
            return r;
        }
        if (isIdentStart(c)) {
            std::size_t e = pos_;
            while (e < s_.size() && isIdentChar(s_[e])) {
                ++e;
            }
            const std::string_view name = s_.substr(pos_, e - pos_);
            pos_ = e;
            auto v = symbols_.lookup(name);
            if (!v) {
                return fail("Undefined symbol: " + std::string(name));
            }
            ExprResult r;
            r.value = std::move(*v);
            return r;
        }
        return fail(std::string("Unexpected character in expression: ") + c);
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    SymbolLookup& symbols_;
    std::string& error_;
};

// Arithmetic is done on unsigned values, where overflow wraps around, and brought back here;
// signed overflow would be undefined behaviour.
std::int64_t wrap(std::uint64_t v) {
    return static_cast<std::int64_t>(v);
}

} // namespace

const char* rpnOpName(Op op) {
    for (const auto& entry : kOpNames) {
        if (entry.op == op) {
            return entry.name;
        }
    }
    return "?";
}

std::optional<Op> rpnOpFromName(std::string_view name) {
    for (const auto& entry : kOpNames) {
        if (name == entry.name) {
            return entry.op;
        }
    }
    return std::nullopt;
}

bool isUnary(Op op) {
    // Relies on the order of the enum: the unary operators must stand from Neg to the end, with
    // nothing else among them.
    return op >= Op::Neg;
}

std::optional<std::int64_t> applyBinary(Op op, std::int64_t a, std::int64_t b) {
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    switch (op) {
    case Op::Add:
        return wrap(ua + ub);
    case Op::Sub:
        return wrap(ua - ub);
    case Op::Mul:
        return wrap(ua * ub);
    case Op::Div:
        if (b == 0)
            return std::nullopt;
        // The quotient 2^63 does not fit and the division would be undefined. Returning the
        // dividend is the wrapped result, in line with the other operators.
        if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
            return a;
        return a / b;
    case Op::Mod:
        if (b == 0)
            return std::nullopt;
        // Any remainder by -1 is 0, and the shortcut avoids the same overflow for the lowest
        // value.
        if (b == -1)
            return 0;
        return a % b;
    case Op::And:
        return a & b;
    case Op::Or:
        return a | b;
    case Op::Xor:
        return a ^ b;
    case Op::Shl:
        // C++ leaves shifts by a negative count or by 64 and more undefined, so they get a fixed
        // result of 0.
        return (b < 0 || b > 63) ? 0 : wrap(ua << b);
    case Op::Shr:
        // The right shift keeps the sign, and a count out of range acts as if every bit had been
        // shifted out: -8 gives -1 and 8 gives 0.
        return (b < 0 || b > 63) ? (a < 0 ? -1 : 0) : (a >> b);
    case Op::Eq:
        return a == b ? 1 : 0;
    case Op::Ne:
        return a != b ? 1 : 0;
    case Op::Lt:
        return a < b ? 1 : 0;
    case Op::Le:
        return a <= b ? 1 : 0;
    case Op::Gt:
        return a > b ? 1 : 0;
    case Op::Ge:
        return a >= b ? 1 : 0;
    case Op::LogAnd:
        // There is no short circuit, because both sides have been evaluated by now: 0 && 1/0 still
        // fails with a division by zero.
        return (a != 0 && b != 0) ? 1 : 0;
    case Op::LogOr:
        return (a != 0 || b != 0) ? 1 : 0;
    default:
        return std::nullopt;
    }
}

std::int64_t applyUnary(Op op, std::int64_t a) {
    switch (op) {
    case Op::Neg:
        return wrap(0 - static_cast<std::uint64_t>(a));
    case Op::Cpl:
        return ~a;
    case Op::LogNot:
        return a == 0 ? 1 : 0;
    case Op::Low:
        return a & 0xFF;
    case Op::High:
        // Masking after the shift gives a plain byte for negative numbers too: -1 yields 0xFF. For
        // 0x123456 the result is 0x34, the same as BYTE2, while BYTE3 and HWRD both give 0x12.
        return (a >> 8) & 0xFF;
    case Op::Lwrd:
        return a & 0xFFFF;
    case Op::Hwrd:
        return (a >> 16) & 0xFFFF;
    case Op::Byte2:
        return (a >> 8) & 0xFF;
    case Op::Byte3:
        return (a >> 16) & 0xFF;
    default:
        return a;
    }
}

Rpn toRpn(const Value& v) {
    // A postfix list takes precedence, because it describes the whole value and the number beside
    // it has no meaning.
    if (!v.rpn.empty()) {
        return v.rpn;
    }
    if (v.segment >= 0) {
        // An address becomes base plus offset in postfix order: offset 10 in segment 2 is written
        // as base of 2, push 10, add.
        return {{Op::SegmentBase, v.segment}, {Op::Push, v.number}, {Op::Add, 0}};
    }
    return {{Op::Push, v.number}};
}

// Folds as much as it can, so that simple addresses stay a segment and an offset. An empty result
// comes solely from folding two known numbers, which for the operators used here means a zero
// divisor.
std::optional<Value> combine(Op op, const Value& a, const Value& b) {
    if (a.isAbsolute() && b.isAbsolute()) {
        auto r = applyBinary(op, a.number, b.number);
        if (!r) {
            return std::nullopt;
        }
        return Value::absolute(*r);
    }
    if (op == Op::Add && a.isSimpleRelocatable() && b.isAbsolute()) {
        return Value{
            wrap(static_cast<std::uint64_t>(a.number) + static_cast<std::uint64_t>(b.number)), a.segment, {}};
    }
    if (op == Op::Add && a.isAbsolute() && b.isSimpleRelocatable()) {
        return Value{
            wrap(static_cast<std::uint64_t>(a.number) + static_cast<std::uint64_t>(b.number)), b.segment, {}};
    }
    if (op == Op::Sub && a.isSimpleRelocatable() && b.isAbsolute()) {
        return Value{
            wrap(static_cast<std::uint64_t>(a.number) - static_cast<std::uint64_t>(b.number)), a.segment, {}};
    }
    // The unknown base cancels out: labels at offsets 30 and 10 of one segment are 20 apart
    // wherever it is placed, so the result is an ordinary number.
    if (op == Op::Sub && a.isSimpleRelocatable() && b.isSimpleRelocatable() && a.segment == b.segment) {
        return Value::absolute(a.number - b.number);
    }
    // Everything else waits until the bases are known. The list holds the left operand, then the
    // right, then the operator, and evaluateRpn depends on that order.
    Value r;
    r.rpn = toRpn(a);
    const Rpn rb = toRpn(b);
    r.rpn.insert(r.rpn.end(), rb.begin(), rb.end());
    r.rpn.push_back({op, 0});
    return r;
}

Value combineUnary(Op op, const Value& a) {
    if (a.isAbsolute()) {
        return Value::absolute(applyUnary(op, a.number));
    }
    // A unary operator on an address is put off even for a negation, as a segment with an offset
    // cannot express it.
    Value r;
    r.rpn = toRpn(a);
    r.rpn.push_back({op, 0});
    return r;
}

std::optional<Value> evaluateRpn(const Rpn& rpn,
                                 const std::function<std::optional<Value>(const RpnItem&)>& resolve,
                                 std::string& error) {
    std::vector<Value> stack;
    for (const auto& item : rpn) {
        switch (item.op) {
        case Op::Push:
            stack.push_back(Value::absolute(item.value));
            break;
        case Op::SegmentBase:
        case Op::Symbol: {
            // The answer may itself still be relocatable. It then passes through combine like any
            // other operand, and the final result can remain relocatable too.
            auto v = resolve(item);
            if (!v) {
                if (error.empty()) {
                    error = "Unresolved reference";
                }
                return std::nullopt;
            }
            stack.push_back(std::move(*v));
            break;
        }
        default:
            if (isUnary(item.op)) {
                if (stack.empty()) {
                    error = "Malformed expression";
                    return std::nullopt;
                }
                stack.back() = combineUnary(item.op, stack.back());
            } else {
                if (stack.size() < 2) {
                    error = "Malformed expression";
                    return std::nullopt;
                }
                // The right operand was pushed last and must come off first. For 5, 3, minus, b is
                // 3 and the 5 left on the stack is replaced by 2.
                Value b = std::move(stack.back());
                stack.pop_back();
                auto r = combine(item.op, stack.back(), b);
                if (!r) {
                    error = "Division by zero";
                    return std::nullopt;
                }
                stack.back() = std::move(*r);
            }
        }
    }
    // A proper list leaves exactly one value. An empty list leaves none, and a missing operator
    // leaves more than one.
    if (stack.size() != 1) {
        error = "Malformed expression";
        return std::nullopt;
    }
    return stack.back();
}

std::optional<ExprResult> evaluateExpression(std::string_view text, SymbolLookup& symbols,
                                             std::string& error) {
    Parser parser(text, symbols, error);
    return parser.parseAll();
}

std::optional<std::int64_t> parseNumber(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    int radix = 10;
    std::string_view digits = token;
    const char last = (asciiUpper(token.back()));
    // The prefix is tested before the suffixes, so the last digit of 0x1B or 0x1D is not taken for
    // a radix letter. A bare 0x fails this test and is refused later because of its x.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        radix = 16;
        digits = token.substr(2);
    } else if (last == 'H') {
        radix = 16;
        digits = token.substr(0, token.size() - 1);
    } else if (last == 'B' && token.size() > 1) {
        radix = 2;
        digits = token.substr(0, token.size() - 1);
    } else if ((last == 'O' || last == 'Q') && token.size() > 1) {
        radix = 8;
        digits = token.substr(0, token.size() - 1);
    } else if (last == 'D' && token.size() > 1) {
        digits = token.substr(0, token.size() - 1);
    }
    // Refuses a token that consisted of nothing but the suffix H, which is tested without a look
    // at the length.
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char ch : digits) {
        int d;
        if (ch >= '0' && ch <= '9') {
            d = ch - '0';
        } else {
            const char u = (asciiUpper(ch));
            if (u < 'A' || u > 'F') {
                return std::nullopt;
            }
            d = u - 'A' + 10;
        }
        // Letters were given hex values whatever the radix, so this is the check that refuses 12B
        // as binary or 1A as decimal.
        if (d >= radix) {
            return std::nullopt;
        }
        // Tests before multiplying that value * radix + d stays within 48 bits, so the arithmetic
        // cannot overflow. Twelve hex digits F are just accepted, and a thirteenth is refused.
        if (value > (0xFFFFFFFFFFFFull - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(radix)) {
            return std::nullopt; // far beyond any address or constant of the target
        }
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    }
    return static_cast<std::int64_t>(value);
}

} // namespace kq::assembler
