// IF, FOR, DO and SELECT CASE: the label and CHECK lines of each form, their messages, and blocks
// of every kind nested in one another.
#include <algorithm>

#include "ide/compiler/NumberText.h"
#include "ide/compiler/OperandTokens.h"
#include "ide/compiler/tests/lang/LangFixture.h"

namespace kq::testing {
namespace {

using Lines = std::vector<std::string>;
using BlockStatementsTest = LangTest;

// Variables that conditions and bodies use; a bare variable condition compiles to its own operand.
const Lines kDims = {"DIM A AS BYTE, B AS BYTE, X AS BYTE, I AS BYTE"};

Lines withDims(const Lines& body) {
    Lines all = kDims;
    all.insert(all.end(), body.begin(), body.end());
    return all;
}

struct ErrorCase {
    Lines body;
    std::string message;
    int line = 0; // line of the failure, the dims being line 1; 0: not checked
};

class BlockErrors : public BlockStatementsTest {
protected:
    void check(const std::vector<ErrorCase>& cases) {
        for (const ErrorCase& c : cases) {
            SCOPED_TRACE(c.body.back());
            host.messages.clear();
            EXPECT_EQ(translate(withDims(c.body)), -1);
            EXPECT_EQ(st.ErrorTextEnglish, c.message);
            EXPECT_FALSE(st.ErrorTextKorean.empty());
            if (c.line) {
                EXPECT_EQ(st.LineNo, c.line) << "the dims take line 1";
            }
        }
    }
};

TEST_F(BlockStatementsTest, SingleLineIf) {
    ASSERT_EQ(translate(withDims({"IF A = 1 THEN B = 2"})), 0) << lastMessage();
    EXPECT_EQ(code(), (Lines{"== !0000," + var("A") + ",b01", "CHECK !0000,_IF_1_TRUE,_IF_1_END",
                             "_IF_1_TRUE:", "= " + var("B") + ",b02", "_IF_1_END:"}));

    ASSERT_EQ(translate(withDims({"IF A THEN B = 2 Else B = 3"})), 0) << lastMessage();
    EXPECT_EQ(code(),
              (Lines{"CHECK " + var("A") + ",_IF_1_TRUE,_IF_1_END", "_IF_1_TRUE:", "= " + var("B") + ",b02",
                     "GOTO _ELSE_1_END", "_IF_1_END:", "= " + var("B") + ",b03", "_ELSE_1_END:"}));

    // The Else belongs to the first IF; the inner IF is its whole THEN part.
    ASSERT_EQ(translate(withDims({"IF A THEN IF B THEN X = 1 Else X = 2"})), 0) << lastMessage();
    EXPECT_EQ(code(), (Lines{"CHECK " + var("A") + ",_IF_1_TRUE,_IF_1_END",
                             "_IF_1_TRUE:", "CHECK " + var("B") + ",_IF_2_TRUE,_IF_2_END",
                             "_IF_2_TRUE:", "= " + var("X") + ",b01", "_IF_2_END:", "GOTO _ELSE_1_END",
                             "_IF_1_END:", "= " + var("X") + ",b02", "_ELSE_1_END:"}));

    // A comment after THEN is the single-line form with an empty statement; the next line is not its body.
    ASSERT_EQ(translate(withDims({"IF A THEN ' nothing", "B = 1"})), 0) << lastMessage();
    EXPECT_EQ(code(), (Lines{"CHECK " + var("A") + ",_IF_1_TRUE,_IF_1_END",
                             "_IF_1_TRUE:", "_IF_1_END:", "= " + var("B") + ",b01"}));

    // "Then" is found when "THEN" is absent.
    ASSERT_EQ(translate(withDims({"IF A Then B = 1"})), 0) << lastMessage();
    EXPECT_EQ(code().at(0), "CHECK " + var("A") + ",_IF_1_TRUE,_IF_1_END");
}

TEST_F(BlockErrors, SingleLineIfSearchesItsWordsByCase) {
    check({
        // ELSE in capitals is no Else: the THEN part runs to the end of the line.
        {{"IF A THEN B = 2 ELSE B = 3"}, "\"ELSE\" is invalid constant or undefined variable."},
        // Else is found inside a string of the THEN part.
        {{"IF A THEN PRINT \"Elsewhere\""}, "Missing Operator"},
        // The capital THEN of the comment is found first, so the condition runs up to it.
        {{"IF X = 1 Then Y = 2 ' THEN"}, "\"THEN\" is invalid constant or undefined variable."},
        {{"IF A B = 1"}, "Syntax Error !  Can not found THEN"},
        {{"IF A THENX"}, "Syntax Error !  Can't find THEN statemant"},
    });
}

TEST_F(BlockStatementsTest, BlockIfWithElseIfAndElse) {
    ASSERT_EQ(
        translate(withDims({"IF A THEN", "X = 1", "ELSEIF B THEN", "X = 2", "ELSE", "X = 3", "END IF"})), 0)
        << lastMessage();
    EXPECT_EQ(code(),
              (Lines{"CHECK " + var("A") + ",_IF_1_TRUE,_IF_1_END", "_IF_1_TRUE:", "= " + var("X") + ",b01",
                     "GOTO _ELSE_1_END", "_IF_1_END:", "CHECK " + var("B") + ",_IF_2_TRUE,_IF_2_END",
                     "_IF_2_TRUE:", "= " + var("X") + ",b02", "GOTO _ELSE_2_END",
                     "_IF_2_END:", "= " + var("X") + ",b03", "_ELSE_2_END:", "_ELSE_1_END:"}));

    // Every body line carries the marker of the line read before it.
    const std::string asmText = file("vzcbpasm.txt");
    for (int n = 1; n <= 6; ++n)
        EXPECT_NE(asmText.find(Compile::LineMarker(n) + "\r\n"), std::string::npos) << n;

    // ENDIF closes too, and END IF may carry a comment.
    ASSERT_EQ(translate(withDims({"IF A THEN", "X = 1", "ENDIF", "IF B THEN", "END IF ' done"})), 0)
        << lastMessage();
    EXPECT_EQ(code(), (Lines{"CHECK " + var("A") + ",_IF_1_TRUE,_IF_1_END",
                             "_IF_1_TRUE:", "= " + var("X") + ",b01", "_IF_1_END:",
                             "CHECK " + var("B") + ",_IF_2_TRUE,_IF_2_END", "_IF_2_TRUE:", "_IF_2_END:"}));

    // ELSEIF outside any block is an IF of its own.
    ASSERT_EQ(translate(withDims({"ELSEIF A THEN X = 1"})), 0) << lastMessage();
    EXPECT_EQ(code().at(0), "CHECK " + var("A") + ",_IF_1_TRUE,_IF_1_END");
}

TEST_F(BlockErrors, BlockIfErrors) {
    check({
        {{"IF A THEN", "X = 1", "END SUB"}, "Syntax Error ! It's not End IF statement", 4},
        {{"IF A THEN", "ELSE", "END FOR"}, "Syntax Error ! It's not End IF statement", 4},
        {{"IF A THEN", "ELSE ' why"}, "Syntax Error ! ELSE statement", 3},
        {{"IF A THEN", "ELSE", "ELSE"}, "Syntax Error !  Must be use a ELSE statement !", 4},
        {{"IF A THEN", "X = 1"}, "Syntax Error ! Can not find END IF statement", 3},
        {{"IF A THEN", "END IF X"}, "Unknown KELDAR Command ! \"X\"", 3},
        // A label in front of END IF hides the keyword: the line is an ordinary END statement.
        {{"IF A THEN", "L1: END IF"}, "Syntax Error !  : END IF", 3},
        // An ELSEIF after ELSE opens an IF of its own, which takes the END IF.
        {{"IF A THEN", "ELSE", "ELSEIF B THEN", "END IF"}, "Syntax Error ! Can not find END IF statement", 5},
        // A single-line ELSEIF cannot continue the chain: it gets a message of its own.
        {{"IF A THEN", "ELSEIF B THEN X = 1", "END IF"},
         "Syntax Error ! ELSEIF inside a block IF must end its line with THEN",
         3},
    });
}

TEST_F(BlockStatementsTest, ForLoop) {
    ASSERT_EQ(translate(withDims({"FOR I = 1 TO 10", "X = I", "NEXT"})), 0) << lastMessage();
    EXPECT_EQ(code(),
              (Lines{"= " + var("I") + ",b01", "_FOR_1_CONDITION:", "<= !0000," + var("I") + ",b0A",
                     "CHECK !0000,_FOR_1_TRUE,_FOR_1_END", "_FOR_1_TRUE:", "= " + var("X") + "," + var("I"),
                     "+ " + var("I") + "," + var("I") + "," + Compile::LiteralOperand(st, "1"),
                     "GOTO _FOR_1_CONDITION", "_FOR_1_END:"}));
    EXPECT_EQ(st.temps[0].TempVLEN, 4);

    struct StepCase {
        std::string step;
        std::string compare;
    } steps[] = {{"STEP -1", ">= "}, {"STEP 0", ">= "}, {"Step 2", "<= "}, {"step &H2", "<= "}};
    for (const StepCase& c : steps) {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(translate(withDims({"FOR I = 10 TO 1 " + c.step, "NEXT"})), 0) << lastMessage();
        const std::string stepText = NumberText::upper(c.step.substr(5));
        EXPECT_EQ(code().at(2), c.compare + "!0000," + var("I") + ",b01");
        EXPECT_EQ(code().at(5),
                  "+ " + var("I") + "," + var("I") + "," + Compile::LiteralOperand(st, stepText));
    }

    // A local loop variable is found under its procedure; a global of the same name comes first.
    ASSERT_EQ(translate({"DIM J AS BYTE", "END", "SUB S()", "DIM K AS BYTE", "FOR K = 1 TO 2", "NEXT",
                         "FOR J = 1 TO 2", "NEXT", "END SUB"}),
              0)
        << lastMessage();
    const Lines got = code();
    EXPECT_NE(std::find(got.begin(), got.end(), "= " + var("K_@_S") + ",b01"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "= " + var("J") + ",b01"), got.end());
}

TEST_F(BlockErrors, ForLoopErrors) {
    check({
        {{"FOR Q = 1 TO 2"}, "Undefined Variable Name Error ! "},
        {{"CONST K = 1", "FOR K = 1 TO 2"}, "Syntax Error ! "},
        {{"FOR OUT = 1 TO 2"}, "Syntax Error ! "},
        {{"DIM R(5) AS BYTE", "FOR R(1) = 1 TO 2"}, "Syntax Error ! Can't Find = "},
        {{"FOR I = 1"}, "Syntax Error ! Can't Find <TO> "},
        // TO is found at the start of TOTAL, so the start value is empty.
        {{"DIM TOTAL AS BYTE", "FOR I = TOTAL TO 5"}, "Missing operand"},
        {{"FOR I = 1 TO 5 STEP 2 ' up"}, "Syntax Error ! Wrong STEP statement "},
        {{"FOR I = 1 TO 5 STEP X", "NEXT"}, "Invalid Constant Value : X", 3},
        {{"FOR I = 1 TO 5", "X = 1"}, "Syntax Error ! Can not find NEXT statement", 3},
        {{"FOR I = 1 TO 5", "NEXT I"}, "Unknown KELDAR Command ! \"I\"", 3},
    });
}

TEST_F(BlockStatementsTest, DoLoops) {
    ASSERT_EQ(translate(withDims({"DO WHILE A", "X = 1", "LOOP"})), 0) << lastMessage();
    EXPECT_EQ(code(),
              (Lines{"_WHILE_1_CONTINUE:", "CHECK " + var("A") + ",_WHILE_1_TRUE,_WHILE_1_END",
                     "_WHILE_1_TRUE:", "= " + var("X") + ",b01", "GOTO _WHILE_1_CONTINUE", "_WHILE_1_END:"}));

    ASSERT_EQ(translate(withDims({"DO UNTIL A", "LOOP"})), 0) << lastMessage();
    EXPECT_EQ(code(), (Lines{"_WHILE_1_CONTINUE:", "CHECK " + var("A") + ",_WHILE_1_END,_WHILE_1_TRUE",
                             "_WHILE_1_TRUE:", "GOTO _WHILE_1_CONTINUE", "_WHILE_1_END:"}));

    ASSERT_EQ(translate(withDims({"DO", "X = 1", "LOOP"})), 0) << lastMessage();
    EXPECT_EQ(code(),
              (Lines{"_WHILE_1_TRUE:", "= " + var("X") + ",b01", "GOTO _WHILE_1_TRUE", "_WHILE_1_END:"}));

    ASSERT_EQ(translate(withDims({"DO", "LOOP WHILE A", "DO", "LOOP UNTIL B"})), 0) << lastMessage();
    EXPECT_EQ(code(), (Lines{"_WHILE_1_TRUE:", "CHECK " + var("A") + ",_WHILE_1_TRUE,_WHILE_1_END",
                             "_WHILE_1_END:", "_WHILE_2_TRUE:",
                             "CHECK " + var("B") + ",_WHILE_2_END,_WHILE_2_TRUE", "_WHILE_2_END:"}));
}

TEST_F(BlockErrors, DoLoopErrors) {
    check({
        {{"DO ' forever"}, "Syntax Error ! invalid command after DO"},
        {{"DO X"}, "Syntax Error ! invalid command after DO"},
        {{"DO WHILE A", "LOOP ' again"}, "Syntax Error ! ", 3},
        // After a plain DO a stray word would drop the loop's test; it is refused.
        {{"DO", "LOOP X"}, "Syntax Error ! Only WHILE or UNTIL can follow LOOP", 3},
        {{"DO", "X = 1"}, "Syntax Error ! Can not find LOOP statement", 3},
        {{"LOOP"}, "Syntax Error! Can't find DO command"},
    });
}

TEST_F(BlockStatementsTest, ExitLeavesTheLoopThatIsOpen) {
    // EXIT FOR after a completed inner FOR leaves the outer one; EXIT DO inside a FOR its DO.
    ASSERT_EQ(translate(withDims(
                  {"DO", "FOR I = 1 TO 2", "FOR X = 1 TO 2", "NEXT", "EXIT FOR", "EXIT DO", "NEXT", "LOOP"})),
              0)
        << lastMessage();
    const Lines got = code();
    EXPECT_NE(std::find(got.begin(), got.end(), "GOTO _FOR_1_END"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "GOTO _WHILE_1_END"), got.end());
    EXPECT_TRUE(st.OpenForLoops.empty() && st.OpenDoLoops.empty());
    EXPECT_EQ(st.InnermostFor, 1);
    EXPECT_EQ(st.InnermostDo, 1);
}

TEST_F(BlockStatementsTest, SelectCase) {
    ASSERT_EQ(translate(withDims({"SELECT CASE X", "CASE 1, 2", "A = 1", "CASE Is > 5", "A = 2", "CASE Else",
                                  "A = 3", "END SELECT"})),
              0)
        << lastMessage();
    const std::string x = var("X");
    EXPECT_EQ(code(),
              (Lines{"== !0000," + x + ",b01", "== !0001," + x + ",b02", "OR !0002,!0000,!0001",
                     "CHECK !0002,_CASE_1_1_TRUE,_CASE_1_1_END", "_CASE_1_1_TRUE:", "= " + var("A") + ",b01",
                     "GOTO _CASE_1_EXIT", "_CASE_1_1_END:", "> !0003," + x + ",b05",
                     "CHECK !0003,_CASE_1_2_TRUE,_CASE_1_2_END", "_CASE_1_2_TRUE:", "= " + var("A") + ",b02",
                     "GOTO _CASE_1_EXIT", "_CASE_1_2_END:", "= " + var("A") + ",b03",
                     "_CASE_1_3_END:", "_CASE_1_EXIT:"}));

    // Each item is judged by itself; IS in capitals is no marker; CASE Else first writes nothing;
    // statements before the first CASE run before the tests.
    ASSERT_EQ(translate(withDims({"SELECT CASE X", "A = 9", "CASE Is > 5, 7", "CASE Else", "END SELECT"})), 0)
        << lastMessage();
    EXPECT_EQ(code(), (Lines{"= " + var("A") + ",b09", "> !0000," + x + ",b05", "== !0001," + x + ",b07",
                             "OR !0002,!0000,!0001", "CHECK !0002,_CASE_1_1_TRUE,_CASE_1_1_END",
                             "_CASE_1_1_TRUE:", "GOTO _CASE_1_EXIT",
                             "_CASE_1_1_END:", "_CASE_1_2_END:", "_CASE_1_EXIT:"}));

    ASSERT_EQ(translate(withDims({"SELECT CASE X", "CASE Else", "END SELECT"})), 0) << lastMessage();
    EXPECT_EQ(code(), (Lines{"_CASE_1_1_END:", "_CASE_1_EXIT:"}));
}

TEST_F(BlockErrors, SelectCaseErrors) {
    check({
        {{"SELECT X"}, "Syntax Error ! when SELECT CASE"},
        {{"SELECT CASE X", "CASE 1", "END IF"}, "Syntax Error ! Can not found END SELECT", 4},
        {{"SELECT CASE X", "CASE 1"}, "Syntax Error ! Can not find END statement", 3},
        // IS in capitals is a plain item: X = IS > 5 does not compile.
        {{"SELECT CASE X", "CASE IS > 5", "END SELECT"}, "\"IS\" is invalid constant or undefined variable."},
        // CASE ELSE in capitals is a plain item as well.
        {{"SELECT CASE X", "CASE ELSE", "END SELECT"}, "\"ELSE\" is invalid constant or undefined variable."},
    });
}

TEST_F(BlockStatementsTest, SelectTextsAreRefusedWhenFull) {
    Lines program = kDims;
    for (int s = 0; s < 1001; ++s) {
        program.push_back("SELECT CASE X");
        program.push_back("END SELECT");
    }
    EXPECT_EQ(translate(program), -1);
    EXPECT_EQ(st.ErrorTextEnglish, "Too many SELECT CASE statements. A program can use 1000");
    EXPECT_EQ(st.LineNo, 1 + 2 * 1000 + 1) << "the 1001st SELECT is refused";
}

TEST_F(BlockStatementsTest, BlocksOfEveryKindNest) {
    ASSERT_EQ(translate(withDims({"IF A THEN", "FOR I = 1 TO 3", "IF B THEN", "DO WHILE X", "SELECT CASE I",
                                  "CASE 1", "IF X THEN X = 0", "END SELECT", "LOOP", "END IF", "NEXT", "ELSE",
                                  "DO", "LOOP UNTIL A", "END IF", "X = 5"})),
              0)
        << lastMessage();
    const Lines got = code();
    // Each closing word is taken by the innermost open block, in this order.
    Lines labels;
    for (const std::string& l : got)
        if (!l.empty() && l.back() == ':')
            labels.push_back(l);
    EXPECT_EQ(labels,
              (Lines{"_IF_1_TRUE:", "_FOR_1_CONDITION:", "_FOR_1_TRUE:", "_IF_2_TRUE:", "_WHILE_1_CONTINUE:",
                     "_WHILE_1_TRUE:", "_CASE_1_1_TRUE:", "_IF_3_TRUE:", "_IF_3_END:", "_CASE_1_1_END:",
                     "_CASE_1_EXIT:", "_WHILE_1_END:", "_IF_2_END:", "_FOR_1_END:", "_IF_1_END:",
                     "_WHILE_2_TRUE:", "_WHILE_2_END:", "_ELSE_1_END:"}));
    EXPECT_EQ(got.back(), "= " + var("X") + ",b05")
        << "the line after the outer END IF is the main program's";
}

TEST_F(BlockErrors, AreaRule) {
    const std::string area = "It is wrong area. You must move to MAIN routine or SUB/FUNCTION routines";
    std::vector<ErrorCase> cases;
    for (const char* s :
         {"IF A THEN X = 1", "FOR I = 1 TO 2", "DO", "SELECT CASE X", "OPENCOM 1,9600,0,30,30", "USEPIN 1,IN",
          "FREEPIN 1", "SET DEBUG ON", "PUTSTR 1,\"a\""})
        cases.push_back({{"END", s}, area});
    check(cases);
}

} // namespace
} // namespace kq::testing
