// The system library cache, the routines a program pulls in, and our own library file.
#include "PreprocTestSupport.h"

#include "editor/preprocessor/PreprocText.h"
#include "editor/preprocessor/Preprocess.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <regex>

namespace kq::edt::test {
namespace {

// Checks which routines of a BASIC library file get appended to a preprocessed program, and when
// that file is read. Most tests write a small library to a temporary place, run a program against
// it and compare the whole output. The program's own records carry F00 and a line number; the
// appended block opens with F99000000End, and each line after it carries F99 and its line number
// in the library. The cache under test is the fixture's, a fresh one, or the process-wide one
// behind Preprocess. The last test reads the shipped library file instead.
const char* const kLibrary = "' test library\n"
                             "sub Beep2(n)\n"
                             "  x = n ' remark\n"
                             "end sub\n"
                             "Function Add(a, b)\n"
                             "  Add = a + b\n"
                             "End Function\n";

const std::string kAddRecords =
    crlf({"F99000000End", "F99000005Function Add(a, b)", "F99000006Add = a + b", "F99000007End Function"});

class SystemLibrary : public PreprocTest {
protected:
    // Runs before each test, so a test may overwrite or repoint the library without affecting the
    // next one.
    void SetUp() override {
        sysLibPath = path("lib/vzcbslib.bas");
        file("lib/vzcbslib.bas", kLibrary);
    }
};

TEST_F(SystemLibrary, OnlyTheRoutinesNamedAreAppendedInLibraryOrder) {
    // ADD finds Add because case does not matter, while beep2 inside a string literal is no use of
    // the routine.
    ASSERT_EQ(run("y = ADD(1, 2)\nprint \"beep2\""), "");
    EXPECT_EQ(output(),
              editorOnly({"F00000001y = ADD(1, 2)", "F00000002print \"beep2\""}) + "\r\n" + kAddRecords);
    // The cache holds both routines, in lower case and file order, although only one was appended:
    // loading and picking are separate steps.
    EXPECT_EQ(library.RoutineNames(), (std::vector<std::string>{"beep2", "add"}));

    // Add is called first but Beep2 comes first in the output, since the order is the library's
    // and not that of the calls.
    ASSERT_EQ(run("add 1, 2\nbeep2 3"), "");
    // Library lines are trimmed first and cut after, so a remark leaves the blank before it.
    EXPECT_EQ(output(),
              editorOnly({"F00000001add 1, 2", "F00000002beep2 3"}) + "\r\n" +
                  crlf({"F99000000End", "F99000002sub Beep2(n)", "F99000003x = n ", "F99000004end sub",
                        "F99000005Function Add(a, b)", "F99000006Add = a + b", "F99000007End Function"}));
}

// A library saved by a Linux editor ends its lines with LF alone: the same routines, numbered alike.
TEST_F(SystemLibrary, LfEndsGiveTheRoutinesOfCrLfEnds) {
    std::string outputs[2];
    std::vector<std::string> names[2];
    for (int lf = 0; lf < 2; ++lf) {
        CEdtSystemLibrary fresh; // the cache reads its file once
        // Round 0 writes the library through src, round 1 writes it with its bare LF ends.
        dir.write("lib/vzcbslib.bas", lf ? std::string(kLibrary) : src(kLibrary));
        ASSERT_EQ(RunPreprocessor(src("add 1, 2\nbeep2 3"), outputPath(), sysLibPath, fresh, 949), "");
        outputs[lf] = output();
        names[lf] = fresh.RoutineNames();
    }
    // Compared with a literal first, as two equally empty lists would satisfy the next check.
    EXPECT_EQ(names[0], (std::vector<std::string>{"beep2", "add"}));
    EXPECT_EQ(names[1], names[0]);
    EXPECT_EQ(outputs[1], outputs[0]);
}

// Names are gathered even from lines that #if 0 drops: no F00 record of the program is left, yet
// Add is appended.
TEST_F(SystemLibrary, NamesInDroppedBranchesStillCount) {
    ASSERT_EQ(run("' nothing but this\n#if 0\nadd 1, 2\n#endif"), "");
    EXPECT_EQ(output(), crlf({"%file alias", "F00=*", "%preprocessed source", "", ""}) + kAddRecords);
}

TEST_F(SystemLibrary, HeadsAreCutAsWrittenAndAnyEndCloses) {
    // Three odd shapes: a blank before the parenthesis, a function closed by "end sub", and a last
    // routine with no end line. The quoted apostrophe tests where a remark is cut.
    file("lib/vzcbslib.bas", "Sub Foo (x)\nend sub\n"
                             "function Mix(a)\n  print \"don't\" ' remark\nend sub\n"
                             "sub Open(x)\n  x = 1\n");
    ASSERT_EQ(run("foo 1\nmix 2\nopen 3"), "");
    // "foo " keeps its blank and matches nothing; the routine left open at the end is dropped.
    EXPECT_EQ(library.RoutineNames(), (std::vector<std::string>{"foo ", "mix"}));
    EXPECT_EQ(output(), editorOnly({"F00000001foo 1", "F00000002mix 2", "F00000003open 3"}) + "\r\n" +
                            crlf({"F99000000End", "F99000003function Mix(a)", "F99000004print \"don",
                                  "F99000005end sub"}));
}

TEST_F(SystemLibrary, UnreadableOrBadLibraryFailsEveryRunUntilItLoads) {
    sysLibPath = path("lib/missing.bas");
    EXPECT_EQ(run("add 1, 2"), expectedError(21));
    // The second run must fail the same way: a failed load is not remembered as a finished one.
    EXPECT_EQ(run("add 1, 2"), expectedError(21));
    EXPECT_FALSE(written());

    // Two good routines come before a head without a parenthesis. The bad head alone makes the
    // whole load fail with the same error as a missing file.
    file("lib/missing.bas", std::string(kLibrary) + "sub NoParen\nend sub\n");
    EXPECT_EQ(run("add 1, 2"), expectedError(21));
    EXPECT_TRUE(library.RoutineNames().empty()); // nothing of the failed read is kept

    // The same cache object recovers once the file is good, with no reset.
    file("lib/missing.bas", kLibrary);
    ASSERT_EQ(run("add 1, 2"), "");
    EXPECT_EQ(output(), editorOnly({"F00000001add 1, 2"}) + "\r\n" + kAddRecords);
}

TEST_F(SystemLibrary, ReadOncePerProcess) {
    // This program calls no library routine, yet the run already loads and keeps the library.
    ASSERT_EQ(run("x = 1"), "");
    file("lib/vzcbslib.bas", "sub Add(a)\nchanged\nend sub\n");
    sysLibPath = path("lib/elsewhere.bas"); // neither a new path nor a new text is looked at
    ASSERT_EQ(run("add 1, 2"), "");
    EXPECT_EQ(output(), editorOnly({"F00000001add 1, 2"}) + "\r\n" + kAddRecords);
}

TEST_F(SystemLibrary, EmptyPathKnowsNoRoutineUntilOneIsGiven) {
    sysLibPath.clear();
    ASSERT_EQ(run("add 1, 2"), "");
    // An empty path is no error: the output simply ends after the program's records, without even
    // the F99000000End line. It does not count as a load either, so the path given next is read.
    EXPECT_EQ(output(), editorOnly({"F00000001add 1, 2"}));
    sysLibPath = path("lib/vzcbslib.bas");
    ASSERT_EQ(run("add 1, 2"), "");
    EXPECT_EQ(output(), editorOnly({"F00000001add 1, 2"}) + "\r\n" + kAddRecords);
}

TEST_F(SystemLibrary, ProcessCacheServesTheEngineEntryUntilReset) {
    // Preprocess takes no library argument and uses the process-wide cache, so whatever an earlier
    // test loaded there must go first.
    CEdtSystemLibrary::ResetInstance();
    const std::string out = outputPath();
    ASSERT_EQ(Preprocess(src("add 1, 2"), out, sysLibPath), "");
    EXPECT_EQ(output(), editorOnly({"F00000001add 1, 2"}) + "\r\n" + kAddRecords);

    file("lib/vzcbslib.bas", "sub Add(a)\nchanged\nend sub\n");
    // The file now holds another Add, but the old text is still served because nothing has reset
    // the cache.
    ASSERT_EQ(Preprocess(src("add 1"), out, sysLibPath), "");
    EXPECT_EQ(output(), editorOnly({"F00000001add 1"}) + "\r\n" + kAddRecords);

    CEdtSystemLibrary::ResetInstance(); // what a new process would see
    ASSERT_EQ(Preprocess(src("add 1"), out, sysLibPath), "");
    EXPECT_EQ(output(),
              editorOnly({"F00000001add 1"}) + "\r\n" +
                  crlf({"F99000000End", "F99000001sub Add(a)", "F99000002changed", "F99000003end sub"}));
    // Leaves no temporary library behind in the shared cache for later tests.
    CEdtSystemLibrary::ResetInstance();
}

// Routines reach one another only through the fixed pairs; a library body names nothing.
TEST_F(SystemLibrary, DependencyRules) {
    // The body of wsgdec calls add, and add exists at the end of the library. None of the expected
    // outputs contains it, which shows that bodies are not searched for names.
    file("lib/vzcbslib.bas", "sub wsgnput(a)\nend sub\n"
                             "sub wsgdec(a)\nadd 1, 2\nend sub\n"
                             "sub wsghex(a)\nend sub\n"
                             "function __keypad_sub(a)\nend function\n"
                             "function keypad(a)\nend function\n"
                             "function __ekeypad_sub(a)\nend function\n"
                             "function ekeypad(a)\nend function\n"
                             "function add(a, b)\nend function\n");
    // Numbers are positions in the whole library, whichever routines are picked: wsgdec has three
    // lines, 3 to 5, so wsghex starts at 6.
    const std::string wsgnput = crlf({"F99000001sub wsgnput(a)", "F99000002end sub"});
    const std::string wsgdec = crlf({"F99000003sub wsgdec(a)", "F99000004add 1, 2", "F99000005end sub"});
    const std::string wsghex = crlf({"F99000006sub wsghex(a)", "F99000007end sub"});
    const std::string keypadSub = crlf({"F99000008function __keypad_sub(a)", "F99000009end function"});
    const std::string keypad = crlf({"F99000010function keypad(a)", "F99000011end function"});
    const std::string ekeypadSub = crlf({"F99000012function __ekeypad_sub(a)", "F99000013end function"});
    const std::string ekeypad = crlf({"F99000014function ekeypad(a)", "F99000015end function"});
    // The pairs work one way only. Calling wsgdec brings wsgnput along, but wsgnput or
    // __keypad_sub called directly comes alone.
    const std::pair<std::string, std::string> cases[] = {
        {"wsgdec 1", crlf({wsgnput, wsgdec})},
        {"WSGHEX 1", crlf({wsgnput, wsghex})},
        {"wsgnput 1", wsgnput},
        {"k = keypad(1)", crlf({keypadSub, keypad})},
        {"k = ekeypad(1)", crlf({ekeypadSub, ekeypad})},
        {"k = __keypad_sub(1)", keypadSub},
    };
    for (const auto& [program, routines] : cases) {
        CEdtSystemLibrary fresh;
        ASSERT_EQ(RunPreprocessor(src(program), outputPath(), sysLibPath, fresh, 949), "") << program;
        EXPECT_EQ(output(), editorOnly({"F00000001" + program}) + "\r\nF99000000End\r\n" + routines)
            << program;
    }
}

// Our stand-in for the maker's library: code page 949, CR LF, the routines the rules name, and
// helpers and parameters whose names no program uses by accident.
TEST(SystemLibraryFile, HoldsTheNamedRoutinesInTheLibraryForm) {
    const std::string path = (kq::testing::sourceDir() / "data" / "vzcbslib.bas").string();
    const std::string bytes = kq::testing::readFile(path);
    EXPECT_NO_THROW(toUtf8FromCp949(bytes));
    // Every LF needs a CR before it; the test for at > 0 keeps the lookup from reaching before the
    // first byte.
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "line end at byte " << at;

    CEdtSystemLibrary lib;
    ASSERT_EQ(lib.Load(path, 949), 1);
    std::vector<std::string> names = lib.RoutineNames();
    // Sorted so that the check does not depend on the order of routines in the file.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"__ekeypad_sub", "__keypad_sub", "ekeypad", "keypad", "wsgdec",
                                               "wsghex", "wsgnput"}));

    // No blank is allowed between name and parenthesis, since the loader would keep it as part of
    // the name. Group 2 is the parameter list.
    const std::regex head(R"(^(SUB|FUNCTION) +\w+\(([^)]*)\))", std::regex::icase);
    const std::regex param(R"(^\s*(\w+) +AS +\w+\s*$)", std::regex::icase);
    int heads = 0;
    for (const auto& line : platform::splitLineTexts(bytes)) {
        std::smatch m;
        if (!std::regex_search(line, m, head))
            continue;
        ++heads;
        std::string list = m[2];
        std::size_t start = 0;
        // Takes the list apart at its commas: "__a AS X, __b AS Y" gives "__a AS X" and " __b AS
        // Y", whose leading blank the pattern accepts. An empty list gives one empty piece, which
        // fails the match, so each head needs at least one parameter.
        for (;;) {
            const std::size_t comma = list.find(',', start);
            const std::string one =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            std::smatch p;
            ASSERT_TRUE(std::regex_match(one, p, param)) << line;
            EXPECT_EQ(p[1].str().substr(0, 2), "__") << line;
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    // One head for each of the seven names above. Without this count, a pattern that matched no
    // line would let the loop pass unnoticed.
    EXPECT_EQ(heads, 7);
}

} // namespace
} // namespace kq::edt::test
