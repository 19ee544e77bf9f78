// The IF statement in its single-line and block forms, with ELSEIF chains and ELSE.
#include "ide/compiler/IfStatement.h"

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

std::int16_t notEndIf(CompilerState& st) {
    return Fail(st, "Syntax Error ! It's not End IF statement",
                "문법에러입니다. IF 루프에 EndIF를 제외한 다른 End문이 올수 없습니다. ");
}

std::int16_t missingEndIf(CompilerState& st) {
    return Fail(st, "Syntax Error ! Can not find END IF statement",
                "문법이 잘못되었습니다. END IF 문을 찾을 수 없습니다.");
}

// Replaces the line by `text` and translates it as one statement. LineLen stays as it was: the
// inner statement ends where the replaced text ends.
std::int16_t translatePart(CompilerState& st, const std::string& text) {
    st.LineText = text;
    return TranslateStatement(st);
}

// Declared early because the chain is recursive: translateIf calls blockForm, which calls
// elseIfInBlock, which calls translateIf again. closedBlock becomes true only when blockForm has
// reached the closing line, and tells the outer level that this line is already consumed.
std::int16_t translateIf(CompilerState& st, bool& closedBlock);

// An ELSEIF line inside the THEN part: it opens IF statement m, whose block takes the rest of the
// chain and the closing line.
std::int16_t elseIfInBlock(CompilerState& st) {
    st.clearError();
    // Reading the line again from its start puts LinePos just behind ELSEIF, where translateIf
    // expects the condition to begin.
    st.LinePos = 1;
    NextToken(st);
    bool closed = false;
    if (translateIf(st, closed) == -1)
        return -1;
    // A single-line ELSEIF succeeds without reading any closing line, so the outer block would
    // have no end. It is refused here.
    if (!closed)
        return Fail(st, "Syntax Error ! ELSEIF inside a block IF must end its line with THEN",
                    "문법에러입니다. 블록 IF 안의 ELSEIF 문은 THEN으로 줄을 끝내야 합니다.");
    return 0;
}

// For n = 1 with an ELSE the output is the THEN lines, GOTO _ELSE_1_END, the label _IF_1_END, the
// ELSE lines and the label _ELSE_1_END. A false condition jumps to _IF_1_END and so lands on the
// ELSE part.
std::int16_t blockForm(CompilerState& st, const std::string& n, bool& closedBlock) {
    bool inElse = false;
    for (;;) {
        if (!NextBodyLine(st))
            return missingEndIf(st);
        const std::string word = st.Token;
        // Exactly one label is still open at the closing line. Without an ELSE it is the target of
        // the false condition; after an ELSE that one is already placed, and the jump over the
        // ELSE part still needs its target.
        const std::string closeLabel = inElse ? "_ELSE_" + n + "_END:" : "_IF_" + n + "_END:";
        if (word == "END") {
            NextToken(st);
            if (st.Token != "IF")
                return notEndIf(st);
            WriteAsm(st, closeLabel);
            closedBlock = true;
            return EndOfStatementCheck(st);
        }
        if (word == "ENDIF") {
            WriteAsm(st, closeLabel);
            closedBlock = true;
            return EndOfStatementCheck(st);
        }
        if (!inElse && word == "ELSE") {
            // The jump has to stand before the label: the THEN part leaves through it, while a
            // false condition enters just behind it.
            WriteAsm(st, "GOTO _ELSE_" + n + "_END");
            WriteAsm(st, "_IF_" + n + "_END:");
            NextToken(st);
            if (!st.Token.empty())
                return Fail(st, "Syntax Error ! ELSE statement",
                            "문법에러입니다. ELSE이후에 번역할 수 없는 문장이 있습니다. ");
            inElse = true;
            continue;
        }
        if (!inElse && word == "ELSEIF") {
            WriteAsm(st, "GOTO _ELSE_" + n + "_END");
            WriteAsm(st, "_IF_" + n + "_END:");
            if (elseIfInBlock(st) == -1)
                return -1;
            // The inner IF has consumed the closing line, so only the exit label of this level is
            // left to write. With several ELSEIFs these labels follow one another as the recursion
            // unwinds, and each taken branch reaches the end through them.
            WriteAsm(st, "_ELSE_" + n + "_END:");
            closedBlock = true;
            return EndOfStatementCheck(st);
        }
        if (inElse && word == "ELSE")
            return Fail(st, "Syntax Error !  Must be use a ELSE statement !",
                        "문법에러입니다. ELSE문이 두번 반복되었습니다.");
        if (TranslateBodyLine(st) == -1)
            return -1;
    }
}

