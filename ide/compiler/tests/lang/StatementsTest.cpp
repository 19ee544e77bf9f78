// The statement frame and the control statements: labels, short forms, area rule, procedures,
// END, jumps, EXIT, ON events, built-in statement and SUB calls.
#include "ide/compiler/tests/lang/LangFixture.h"

#include "ide/compiler/StatementFrame.h"

namespace kq::testing {
namespace {

using Lines = std::vector<std::string>;
using StatementsTest = LangTest;

TEST_F(StatementsTest, LabelsShortFormsAndComments) {
    ASSERT_EQ(translate({"", "' only a comment", "Loop1: GOTO Loop1", "Here:", "N VAR BYTE", "K CON 5",
                         "N = K", "GOTO Here ' again"}),
              0)
        << lastMessage();
    // The empty line and the comment write nothing, and neither do the declarations. Labels are
    // written in capitals, and K is replaced by its value 5. A statement may follow a label on the
    // same line.
    EXPECT_EQ(code(), (Lines{"LOOP1:", "GOTO LOOP1", "HERE:", "= " + var("N") + ",b05", "GOTO HERE"}));
    ASSERT_EQ(st.gotos[GotoKind::Label].count(), 2);
    EXPECT_EQ(st.gotos[GotoKind::Label][1].name, "HERE");
    EXPECT_EQ(st.gotos[GotoKind::Label][1].line, 4);
    ASSERT_EQ(host.goToBoxItems.size(), 2u);
    EXPECT_EQ(host.goToBoxItems[0].second, "Loop1") << "the box shows the label as written";
    EXPECT_TRUE(st.ShowGotoLists);
}

TEST_F(StatementsTest, LabelOfAnIncludedFileIsWrittenButNotListed) {
    writeSource({{"Inc1:", 7, "01"}, {"END", 0, "00"}}, {"F00=*", "F01=/proj/defs.bas"});
    ASSERT_EQ(Compile::TranslateSource(st), 0) << lastMessage();
    EXPECT_EQ(code().front(), "INC1:");
    EXPECT_EQ(st.gotos[GotoKind::Label].count(), 0);
    // Nothing was listed, so there is no list to show, although the label exists in the code.
    EXPECT_FALSE(st.ShowGotoLists);
}

TEST_F(StatementsTest, LabelListKeepsItsLastSlotForLateLabels) {
    std::vector<std::string> program;
    for (int i = 0; i < 502; ++i)
        program.push_back("L" + std::to_string(i) + ":");
    ASSERT_EQ(translate(program), 0) << lastMessage();
    // The count stops at 500 with L0 to L499. Slot 500 lies behind the counted entries and is
    // written again for each later label, so it ends up with L501.
    EXPECT_EQ(st.gotos[GotoKind::Label].count(), 500);
    EXPECT_EQ(st.gotos[GotoKind::Label][500].name, "L501");
    // The limit applies to the list alone; all 502 labels are still written.
    EXPECT_EQ(code().size(), 502u);
}

TEST_F(StatementsTest, FrameErrors) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {{"THEN:"}, "\"THEN\" is restriced keyword. Syntax Error "},
        {{"FOO 5"}, "Unknown Command or undefined variable ! \"FOO\""},
        {{"LOOP"}, "Syntax Error! Can't find DO command"},
        {{"GOTO L1 X"}, "Unknown KELDAR Command ! \"X\""},
        {{"DIM A AS BYTE", "END", "A = 1"},
         "It is wrong area. You must move to MAIN routine or SUB/FUNCTION routines"},
        {{"END", "GOTO L1"}, "It is wrong area. You must move to MAIN routine or SUB/FUNCTION routines"},
    };
    for (const Case& c : cases) {
        // The offending statement is the last line of each case, which makes it the useful one to
        // show.
        SCOPED_TRACE(c.lines.back());
        host.messages.clear();
        EXPECT_EQ(translate(c.lines), -1);
        EXPECT_EQ(lastMessage().substr(0, c.message.size()), c.message);
    }
}

