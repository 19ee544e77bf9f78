// Statements that begin with a name of the NameTable: built-in statement and graphic-display
// command calls, SUB calls, and (through Assignment) assignments.
#include "ide/compiler/KnownNameStatement.h"

#include <vector>

#include "ide/compiler/Assignment.h"
#include "ide/compiler/Expression.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"

namespace kq::Compile {

namespace {

std::int16_t invalidArgument(CompilerState& st) {
    return Fail(st, "Syntax Error ! Invalid argument ", "문법에러입니다. 인수의 갯수가 맞지 않습니다.");
}

// Looks only at the first character that is not blank, so an expression such as "A"+B$ counts as
// starting with a literal too.
bool startsWithQuote(const std::string& text) {
    std::string t = NumberText::leftTrim(text);
    return !t.empty() && t[0] == '"';
}

// The next character of the line for the argument scanners; false past the end.
bool nextChar(CompilerState& st, char& c) {
    if (st.LinePos < 1 || st.LinePos > static_cast<std::int32_t>(st.LineText.size()))
        return false;
    c = st.LineText[static_cast<std::size_t>(st.LinePos - 1)];
    st.LinePos += 1;
    return true;
}

} // namespace

std::int16_t KnownNameStatement(CompilerState& st, int index) {
    const NameEntry& e = st.names[index];
    // A function name may begin a statement only while that function is the current procedure; it
    // then falls through to Assignment. Anywhere else it is refused.
    if (e.NTKIND == kKindUserFunction && st.Token != st.CurrentProcedure)
        return FailQuotedFirst(st, st.Token, " is FUNCTION. Must be use numerical formula.",
                               "는 FUNCTION으로 선언되었으므로, 식의 일부로 사용해야 합니다. 예) RT=ABC()");
    if (e.NTKIND == kKindStatement)
        return BuiltinStatementCall(st, index);
    if (e.NTKIND == kKindGraphic)
        return GraphicCommandCall(st, index);
    if (e.NTKIND == kKindUserSub)
        return SubCall(st, index);
    return Assignment(st, index);
}

// Cuts the rest of the line into arguments at the commas outside parentheses, compiles each one
// and joins the operands behind the statement word. The lines that compute the arguments come out
// before the statement line, which is written last.
std::int16_t BuiltinStatementCall(CompilerState& st, int index) {
    const std::string name = st.names.name(index);
    const int argn = st.names[index].NTARGN;
    const std::string statement = st.Token;
    if (name == "DEBUG") {
        // With debugging off the whole line is skipped: no code is written and the arguments are
        // not even checked.
        if (!st.DebugEnabled) {
            st.LinePos = st.LineLen + 1;
            return 0;
        }
        WriteAsm(st, "WAITTX b00");
    }
    if (name == "PRINT" || name == "LOCATE" || name == "CLS" || name == "CSRON" || name == "CSROFF" ||
        name.compare(0, 4, "MENU") == 0)
        WriteAsm(st, "WAITTX b80");
    // Each such statement starts its temporaries at the beginning of the area again, so no
    // temporary may be expected to keep its value from one statement to the next.
    st.TempNext = 0;
    std::string line = statement + " ";
    if (argn == 0) {
        WriteAsm(st, line);
        return EndOfStatementCheck(st);
    }

    std::string buffer;
    int depth = 0;
    int count = 0;
    char c;
    while (nextChar(st, c)) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            // A comma inside a string literal that is still open belongs to the literal.
            bool literal = startsWithQuote(buffer);
            std::string closed = NumberText::rightTrim(buffer);
            // For the text "A,B",C with its quotes, the first comma finds a buffer ending in A and
            // is kept; the second finds a closing quote and splits. The size test stops a buffer
            // holding nothing but the opening quote from passing as a closed literal.
            if (!literal || (closed.size() > 0 && closed.back() == '"' && buffer.size() > 1)) {
                std::string operand = CompileExpression(st, buffer);
                if (operand == kOperandError)
                    return -1;
                line += operand + ",";
                buffer.clear();
                depth = 0;
                ++count;
                continue;
            }
        }
        buffer += c;
    }
    st.LinePos = st.LineLen;
    // Reached with a blank buffer when no argument was given or when the line ends in a comma;
    // both are errors.
    if (NumberText::leftTrim(buffer).empty())
        return invalidArgument(st);
    std::string operand = CompileExpression(st, buffer);
    if (operand == kOperandError)
        return -1;
    line += operand;
    ++count;
    // A declared count above 98 accepts any number of arguments from one upwards; otherwise the
    // count must match exactly.
    if (argn > 98 || argn == count) {
        WriteAsm(st, line);
        return 0;
    }
    return invalidArgument(st);
}

