// The SET family of statements: every form is a row of SetForms.cpp, read here by the same steps.
#include "ide/compiler/SetStatement.h"

#include "ide/compiler/Expression.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SetForm.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"
#include "ide/compiler/StatementOperands.h"

namespace kq::Compile {

namespace {

// The first refusal that holds sets its pair; false then.
bool passes(SetOperands& o, const std::vector<SetRefusal>& refusals) {
    // The rows are tried in the order of the table, so where two of them hold the earlier one
    // gives the message. An empty list lets the operand pass.
    for (const SetRefusal& r : refusals) {
        if (!r.when(o))
            continue;
        // The token named is the current st.Token, so a refusal has to be tested before the
        // tokenizer moves on.
        if (r.namesToken)
            FailTokenFirstInKorean(o.st, r.english, o.st.Token, r.korean);
        else
            Fail(o.st, r.english, r.korean);
        return false;
    }
    return true;
}

// Turns one token into the operand text that LiteralOperand gives. The failure message names
// st.Token rather than the argument: quotedCharacter passes a character code made from the source,
// and the user should see what stands in the line.
std::optional<std::string> literal(CompilerState& st, const std::string& token) {
    const std::string operand = LiteralOperand(st, token);
    if (operand == kOperandError) {
        FailInvalidConstant(st, st.Token);
        return std::nullopt;
    }
    return operand;
}

// SET UNTIL's stop character may be written between quotes; the tokenizer gives the quote alone.
std::optional<std::string> quotedCharacter(CompilerState& st) {
    // LinePos counts from 1 and already stands after the opening quote, so this is the 0-based
    // index of the quoted character. A second quote at that place means that there is nothing
    // between the two.
    const std::size_t at = static_cast<std::size_t>(st.LinePos - 1);
    if (at < st.LineText.size() && st.LineText[at] == '"') {
        Fail(st, "Syntax Error at SET UNTIL command", "문법에러입니다. 따옴표 안에 문자를 찾을 수 없습니다.");
        return std::nullopt;
    }
    // A quote at the end of the line has no character and no closing quote.
    if (at + 1 >= st.LineText.size() || st.LineText[at + 1] != '"') {
        Fail(st, "Syntax Error at SET UNTIL command", "문법에러입니다. 닫힌 따옴표를 찾을 수 없습니다.");
        return std::nullopt;
    }
    // Without the unsigned step a byte above 127 could become a negative code. The character A is
    // passed on as the text "65".
    const unsigned char code = static_cast<unsigned char>(st.LineText[at]);
    auto stop = literal(st, NumberText::decimal(code));
    // Steps over the character and its closing quote, so that the next token is the one behind the
    // quotes.
    if (stop)
        st.LinePos += 2;
    return stop;
}

std::optional<std::string> operandText(CompilerState& st, const SetOperand& op) {
    switch (op.read) {
    case SetRead::Constant:
        return literal(st, st.Token);
    case SetRead::Expression: {
        // The copy keeps the first token of the operand for the message, whatever st.Token holds
        // once the expression has been compiled.
        const std::string token = st.Token;
        const std::string operand = CompileExpression(st, token);
        if (operand == kOperandError) {
            FailTokenFirstInKorean(st, op.english, token, op.korean);
            return std::nullopt;
        }
        return operand;
    }
    case SetRead::ConstantOrQuoted:
        return st.Token == "\"" ? quotedCharacter(st) : literal(st, st.Token);
    case SetRead::OnOff:
        // Any word other than ON gives b00 here, so a row that wants only ON and OFF must turn
        // other words away through its refusals.
        return std::string(st.Token == "ON" ? "b01" : "b00");
    // The empty text is an accepted operand that adds nothing to the line; its number stays in
    // o.value for the refusals and for the form's finish step. Returning nothing instead would end
    // the statement as an error.
    case SetRead::NumberOnly:
        return std::string();
    }
    return std::nullopt;
}

// The next operand with its checks; nothing (pair set) when it is refused.
std::optional<std::string> readOperand(SetOperands& o, const SetOperand& op) {
    CompilerState& st = o.st;
    NextToken(st);
    // Token and value are stored before any check runs, because the refusals see the operand only
    // through o. Both lists grow together, so one index serves both.
    o.token.push_back(st.Token);
    o.value.push_back(TokenValue(st.Token));
    auto checked = [&] {
        if (!passes(o, op.refusals))
            return false;
        if (op.note)
            op.note(st, st.Token);
        return true;
    };
    // The row chooses whether its refusals run before or after the operand text is made, which
    // settles the message when both would fail. The note runs only after the refusals have passed.
    if (op.checkFirst && !checked())
        return std::nullopt;
    auto text = operandText(st, op);
    // When the text itself failed, the checks are skipped and its message is not overwritten.
    if (!text || (!op.checkFirst && !checked()))
        return std::nullopt;
    return text;
}

// A form without a code writes nothing but still goes through its afterWrite refusals and the end
// check. When one of these fails, a line with a code is already in the output.
std::int16_t writeLine(SetOperands& o, const SetForm& form, const std::string& line) {
    if (form.code)
        WriteAsm(o.st, line);
    if (!passes(o, form.afterWrite))
        return -1;
    return EndOfStatementCheck(o.st);
}

// Builds one assembler line from a table row: a form with code X and operand texts a and b gives
// "SET X,a,b". Each step that fails returns -1 at once, before the line is written.
std::int16_t translateForm(CompilerState& st, const SetForm& form) {
    if (form.start && form.start(st) < 0)
        return -1;
    SetOperands o{st, {}, {}};
    std::string line = form.code ? std::string("SET ") + form.code + "," : std::string();
    for (std::size_t k = 0; k < form.operands.size(); ++k) {
        const SetOperand& op = form.operands[k];
        // The first operand follows the form's word directly. Each later one needs a comma, unless
        // op.ends lets it be left out and op.absent stands in for it.
        if (k > 0) {
            NextToken(st);
            const bool absent = (op.ends == SetEnds::AtLineEnd && st.Token.empty()) ||
                                (op.ends == SetEnds::WithoutComma && st.Token != ",");
            if (absent) {
                line += std::string(",") + op.absent;
                if (op.ends == SetEnds::AtLineEnd) {
                    // The source line is used up here, so the statement ends without the steps of
                    // writeLine.
                    WriteAsm(st, line);
                    return 0;
                }
                return writeLine(o, form, line);
            }
            if (st.Token != ",")
                return Fail(st, op.commaEnglish, op.commaKorean);
            line += ",";
        }
        auto text = readOperand(o, op);
        if (!text)
            return -1;
        line += *text;
    }
    // Some forms end in a value worked out from all operands read so far, so this step has to wait
    // until the loop has filled o.
    if (form.finish) {
        auto last = form.finish(o);
        if (!last)
            return -1;
        line += "," + *last;
    }
    return writeLine(o, form, line);
}

} // namespace

std::int16_t SetStatement(CompilerState& st) {
    // The area is checked before the next token is read, so a misplaced SET gets the area message
    // whatever follows it.
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const std::string word = st.Token;
    if (const SetForm* form = FindSetForm(word))
        return translateForm(st, *form);
    return Fail(st, "Syntax Error at SET command : ",
                "문법에러입니다. SET명령에 번역할 수 없는 문자가 있습니다. : ", word);
}

} // namespace kq::Compile
