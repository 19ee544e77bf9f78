// FOR ... NEXT and DO ... LOOP with the test at the top, at the bottom or none.
#include "ide/compiler/LoopStatements.h"

#include <vector>

#include "ide/compiler/BlockBody.h"
#include "ide/compiler/Expression.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"
#include "ide/compiler/StatementOperands.h"

namespace kq::Compile {

namespace {

// Keeps a loop's number on the stack of open loops while its body is translated, so that EXIT
// FOR and EXIT DO leave the innermost loop that is still open.
class OpenLoop {
public:
    // Holds the stack by reference, so the stack must outlive this object. The destructor pops on
    // each way out of the statement, including the early error returns in the body loop.
    OpenLoop(std::vector<std::int16_t>& stack, std::int16_t number) : stack_(stack) {
        stack_.push_back(number);
    }
    ~OpenLoop() { stack_.pop_back(); }
    // A copy would pop a second time for a single push.
    OpenLoop(const OpenLoop&) = delete;
    OpenLoop& operator=(const OpenLoop&) = delete;

private:
    std::vector<std::int16_t>& stack_;
};

std::int16_t missingLoop(CompilerState& st) {
    return Fail(st, "Syntax Error ! Can not find LOOP statement",
                "문법이 잘못되었습니다. LOOP 문을 찾을 수 없습니다.");
}

// A step that reads as a number of 0 or below counts down; any other step text counts up.
bool countsUp(const std::string& step) {
    auto value = NumericToken(step);
    return !value || *value > 0;
}

// Compiles the rest of the line as a loop condition; "%ERROR%" on failure.
std::string restAsCondition(CompilerState& st) {
    const std::string condition = RestOfLine(st);
    // The condition takes everything left on the line, so the position moves to the end before it
    // is compiled.
    st.LinePos = st.LineLen;
    return CompileExpression(st, condition);
}

} // namespace

// Writes the start assignment, the condition label, the comparison with its CHECK, the body, the
// step addition and a jump back to the condition. The test stands before the body, so a loop whose
// start already lies past its limit runs zero times. The loop variable must exist beforehand; FOR
// does not declare it.
std::int16_t ForStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const std::string name = st.Token;
    int index = FindName(st, name);
    // The plain name is tried first and wins over the name qualified with the current procedure.
    if (index < 0)
        index = FindName(st, name + "_@_" + st.CurrentProcedure);
    if (index < 0)
        return Fail(st, "Undefined Variable Name Error ! ", "정의되지 않은 변수명입니다.");
    if (st.names[index].NTKIND != kKindVariable)
        return Fail(st, "Syntax Error ! ", "문법오류입니다. FOR문에는 반드시 변수를 사용해야 합니다.");
    const std::string V = IndexOperand('@', index);

    NextToken(st);
    if (st.Token != "=")
        return Fail(st, "Syntax Error ! Can't Find = ", "수식이 잘못되었습니다. =를 찾을 수 없습니다.");
    st.TempNext = 0;

    // TO is located before anything is compiled, so that the start expression can be cut out
    // between "=" and TO. LinePos counts from 1 and string offsets from 0, hence the -1 and +1
    // around the cut.
    const std::size_t to = FindWordFromLinePos(st, {"TO", "To", "to"});
    if (to == std::string::npos)
        return Fail(st, "Syntax Error ! Can't Find <TO> ", "수식이 잘못되었습니다. TO를 찾을 수 없습니다.");
    const std::size_t from = static_cast<std::size_t>(st.LinePos - 1);
    const std::string S = CompileExpression(st, st.LineText.substr(from, to - from));
    if (S == kOperandError)
        return -1;
    st.LinePos = static_cast<std::int32_t>(to) + 1;
    WriteAsm(st, "= " + V + "," + S);

    st.ForCounter = static_cast<std::int16_t>(st.ForCounter + 1);
    // The number is copied because a FOR nested in the body raises ForCounter again, while the
    // labels written after the body must still carry this loop's number.
    const std::int16_t k = st.ForCounter;
    const std::string K = NumberText::decimal(k);
    // The label follows the start assignment, which must run once, and precedes the limit, so code
    // written for the limit expression runs again on each pass.
    WriteAsm(st, "_FOR_" + K + "_CONDITION:");

    // Reads past the word TO, so that the limit starts behind it.
    NextToken(st);
    const std::size_t limitFrom = static_cast<std::size_t>(st.LinePos - 1);
    std::string step = "1";
    std::string limit;
    std::size_t stepLength = 0;
    const std::size_t w = FindWordFromLinePos(st, {"STEP", "Step", "step"}, &stepLength);
    if (w != std::string::npos) {
        // The comparison keeps the unsigned subtraction from wrapping when STEP directly follows
        // TO; the limit is then empty.
        limit = w > limitFrom ? st.LineText.substr(limitFrom, w - limitFrom) : std::string();
        st.LinePos = static_cast<std::int32_t>(w + stepLength) + 1;
        NextToken(st);
        step = st.Token;
        // STEP takes exactly one token; anything after it is refused.
        NextToken(st);
        if (!st.Token.empty())
            return Fail(
                st, "Syntax Error ! Wrong STEP statement ",
                "문법에러입니다. STEP문에 알수 없는 문자가 있습니다. STEP에는 수치만 사용할 수 있습니다.");
    } else {
        limit = LineTail(st, limitFrom);
        st.LinePos = st.LineLen;
    }
    const std::string L = CompileExpression(st, limit);
    if (L == kOperandError)
        return -1;

