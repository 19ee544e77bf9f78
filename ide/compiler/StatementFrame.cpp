// Pass 2 for one logical line: dispatch on the first word, the area rule, labels, the VAR and CON
// short forms, the "@" display line and the check that nothing is left after a statement.
#include "ide/compiler/StatementFrame.h"

#include "ide/compiler/AliasStatement.h"
#include "ide/compiler/ChannelStatements.h"
#include "ide/compiler/ConstStatement.h"
#include "ide/compiler/DimStatement.h"
#include "ide/compiler/IfStatement.h"
#include "ide/compiler/KnownNameStatement.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/LoopStatements.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/PinStatements.h"
#include "ide/compiler/ProcedureStatements.h"
#include "ide/compiler/SelectStatement.h"
#include "ide/compiler/SetStatement.h"
#include "ide/compiler/SourceReader.h"

namespace kq::Compile {

bool WrongArea(CompilerState& st) {
    // The end of the main program alone is no error: a SUB or FUNCTION may follow it, and
    // statements inside one are accepted.
    if (st.MainEnded && !st.InProcedure) {
        Fail(st, "It is wrong area. You must move to MAIN routine or SUB/FUNCTION routines",
             "번역할 수 없는 곳에 명령어가 있습니다. 메인 루틴안쪽으로 코드를 이동시키십시오.");
        return true;
    }
    return false;
}

std::int16_t EndOfStatementCheck(CompilerState& st) {
    if (st.LinePos >= st.LineLen)
        return 0;
    // A rest of blanks and "' note" passes. A rest of " 5" fails, and the message quotes the text
    // from the 5 on.
    std::string rest = NumberText::leftTrim(RestOfLine(st));
    if (rest.empty() || rest[0] == '\'')
        return 0;
    return Fail(st, "Unknown KELDAR Command ! ", "번역할 수 없는 캐릭터가 있습니다.", Quoted(rest));
}

namespace {

// Done means that the result is final for the line. Again means that a label was taken off the
// front and the text behind it is still to be translated.
enum class Next { Done, Again };

// A word that is no statement keyword: a known name, a label, a short form or an error.
std::int16_t genericPath(CompilerState& st, Next& next) {
    next = Next::Done;
    if (WrongArea(st))
        return -1;

    // The plain name is tried first, then the name local to the current procedure: X inside P is
    // stored as "X_@_P". A plain entry therefore hides a local one of the same name.
    int index = FindName(st, st.Token);
    if (index < 0)
        index = FindName(st, st.Token + "_@_" + st.CurrentProcedure);
    if (index >= 0)
        return KnownNameStatement(st, index);

    // Only a colon directly behind the word makes a label; with a blank between them the word goes
    // on to the checks below.
    std::size_t at = static_cast<std::size_t>(st.LinePos - 1);
    if (st.LinePos >= 1 && at < st.LineText.size() && st.LineText[at] == ':') {
        if (IsNotKeyword(st.Token) == 0)
            return FailReservedWord(st, st.Token);
        // The jump lists lead to lines in the editor, so labels from included files are left out
        // of them. The label itself is still written to the assembler file.
        if (!st.LineFromOtherFile) {
            st.gotos[GotoKind::Label].append(st.Token, st.LineNo);
            st.host().addGotoBoxItem(GotoKind::Label, st.TokenSpelling);
            st.ShowGotoLists = true;
        }
        WriteAsm(st, st.Token + ":");
        // Steps over the colon, so that the dispatch loop goes on with the statement after the
        // label, if there is one.
        st.LinePos += 1;
        next = Next::Again;
        return 0;
    }

    // NextToken replaces st.Token, and the message below has to name the first word.
    const std::string word = st.Token;
    NextToken(st);
    const char* prefix = st.Token == "VAR" ? "DIM " : st.Token == "CON" ? "CONST " : nullptr;
    if (prefix) {
        // "N CON 5" becomes "CONST N CON 5" and is translated again from its start. LineLen must
        // follow the longer text, or the tokenizer would stop too early. The call does not come
        // back here for the same text, since the line now begins with DIM or CONST.
        st.LineText = prefix + st.LineText;
        st.LineLen = static_cast<std::int32_t>(st.LineText.size()) + 1;
        if (TranslateStatement(st) == -1)
            return -1;
        return EndOfStatementCheck(st);
    }
    return Fail(st, "Unknown Command or undefined variable ! ",
                "알수없는 명령이거나 정의되지 않은 변수명입니다.", Quoted(word));
}

} // namespace

// Chooses the handler by the first word. Most branches return the handler's result directly; a
// word that no branch settles falls through to genericPath. The loop runs again only after a
// label, so "L1: GOTO L2" is handled in two rounds. The error pair is cleared on entry, also when
// a block statement calls for a line of its body.
std::int16_t TranslateStatement(CompilerState& st) {
    st.clearError();
    st.LinePos = 1;

    for (;;) {
        NextToken(st);
        // This is a reference to st.Token, so it changes with every token read. It is good for
        // choosing the branch, but must not be relied on after a handler has run.
        const std::string& t = st.Token;
        if (t.empty())
            return 0;
        // The rest of the line is a comment. Moving LinePos to the end makes a later end check see
        // a finished line.
        if (t == "'") {
            st.LinePos = st.LineLen;
            return 0;
        }
        if (t == "@") {
            // The wait line has to be written before the output it belongs to. The token is then
            // replaced, for example by PUTS1 for channel 1, and genericPath looks that name up as
            // if it had been written in the source.
            WriteAsm(st, "WAITTX " + LiteralOperand(st, NumberText::decimal(st.DisplayChannel)));
            st.Token = "PUTS" + NumberText::decimal(st.DisplayChannel);
        } else if (t == "DIM") {
            return DimStatement(st);
        } else if (t == "CONST") {
            return ConstStatement(st);
        } else if (t == "ALIAS") {
            return AliasStatement(st);
        } else if (t == "ALIASON") {
            return AliasOnStatement(st);
        } else if (t == "USEPIN") {
            return UsepinStatement(st);
        } else if (t == "FREEPIN") {
            return FreepinStatement(st);
        } else if (t == "FUNCTION" || t == "SUB") {
            return ProcedureHeader(st);
        } else if (t == "END") {
            return EndStatement(st);
        } else if (t == "GOTO" || t == "GOSUB") {
            return JumpStatement(st);
        } else if (t == "RETURN") {
            return ReturnStatement(st);
        } else if (t == "EXIT") {
            return ExitStatement(st);
        } else if (t == "ON") {
            // OnStatement can hand the line back with kTakeGenericPath; any other result is final.
            std::int16_t result = OnStatement(st);
            if (result != kTakeGenericPath)
                return result;
        } else if (t == "IF" || t == "ELSEIF") {
            return IfStatement(st);
        } else if (t == "FOR") {
            return ForStatement(st);
        } else if (t == "DO") {
            return DoStatement(st);
        } else if (t == "SELECT") {
            return SelectStatement(st);
        } else if (t == "OPENCOM") {
            return OpencomStatement(st);
        } else if (t == "SET") {
            return SetStatement(st);
        } else if (t == "PUTSTR") {
            // PUTSTR becomes the PUTS statement of its channel, which the generic path takes.
            std::int16_t result = PutstrStatement(st);
            if (result != kTakeGenericPath)
                return result;
        } else if (t == "LOOP") {
            // A LOOP that gets here is refused outright, so the code that translates the body of a
            // DO has to recognise its LOOP before it calls this function.
            return Fail(st, "Syntax Error! Can't find DO command", "문법에러입니다. DO를 찾을 수 없습니다.");
        }

        Next next;
        std::int16_t result = genericPath(st, next);
        if (next == Next::Done)
            return result;
    }
}

} // namespace kq::Compile
