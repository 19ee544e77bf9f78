// The expression compiler through assignments: operator order, temporaries, calls and errors.
#include "ide/compiler/tests/lang/LangFixture.h"

#include <algorithm>

#include "ide/compiler/Expression.h"

namespace kq::testing {
namespace {

using Lines = std::vector<std::string>;

// Pins the intermediate code and the error texts that assignments compile to. A test hands a short
// BASIC program to translate(), which writes the source file, resets st and runs the translation.
// It then compares the lines from code() with operands looked up through var() and arr(), or reads
// the temporaries in st.temps. Error tests expect -1 and compare lastMessage(), which is the
// newest entry of host.messages. That list grows from one compile to the next, so loops over error
// cases clear it first.
class ExpressionTest : public LangTest {
protected:
    // Declares A, B, C (LONG), F (SINGLE), S and T (STRING * 10 and * 20) and compiles `statement`.
    Lines compileStatement(const std::string& statement) {
        // An EXPECT is needed here because a gtest ASSERT can only be used in a function returning
        // void. After a failed compile the helper therefore still returns whatever lines the
        // output holds.
        EXPECT_EQ(translate({"DIM A AS LONG, B AS LONG, C AS LONG, F AS SINGLE",
                             "DIM S AS STRING * 10, T AS STRING * 20", statement}),
                  0)
            << lastMessage();
        return code();
    }
};

// Temporary numbers need not follow the order of the lines. In "A = -A + B" the minus owns !0000
// but is written after the sum in !0001, whereas the parentheses in "A = -(A) + B" make the minus
// come first. In "A = B = C" the first sign stores and the second compares, which gives "==". A
// lone operand, even in parentheses, needs no temporary, but reading a single bit does.
TEST_F(ExpressionTest, OperatorsReduceByGroupClassAndLeftmost) {
    struct Case {
        std::string statement;
        std::vector<std::string> expected; // "A" etc. stand for the operands of those names
    } cases[] = {
        {"A = B + C * 2", {"* !0000,C,b02", "+ !0001,B,!0000", "= A,!0001"}},
        {"A = A - B - C", {"- !0000,A,B", "- !0001,!0000,C", "= A,!0001"}},
        {"A = (A + B) * C", {"+ !0000,A,B", "* !0001,!0000,C", "= A,!0001"}},
        {"A = B = C", {"== !0000,B,C", "= A,!0000"}},
        {"A = -A + B", {"+ !0001,A,B", "MINUS !0000,!0001", "= A,!0000"}},
        {"A = -(A) + B", {"MINUS !0000,A", "+ !0001,!0000,B", "= A,!0001"}},
        {"A = (NOT A) AND B", {"NOT !0000,A", "AND !0001,!0000,B", "= A,!0001"}},
        {"A = B", {"= A,B"}},
        {"A = (B)", {"= A,B"}},
        {"A = 5", {"= A,b05"}},
        {"A.BIT3 = 1", {"= A BIT3,b01"}},
        {"A = B.BIT3", {"@ !0000,B,BIT3", "= A,!0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Lines got = compileStatement(c.statement);
        Lines want;
        // Taken by value, so the replacements below leave the table as written.
        for (std::string line : c.expected) {
            for (const char* name : {"A", "B", "C"}) {
                std::string operand = var(name);
                // The loop header has no step because both branches move the position on; a branch
                // that left it unchanged would find the same letter forever.
                for (std::size_t at = 0; (at = line.find(name, at)) != std::string::npos;) {
                    // A letter counts as an operand only between separators or line ends. In "AND
                    // !0001,!0000,B" the first A is followed by N and stays, while the final B is
                    // replaced; the B of BIT3 stays for the same reason.
                    bool word = (at == 0 || line[at - 1] == ' ' || line[at - 1] == ',') &&
                                (at + 1 == line.size() || line[at + 1] == ',' || line[at + 1] == ' ');
                    if (word) {
                        line.replace(at, 1, operand);
                        // Resuming behind the inserted text keeps it from being searched again for
                        // the same name.
                        at += operand.size();
                    } else {
                        ++at;
                    }
                }
            }
            want.push_back(line);
        }
        EXPECT_EQ(got, want);
    }
}

TEST_F(ExpressionTest, StringJoinAndSingleMarksShapeTheTemporary) {
    Lines got = compileStatement("S = S + T");
    // A fatal check, since the next line indexes the vector.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "& !0000," + var("S") + "," + var("T"));
    EXPECT_TRUE(st.temps[0].TempVSTR);
    EXPECT_EQ(st.temps[0].TempVLEN, 11 + 21); // the two declared lengths + 1 each

    // The returned lines are not needed: the compile leaves its temporaries in st, and numbering
    // starts again with each compile, so temps[0] belongs to this comparison.
    compileStatement("A = F > 1");
    EXPECT_TRUE(st.temps[0].F) << "a comparison with a SINGLE operand is SINGLE";
    compileStatement("A = F AND 1");
    EXPECT_FALSE(st.temps[0].F) << "AND never is";
}

TEST_F(ExpressionTest, ConversionsWriteOneLineAndReturnTheStringTemporary) {
    Lines got = compileStatement("S = DEC5 A");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "DP !0000," + var("A") + ",b05,b00");
    EXPECT_EQ(got[1], "= " + var("S") + ",!0000");
    // Pins the length reserved for DEC5, which is larger than the five digits asked for.
    EXPECT_EQ(st.temps[0].TempVLEN, 12);

    got = compileStatement("S = HEX2 A + 1");
    ASSERT_GE(got.size(), 2u);
    // The conversion's result already holds !0000, so the sum it depends on gets !0001 although it
    // is written first.
    EXPECT_EQ(got[0], "+ !0001," + var("A") + ",b01") << "the conversion takes everything after it";
    EXPECT_EQ(got[1], "HP !0000,!0001,b02,b00");
}

TEST_F(ExpressionTest, FunctionCallBuildsTheFrameAndReturnLabel) {
    ASSERT_EQ(translate({"DIM R AS LONG", "R = G(3, R + 1)", "END",
                         "FUNCTION G(X AS BYTE, Y AS INTEGER) AS INTEGER", "G = X + Y", "END FUNCTION"}),
              0)
        << lastMessage();
    // Parameters are stored under their own name, "_@_" and the procedure's name, so equal
    // parameter names in two procedures stay apart.
    const std::string x = var("X_@_G"), y = var("Y_@_G"), g = var("G");
    // !0000 is the result, !0001 the argument's sum and therefore the frame.
    Lines want = {"+ !0001," + var("R") + ",b01",
                  "= &!0001~b04~3,_RETURN_0",
                  "= &!0001~b07~2,$SEG",
                  "= &!0001~" + x + ",b03",
                  "= &!0001~" + y + ",!0001",
                  "+ $SEG,$SEG,&!0001~a",
                  "GOTO _G",
                  "_RETURN_0:",
                  "= !0000,!0001",
                  "= " + var("R") + ",!0000",
                  "_PROGRAM_END:",
                  "GOTO _PROGRAM_END",
                  "_G:",
                  "+ !0002," + x + "," + y,
                  "= " + g + ",!0002",
                  "_G_END:",
                  "RETURN"};
    // The sum is a LONG of 4 bytes at the start of the frame. The return label and $SEG are stored
    // from offset 4 on, so the sum is still intact when it is copied into Y. After the return
    // label the result is read from the start of that same frame.
    EXPECT_EQ(code(), want);
    EXPECT_TRUE(st.names[st.names.find("G")].NTUSED);
    // The function's temporary moved behind its frame of 9 + 1 + 2 bytes.
    EXPECT_EQ(st.temps[2].TempVadr, 12);
}

TEST_F(ExpressionTest, ArrayElementsAndTheirRangeCheck) {
    ASSERT_EQ(translate({"DIM M(2, 3) AS INTEGER, A AS LONG", "A = M(1, A) + 1"}), 0) << lastMessage();
    // Strides: 2 bytes for the first dimension, 2 * 2 for the second.
    Lines got = code();
    ASSERT_EQ(got.size(), 3u);
    // Each index is followed by its stride: 1 with 2 bytes, then A with 4. A variable index passes
    // the compile, as its value is not known yet.
    EXPECT_EQ(got[0], "= !0000," + arr("M") + "~b01 b02~" + var("A") + " b04");
    EXPECT_EQ(got[1], "+ !0001,!0000,b01");

    // The second dimension has 3 elements, indexes 0 to 2, so the constant 3 is refused.
    EXPECT_EQ(translate({"DIM M(2, 3) AS INTEGER, A AS LONG", "A = M(1, 3)"}), -1);
    EXPECT_NE(lastMessage().find("Array argument is outside the acceptable range."), std::string::npos);
}

TEST_F(ExpressionTest, ErrorsNameTheirCause) {
    struct Case {
        std::string statement;
        std::string message;
    } cases[] = {
        {"A =", "Missing operand"},
        {"A = (B", "Syntax Error ! invalid parenthesis "},
        {"A = ) B + C (", "Syntax Error ! invalid parenthesis "},
        {"A = B +", "Missing Operator"},
        {"A = B + * C", "Missing Operator"},
        {"A = B C", "Missing Operator"},
        {"A = Q + 1", "\"Q\" is invalid constant or undefined variable."},
        {"A = Q", "\"Q\" is invalid constant or undefined variable."},
        {"A = P + 1", "\"P\" is SUB module."},
        {"A = P", "\"P\" is don't use fomula"},
        {"A = H(1)", "Wrong parameter number"},
        {"A = H(1, 2, 3)", "Missing Operator"},
        {"A = H(\"x\", 2)", "Can't use string constant for argument. use string variable"},
        {"A = M + 1", "\"(\" Expected"},
        {"A = DEC12 B", "Invalid Range DEC1~11"},
        {"A = HEX9 B", "Invalid Range HEX1~8"},
        {"A = DEC5 , B", "Expected Argument"},
        {"A = LEN(B)", "Type mismatch"},
        {"A = MID(S, 1, 2, 3)", "Invalid operand"},
        {"A = OUT + 1", "Can not use SUB command on this line"},
        {"A = TB", "\"TB\" is don't use fomula"},
        {"A = TB + 1", "\"(\" Expected"},
        {"INCR TB(1)", "You can't change const array "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        host.messages.clear();
        EXPECT_EQ(translate({"DIM A AS LONG, B AS LONG, C AS LONG, M(4) AS BYTE, S AS STRING",
                             "CONST BYTE TB = (1, 2)", c.statement, "END", "SUB P()", "END SUB",
                             "FUNCTION H(X AS BYTE, Y AS BYTE)", "END FUNCTION"}),
                  -1);
        // Only the beginning is compared, because the line number and the source text follow the
        // message.
        EXPECT_EQ(lastMessage().substr(0, c.message.size()), c.message);
    }
}

// The intermediate code marks its own operands with "!", "@", "#" and the like; the same characters in
// the user's text are refused, never read as an operand of the compiler's.
TEST_F(ExpressionTest, UserTextNeverPassesForAnOperandOfTheCompiler) {
    for (const char* expression : {"!()", "!5 + 1", "!0000", "!0000 + 1", "@0000 + 1", "#0000", "B + !0001",
                                   "DEC3 !0000", "LEN(!0000)"}) {
        SCOPED_TRACE(expression);
        host.messages.clear();
        EXPECT_EQ(translate({"DIM K AS BYTE, B AS BYTE", std::string("K = ") + expression}), -1);
        // Searched for rather than compared from the start, since the message opens with the
        // refused text, which differs from case to case.
        EXPECT_NE(lastMessage().find("is invalid constant or undefined variable."), std::string::npos)
            << lastMessage();
    }
}

TEST_F(ExpressionTest, ConstantTableElementIsReadThroughATemporary) {
    ASSERT_EQ(translate({"DIM A AS LONG", "CONST BYTE TB = (1, 2)", "A = TB(A)"}), 0) << lastMessage();
    Lines got = code();
    ASSERT_GE(got.size(), 2u);
    // Only the last two lines are pinned, so output from the CONST line would not matter. The
    // index stands without a stride, unlike that of an array element.
    EXPECT_EQ(Lines(got.end() - 2, got.end()),
              (Lines{"= !0000," + Compile::IndexOperand('t', st.names.find("TB")) + "~" + var("A"),
                     "= " + var("A") + ",!0000"}));
}

TEST_F(ExpressionTest, TooManyTokensAreRefused) {
    std::string sum = "A = B";
    // Builds 61 operands and 60 operators on the right side, which must end in a message instead
    // of running past the token storage.
    for (int i = 0; i < 60; ++i)
        sum += " + B";
    EXPECT_EQ(translate({"DIM A AS LONG, B AS LONG", sum}), -1);
    EXPECT_NE(lastMessage().find("Expression is too long"), std::string::npos);
}

TEST_F(ExpressionTest, LocalsAreFoundWhereNoGlobalHidesThem) {
    ASSERT_EQ(translate({"DIM X AS BYTE", "END", "SUB P()", "DIM X2 AS BYTE", "X2 = X", "END SUB"}), 0)
        << lastMessage();
    Lines got = code();
    // X2 has no global of its name and resolves to the local entry, while X has no local entry and
    // resolves to the global.
    EXPECT_NE(std::find(got.begin(), got.end(), "= " + var("X2_@_P") + "," + var("X")), got.end());
}

} // namespace
} // namespace kq::testing
