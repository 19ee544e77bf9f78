// Whole programs through the driver: every statement family in one program, and a program that
// calls every routine of the system library, each compiled to an image and an object file.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ide/compiler/NumberText.h"
#include "ide/compiler/ObjectFile.h"
#include "ide/compiler/tests/lang/LangFixture.h"
#include "ide/compiler/tests/lang3/CodePageGuard.h"

namespace kq::testing {
namespace {

using Lines = std::vector<std::string>;

class WholeProgramTest : public LangTest {
protected:
    // Compiles the lines given as the preprocessed file and writes the object file beside it.
    void compileToObject(const std::vector<SourceLine>& lines) {
        writeSource(lines);
        ASSERT_EQ(Compile::CompileProgram(st), 0) << lastMessage();
        ASSERT_GT(st.image.size, 16);
        const std::string obj = (dir.path() / "prog.obj").string();
        ASSERT_EQ(QXPworks::WriteObjectFile(st, obj), 0) << lastMessage();
        const std::string bytes = readFile(obj);
        EXPECT_EQ(bytes, QXPworks::ObjectFileBytes(st.image, st.target.ModelName));
        EXPECT_EQ(bytes.substr(0, 3), "QM3");
        EXPECT_EQ(bytes.size(),
                  static_cast<std::size_t>(ObjectFileFormat::kImageOffsetV3 + st.image.size + 1));
    }