std::int16_t GraphicCommandCall(CompilerState& st, int index) {
    const NameEntry e = st.names[index];
    // On this model the command is accepted but produces no code, and its arguments are not
    // examined.
    if (st.target.ModelName == "QV2820" && e.NTAREA == "WM") {
        st.LinePos = st.LineLen;
        return 0;
    }
    WriteAsm(st, "WAITTX b80");
    st.TempNext = 0;
    // The command becomes one PRINT line in which each operand follows its declared type number in
    // parentheses. With types 1 and 2 the tail reads (1),a,(2),b, where a and b are the operands.
    std::string line = "PRINT b1b,\"" + e.NTAREA + "\",";
    std::string buffer;
    int depth = 0;
    int k = 0;
    // Works on the current buffer and k, so the caller may clear the buffer and advance k only
    // after this call.
    auto argument = [&](bool endedByComma) -> std::int16_t {
        std::string operand = CompileExpression(st, buffer);
        if (operand == kOperandError)
            return -1;
        line += "(" + NumberText::decimal(e.NTARGTYPE[static_cast<std::size_t>(k)]) + ")," + operand;
        if (endedByComma)
            line += ",";
        return 0;
    };
    char c;
    while (nextChar(st, c)) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            if (argument(true) == -1)
                return -1;
            buffer.clear();
            depth = 0;
            // k now names the argument that follows the comma. Checking it here keeps the next
            // call of argument from reading NTARGTYPE past the declared arguments or past the end
            // of the array.
            if (++k >= e.NTARGN || k >= kArgRows)
                return Fail(st, "Too many argument", "사용할 수 있는 인수의 갯수를 초과하였습니다.");
            continue;
        }
        buffer += c;
    }
    st.LinePos = st.LineLen;
    if (NumberText::leftTrim(buffer).empty())
        return invalidArgument(st);
    if (argument(false) == -1)
        return -1;
    // k is the index of the last argument, so the number given is k + 1: two arguments leave k at
    // 1.
    if (k + 1 != e.NTARGN)
        return Fail(st, "Wrong argument", "인수의 갯수가 잘못되었습니다.");
    WriteAsm(st, line);
    return 0;
}

// Compiles all arguments first, then writes the call: return label and $SEG into the frame, the
// arguments into the parameter places, the move of $SEG, and the jump.
std::int16_t SubCall(CompilerState& st, int index) {
    const std::string name = st.names.name(index);
    const NameEntry& e = st.names[index];
    const int argn = e.NTARGN;
    PeekToken(st);
    // A first argument that itself begins with a parenthesis, such as (A+1), is refused by this
    // test as well.
    if (st.Token == "(")
        return Fail(st, "Syntax Error ! Do not use ( ) ",
                    "명령형식이 잘못되었습니다. SUB형 부프로그램은 괄호없이 인수를 나열해야 합니다.");

    auto stringConstant = [&] {
        return Fail(st, "Can't use string constant for argument. use string variable",
                    "문자열상수를 인수로 사용할 수 없습니다. 문자열 변수로 하십시오.");
    };
    auto tooMany = [&] { return Fail(st, "Out of argument number", "인수의 갯수를 초과하였습니다."); };
    std::vector<std::string> args;
    if (argn > 0) {
        std::string buffer;
        int depth = 0;
        char c;
        while (nextChar(st, c)) {
            if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            if (c == ',' && depth == 0) {
                if (startsWithQuote(buffer))
                    return stringConstant();
                std::string operand = CompileExpression(st, buffer);
                if (operand == kOperandError)
                    return -1;
                args.push_back(operand);
                buffer.clear();
                depth = 0;
                // Only an argument closed by a comma is counted here. With two declared, a,b,c
                // passes this test at both commas and is caught by the check after the loop; a
                // fourth argument would already stop here.
                if (argn < static_cast<int>(args.size()))
                    return tooMany();
                continue;
            }
            buffer += c;
        }
        st.LinePos = st.LineLen;
        const int k = static_cast<int>(args.size());
        if (NumberText::leftTrim(buffer).empty())
            return Fail(st, "Can't find argument", "인수를 찾을수 없습니다.");
        if (startsWithQuote(buffer))
            return stringConstant();
        if (argn < k + 1)
            return tooMany();
        if (argn > k + 1)
            return Fail(st, "Need more argument", "인수의 갯수가 부족합니다.");
        std::string operand = CompileExpression(st, buffer);
        if (operand == kOperandError)
            return -1;
        args.push_back(operand);
    }

    // The call frame sits at the running temporary address reached after the arguments.
    int frame = st.temps.append();
    TempEntry& t = st.temps[frame];
    t.TempVAREA = st.CurrentProcedure;
    // The address is taken after all arguments are compiled, so the frame starts behind the
    // temporaries they advanced TempNext over. Placing it earlier would let the stores below
    // overwrite argument values not yet copied.
    t.TempVadr = st.TempNext;
    t.TempVLEN = 4;
    t.F = false;
    t.TempVSTR = false;
    st.names[index].NTUSED = true;

    const std::string T = IndexOperand('!', frame);
    // Read after the arguments are compiled and raised at the end of the call, so that the next
    // call gets a different return label.
    const std::string r = NumberText::decimal(st.ReturnLabelCounter);
    WriteAsm(st, "'------------- SUB CALL : " + name + " ---------------");
    WriteAsm(st, "= &" + T + "~b04~3,_RETURN_" + r);
    WriteAsm(st, "= &" + T + "~b07~2,$SEG");
    // p walks over the NameTable entries of the parameters, a string taking three and any other
    // type one. If NTINDEX is 20 and the first parameter is a string, the second one is entry 23.
    int p = e.NTINDEX;
    for (int k = 0; k < argn; ++k) {
        WriteAsm(st, "= &" + T + "~" + IndexOperand('@', p) + "," + args[static_cast<std::size_t>(k)]);
        p += e.NTARGTYPE[static_cast<std::size_t>(k)] == kTypeString ? 3 : 1;
    }
    // $SEG may move only now: its old value has been stored in the frame, and the stores above
    // were written to run with the caller's value.
    WriteAsm(st, "+ $SEG,$SEG,&" + T + "~a");
    WriteAsm(st, "GOTO _" + name);
    WriteAsm(st, "_RETURN_" + r + ":");
    WriteAsm(st, "'------------- SUB CALL END ---------------");
    st.ReturnLabelCounter = static_cast<std::int16_t>(st.ReturnLabelCounter + 1);
    return EndOfStatementCheck(st);
}

} // namespace kq::Compile
