// Line processing: remarks, define replacement, constants, emission; the identifier runs.
#include "PreprocTestSupport.h"

#include "editor/preprocessor/CEdtPreprocessor.h"

namespace kq::edt::test {
namespace {

// Checks what happens to ordinary lines, defines and constants, first through whole programs and
// then directly on SplitIdentifierRuns, the step that cuts a line into names and the text between
// them. The program cases compare emitted records or an error number with its line. The direct
// cases compare run lengths, which show where a name may be matched, and the line itself, which
// the call may shorten. Several cases use double-byte characters, because a trail byte can look
// like a letter.
class LineProcessing : public PreprocTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(LineProcessing, WholeFileOrRecord) {
    checkProgram(*this, GetParam());
}

// A Hangul syllable (code page 949) whose trail byte is the letter A.
const std::string kHangulA = "\xB0"
                             "A";

// A define's value is expanded when it is defined, and a line gets one pass: with A as B and then
// B as 7, "x = A" becomes "x = B". Replacement also reaches the #define line, so a second "#define
// A 6" after A became 5 has the name 5 and gives error 5, while a define without value gives 15.
// Constants such as &h10, -1 or 4294967296 are emitted but not recorded, so they may be repeated,
// and comparing one in #if gives error 16.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineProcessing,
    ::testing::Values(
        ProgramCase{"RemarkAndTrailingSpaceGo", "a = 1   ' note", {"F00000001a = 1"}},
        ProgramCase{"ApostropheInStringIsText", "print \"it's\" ' x", {"F00000001print \"it's\""}},
        ProgramCase{"RemarkOrBlankLinesEmitNothing", "' only a remark\n     \n\t\nb", {"F00000004b"}},
        ProgramCase{"DefineReplacesWholeNamesOutsideStrings",
                    "#define Max 5\nx = MAX\nprint \"MAX\"\ny = MAXIMUM + max",
                    {"F00000002x = 5", "F00000003print \"MAX\"", "F00000004y = MAXIMUM + 5"}},
        ProgramCase{"DefineValueTakesEarlierDefines", "#define A 5\n#define B A\nx = B", {"F00000003x = 5"}},
        ProgramCase{"OnePassOnly", "#define A B\n#define B 7\nx = A", {"F00000003x = B"}},
        ProgramCase{"NameAfterDigitsIsReplaced", "#define abc 7\nx = 12abc", {"F00000002x = 127"}},
        ProgramCase{"DefineWithoutValueTwice", "#define FLAG\n#define FLAG", {}, 15, 2},
        ProgramCase{"RedefineWithValueBecomesBadName", "#define A 5\n#define A 6", {}, 5, 2},
        ProgramCase{"DefineNameNotIdentifier", "#define 1abc 2", {}, 5, 1},
        ProgramCase{"DeviceTwice", "const device = QM520\nconst device = QM520", {}, 18, 2},
        ProgramCase{"DeviceWithDashIsNotRecorded",
                    "const device = QM-520\nCONST DEVICE = QM520",
                    {"F00000001const device = QM-520", "F00000002CONST DEVICE = QM520"}},
        ProgramCase{"IntegerConstantTwice", "const X = 10\nconst x = 11", {}, 18, 2},
        ProgramCase{"ConstantsThatAreNotRecorded",
                    "const Y = &h10\nconst Z = -1\nconst W\nconst Y = 1\nconst Z = 2",
                    {"F00000001const Y = &h10", "F00000002const Z = -1", "F00000003const W",
                     "F00000004const Y = 1", "F00000005const Z = 2"}},
        ProgramCase{"ConstantValueOutOfRangeIsNotComparable",
                    "const BIG = 4294967296\n#if BIG > 1\n#endif",
                    {},
                    16,
                    2},
        ProgramCase{"DefineInsideConstant",
                    "#define N 4\nconst K = N\n#if K = 4\nk\n#endif",
                    {"F00000002const K = 4", "F00000004k"}},
        ProgramCase{"DefinitionsInDroppedBlockHaveNoEffect",
                    "#if 0\n#define D 1\nconst C = 1\n#endif\n#ifdef D\nd\n#else\nnot d\n#endif\nconst C = 2",
                    {"F00000008not d", "F00000010const C = 2"}},
        ProgramCase{"UnknownDirectiveIsOrdinary",
                    "#pragma x\n#if\n#else x",
                    {"F00000001#pragma x", "F00000002#if", "F00000003#else x"}},
        // A name never matches inside a double-byte character, but a real name right after one does.
        ProgramCase{"NoMatchInsideDoubleByteCharacter",
                    "#define A 5\n#define ABC 6\nx = " + kHangulA + "\ny = " + kHangulA + "BC",
                    {"F00000003x = " + kHangulA, "F00000004y = " + kHangulA + "BC"}},
        ProgramCase{"NameAfterDoubleByteCharacter",
                    "#define BC 6\ny = " + kHangulA + "BC + bc",
                    {"F00000002y = " + kHangulA + "6 + 6"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The runs that define replacement and routine matching walk: lengths by hand from the rules.
TEST(SplitIdentifierRuns, Table) {
    // The runs alternate, starting with text that is not a name, so a line that begins with a name
    // has a leading 0. For "a = 1 " they are 0, 1 and 5: nothing, the name "a", then the other
    // five bytes. The lengths add up to the length of the line after any cut.
    struct Case {
        std::string line;
        bool cut;
        int codePage;
        std::string cutLine;
        RunList runs;
    };
    // A string or an uncut remark counts as text, not names: "ab'cd" without cutting gives 0, 2,
    // 3. Under code page 949 the bytes B0 and "A" form one character, leaving "BC" as the name;
    // under 1252 the name is "ABC". The literals break after \xB0 because the letters A to C would
    // otherwise be read as more hex digits.
    const Case cases[] = {
        {"a = 1 ' x", true, 949, "a = 1 ", {0, 1, 5}},
        {"a = 1 ' x", false, 949, "a = 1 ' x", {0, 1, 8}},
        {"12abc", false, 949, "12abc", {2, 3}},
        {"x\"it's\"y", true, 949, "x\"it's\"y", {0, 1, 6, 1}},
        {"ab'cd", false, 949, "ab'cd", {0, 2, 3}},
        {"ab'cd", true, 949, "ab", {0, 2}},
        {"'rem", true, 949, "", {0}},
        {"print \"open ' string", true, 949, "print \"open ' string", {0, 5, 15}},
        {"\xB0"
         "ABC",
         true,
         949,
         "\xB0"
         "ABC",
         {2, 2}},
        {"\xB0"
         "ABC",
         true,
         1252,
         "\xB0"
         "ABC",
         {1, 3}},
    };
    for (const auto& c : cases) {
        CEdtPreprocessor p(c.codePage);
        // The call shortens the line it is given when it cuts a remark, so it works on a copy and
        // the original remains for the failure message.
        std::string line = c.line;
        RunList runs;
        p.SplitIdentifierRuns(line, runs, c.cut);
        EXPECT_EQ(line, c.cutLine) << c.line;
        EXPECT_EQ(runs, c.runs) << c.line << " cp " << c.codePage;
    }
}

// A lead byte that no second byte follows is a character of its own, by the platform's one rule:
// the apostrophe or the quote after it keeps its meaning.
TEST(SplitIdentifierRuns, LeadByteWithoutSecondByteStandsAlone) {
    // If B0 took the next byte with it, the apostrophe in the first case would be hidden and the
    // remark kept, and in the second the string would not close at its quote. The second line
    // holds no name, so its four remaining bytes are a single run.
    const struct {
        std::string line;
        std::string cutLine;
        RunList runs;
    } cases[] = {
        {"a\xB0' x", "a\xB0", {0, 1, 1}},
        {"\"\xB0\" ' x", "\"\xB0\" ", {4}},
    };
    for (const auto& c : cases) {
        CEdtPreprocessor p(949);
        std::string line = c.line;
        RunList runs;
        p.SplitIdentifierRuns(line, runs, true);
        EXPECT_EQ(line, c.cutLine) << c.line;
        EXPECT_EQ(runs, c.runs) << c.line;
    }
}

} // namespace
} // namespace kq::edt::test