    // The hex text without line ends, markers and labels: the bytes in program order.
    std::string codeBytes() const {
        std::string out;
        std::istringstream in(file("vzcbpobj.txt"));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            if (l.empty() || l.back() == ':' || l[0] == '<' || l[0] == ';')
                continue;
            out += l;
        }
        return out;
    }
};

TEST_F(WholeProgramTest, EveryStatementFamilyCompilesToAnImage) {
    std::vector<SourceLine> lines;
    for (const char* l : {"DIM A AS BYTE, B AS BYTE, I AS BYTE, S AS STRING * 10",
                          "CONST BYTE TB = (1, 2,",
                          "  3)",
                          "CONST STRING * 4 NAMES = (\"ONE\", \"TWO\")",
                          "USEPIN 5, OUT, LAMP",
                          "OPENCOM 1,19200,0,100,50",
                          "SET DEBUG ON",
                          "SET UNTIL 1,50,\"A\"",
                          "SET ONRECV1 ON",
                          "CONST K = 5",
                          "ALIAS M0 = Motor",
                          "ON RECV1 GOSUB Received",
                          "@ \"ready\"",
                          "LINE 1, 2, 3, 4",
                          "IF A = 1 THEN B = 2 Else B = 3",
                          "IF A THEN",
                          "  B = TB(1)",
                          "ELSEIF B THEN",
                          "  S = NAMES(1)",
                          "ELSE",
                          "  PUTSTR 1, \"hi\", S",
                          "END IF",
                          "FOR I = 0 TO 2 STEP 1",
                          "  SELECT CASE I",
                          "  CASE 0, 1",
                          "    OUT 5, 1",
                          "  CASE Is > 1",
                          "    DEBUG I",
                          "  CASE Else",
                          "    EXIT FOR",
                          "  END SELECT",
                          "NEXT",
                          "DO WHILE A < 3",
                          "  A = A + 1",
                          "LOOP",
                          "DO",
                          "  SHOW A",
                          "LOOP UNTIL A = 0",
                          "FREEPIN 5",
                          "PRINT \"done\"",
                          "A = TWICE(K)",
                          "GOTO Finish",
                          "Received: A = 0",
                          "RETURN",
                          "Finish:",
                          "END",
                          "FUNCTION TWICE(V AS BYTE) AS BYTE",
                          "  TWICE = V * 2",
                          "END FUNCTION",
                          "SUB SHOW(X AS BYTE)",
                          "  DEBUG X",
                          "END SUB"})
        lines.push_back({l});
    compileToObject(lines);

    // The constant arrays' data stands in the code as written: 1 2 3, then ONE and TWO padded to
    // four bytes, each with its 0.
    const std::string bytes = codeBytes();
    EXPECT_NE(bytes.find("010203"), std::string::npos);
    EXPECT_NE(bytes.find("4F4E452000"
                         "54574F2000"),
              std::string::npos);
    ASSERT_GE(st.aliases.findName("LAMP"), 0);
    EXPECT_EQ(st.aliases.target(st.aliases.findName("LAMP")), "P5");
    EXPECT_GE(st.names.find("__TQ1"), 0);
}

// Waits for the assembler's STR data to write both bytes of a double-byte character (REQUESTS.md,
// item 3); until then a two-byte character comes out as one byte and the element loses its lead byte.
TEST_F(WholeProgramTest, DoubleByteTextOfAConstantArrayKeepsBothBytesInTheImage) {
    CodePageGuard korean(949);
    const std::string ga = koreanText("\xEA\xB0\x80"); // the Hangul syllable GA, two bytes in code page 949
    std::vector<SourceLine> lines{{"CONST STRING * 3 T = (\"" + ga + "\", \"AB\")"}, {"END"}};
    compileToObject(lines);
    char want[32];
    std::snprintf(want, sizeof want,
                  "%02X%02X2000"
                  "41422000",
                  static_cast<unsigned char>(ga[0]), static_cast<unsigned char>(ga[1]));
    EXPECT_NE(codeBytes().find(want), std::string::npos) << "every element is 3 bytes and its 0: " << want;
}

// The library as the preprocessor appends it: after the program and its "End" record, every
// routine's lines, trimmed and cut at their first apostrophe, numbered by their library line.
std::vector<SourceLine> systemLibraryRecords(std::vector<std::string>& routineNames) {
    const std::string text = readFile(sourceDir() / "data" / "vzcbslib.bas");
    std::vector<SourceLine> records{{"End", 0, "99"}};
    std::istringstream in(text);
    bool inside = false;
    int number = 0;
    for (std::string l; std::getline(in, l);) {
        ++number;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (auto q = l.find('\''); q != std::string::npos)
            l.erase(q);
        l.erase(0, l.find_first_not_of(" \t") == std::string::npos ? l.size() : l.find_first_not_of(" \t"));
        l.erase(l.find_last_not_of(" \t") + 1);
        std::string lower = l;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (!inside) {
            const bool function = lower.rfind("function ", 0) == 0;
            if (!function && lower.rfind("sub ", 0) != 0)
                continue;
            inside = true;
            const std::size_t from = function ? 9 : 4;
            routineNames.push_back(l.substr(from, l.find('(') - from));
        }
        records.push_back({l, number, "99"});
        if (lower == "end function" || lower == "end sub")
            inside = false;
    }
    return records;
}

TEST_F(WholeProgramTest, ProgramCallingEverySystemLibraryRoutineCompiles) {
    std::vector<std::string> routines;
    const std::vector<SourceLine> library = systemLibraryRecords(routines);
    ASSERT_FALSE(routines.empty());

    // One call of every routine that a program may name (helpers beginning "__" come along).
    std::vector<SourceLine> lines{{"DIM K AS BYTE"}};
    for (const std::string& name : routines) {
        if (name.rfind("__", 0) == 0)
            continue;
        // FUNCTIONs are called inside an expression, SUBs as statements; the arguments are ones.
        const bool function = std::any_of(library.begin(), library.end(), [&](const SourceLine& r) {
            return r.text.rfind("FUNCTION " + name + "(", 0) == 0;
        });
        const std::string head = std::find_if(library.begin(), library.end(), [&](const SourceLine& r) {
                                     return r.text.find(" " + name + "(") != std::string::npos;
                                 })->text;
        const std::string params = head.substr(head.find('(') + 1, head.find(')') - head.find('(') - 1);
        std::string args;
        if (!params.empty()) {
            args = "1";
            for (char c : params)
                if (c == ',')
                    args += ", 1";
        }
        lines.push_back({function ? "K = " + name + "(" + args + ")" : name + " " + args});
    }
    lines.insert(lines.end(), library.begin(), library.end());
    compileToObject(lines);
    for (const std::string& name : routines) {
        const int entry = st.names.find(NumberText::upper(name));
        ASSERT_GE(entry, 0) << name;
    }
}

} // namespace
} // namespace kq::testing
