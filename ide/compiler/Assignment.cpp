// The assignment statement: a variable, array element or FUNCTION result, an optional modifier,
// "=" and an expression.
#include "ide/compiler/Assignment.h"

#include "ide/compiler/Expression.h"
#include "ide/compiler/ExpressionTokens.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"

namespace kq::Compile {

namespace {

// The Korean text puts the name first; user text stays in the code page it came in.
std::int16_t cannotStore(CompilerState& st) {
    st.ErrorTextEnglish = "Can not store value to " + st.Token;
    st.ErrorTextKorean = st.Token + koreanText("에 값을 할당할 수 없습니다.");
    return -1;
}

// Range test and code of one subscript; appends its piece to `target`.
std::int16_t subscript(CompilerState& st, const NameEntry& e, int d, const std::string& text, int factor,
                       std::string& target) {
    // Parsed from a copy so that CompileExpression receives the subscript as it was written. The
    // bound itself is excluded: where NTARGDEF is 10, a literal 9 passes and 10 is refused.
    std::string probe = text;
    if (ParseNumberLiteral(probe) >= e.NTARGDEF[static_cast<std::size_t>(d)])
        return Fail(st, "Array argument is outside the acceptable range.",
                    "배열의 인자가 사용가능한 범위를 넘었습니다.");
    std::string operand = CompileExpression(st, text);
    if (operand == kOperandError)
        return -1;
    // Each dimension adds a pair, the subscript operand and its factor. EncodeOperand relies on
    // this when it reads two operands per dimension.
    target += "~" + operand + " " + LiteralOperand(st, NumberText::decimal(factor));
    return 0;
}

} // namespace

std::int16_t Assignment(CompilerState& st, int index) {
    const NameEntry& e = st.names[index];
    if (e.NTKIND == 0 || e.NTKIND == kKindConstant || e.NTKIND == kKindFunction)
        return cannotStore(st);

    std::string target;
    // The result of a user function is stored as a plain variable whatever its NTINDEX holds, so
    // its name takes no parentheses here.
    if (e.NTKIND == kKindUserFunction || e.NTINDEX < 1) {
        target = IndexOperand('@', index);
    } else {
        NextToken(st);
        if (st.Token != "(")
            return Fail(st, "Expected \"(\"", "배열형 변수이므로 괄호가 필요합니다.");
        target = IndexOperand('#', index);
        std::string buffer;
        int depth = 0;
        const int n = e.NTINDEX;
        // Splits the subscripts at commas outside inner parentheses. In A(B(1,2),3) the first
        // comma is at depth 1 and stays in the buffer, so the pieces are B(1,2) and 3. The closing
        // parenthesis ends the scan with the last piece still in the buffer.
        for (int d = 1; d <= n; ++d) {
            while (st.LinePos <= st.LineLen) {
                std::size_t at = static_cast<std::size_t>(st.LinePos - 1);
                char c = at < st.LineText.size() ? st.LineText[at] : '\0';
                st.LinePos += 1;
                // LineLen is one past the text, so the final step reads no character and must not
                // add a null to the subscript.
                if (c == '\0')
                    continue;
                if (c == ')' && depth == 0)
                    break;
                if (c == '(')
                    ++depth;
                else if (c == ')')
                    --depth;
                if (c == ',' && depth == 0) {
                    if (subscript(st, e, d, buffer, e.NTARGTYPE[static_cast<std::size_t>(d)], target) == -1)
                        return -1;
                    buffer.clear();
                    depth = 0;
                    break;
                }
                buffer += c;
            }
        }
        if (depth != 0)
            return Fail(st, "Syntax Error ! invalid parenthesis ",
                        "문법에러입니다. 괄호의 짝이 서로 맞지 않습니다.");
        // The last subscript is compiled here because no comma follows it. Its factor is NTLEN,
        // while the earlier dimensions take theirs from NTARGTYPE.
        if (subscript(st, e, n, buffer, e.NTLEN, target) == -1)
            return -1;
    }

    NextToken(st);
    if (st.Token == ".") {
        NextToken(st);
        // Checked now, while the source line is at hand; pass 3 would refuse an unknown word as an
        // invalid operand. The modifier is appended after a space so that it is read there as an
        // operand of its own.
        if (GetModifierCode(st.Token) < 0)
            return Fail(st, "Invalid modifier :", "지정자가 잘못되었습니다. :", st.Token);
        target += " " + st.Token;
        NextToken(st);
    }
    if (st.Token != "=")
        return Fail(st, "Syntax Error ! Can't Find = ", "수식이 잘못되었습니다. =를 찾을 수 없습니다.");

    std::string source = CompileExpression(st, RestOfLine(st));
    if (source == kOperandError)
        return -1;
    // RestOfLine has handed everything that was left to the expression, so the position is moved
    // past the end before EndOfStatementCheck looks for leftover text.
    st.LinePos = st.LineLen + 1;
    WriteAsm(st, "= " + target + "," + source);
    // The temporaries of this statement are no longer needed once the "=" line is written, so the
    // next statement can number them from 0 again.
    st.TempNext = 0;
    return EndOfStatementCheck(st);
}

} // namespace kq::Compile