TEST_F(StatementsTest, ProcedureHeadersEndsAndJumps) {
    ASSERT_EQ(translate({"DIM N AS BYTE", "GOSUB Work", "END", "END", "Work:", "RETURN",
                         "SUB PrintIt(S AS STRING, B AS BYTE)", "EXIT SUB", "RETURN", "END SUB",
                         "FUNCTION F(X AS LONG)", "EXIT FUNCTION", "END FUNCTION"}),
              -1)
        << "a label after the main END stands outside any procedure";
    // The failed compile above left its message, which would otherwise be shown if the next one
    // fails silently.
    host.messages.clear();

    ASSERT_EQ(translate({"DIM N AS BYTE", "GOSUB Work", "Work: RETURN", "END", "END",
                         "SUB PrintIt(S AS STRING, B AS BYTE)", "EXIT SUB", "RETURN", "END SUB",
                         "FUNCTION F(X AS LONG)", "EXIT FUNCTION", "END FUNCTION"}),
              0)
        << lastMessage();
    // The pointer's entry comes directly before the string's own, hence pointer + 1 below.
    const int pointer = st.names.find("S__ptr_@_PRINTIT");
    // The second END adds nothing. On entry PRINTIT copies its string argument from the pointer
    // into its own storage. RETURN inside a procedure leaves a GOSUB and becomes GOSUBRETURN,
    // whereas EXIT SUB jumps to the procedure's end label, where the final RETURN stands.
    EXPECT_EQ(code(),
              (Lines{"GOSUB WORK", "WORK:", "GOSUBRETURN", "_PROGRAM_END:", "GOTO _PROGRAM_END", "_PRINTIT:",
                     "STRCPY " + Compile::IndexOperand('@', pointer + 1) + "," +
                         Compile::IndexOperand('@', pointer),
                     "GOTO _PRINTIT_END", "GOSUBRETURN", "_PRINTIT_END:", "RETURN", "_F:", "GOTO _F_END",
                     "_F_END:", "RETURN"}));
    // END FUNCTION closes the procedure, but the main program stays ended, so a statement placed
    // after it would be refused.
    EXPECT_FALSE(st.InProcedure);
    EXPECT_TRUE(st.MainEnded);
}

// END has several meanings decided by the word after it. SUB and FUNCTION must match the open
// procedure, and anything else after END is an error, even a comment.
TEST_F(StatementsTest, EndAndExitErrors) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {{"END", "FUNCTION F()", "END SUB"}, "Syntax Error !  Must be use END FUNCTION"},
        {{"END FUNCTION"}, "Syntax Error !  Can not find FUNCTION command"},
        {{"END SUB"}, "Syntax Error !  Can not find SUB command"},
        {{"END", "SUB S()", "END FUNCTION"}, "Syntax Error !  Must be use END SUB"},
        {{"END", "SUB S()", "END SUB ' done"}, "Syntax Error !  : '"},
        {{"END IF"}, "Syntax Error !  : END IF"},
        {{"END ' done"}, "Syntax Error !  : END '"},
        {{"EXIT WHILE"}, "Syntax Error !  You can use only EXIT FOR, DO, SUB, FUNCTION !"},
        {{"EXIT SUB"}, "Syntax Error !  Can not find SUB command"},
        {{"EXIT FOR"}, "Syntax Error !  EXIT FOR is allowed only inside a FOR loop"},
        {{"EXIT DO"}, "Syntax Error !  EXIT DO is allowed only inside a DO loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        host.messages.clear();
        EXPECT_EQ(translate(c.lines), -1);
        EXPECT_EQ(lastMessage().substr(0, c.message.size()), c.message);
    }
}

