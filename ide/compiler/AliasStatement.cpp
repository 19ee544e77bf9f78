// ALIAS and ALIASON ... ALIASOFF: second names for ladder registers, checked and entered in pass 2.
#include "ide/compiler/AliasStatement.h"

#include "ide/compiler/AliasLookup.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/OperandTokens.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"

namespace kq::Compile {

namespace {

// The register in Token and "= name" after it.
std::int16_t declareAlias(CompilerState& st) {
    // Copied because each NextToken below overwrites Token, and the register is needed again at
    // the end.
    std::string reg = st.Token;
    if (IsBadNameStart(reg))
        return Fail(st, "The constant name is in incorrect format.  Please start with a character!",
                    "상수명이 잘못되었습니다.영문자로 시작되는 이름을 사용하세요!");
    NextToken(st);
    if (st.Token != "=")
        return Fail(st, "Syntax Error ! invalid name", "문법에러입니다. 이름정의가 잘못되었습니다.");
    NextToken(st);
    std::string name = st.Token;
    if (name.empty())
        return Fail(st, "Syntax Error ! invalid name", "문법에러입니다. 이름정의가 잘못되었습니다.");
    if (IsNotKeyword(name) == 0)
        return FailReservedWord(st, name);
    if (FindName(st, name) >= 0)
        return Fail(
            st, "Duplicate Name : ", "문법에러입니다. 이미 사용중인 이름입니다. 다른이름으로 바꾸세요", name);
    // Besides testing, this call turns `name` into upper case in place, so the entry appended
    // below is stored in upper case.
    if (IsCompareMnemonic(name))
        return Fail(st,
                    "Can not use this name for Alias : ", " 별명으로 사용할 수 없는 이름입니다.  : ", name);
    // `reg` is searched among the alias names, not the targets: an alias cannot stand for another
    // alias. The call also folds `reg` to upper case before it is stored.
    if (FindAlias(st, reg) >= 0)
        return Fail(st, "Duplicate Defined !", "이미 등록되어 있는 이름입니다.");
    st.aliases.append(name, reg);
    return 0;
}

} // namespace

std::int16_t AliasStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    if (declareAlias(st) == -1)
        return -1;
    return EndOfStatementCheck(st);
}

std::int16_t AliasOnStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    for (;;) {
        if (st.sourceFile.atEnd())
            return Fail(st, "Can't find ALIASOFF command !", "ALIASOFF를 찾을 수 없습니다.");
        // Written before the read, so the marker carries LineNo as it stood before this line. Pass
        // 3 takes its line number back from such markers and adds one when it reports an error.
        WriteAsm(st, LineMarker(st.LineNo));
        ReadSourceLine(st);
        // A blank line goes back through the end-of-file test, so a block that ends in blank lines
        // still reports the absent ALIASOFF.
        if (st.LineText.empty())
            continue;
        NextToken(st);
        if (st.Token.empty())
            continue;
        // Tested before declareAlias, which would otherwise take the closing word for a register
        // and ask for "=" after it.
        if (st.Token == "ALIASOFF")
            return EndOfStatementCheck(st);
        if (declareAlias(st) == -1)
            return -1;
    }
}

} // namespace kq::Compile
