// Statements that begin with a known name: the WAITTX rule of the display statements, argument
// splitting of built-in statements, and SUB calls without or with parameters.
#include "ide/compiler/tests/lang/LangFixture.h"

namespace kq::testing {
namespace {

using Lines = std::vector<std::string>;
using CallStatementsTest = LangTest;

TEST_F(CallStatementsTest, DisplayStatementsWaitForTheDisplayChannel) {
    ASSERT_EQ(
        translate({"MENUSET 1,2,3,4,5,6", "MENUTITLE 1", "GPRINT 1", "DPRINT 1", "PRINT 1, 2, 3, 4, 5"}), 0)
        << lastMessage();
    EXPECT_EQ(code(), (Lines{"WAITTX b80", "MENUSET b01,b02,b03,b04,b05,b06", "WAITTX b80", "MENUTITLE b01",
                             "GPRINT b01", "DPRINT b01", "WAITTX b80", "PRINT b01,b02,b03,b04,b05"}));
}

TEST_F(CallStatementsTest, BuiltinArgumentsSplitAtCommasOutsideStringsAndParentheses) {
    ASSERT_EQ(translate({"DIM X AS BYTE", "PRINT \"a, b\", (X),\",\""}), 0) << lastMessage();
    EXPECT_EQ(code(), (Lines{"WAITTX b80", "PRINT \"a, b\"," + var("X") + ",\",\""}));

    // Two commas in a row give the expression compiler an empty argument, which it refuses.
    EXPECT_EQ(translate({"PRINT 1,,2"}), -1);
    EXPECT_FALSE(st.ErrorTextEnglish.empty());
    EXPECT_EQ(translate({"PRINT 1,"}), -1);
    EXPECT_EQ(st.ErrorTextEnglish, "Syntax Error ! Invalid argument ");
}

TEST_F(CallStatementsTest, SubCalls) {
    ASSERT_EQ(translate({"P", "END", "SUB P()", "END SUB"}), 0) << lastMessage();
    EXPECT_EQ(code(),
              (Lines{"= &!0000~b04~3,_RETURN_0", "= &!0000~b07~2,$SEG", "+ $SEG,$SEG,&!0000~a", "GOTO _P",
                     "_RETURN_0:", "_PROGRAM_END:", "GOTO _PROGRAM_END", "_P:", "_P_END:", "RETURN"}));

    struct Case {
        std::string call;
        std::string message;
    } cases[] = {
        {"P 5", "Unknown KELDAR Command ! \"5\""},
        {"S", "Can't find argument"},
        {"S (1), 2", "Syntax Error ! Do not use ( ) "},
        {"S \"a\", 2", "Can't use string constant for argument. use string variable"},
        {"S 1,   \"a\"", "Can't use string constant for argument. use string variable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(translate({c.call, "END", "SUB P()", "END SUB", "SUB S(A AS BYTE, B AS BYTE)", "END SUB"}),
                  -1);
        EXPECT_EQ(st.ErrorTextEnglish, c.message);
    }

    // A comma inside parentheses does not split an argument.
    ASSERT_EQ(translate({"DIM T(3) AS BYTE", "S T(1), 2", "END", "SUB S(A AS BYTE, B AS BYTE)", "END SUB"}),
              0)
        << lastMessage();
}

} // namespace
} // namespace kq::testing