// Loops are numbered by kind, so the DO between the two FOR loops is WHILE 1 and leaves the inner
// FOR as number 2. EXIT FOR skips over the open DO to reach its loop.
TEST_F(StatementsTest, ExitLeavesTheInnermostOpenLoop) {
    ASSERT_EQ(translate({"DIM I AS BYTE, J AS BYTE", "FOR I = 1 TO 3", "DO", "EXIT FOR", "FOR J = 1 TO 2",
                         "NEXT", "EXIT DO", "LOOP", "NEXT"}),
              0)
        << lastMessage();
    Lines exits;
    // This also collects the jumps back that NEXT and LOOP write. They show where each loop closes
    // in relation to the exits: the jump of FOR 2 comes before the one of EXIT DO.
    for (const std::string& l : code())
        if (l.rfind("GOTO _FOR_", 0) == 0 || l.rfind("GOTO _WHILE_", 0) == 0)
            exits.push_back(l);
    // FOR 1 and DO 1 are open around both exits; the inner FOR 2 has closed before EXIT DO.
    EXPECT_EQ(exits, (Lines{"GOTO _FOR_1_END", "GOTO _FOR_2_CONDITION", "GOTO _WHILE_1_END",
                            "GOTO _WHILE_1_TRUE", "GOTO _FOR_1_CONDITION"}));

    // A FOR that has closed is no loop to leave.
    EXPECT_EQ(translate({"DIM J AS BYTE", "DO", "FOR J = 1 TO 2", "NEXT", "EXIT FOR", "LOOP"}), -1);
    EXPECT_EQ(lastMessage(),
              "Syntax Error !  EXIT FOR is allowed only inside a FOR loop At Line 5\r\nEXIT FOR");
}

TEST_F(StatementsTest, OnEvents) {
    // The timer's interval may be a number or a constant: T50 is written as 50. ON before an
    // ordinary assignment has no effect on the code, so "ON A = 1" compiles like "A = 1".
    ASSERT_EQ(translate({"CONST T50 = 50", "DIM A AS BYTE", "ON TIMER(100) GOSUB Tick",
                         "ON TIMER(T50) GOSUB Tick", "ON INT3 GOSUB X", "ON LADDERINT GOSUB L",
                         "ON PAD GOSUB P", "ON A = 1", "Tick:", "X:", "L:", "P:"}),
              0)
        << lastMessage();
    Lines got = code();
    // The first six lines belong to the ON statements; the labels they name come after them.
    EXPECT_EQ(Lines(got.begin(), got.begin() + 6), (Lines{"ON 7 100 TICK", "ON 7 50 TICK", "ON 6 X",
                                                          "ON 11 L", "ON 1 P", "= " + var("A") + ",b01"}));

    // An interval has to be above 0, and the word GOSUB is required. A receive event is refused
    // unless an OPENCOM for its channel has come before.
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"ON TIMER(0) GOSUB T", "Syntax Error !  Timer interval must grater then 0"},
        {"ON TIMER(-5) GOSUB T", "Syntax Error !  Timer interval must grater then 0"},
        {"ON TIMER 5 GOSUB T", "Syntax Error !  ON TIMER(n) GOSUB label"},
        {"ON PAD GOTO T", "Syntax Error !  ON PAD GOSUB label"},
        {"ON INT2 T", "Syntax Error !  ON INTx GOSUB label"},
        {"ON RECV0 GOSUB R0", "Can't find OPENCOM command at this channel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        host.messages.clear();
        EXPECT_EQ(translate({c.line}), -1);
        EXPECT_EQ(lastMessage().substr(0, c.message.size()), c.message);
    }
}

TEST_F(StatementsTest, BuiltinStatementsAndDisplayLine) {
    ASSERT_EQ(translate({"DIM X AS BYTE", "CLS", "PRINT \"A,B\", X", "OUT 1, X", "@ \"hi\"", "DEBUG X"}), 0)
        << lastMessage();
    // The comma inside the quotes does not split the argument. Display, serial and debug output
    // each wait with a value of their own first, while OUT writes no WAITTX line.
    EXPECT_EQ(code(),
              (Lines{"WAITTX b80", "CLS ", "WAITTX b80", "PRINT \"A,B\"," + var("X"), "OUT b01," + var("X"),
                     "WAITTX b01", "PUTS1 \"hi\"", "WAITTX b00", "DEBUG " + var("X")}));

    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"OUT 1", "Syntax Error ! Invalid argument "},
        {"OUT 1, 2, 3", "Syntax Error ! Invalid argument "},
        {"PRINT", "Syntax Error ! Invalid argument "},
        {"LINE 1, 2, 3", "Wrong argument"},
        {"LINE 1, 2, 3, 4, 5", "Too many argument"},
        {"F 3", "\"F\" is FUNCTION. Must be use numerical formula."},
        {"S(1)", "Syntax Error ! Do not use ( ) "},
        {"S 1, 2", "Need more argument"},
        {"S 1, 2, 3, 4", "Out of argument number"},
        {"S 1, 2,", "Can't find argument"},
        {"S \"a\", 2, 3", "Can't use string constant for argument. use string variable"},
        {"Q 5", "Unknown KELDAR Command ! \"5\""},
        {"OUTSTAT = 1", "Can not store value to OUTSTAT"},
        {"K = 1", "Can not store value to K"},
        {"X.FOO = 1", "Invalid modifier :FOO"},
        {"X.BIT3.BIT4 = 1", "Syntax Error ! Can't Find = "},
        {"X 5", "Syntax Error ! Can't Find = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        host.messages.clear();
        EXPECT_EQ(
            translate({"DIM X AS BYTE", "CONST K = 1", c.line, "END", "FUNCTION F()", "END FUNCTION",
                       "SUB S(A AS BYTE, B AS STRING * 10, C AS INTEGER)", "END SUB", "SUB Q()", "END SUB"}),
            -1);
        EXPECT_EQ(lastMessage().substr(0, c.message.size()), c.message);
    }
}