    const int t = NewTemporary(st, 4, false, false);
    const std::string T = IndexOperand('!', t);
    // The direction is fixed at compile time from the step text. A step of 1 writes "<=", so FOR I
    // = 1 TO 10 still runs with 10; a step of -1 writes ">=".
    WriteAsm(st, (countsUp(step) ? "<= " : ">= ") + T + "," + V + "," + L);
    WriteAsm(st, "CHECK " + T + ",_FOR_" + K + "_TRUE,_FOR_" + K + "_END");
    WriteAsm(st, "_FOR_" + K + "_TRUE:");

    OpenLoop open(st.OpenForLoops, k);
    for (;;) {
        if (!NextBodyLine(st))
            return Fail(st, "Syntax Error ! Can not find NEXT statement",
                        "문법이 잘못되었습니다. NEXT 문을 찾을 수 없습니다.");
        if (st.Token == "NEXT")
            break;
        // Set again before each body line, because a nested FOR leaves its own number here.
        st.InnermostFor = k;
        if (TranslateBodyLine(st) == -1)
            return -1;
    }
    // The step becomes an operand only now, so a step that is no literal is reported after the
    // body has been translated. The default "1" gives "b01".
    const std::string P = LiteralOperand(st, step);
    if (P == kOperandError)
        return FailInvalidConstant(st, step);
    WriteAsm(st, "+ " + V + "," + V + "," + P);
    WriteAsm(st, "GOTO _FOR_" + K + "_CONDITION");
    WriteAsm(st, "_FOR_" + K + "_END:");
    return EndOfStatementCheck(st);
}

// The word after DO decides the shape. With WHILE or UNTIL the test comes first and LOOP jumps
// back to it; otherwise the body comes first and the word after LOOP decides between a test and an
// endless jump. A body tested at the bottom therefore runs at least once.
std::int16_t DoStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const std::string t = st.Token;
    if (!t.empty() && t != "WHILE" && t != "UNTIL")
        return Fail(st, "Syntax Error ! invalid command after DO",
                    "문법이 잘못되었습니다. Do 문이후에 번역할 수 없는 캐릭터가 있습니다.");

    st.DoCounter = static_cast<std::int16_t>(st.DoCounter + 1);
    // Copied for the same reason as in ForStatement: a nested DO raises DoCounter before this
    // loop's closing lines are written.
    const std::int16_t d = st.DoCounter;
    const std::string D = NumberText::decimal(d);
    const std::string trueLabel = "_WHILE_" + D + "_TRUE";
    const std::string endLabel = "_WHILE_" + D + "_END";
    const bool testAtTop = !t.empty();
    if (testAtTop) {
        // Stands before the condition, so that the code of the condition is run again on each
        // pass.
        WriteAsm(st, "_WHILE_" + D + "_CONTINUE:");
        const std::string C = restAsCondition(st);
        if (C == kOperandError)
            return -1;
        // CHECK names the label for true first. WHILE goes on to the body when true, UNTIL swaps
        // the two: for loop 1 it writes "_WHILE_1_END,_WHILE_1_TRUE".
        WriteAsm(st, "CHECK " + C + "," +
                         (t == "WHILE" ? trueLabel + "," + endLabel : endLabel + "," + trueLabel));
    }
    WriteAsm(st, trueLabel + ":");

    OpenLoop open(st.OpenDoLoops, d);
    for (;;) {
        if (!NextBodyLine(st))
            return missingLoop(st);
        if (st.Token == "LOOP")
            break;
        // A nested DO in an earlier body line has left its own number here.
        st.InnermostDo = d;
        if (TranslateBodyLine(st) == -1)
            return -1;
    }

    NextToken(st);
    const std::string u = st.Token;
    // A loop has one test at most, so after DO WHILE or DO UNTIL the word LOOP must stand alone.
    if (testAtTop) {
        if (!u.empty())
            return Fail(st, "Syntax Error ! ",
                        "문법이 잘못되었습니다. LOOP 문 뒤에 문자가 올 수 없는 구조입니다.");
        WriteAsm(st, "GOTO _WHILE_" + D + "_CONTINUE");
    } else if (u.empty()) {
        // Without a test, no jump written here leads to the end label; the label is still written
        // below.
        WriteAsm(st, "GOTO " + trueLabel);
    } else if (u == "WHILE" || u == "UNTIL") {
        const std::string C = restAsCondition(st);
        if (C == kOperandError)
            return -1;
        WriteAsm(st, "CHECK " + C + "," +
                         (u == "WHILE" ? trueLabel + "," + endLabel : endLabel + "," + trueLabel));
    } else {
        // Any other word would leave the loop without its test; refuse it instead.
        return Fail(st, "Syntax Error ! Only WHILE or UNTIL can follow LOOP",
                    "문법이 잘못되었습니다. LOOP 뒤에는 WHILE 또는 UNTIL만 올 수 있습니다.");
    }
    WriteAsm(st, endLabel + ":");
    return EndOfStatementCheck(st);
}

} // namespace kq::Compile
