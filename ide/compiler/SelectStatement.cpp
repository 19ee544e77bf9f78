// SELECT CASE: the selector kept as text and, for every CASE line, a condition built from it.
#include "ide/compiler/SelectStatement.h"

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

// The item text after its first token (the IS word), cut with the statement tokenizer.
std::string afterFirstToken(CompilerState& st, const std::string& item) {
    // The item poses as the current line for a single NextToken call. All five fields are saved
    // and put back, because SelectStatement goes on reading from the same state.
    const std::string savedText = st.LineText;
    const std::int32_t savedPos = st.LinePos;
    const std::int32_t savedLen = st.LineLen;
    const std::string savedToken = st.Token;
    const std::string savedSpelling = st.TokenSpelling;
    st.LineText = item;
    st.LinePos = 1;
    // Positions count from 1 and LineLen lies one past the text: an item of 6 characters gets a
    // length of 7.
    st.LineLen = static_cast<std::int32_t>(item.size()) + 1;
    NextToken(st);
    // The tail has to be cut while LineText is still the item.
    std::string rest = LineTail(st, static_cast<std::size_t>(st.LinePos - 1));
    st.LineText = savedText;
    st.LinePos = savedPos;
    st.LineLen = savedLen;
    st.Token = savedToken;
    st.TokenSpelling = savedSpelling;
    return rest;
}

// The condition of one CASE line: each comma-separated item judged by itself, joined with OR. The
// selector's operand goes in as an operand, so that nothing in the items can pass for one.
std::vector<ExpressionPiece> caseCondition(CompilerState& st, const std::string& items,
                                           const std::string& Q) {
    // For a selector operand x, the items 1, Is > 5 give x = 1 OR x > 5. The selector is repeated
    // for each item, since every item is a comparison of its own.
    std::vector<ExpressionPiece> condition;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = items.find(',', start);
        const std::string item =
            items.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!condition.empty())
            condition.push_back({" OR "});
        condition.push_back({Q, true});
        if (item.find("Is") != std::string::npos)
            condition.push_back({afterFirstToken(st, item)});
        else
            condition.push_back({" = " + item});
        if (comma == std::string::npos)
            return condition;
        start = comma + 1;
    }
}

} // namespace

std::int16_t SelectStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    if (st.Token != "CASE")
        return Fail(st, "Syntax Error ! when SELECT CASE",
                    "문법이 잘못되었습니다. SELECT CASE 식..형태로 기술되어야 합니다.");
    // With a counter of 999 the statement still gets number 1000; at 1000 it is refused.
    if (st.SelectCounter >= kSelectTextTableSize - 1)
        return Fail(st, "Too many SELECT CASE statements. A program can use 1000",
                    "SELECT CASE 문이 너무 많습니다. 한 프로그램에 1000개까지 사용할 수 있습니다.");
    st.SelectCounter = static_cast<std::int16_t>(st.SelectCounter + 1);
    // A local copy of the number, so labels stay the same even if SelectCounter moves on while the
    // body is translated.
    const std::string s = NumberText::decimal(st.SelectCounter);
    const std::string selector = RestOfLine(st);
    st.LinePos = st.LineLen;

    int c = 0;
    for (;;) {
        if (!NextBodyLine(st))
            return Fail(st, "Syntax Error ! Can not find END statement",
                        "문법이 잘못되었습니다. END 문을 찾을 수 없습니다.");
        if (st.Token == "CASE") {
            // Closes the previous branch. The GOTO must stand before the _END label: a matched
            // body leaves through it, while a failed CHECK lands on the label and goes on to the
            // next CASE.
            if (c > 0) {
                WriteAsm(st, "GOTO _CASE_" + s + "_EXIT");
                WriteAsm(st, "_CASE_" + s + "_" + NumberText::decimal(c) + "_END:");
            }
            const std::string items = LineTail(st, static_cast<std::size_t>(st.LinePos - 1));
            if (items.find("Else") != std::string::npos) {
                // CASE Else writes no CHECK, so its body simply follows the previous _END label.
                // It is still counted: after one CASE, c becomes 2 and END SELECT writes
                // _CASE_1_2_END instead of repeating _CASE_1_1_END.
                ++c;
                continue;
            }
            // The selector text is compiled anew for each CASE, after the label where the previous
            // failed test arrives, so whatever lines it writes lie on that path.
            const std::string Q = CompileExpression(st, selector);
            if (Q == kOperandError)
                return -1;
            const std::string R = CompileExpression(st, caseCondition(st, items, Q));
            if (R == kOperandError)
                return -1;
            ++c;
            const std::string C = NumberText::decimal(c);
            WriteAsm(st, "CHECK " + R + ",_CASE_" + s + "_" + C + "_TRUE,_CASE_" + s + "_" + C + "_END");
            WriteAsm(st, "_CASE_" + s + "_" + C + "_TRUE:");
            continue;
        }
        if (st.Token == "END") {
            NextToken(st);
            if (st.Token != "SELECT")
                return Fail(st, "Syntax Error ! Can not found END SELECT",
                            "문법이 잘못되었습니다. END SELECT를 찾을 수 없습니다.");
            // The last branch needs no GOTO, as it runs straight into the exit label. The numbered
            // label is the false target of the last CHECK.
            WriteAsm(st, "_CASE_" + s + "_" + NumberText::decimal(c) + "_END:");
            WriteAsm(st, "_CASE_" + s + "_EXIT:");
            return EndOfStatementCheck(st);
        }
        if (TranslateBodyLine(st) == -1)
            return -1;
    }
}

} // namespace kq::Compile