TEST_F(StatementsTest, GraphicCommandBecomesAPrintOfItsCode) {
    ASSERT_EQ(translate({"DIM X AS BYTE", "LINE 1, 2, X, 4", "WMODE 1"}), 0) << lastMessage();
    // The command becomes two letters, and each argument is preceded by its size, (2) for LINE and
    // (1) for WMODE. Variables and constants are passed in the same way.
    EXPECT_EQ(code(), (Lines{"WAITTX b80", "PRINT b1b,\"LI\",(2),b01,(2),b02,(2)," + var("X") + ",(2),b04",
                             "WAITTX b80", "PRINT b1b,\"WM\",(1),b01"}));
    // The constant DEVICE selects the target. An unsupported command is then dropped without an
    // error, so the translation still returns 0.
    ASSERT_EQ(translate({"CONST DEVICE = QV2820", "WMODE 1"}), 0);
    EXPECT_TRUE(code().empty()) << "the QV2820 has no WMODE";
}

TEST_F(StatementsTest, SubCallBuildsItsFrame) {
    ASSERT_EQ(translate({"DIM X AS BYTE, T AS STRING * 10", "S X + 1, T, 7", "S X, T, 8", "END",
                         "SUB S(A AS BYTE, B AS STRING * 10, C AS INTEGER)", "END SUB"}),
              0)
        << lastMessage();
    // The string parameter B fills three entries, so A is at first, B's pointer at first + 1 and C
    // at first + 4. The caller fills only the pointer; the SUB makes its own copy on entry.
    const int first = st.names[st.names.find("S")].NTINDEX;
    const std::string a = Compile::IndexOperand('@', first), b = Compile::IndexOperand('@', first + 1),
                      c = Compile::IndexOperand('@', first + 4);
    Lines got = code();
    Lines want = {"+ !0000," + var("X") + ",b01",
                  "= &!0001~b04~3,_RETURN_0",
                  "= &!0001~b07~2,$SEG",
                  "= &!0001~" + a + ",!0000",
                  "= &!0001~" + b + "," + var("T"),
                  "= &!0001~" + c + ",b07",
                  "+ $SEG,$SEG,&!0001~a",
                  "GOTO _S",
                  "_RETURN_0:"};
    // Guards the element after the compared range, which is read below.
    ASSERT_GE(got.size(), want.size() + 1);
    // Compared with the function call, there is no temporary for a result and no copy after the
    // return label. Arguments are evaluated before the frame is filled, which is why the sum comes
    // first.
    EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<long>(want.size())), want);
    // The second call has no argument to compute, so its frame takes the very next temporary,
    // !0002.
    EXPECT_EQ(got[want.size()], "= &!0002~b04~3,_RETURN_1") << "the next call takes the next return label";
    EXPECT_EQ(st.temps[1].TempVadr, 4) << "the frame follows the argument's temporary";
    EXPECT_TRUE(st.names[st.names.find("S")].NTUSED);
}

} // namespace
} // namespace kq::testing
