// Pass 2 of the control structure: SUB and FUNCTION headers, the END forms, GOTO, GOSUB,
// RETURN, the EXIT forms and the ON event handlers.
#include "ide/compiler/ProcedureStatements.h"

#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"

namespace kq::Compile {

namespace {

// Turns procedure boundaries, jumps, exits and event handlers into assembler lines while tracking
// which procedure is open. ProcedureHeader records the name and kind in CompilerState;
// EndStatement and ExitStatement test that record through checkOpenProcedure and build the same
// _name_END label from it, so a header has to come first. OnStatement takes its number and rules
// from the kEvents table. Errors go out as -1 with the message pair set by Fail.
std::int16_t noSub(CompilerState& st) {
    return Fail(st, "Syntax Error !  Can not find SUB command",
                "문법에러입니다. SUB가 선언되지 않은 상태입니다.");
}
std::int16_t useEndFunction(CompilerState& st) {
    return Fail(st, "Syntax Error !  Must be use END FUNCTION",
                "문법에러입니다. END FUNCTION 으로 작성해야 합니다.");
}
std::int16_t noFunction(CompilerState& st) {
    return Fail(st, "Syntax Error !  Can not find FUNCTION command",
                "문법에러입니다. FUNCTION가 선언되지 않은 상태입니다.");
}
std::int16_t useEndSub(CompilerState& st) {
    return Fail(st, "Syntax Error !  Must be use END SUB", "문법에러입니다. END SUB 로 작성해야 합니다.");
}

// SUB or FUNCTION (in `word`) may close or leave the procedure that is open.
std::int16_t checkOpenProcedure(CompilerState& st, const std::string& word) {
    if (word == "SUB") {
        // The open flag is tested before the kind because END clears InProcedure but leaves
        // ProcIsFunction as it was. After END FUNCTION, a stray END SUB is therefore told that no
        // SUB is open, not that it should read END FUNCTION.
        if (!st.InProcedure)
            return noSub(st);
        if (st.ProcIsFunction)
            return useEndFunction(st);
    } else {
        if (!st.InProcedure)
            return noFunction(st);
        if (!st.ProcIsFunction)
            return useEndSub(st);
    }
    return 0;
}

// One row per word accepted after ON: number goes into the written line, form is the text shown
// between ON and GOSUB in the error message.
struct EventWord {
    const char* word;
    int number;
    int channel; // OPENCOM of this channel required; -1 none
    const char* form;
};

// Words are unique, numbers are not: RECV2 and RECVOVER0 both write 9, RECV3 and RECVOVER1 both
// write 10. The RECV rows demand an open channel, the RECVOVER rows do not.
constexpr EventWord kEvents[] = {
    {"PAD", 1, -1, "PAD"},
    {"RECV1", 2, 1, "RECV1"},
    {"INT0", 3, -1, "INTx"},
    {"INT1", 4, -1, "INTx"},
    {"INT2", 5, -1, "INTx"},
    {"INT3", 6, -1, "INTx"},
    {"TIMER", 7, -1, "TIMER(n)"},
    {"RECV0", 8, 0, "RECV0"},
    {"RECV2", 9, 2, "RECV2"},
    {"RECVOVER0", 9, -1, "RECVOVER0"},
    {"RECV3", 10, 3, "RECV3"},
    {"RECVOVER1", 10, -1, "RECVOVER1"},
    {"LADDERINT", 11, -1, "LADDERINT"},
};

} // namespace

std::int16_t ProcedureHeader(CompilerState& st) {
    // The kind has to be read before NextToken replaces the keyword with the name.
    st.ProcIsFunction = st.Token == "FUNCTION";
    st.InProcedure = true;
    NextToken(st);
    const std::string name = st.Token;
    st.CurrentProcedure = name;
    WriteAsm(st, "'------------- FUNCTION or SUB : " + name + " -------------");
    WriteAsm(st, "_" + name + ":");
    int proc = FindName(st, name);
    if (proc >= 0) {
        const NameEntry& e = st.names[proc];
        // STRING arguments arrive by address; the procedure works on its own copy.
        for (int k = 0; k < e.NTARGN; ++k) {
            if (e.NTARGTYPE[static_cast<std::size_t>(k)] != kTypeString)
                continue;
            // The STRCPY operands use two neighbouring indexes: an NTARGDEF of 12 gives 13 first,
            // then 12. The pair must stay adjacent in that order.
            int pointer = e.NTARGDEF[static_cast<std::size_t>(k)];
            WriteAsm(st, "STRCPY " + IndexOperand('@', pointer + 1) + "," + IndexOperand('@', pointer));
        }
    }
    // The parameter list is skipped unread; the argument data used above comes from the name
    // table.
    st.LinePos = st.LineLen;
    return 0;
}

std::int16_t EndStatement(CompilerState& st) {
    NextToken(st);
    const std::string t = st.Token;
    if (t.empty()) {
        // A further plain END writes nothing, since a second _PROGRAM_END label would clash with
        // the first. The label followed by a GOTO to itself holds the program there.
        if (!st.MainEnded) {
            WriteAsm(st, "_PROGRAM_END:");
            WriteAsm(st, "GOTO _PROGRAM_END");
        }
        st.MainEnded = true;
        return 0;
    }
    if (t != "SUB" && t != "FUNCTION")
        return Fail(st, "Syntax Error !  : END ", "문법에러입니다. 알수없는 명령입니다. : END ", t);
    if (checkOpenProcedure(st, t) == -1)
        return -1;
    // EXIT SUB and EXIT FUNCTION jump to this label, so it is written before CurrentProcedure is
    // cleared.
    WriteAsm(st, "_" + st.CurrentProcedure + "_END:");
    WriteAsm(st, "RETURN");
    st.CurrentProcedure.clear();
    st.InProcedure = false;
    NextToken(st);
    if (!st.Token.empty())
        return Fail(st, "Syntax Error !  : ", "문법에러입니다. END명령 뒤에는 변역되지 않습니다. ", st.Token);
    return 0;
}

std::int16_t JumpStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    // Saved because NextToken overwrites Token with the label. GOSUB followed by LOOP1 becomes
    // "GOSUB LOOP1", with no underscore added, unlike procedure labels.
    const std::string jump = st.Token;
    NextToken(st);
    WriteAsm(st, jump + " " + st.Token);
    return EndOfStatementCheck(st);
}

