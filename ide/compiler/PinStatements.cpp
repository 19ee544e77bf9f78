// USEPIN and FREEPIN.
#include "ide/compiler/PinStatements.h"

#include "ide/compiler/AliasLookup.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"
#include "ide/compiler/StatementOperands.h"

namespace kq::Compile {

namespace {

// Translates USEPIN and FREEPIN, each into one assembly line with the pin as a literal operand.
// USEPIN also needs a direction and may give the pin an alias, which goes into st.aliases once the
// name has passed the checks for reserved words, existing names and mnemonics. Errors set the
// message pair and end the statement.
std::int16_t usepinSyntax(CompilerState& st) {
    return Fail(st, "Syntax Error. Ex : Usepin 0,in,AliasNames",
                "문법에러입니다. 올바른 사용법 : Usepin 0,in,AliasNames");
}

} // namespace

std::int16_t UsepinStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const std::string pin = st.Token;
    const std::string operand = LiteralOperand(st, pin);
    if (operand == kOperandError)
        return FailInvalidConstant(st, pin);
    NextToken(st);
    if (st.Token != ",")
        return usepinSyntax(st);
    NextToken(st);
    if (st.Token != "IN" && st.Token != "OUT")
        return Fail(st, "Syntax Error. Ex : Usepin 0,in [or OUT],AliasNames",
                    "문법에러입니다. 올바른 사용법 : Usepin 0,in[또는 Out],AliasNames");
    // For example, pin 5 with OUT gives "USEPIN b05,b00". The line is written before the alias is
    // checked, so it stays in the output when the alias is refused.
    WriteAsm(st, "USEPIN " + operand + (st.Token == "IN" ? ",b01" : ",b00"));

    NextToken(st);
    // The alias is optional; without it the statement ends here.
    if (st.Token.empty())
        return EndOfStatementCheck(st);
    if (st.Token != ",")
        return usepinSyntax(st);
    NextToken(st);
    std::string name = st.Token;
    if (name.empty())
        return usepinSyntax(st);
    // A result of 0 means that the name is a reserved word.
    if (IsNotKeyword(name) == 0)
        return FailReservedWord(st, name);
    if (name.back() == '_')
        return Fail(st, "You can not use underbar at the end of name",
                    "밑줄로 끝나는 명칭은 사용할 수 없습니다.");
    if (FindName(st, name) >= 0) {
        // Both texts are set directly because the name is appended to each of them.
        st.ErrorTextEnglish = "Duplicate Name : " + name;
        st.ErrorTextKorean =
            koreanText("문법에러입니다. 이미 사용중인 이름입니다. 다른이름으로 바꾸세요") + name;
        return -1;
    }
    // The target is built from the pin token as written, not from its operand: "5" gives "P5".
    std::string target = "P" + pin;
    if (IsCompareMnemonic(name) != 0)
        return FailTokenFirstInKorean(st, "Can not use this name for Alias : ", name,
                                      "는(은) 별명으로 사용할 수 없는 이름입니다.  : ");
    if (FindAlias(st, target) >= 0)
        return Fail(st, "Duplicate Defined !", "이미 등록되어 있는 이름입니다.");
    // Name and target are stored in upper case, whatever the source used.
    st.aliases.append(NumberText::upper(name), NumberText::upper(target));
    return EndOfStatementCheck(st);
}

std::int16_t FreepinStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const std::string pin = st.Token;
    const std::string operand = LiteralOperand(st, pin);
    if (operand == kOperandError)
        return FailInvalidConstant(st, pin);
    // Only the assembly line is written; no alias is removed here.
    WriteAsm(st, "FREEPIN " + operand);
    return EndOfStatementCheck(st);
}

} // namespace kq::Compile