std::int16_t singleLineForm(CompilerState& st, const std::string& n) {
    // LinePos is 1-based and stands behind THEN, so this is the 0-based index of the first
    // character after that word.
    const std::size_t thenEnd = static_cast<std::size_t>(st.LinePos - 1);
    const std::size_t v = st.LineText.find("Else", thenEnd);
    if (v == std::string::npos) {
        if (translatePart(st, LineTail(st, thenEnd)) == -1)
            return -1;
        WriteAsm(st, "_IF_" + n + "_END:");
        return 0;
    }
    // translatePart overwrites LineText, so the ELSE part has to be cut from a copy.
    const std::string kept = st.LineText;
    if (translatePart(st, kept.substr(thenEnd, v - thenEnd)) == -1)
        return -1;
    WriteAsm(st, "GOTO _ELSE_" + n + "_END");
    WriteAsm(st, "_IF_" + n + "_END:");
    // The 4 is the length of the word "Else", which must not reach the inner statement.
    if (translatePart(st, kept.substr(v + 4)) == -1)
        return -1;
    WriteAsm(st, "_ELSE_" + n + "_END:");
    return 0;
}

std::int16_t translateIf(CompilerState& st, bool& closedBlock) {
    closedBlock = false;
    if (WrongArea(st))
        return -1;
    // The number is fixed in n before any inner statement is translated. A nested IF raises the
    // counter again and gets labels of its own, while this level goes on using n.
    st.IfCounter = static_cast<std::int16_t>(st.IfCounter + 1);
    const std::string n = NumberText::decimal(st.IfCounter);

    // THEN is looked for as written in capitals first; the other spellings only when it is absent.
    const std::size_t then = FindWordFromLinePos(st, {"THEN", "Then", "then"});
    if (then == std::string::npos)
        return Fail(st, "Syntax Error !  Can not found THEN", "문법에러입니다. THEN을 찾을 수 없습니다. ");
    const std::size_t from = static_cast<std::size_t>(st.LinePos - 1);
    const std::string condition = st.LineText.substr(from, then - from);
    const std::string c = CompileExpression(st, condition);
    if (c == kOperandError)
        return -1;
    st.LinePos = static_cast<std::int32_t>(then) + 1;
    // CompileExpression has already written the lines that compute the condition, so the CHECK
    // that tests its operand must follow them.
    WriteAsm(st, "CHECK " + c + ",_IF_" + n + "_TRUE,_IF_" + n + "_END");
    WriteAsm(st, "_IF_" + n + "_TRUE:");
    NextToken(st);
    if (st.Token != "THEN")
        return Fail(st, "Syntax Error !  Can't find THEN statemant",
                    "문법에러입니다. THEN을 찾을 수 없습니다.");
    // Text left behind THEN selects the single-line form; otherwise the body is read from the
    // following lines.
    if (st.LinePos < st.LineLen)
        return singleLineForm(st, n);
    return blockForm(st, n, closedBlock);
}

} // namespace

// Both forms are accepted at this level, so the closed flag is needed only by the recursion and is
// dropped here.
std::int16_t IfStatement(CompilerState& st) {
    bool closed = false;
    return translateIf(st, closed);
}

} // namespace kq::Compile
