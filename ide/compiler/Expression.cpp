// The expression compiler: a token rewriter that turns calls, elements, names and literals into
// operands and then reduces the two-operand operators, highest weight first.
#include "ide/compiler/Expression.h"

#include <array>
#include <initializer_list>

#include "ide/compiler/ExpressionTokens.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"

namespace kq::Compile {

// Compiles an expression, given as source text mixed with finished operands, into lines passed to
// WriteAsm, and returns the operand that holds the result or kOperandError on failure. The run
// method cuts the pieces into tokens and hands calls, array elements and DEC/HEX conversions to
// helpers, which compile their arguments through a nested CompileExpression. A helper blanks the
// tokens it uses and leaves its result in the slot of the name, so later passes meet a finished
// operand. The operators that remain are folded one at a time into temporaries. Nested compiles
// share the CompilerState with its name table, temporaries, next temporary address and return
// label counter.
int NewTemporary(CompilerState& st, int length, bool single, bool isString) {
    int index = st.temps.append();
    TempEntry& t = st.temps[index];
    t.TempVAREA = st.CurrentProcedure;
    t.TempVadr = st.TempNext;
    t.TempVLEN = static_cast<std::int16_t>(length);
    t.F = single;
    t.TempVSTR = isString;
    st.TempNext = static_cast<std::int16_t>(st.TempNext + length);
    return index;
}

namespace {

constexpr int kLast = kExpressionTokens - 1; // highest token position

// One token slot. Empty text means the slot was consumed, and later passes step over it. The
// single and str flags are filled in by resolveOperands or by a reduction and mean nothing before
// that; weight is set for operators only.
struct Tok {
    std::string text;
    bool operand = false; // made by the compiler, never the user's own text
    bool op = false;
    bool single = false;
    bool str = false;
    int weight = 0;
};

bool isOperatorText(const std::string& s) {
    static const std::array<const char*, 19> kOps = {"@",  "^",   "*",   "/",  "MOD", "+",  "-",
                                                     "<<", ">>",  "<",   ">",  "<=",  ">=", "=",
                                                     "<>", "AND", "XOR", "OR", "&"};
    for (const char* o : kOps)
        if (s == o)
            return true;
    return false;
}

// The classes lie at least 100 apart, so the position bonus of at most 99 that run adds can order
// operators of one class without lifting one into the class above. Call it only for text that
// isOperatorText accepts, since any other text also ends up at 100.
int operatorClass(const std::string& s) {
    if (s == "@" || s == "&")
        return 900;
    if (s == "^")
        return 800;
    if (s == "*" || s == "/" || s == "MOD")
        return 600;
    if (s == "+" || s == "-")
        return 500;
    if (s == "<<" || s == ">>")
        return 400;
    if (s == "<" || s == ">" || s == "<=" || s == ">=")
        return 300;
    if (s == "=" || s == "<>")
        return 200;
    return 100; // AND XOR OR
}

bool isParen(const std::string& s) {
    return s == "(" || s == ")";
}

// Statements that write back into their operand. For these arrayElement must hand out the element
// itself, and constArrayElement refuses.
bool changesItsOperand(const std::string& statement) {
    return statement == "DECR" || statement == "INCR" || statement == "DTZERO" || statement == "UTMAX";
}

// Digits for the byte operands that are written as b and two hex digits: 5 gives 05, used as b05.
std::string hex2(int value) {
    return NumberText::zeroFill(NumberText::hex16(static_cast<std::int16_t>(value)), 2);
}

// Holds the state of a single compile. The run method neither clears the slots nor resets the
// count, so each expression, nested ones included, needs an object of its own.
class ExpressionCompiler {
public:
    explicit ExpressionCompiler(CompilerState& st) : st_(st) {}

    std::string run(const std::vector<ExpressionPiece>& pieces);

private:
    // Returns kOperandError so that run can report and leave in one statement; the bool helpers
    // use the call for its message alone and then return false.
    std::string fail(const std::string& en, const std::string& ko, const std::string& tail = {}) {
        Fail(st_, en, ko, tail);
        return kOperandError;
    }
    std::string failQuoted(const std::string& word, const std::string& en, const std::string& ko) {
        FailQuotedFirst(st_, word, en, ko);
        return kOperandError;
    }
    std::string missingOperator() { return fail("Missing Operator", "연산자를 찾을 수 없습니다."); }
    std::string parenExpected() { return failQuoted("(", " Expected", " 괄호가 없습니다."); }