std::int16_t ReturnStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    // A GOSUB return has its own instruction; plain RETURN is what EndStatement writes to close a
    // procedure.
    WriteAsm(st, "GOSUBRETURN");
    return EndOfStatementCheck(st);
}

std::int16_t ExitStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const std::string t = st.Token;
    if (t == "SUB" || t == "FUNCTION") {
        if (checkOpenProcedure(st, t) == -1)
            return -1;
        WriteAsm(st, "GOTO _" + st.CurrentProcedure + "_END");
    } else if (t == "DO") {
        // Only an open loop can be left; the innermost one is the last on the stack.
        if (st.OpenDoLoops.empty())
            return Fail(st, "Syntax Error !  EXIT DO is allowed only inside a DO loop",
                        "문법에러입니다. EXIT DO는 DO 루프 안에서만 사용할 수 있습니다.");
        // With loops 3 and 5 open, 5 being the inner one, this writes GOTO _WHILE_5_END. The stack
        // is only read, as the loop's own end is still to come.
        WriteAsm(st, "GOTO _WHILE_" + NumberText::decimal(st.OpenDoLoops.back()) + "_END");
    } else if (t == "FOR") {
        if (st.OpenForLoops.empty())
            return Fail(st, "Syntax Error !  EXIT FOR is allowed only inside a FOR loop",
                        "문법에러입니다. EXIT FOR는 FOR 루프 안에서만 사용할 수 있습니다.");
        WriteAsm(st, "GOTO _FOR_" + NumberText::decimal(st.OpenForLoops.back()) + "_END");
    } else {
        return Fail(st, "Syntax Error !  You can use only EXIT FOR, DO, SUB, FUNCTION !",
                    "문법에러입니다. EXIT FOR, EXIT DO, EXIT SUB, EXIT FUNCTION 만 가능합니다. ");
    }
    return EndOfStatementCheck(st);
}

std::int16_t OnStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const EventWord* event = nullptr;
    for (const EventWord& e : kEvents)
        if (st.Token == e.word)
            event = &e;
    // Nothing has been written yet and Token still holds the word, which the generic path needs.
    if (!event)
        return kTakeGenericPath;

    auto formError = [&] {
        return Fail(st, std::string("Syntax Error !  ON ") + event->form + " GOSUB label",
                    std::string("문법에러입니다. ON ") + event->form + " GOSUB 라벨");
    };
    // RECV1, for example, needs the name __RQ1 in the table.
    if (event->channel >= 0 && FindName(st, "__RQ" + NumberText::decimal(event->channel)) < 0)
        return Fail(st, "Can't find OPENCOM command at this channel",
                    "해당채널에 대한 OPENCOM이 정의되어 있지 않습니다.");

    std::string line = "ON " + NumberText::decimal(event->number);
    // 7 is TIMER, the one event with an operand in parentheses.
    if (event->number == 7) {
        NextToken(st);
        if (st.Token != "(")
            return formError();
        NextToken(st);
        std::string interval = st.Token;
        // A known name is replaced by its NTVALUE text before the test, so a name whose value is
        // 10 yields "ON 7 10" plus the label.
        int c = FindName(st, interval);
        if (c >= 0)
            interval = st.names[c].NTVALUE;
        if (!(TokenValue(interval) > 0))
            return Fail(st, "Syntax Error !  Timer interval must grater then 0",
                        "문법에러입니다. 타이머 간격은 최소 0보다 큰값이여야 합니다.");
        line += " " + interval;
        NextToken(st);
        if (st.Token != ")")
            return formError();
    }
    NextToken(st);
    if (st.Token != "GOSUB")
        return formError();
    NextToken(st);
    WriteAsm(st, line + " " + st.Token);
    return EndOfStatementCheck(st);
}

} // namespace kq::Compile