    void consume(int p) { tok_[p] = Tok{}; }
    // Reading outside the array gives an empty text, so helpers may look one token ahead without a
    // range check. consume and setOperand have no such guard: their position must already be known
    // to be valid, for example because this method found a parenthesis there.
    const std::string& at(int p) const {
        static const std::string empty;
        return p >= 0 && p <= kLast ? tok_[p].text : empty;
    }
    std::string tempOperand(int index) { return IndexOperand('!', index); }
    // Reads up to four characters after the mark as a decimal number. std::stoi throws when there
    // are no digits, so callers test the mark ('!' or '@') first.
    int indexOf(const std::string& operand) const { return std::stoi(operand.substr(1, 4)); }

    // Collects the tokens from p on into `out` and consumes them, until the next token is a
    // terminator at depth 0, or the tokens run out when `stopAtEnd`. False when the collection
    // would pass the last position.
    bool collect(int& p, std::initializer_list<const char*> terms, bool stopAtEnd,
                 std::vector<ExpressionPiece>& out);
    // Marks token p as the operand the compiler made for it.
    void setOperand(int p, std::string operand) {
        // Leaves op, single and str as they are. resolveOperands relies on this, because it sets
        // the type flags of a name before it replaces the text.
        tok_[p].text = std::move(operand);
        tok_[p].operand = true;
    }

    bool arrayElement(int i, int entry);
    bool constArrayElement(int i, int entry);
    bool functionCall(int i, int entry);
    bool builtinCall(int i, int entry);
    bool conversions(std::string& early);
    bool resolveOperands();
    int operandLength(const std::string& operand) const;

    CompilerState& st_;
    // Positions are fixed for the whole compile: consuming blanks a slot and never moves the
    // others, so indexes held by a loop stay valid.
    std::array<Tok, kExpressionTokens> tok_{};
    // Slots filled while cutting the text; not lowered when tokens are consumed.
    int count_ = 0;
};

// The collected tokens as the text the user would have written, for the checks that read it.
std::string joined(const std::vector<ExpressionPiece>& pieces) {
    std::string text;
    for (const ExpressionPiece& piece : pieces)
        text += " " + piece.text;
    return text;
}

bool ExpressionCompiler::collect(int& p, std::initializer_list<const char*> terms, bool stopAtEnd,
                                 std::vector<ExpressionPiece>& out) {
    auto isTerm = [&](const std::string& s) {
        for (const char* t : terms)
            if (s == t)
                return true;
        return false;
    };
    out.clear();
    int depth = 0;
    for (;;) {
        // Without stopAtEnd the walk goes on over the blank slots behind the last token and ends
        // here, which is how a missing terminator is found.
        if (p > kLast)
            return false;
        if (stopAtEnd && p >= count_)
            return true;
        const std::string s = tok_[p].text;
        if (!s.empty()) {
            // The operand flag travels with the text, so the nested compile takes a finished
            // operand as it is and does not cut it into tokens again.
            out.push_back({s, tok_[p].operand});
            if (s == "(")
                ++depth;
            else if (s == ")")
                --depth;
        }
        consume(p);
        ++p;
        // The test looks at the next token, after p has moved. The token p starts on is therefore
        // taken even if it is a terminator, and on success p stands on the terminator, which the
        // caller has to consume. Depth keeps inner commas out: in A(B(1,2),3) the first index is
        // B(1,2), as the comma between 1 and 2 is met at depth 1.
        if (depth == 0 && p <= kLast && isTerm(tok_[p].text))
            return true;
    }
}

std::string ExpressionCompiler::run(const std::vector<ExpressionPiece>& pieces) {
    std::size_t length = 0;
    bool blank = true;
    // An empty list of pieces leaves blank true and is refused like blank text.
    for (const ExpressionPiece& piece : pieces) {
        length += piece.text.size();
        blank = blank && NumberText::leftTrim(piece.text).empty();
    }
    if (blank)
        return fail("Missing operand", "잘못된 수식입니다.");
    if (length > 32000)
        return fail("Expression is too long", "수식이 너무 깁니다.");

    // Tokens: the whole text is cut before anything is compiled, so recursion is safe.
    for (const ExpressionPiece& piece : pieces) {
        if (piece.operand) {
            if (count_ >= kExpressionTokens)
                return fail("Expression is too long", "수식이 너무 깁니다.");
            setOperand(count_++, piece.text);
            continue;
        }
        SetExpressionBuffer(st_, piece.text);
        while (st_.ExpressionPos <= static_cast<int>(st_.ExpressionBuffer.size())) {
            std::string t = NextExpressionToken(st_);
            if (t.empty())
                continue;
            if (count_ >= kExpressionTokens)
                return fail("Expression is too long", "수식이 너무 깁니다.");
            tok_[count_++].text = t;
        }
    }

    // Marks and parentheses. A group that closes before it opens has no meaning either.
    int depth = 0;
    bool closedEarly = false;
    for (int p = 0; p < count_; ++p) {
        // Operand text is excluded, so only tokens cut from the source can become operators.
        tok_[p].op = !tok_[p].operand && isOperatorText(tok_[p].text);
        if (tok_[p].text == "(")
            ++depth;
        else if (tok_[p].text == ")" && --depth < 0)
            closedEarly = true;
    }
    // Depth alone would accept ")(", which ends at 0 again; closedEarly catches it.
    if (depth != 0 || closedEarly)
        return fail("Syntax Error ! invalid parenthesis ", "문법에러입니다. 괄호의 짝이 서로 맞지 않습니다.");

    // Unary minus is the built-in MINUS.
    for (int p = 0; p < count_; ++p) {
        // In A * - B the minus follows an operator, so it becomes the name MINUS and loses its op
        // mark; the pass over calls below then looks it up like any other name. In A - B it
        // follows an operand and stays an operator.
        if (!tok_[p].operand && tok_[p].text == "-" && (p == 0 || tok_[p - 1].op)) {
            tok_[p].text = "MINUS";
            tok_[p].op = false;
        }
    }

    // Locals of the procedure being compiled, where no global of the name exists.
    if (!st_.CurrentProcedure.empty()) {
        for (int p = 0; p < count_; ++p) {
            Tok& t = tok_[p];
            if (t.operand || t.op || isParen(t.text) || FindName(st_, t.text) >= 0)
                continue;
            // A name X inside procedure P is stored as X_@_P. The text is replaced only if that
            // entry exists, so an unknown name keeps its spelling for the error message.
            std::string local = t.text + "_@_" + st_.CurrentProcedure;
            if (FindName(st_, local) >= 0)
                t.text = local;
        }
    }

    // A single token writes no line.
    if (count_ == 1) {
        const std::string& t = tok_[0].text;
        if (tok_[0].operand)
            return t;
        int i = FindName(st_, t);
        if (i >= 0) {
            const NameEntry& e = st_.names[i];
            if (e.NTKIND == kKindVariable)
                return IndexOperand('@', i);
            if (e.NTKIND == kKindConstant) {
                // A constant table has no single value; it is used only with an index.
                std::string value = LiteralOperand(st_, e.NTVALUE);
                if (value != kOperandError)
                    return value;
            }
            return failQuoted(t, " is don't use fomula", "는 수식에 사용할 수 없습니다.");
        }
        std::string lit = LiteralOperand(st_, t);
        if (lit == kOperandError)
            return failQuoted(t, " is invalid constant or undefined variable.",
                              "는 잘못된 상수이거나 정의되지 않은 변수입니다.");
        return lit;
    }

    // Calls and elements, left to right.
    for (int p = 0; p < count_; ++p) {
        const Tok& t = tok_[p];
        if (t.text.empty() || isParen(t.text) || t.op || t.operand)
            continue;
        int i = FindName(st_, t.text);
        if (i < 0)
            continue;
        const NameEntry& e = st_.names[i];
        bool ok = true;
        if (e.NTKIND == kKindUserSub)
            return failQuoted(t.text, " is SUB module.", "는 SUB로 선언되어 있습니다.");
        else if (e.NTKIND == kKindVariable && e.NTINDEX >= 1)
            ok = arrayElement(p, i);
        else if (e.NTKIND == kKindConstant && e.NTINDEX >= 1)
            ok = constArrayElement(p, i);
        else if (e.NTKIND == kKindUserFunction)
            ok = functionCall(p, i);
        else if (e.NTKIND == kKindFunction)
            ok = builtinCall(p, i);
        if (!ok)
            return kOperandError;
    }

    std::string early;
    // Runs after the calls, so the argument of a conversion may already hold finished operands,
    // and before resolveOperands, which would try a token such as DEC3 as a modifier or a literal.
    // A filled early is the complete result, taken when no operator is left.
    if (!conversions(early))
        return kOperandError;
    if (!early.empty())
        return early;

    if (!resolveOperands())
        return kOperandError;

    bool anyOperator = false;
    for (int p = 0; p < count_; ++p)
        anyOperator = anyOperator || tok_[p].op;
    if (!anyOperator) {
        int left = 0;
        std::string only;
        // Exactly one token may remain besides parentheses. A B leaves two and is reported as a
        // missing operator; a stray comma counts as well.
        for (int p = 0; p <= kLast; ++p) {
            const std::string& s = tok_[p].text;
            if (s.empty() || isParen(s))
                continue;
            ++left;
            only = s;
        }
        if (left != 1)
            return missingOperator();
        return only;
    }

    // Weights: deeper groups first, then the class, then the leftmost.
    depth = 0;
    int bonus = 99;
    for (int p = 0; p < count_; ++p) {
        Tok& t = tok_[p];
        if (t.text == "(")
            ++depth;
        else if (t.text == ")")
            --depth;
        else if (t.op) {
            // In A + B * C the plus gets 500 + 99 = 599 and the star 600 + 98 = 698, so the star
            // goes first. In (A + B) * C the plus gets 1000 + 599 = 1599 and wins. Class and bonus
            // together reach at most 999, so one level of depth outweighs both. In A - B + C the
            // falling bonus gives 599 and 598, which keeps equal classes left to right.
            t.weight = depth * 1000 + operatorClass(t.text) + bonus;
            --bonus;
        }
    }

    std::string last;
    for (;;) {
        int best = -1;
        for (int p = 0; p < count_; ++p)
            if (tok_[p].op && (best < 0 || tok_[p].weight > tok_[best].weight))
                best = p;
        if (best < 0)
            break;
        if (best == 0)
            return missingOperator();

        // Starts as a 4-byte number; a string result widens it below.
        int temp = NewTemporary(st_, 4, false, false);
        auto isOperandAt = [&](int p) {
            const std::string& s = tok_[p].text;
            return !s.empty() && !isParen(s);
        };
        // The neighbours are searched for, not taken from best - 1 and best + 1, because earlier
        // reductions leave blank slots and parentheses stay in place. In (A + B) * C the star
        // steps back over the parenthesis and a blank slot to reach the sum.
        int l = best - 1;
        while (l >= 0 && !isOperandAt(l))
            --l;
        int r = best + 1;
        while (r < count_ && !isOperandAt(r))
            ++r;
        // Two operators in a row would make one the operand of the other: no valid line.
        if (l < 0 || r >= count_ || tok_[l].op || tok_[r].op || tok_[l].text == "," || tok_[r].text == ",")
            return missingOperator();

        std::string op = tok_[best].text;
        TempEntry& te = st_.temps[temp];
        // A line that starts with = is a copy, as arrayElement writes it, so the comparison needs
        // a name of its own.
        if (op == "=")
            op = "==";
        // One single operand is enough to make the result single.
        if (tok_[l].single || tok_[r].single)
            te.F = true;
        // Plus on two strings is a join. Both sides must be strings; otherwise the line stays an
        // ordinary addition.
        if (op == "+" && tok_[l].str && tok_[r].str) {
            op = "&";
            int len = operandLength(tok_[l].text) + operandLength(tok_[r].text);
            if (len > 128)
                len = 128;
            te.F = false;
            te.TempVSTR = true;
            te.TempVLEN = static_cast<std::int16_t>(len);
            // NewTemporary has already advanced TempNext by 4, so only the rest is added. Strings
            // of 10 and 20 give len 30 and a further 26; 100 and 60 are capped at 128 and add 124.
            st_.TempNext = static_cast<std::int16_t>(st_.TempNext + len - 4);
        }
        last = tempOperand(temp);
        WriteAsm(st_, op + " " + last + "," + tok_[l].text + "," + tok_[r].text);
        // The result of a bitwise operator is not single even if an operand was. The flag must be
        // cleared before it is copied into the reduced token, or the next reduction would inherit
        // it.
        if (op == "AND" || op == "XOR" || op == "OR")
            te.F = false;
        Tok reduced;
        reduced.text = last;
        reduced.operand = true;
        reduced.single = te.F;
        reduced.str = te.TempVSTR;
        // The result takes the operator's slot with op false, so each round removes one operator
        // and the loop ends.
        tok_[best] = reduced;
        consume(l);
        consume(r);
    }

    // Catches operands that no operator joined, as the C in A + B C.
    int left = 0;
    for (int p = 0; p <= kLast; ++p)
        if (!tok_[p].text.empty() && !isParen(tok_[p].text))
            ++left;
    if (left != 1)
        return missingOperator();
    return last;
}

// Length in bytes for a string join. A quoted literal counts with both quotes, so "AB" gives 4;
// other kinds of operand give 0.
int ExpressionCompiler::operandLength(const std::string& operand) const {
    if (operand.empty())
        return 0;
    if (operand[0] == '!')
        return st_.temps[indexOf(operand)].TempVLEN;
    if (operand[0] == '@')
        return st_.names[indexOf(operand)].NTLEN;
    if (operand[0] == '"')
        return static_cast<int>(operand.size());
    return 0;
}

// Builds the operand '#' entry, followed by ~index and a number from NTARGTYPE for each dimension,
// then copies the element into a temporary and puts that in slot i.
bool ExpressionCompiler::arrayElement(int i, int entry) {
    const NameEntry& e = st_.names[entry];
    if (at(i + 1) != "(") {
        parenExpected();
        return false;
    }
    int temp = NewTemporary(st_, e.NTTYPE == kTypeString ? e.NTLEN : 4, e.NTTYPE == kTypeSingle,
                            e.NTTYPE == kTypeString);
    std::string element = IndexOperand('#', entry);
    consume(i + 1);
    int p = i + 2;
    for (int k = 1; k <= e.NTINDEX; ++k) {
        std::vector<ExpressionPiece> index;
        if (!collect(p, {",", ")"}, false, index)) {
            fail("Missing operand !", "배열의 인수가 누락되었거나 잘못된 인수입니다.");
            return false;
        }
        std::string probe = joined(index);
        // The bound is exclusive: with NTARGDEF 10, index 9 passes and 10 is refused.
        if (ParseNumberLiteral(probe) >= e.NTARGDEF[k]) {
            fail("Array argument is outside the acceptable range.",
                 "배열의 인자가 사용가능한 범위를 넘었습니다.");
            return false;
        }
        std::string operand = CompileExpression(st_, index);
        if (operand == kOperandError)
            return false;
        element += "~" + operand + " " + LiteralOperand(st_, NumberText::decimal(e.NTARGTYPE[k]));
        consume(p);
        ++p;
    }
    // A copy in a temporary would take the change and leave the array as it was, so for these
    // statements the element operand itself goes back.
    if (changesItsOperand(st_.Token)) {
        setOperand(i, element);
    } else {
        std::string t = tempOperand(temp);
        WriteAsm(st_, "= " + t + "," + element);
        setOperand(i, t);
    }
    return true;
}

// Like arrayElement, but with a single index and the mark 't'.
bool ExpressionCompiler::constArrayElement(int i, int entry) {
    const NameEntry& e = st_.names[entry];
    if (changesItsOperand(st_.Token)) {
        fail("You can't change const array ", "상수배열의 내용은 바꿀수 없습니다.");
        return false;
    }
    if (at(i + 1) != "(") {
        parenExpected();
        return false;
    }
    int temp = NewTemporary(st_, e.NTTYPE == kTypeString ? e.NTLEN : 4, e.NTTYPE == kTypeSingle,
                            e.NTTYPE == kTypeString);
    std::string element = IndexOperand('t', entry);
    consume(i + 1);
    int p = i + 2;
    std::vector<ExpressionPiece> index;
    // Only the closing parenthesis ends the index. A comma in T(1,2) therefore stays in the
    // collected text, and the nested compile refuses it because more than one token is left.
    if (!collect(p, {")"}, false, index)) {
        fail("Missing operand !", "상수배열의 인수가 누락되었거나 잘못된 인수입니다.");
        return false;
    }
    std::string operand = CompileExpression(st_, index);
    if (operand == kOperandError)
        return false;
    element += "~" + operand;
    consume(p);
    std::string t = tempOperand(temp);
    WriteAsm(st_, "= " + t + "," + element);
    setOperand(i, t);
    return true;
}

// Compiles the arguments first, then writes the lines that fill the callee's frame, move $SEG and
// jump. The entry is copied because the nested compiles work on the same state.
bool ExpressionCompiler::functionCall(int i, int entry) {
    const std::string name = st_.names.name(entry);
    const NameEntry e = st_.names[entry];
    // r is reserved before the arguments are compiled, so the temporaries they need come after it.
    int r = NewTemporary(st_, 4, e.NTTYPE == kTypeSingle, false);
    setOperand(i, tempOperand(r));
    int s = -1;
    if (e.NTTYPE == kTypeString) {
        // The string result lives in the function's frame, so its temporary names that place.
        s = st_.temps.append();
        TempEntry& te = st_.temps[s];
        te.TempVAREA = st_.CurrentProcedure;
        te.TempVadr = static_cast<std::int16_t>(e.NTADR);
        te.TempVLEN = e.NTLEN;
        te.F = false;
        te.TempVSTR = true;
        st_.TempNext = static_cast<std::int16_t>(st_.TempNext + e.NTLEN);
        setOperand(i, tempOperand(s));
    }
    if (at(i + 1) != "(") {
        parenExpected();
        return false;
    }
    consume(i + 1);
    int p = i + 2;
    std::vector<std::string> args;
    for (int k = 1; k <= e.NTARGN; ++k) {
        std::vector<ExpressionPiece> text;
        if (!collect(p, {",", ")"}, false, text)) {
            fail("Wrong parameter number", "함수의 인수 갯수가 잘못되었습니다.");
            return false;
        }
        // collect drops empty tokens, so the first character exists.
        if (!text.empty() && !text.front().operand && text.front().text[0] == '"') {
            fail("Can't use string constant for argument. use string variable",
                 "문자열상수를 인수로 사용할 수 없습니다. 문자열 변수로 하십시오.");
            return false;
        }
        std::string operand = CompileExpression(st_, text);
        if (operand == kOperandError)
            return false;
        args.push_back(operand);
        consume(p);
        ++p;
    }
    if (e.NTARGN == 0 && at(p) == ")")
        consume(p);

    int countAfterArgs = st_.temps.count();
    // Hiding s and all later temporaries makes r the newest one, so the frame of a string function
    // starts at r. The full count is put back after the call lines, as the operand in slot i
    // refers to s.
    if (s >= 0)
        st_.temps.setCount(s);
    // The newest temporary marks where the frame starts. If r is 5 and the arguments made 6 and 7,
    // the frame is at 7 and the result is copied from 7 to 5 afterwards; if they made none, the
    // frame is r itself and no copy is needed.
    int frame = st_.temps.count() - 1;
    // e is a copy, so the mark has to go to the table entry.
    st_.names[entry].NTUSED = true;
    std::string f = tempOperand(frame);
    // Read only after the arguments are compiled, because a call nested in them uses and advances
    // the counter. Taken earlier, both calls would get the same label.
    std::string n = NumberText::decimal(st_.ReturnLabelCounter);
    WriteAsm(st_, "'------------- FUNCTION CALL : " + name + " ---------------");
    // The return label and the current $SEG are stored in the frame before the line further down
    // changes $SEG.
    WriteAsm(st_, "= &" + f + "~b04~3,_RETURN_" + n);
    WriteAsm(st_, "= &" + f + "~b07~2,$SEG");
    int param = e.NTINDEX;
    for (int k = 0; k < e.NTARGN; ++k) {
        WriteAsm(st_, "= &" + f + "~" + IndexOperand('@', param) + "," + args[static_cast<std::size_t>(k)]);
        // NTINDEX names the entry of the first parameter. The next one is the following entry,
        // unless that is a string, which moves on by two more: from 20, a string at 21 leads to
        // 23.
        ++param;
        if (param < st_.names.count() && st_.names[param].NTTYPE == kTypeString)
            param += 2;
    }
    WriteAsm(st_, "+ $SEG,$SEG,&" + f + "~a");
    WriteAsm(st_, "GOTO _" + name);
    WriteAsm(st_, "_RETURN_" + n + ":");
    if (s < 0 && frame != r)
        WriteAsm(st_, "= " + tempOperand(r) + "," + f);
    WriteAsm(st_, "'------------- FUNCTION CALL END ---------------");
    if (s >= 0)
        st_.temps.setCount(countAfterArgs);
    st_.ReturnLabelCounter = static_cast<std::int16_t>(st_.ReturnLabelCounter + 1);
    return true;
}

// NTARGN counts the result too, so the arguments run from 1 to NTARGN - 1, and NTARGN 2 means one
// argument, which may stand without parentheses. An NTARGTYPE of 128 or more marks an argument
// that may be left out; its NTARGDEF is then written as a byte operand.
bool ExpressionCompiler::builtinCall(int i, int entry) {
    const std::string name = st_.names.name(entry);
    const NameEntry e = st_.names[entry];
    int temp = NewTemporary(st_, e.NTTYPE == kTypeString ? e.NTLEN : 4, e.NTTYPE == kTypeSingle,
                            e.NTTYPE == kTypeString);
    std::string line = name + " " + tempOperand(temp) + ",";
    setOperand(i, tempOperand(temp));
    bool opened = at(i + 1) == "(";
    if (!opened && e.NTARGN > 2) {
        parenExpected();
        return false;
    }
    int p = i + 1;
    if (opened) {
        consume(p);
        ++p;
    }
    if (e.NTARGN == 0) {
        fail("Argument Expected", " 최소한 인수 하나는 필요합니다. ");
        return false;
    }
    auto missing = [&] {
        fail("Missing operand", "인수가 누락되었거나 잘못된 인수입니다.");
        return false;
    };
    for (int k = 1; k <= e.NTARGN - 1; ++k) {
        std::string arg;
        // An argument left empty between commas, as in F(A,,B). The comma itself is consumed at
        // the end of the round.
        if (at(p) == ",") {
            if (e.NTARGTYPE[k] < 128)
                return missing();
            arg = "b" + hex2(e.NTARGDEF[k]);
        } else {
            std::vector<ExpressionPiece> text;
            if (!collect(p, {",", ")"}, true, text))
                return missing();
            arg = CompileExpression(st_, text);
            if (arg == kOperandError)
                return false;
        }
        if (e.NTARGTYPE[k] == kTypeString) {
            // The first character tells the kind of operand: b, w and l are number literals and
            // '@' is a variable, whose entry gives its type.
            bool numeric = arg[0] == 'b' || arg[0] == 'w' || arg[0] == 'l';
            bool nonStringVariable = arg[0] == '@' && st_.names[indexOf(arg)].NTTYPE != kTypeString;
            if (numeric || nonStringVariable) {
                fail("Type mismatch", "인수의 형(Type)이 잘못되었습니다.");
                return false;
            }
        }
        line += arg;
        if (k != e.NTARGN - 1)
            line += ",";
        // The list ended early, so the remaining arguments are filled with their defaults. With
        // NTARGN 4 and defaults 5 and 6 for the last two, F(A) gets ,b05,b06 after its first
        // argument.
        if (at(p) == ")") {
            for (int rest = k + 1; rest <= e.NTARGN - 1; ++rest) {
                if (e.NTARGTYPE[rest] < 128)
                    return missing();
                line += "b" + hex2(e.NTARGDEF[rest]);
                if (rest != e.NTARGN - 1)
                    line += ",";
            }
            break;
        }
        if (at(p) == ",") {
            if (k == e.NTARGN - 1) {
                fail("Invalid operand", "인수가 초과되었거나 잘못된 인수입니다.");
                return false;
            }
            consume(p);
            ++p;
        }
    }
    // Without an opening parenthesis of its own the call must leave this one alone, since it
    // closes a group around the call.
    if (opened && at(p) == ")")
        consume(p);
    WriteAsm(st_, line);
    return true;
}

// Handles DECn and HEXn: writes a DP or HP line that puts the text of a number into a string
// temporary.
bool ExpressionCompiler::conversions(std::string& early) {
    for (int i = 0; i < count_; ++i) {
        const std::string t = tok_[i].text;
        // A declared name that happens to begin with DEC or HEX is left as a name.
        if (t.size() <= 2 || isParen(t) || tok_[i].op || tok_[i].operand || FindName(st_, t) >= 0)
            continue;
        bool dec = t.compare(0, 3, "DEC") == 0;
        if (!dec && t.compare(0, 3, "HEX") != 0)
            continue;
        int digits = static_cast<int>(NumberText::val(t.substr(3)));
        if (dec && digits > 11) {
            fail("Invalid Range DEC1~11", "최대 DEC11까지만 사용할 수 있습니다.");
            return false;
        }
        if (!dec && digits > 8) {
            fail("Invalid Range HEX1~8", "최대 HEX8까지만 사용할 수 있습니다.");
            return false;
        }
        // One more than the highest number of digits accepted: 11 for DEC and 8 for HEX.
        int temp = NewTemporary(st_, dec ? 12 : 9, false, true);
        std::string tempText = tempOperand(temp);
        std::string line = std::string(dec ? "DP" : "HP") + " " + tempText + ",";
        setOperand(i, tempText);
        std::string result = tempText;
        int p = i + 1;
        if (at(p) == "?") {
            consume(p);
            ++p;
            // With a question mark the result is two operands, a quoted label made from the token
            // that follows and then the temporary: DEC3 ? A gives "A=" and the converted text.
            // This pair is used only when it is returned through early.
            result = "\"" + at(p) + "=\"," + tempText;
        }
        if (at(p) == ",") {
            fail("Expected Argument", "변환해야할 인자가 필요합니다.");
            return false;
        }
        std::vector<ExpressionPiece> text;
        if (!collect(p, {","}, true, text)) {
            fail("Missing operand", "인수가 누락되었거나 잘못된 인수입니다.");
            return false;
        }
        std::string operand = CompileExpression(st_, text);
        if (operand == kOperandError)
            return false;
        line += operand + ",b" + hex2(digits) + ",b00";
        WriteAsm(st_, line);
        bool anyOperator = false;
        for (int q = 0; q < count_; ++q)
            anyOperator = anyOperator || tok_[q].op;
        if (!anyOperator) {
            early = result;
            return true;
        }
        // p stands on the comma or behind the last token; the loop's own increment brings i back
        // to p.
        i = p - 1;
    }
    return true;
}

// Turns the remaining names and literals into operands and sets single and str, which the
// reductions read to choose the result type.
bool ExpressionCompiler::resolveOperands() {
    for (int p = 0; p < count_; ++p) {
        Tok& t = tok_[p];
        if (t.text.empty() || isParen(t.text) || t.text == "," || t.op)
            continue;
        if (t.operand) {
            const char c = t.text[0];
            // A temporary carries its type in its entry. For other operands the first character
            // decides: f is a single literal, a quote a string.
            if (c == '!') {
                const TempEntry& te = st_.temps[indexOf(t.text)];
                t.single = te.F;
                t.str = te.TempVSTR;
            } else {
                t.single = c == 'f';
                t.str = c == '"';
            }
            continue;
        }
        int i = FindName(st_, t.text);
        if (i >= 0) {
            const NameEntry& e = st_.names[i];
            if (e.NTKIND == kKindStatement || e.NTKIND == kKindUserSub) {
                fail("Can not use SUB command on this line",
                     "이 표현은 SUB형 이므로, 수식의 일부로 사용할 수 없습니다.");
                return false;
            }
            t.single = e.NTTYPE == kTypeSingle;
            t.str = e.NTTYPE == kTypeString;
            if (e.NTKIND == kKindVariable)
                setOperand(p, IndexOperand('@', i));
            else if (e.NTKIND == kKindConstant) {
                setOperand(p, LiteralOperand(st_, e.NTVALUE));
                // t refers to the same slot that setOperand has just filled, so this tests the new
                // text. The message takes the name from the table because the slot no longer holds
                // it.
                if (t.text == kOperandError) {
                    failQuoted(st_.names.name(i), " is don't use fomula", "는 수식에 사용할 수 없습니다.");
                    return false;
                }
            }
            continue;
        }
        // Modifier words stay as written and take part as they are.
        if (GetModifierCode(t.text) >= 0)
            continue;
        if (t.text[0] == '"') {
            t.str = true;
            continue;
        }
        std::string lit = LiteralOperand(st_, t.text);
        if (lit.empty() || lit == kOperandError) {
            failQuoted(t.text, " is invalid constant or undefined variable.",
                       "는 잘못된 상수이거나 정의되지 않은 변수입니다.");
            return false;
        }
        setOperand(p, lit);
        t.single = lit[0] == 'f';
    }
    return true;
}

} // namespace

std::string CompileExpression(CompilerState& st, const std::string& text) {
    return CompileExpression(st, std::vector<ExpressionPiece>{{text, false}});
}

std::string CompileExpression(CompilerState& st, const std::vector<ExpressionPiece>& pieces) {
    // A fresh object per call keeps the token slots of a nested compile apart from those of the
    // expression around it.
    ExpressionCompiler compiler(st);
    return compiler.run(pieces);
}

} // namespace kq::Compile
