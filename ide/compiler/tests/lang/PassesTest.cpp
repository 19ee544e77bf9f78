// Passes 1 and 2: procedure headers, the line markers, the placing of temporaries, the RAM check
// and how a line's error is shown.
#include "ide/compiler/tests/lang/LangFixture.h"
#include "platform/CodePage.h"
#include "testing/ScopedCodePage.h"

namespace kq::testing {
namespace {

using PassesTest = LangTest;

// Checks what the two passes leave behind: the name table, the frame addresses, the jump lists,
// the temporaries, the output file and the messages sent to the host. Most tests go through
// translate() and then read st. Tests that need other file numbers or a damaged source write the
// file themselves and call TranslateSource directly, resetting the state first where a successful
// compile or a first error is wanted. An error shows up as -1 together with a message in host, and
// as a jump in host.gotoLines only when it belongs to a line of the editor's own text.
TEST_F(PassesTest, HeaderEntriesFollowTheFrameLayout) {
    ASSERT_EQ(translate({"END", "FUNCTION F(A AS BYTE, S AS STRING * 10) AS INTEGER", "END FUNCTION",
                         "SUB P()", "END SUB", "FUNCTION G(X AS LONG) AS STRING * 20", "END FUNCTION",
                         "FUNCTION H(X AS LONG) AS SINGLE ' r", "END FUNCTION"}),
              0)
        << lastMessage();
    const auto& n = st.names;
    const int a = n.find("A_@_F");
    ASSERT_EQ(a, 0) << "pass 1 makes the program's own entries first";
    // Parameters start at 9, after the fixed part of the frame. A takes 1 byte, the pointer at 10
    // takes 2, and the string at 12 takes 10 + 1, which ends the frame at 23.
    EXPECT_EQ(n[a].NTADR, 9);
    EXPECT_EQ(n.name(1), "S__ptr_@_F");
    EXPECT_EQ(n[1].NTADR, 10);
    EXPECT_EQ(n.name(2), "S_@_F");
    EXPECT_EQ(n[2].NTLEN, 11);
    EXPECT_EQ(n[2].NTADR, 12);
    // One STRING parameter makes three entries: the pointer, the string and this one, whose
    // dimension equals the string's length. Code that counts from the first parameter's index must
    // allow for them.
    EXPECT_EQ(n.name(3), "S_A_@_F");
    EXPECT_EQ(n[3].NTARGDEF[1], 11);
    const NameEntry& f = n[n.find("F")];
    EXPECT_EQ(f.NTKIND, kKindUserFunction);
    // The procedure points at its first parameter's entry; the others follow it.
    EXPECT_EQ(f.NTINDEX, a);
    EXPECT_EQ(f.NTARGN, 2);
    EXPECT_EQ(f.NTARGTYPE[0], kTypeByte);
    EXPECT_EQ(f.NTARGTYPE[1], kTypeString);
    EXPECT_EQ(f.NTARGDEF[1], 1);
    EXPECT_EQ(f.NTLOCALSIZE, 23);
    EXPECT_EQ(f.NTTYPE, kTypeLong) << "whole-number results are LONG";

    const NameEntry& p = n[n.find("P")];
    EXPECT_EQ(p.NTKIND, kKindUserSub);
    EXPECT_EQ(p.NTARGN, 0);
    // Without parameters only the 9 fixed bytes remain.
    EXPECT_EQ(p.NTLOCALSIZE, 9);

    const NameEntry& g = n[n.find("G")];
    EXPECT_EQ(g.NTTYPE, kTypeString);
    EXPECT_EQ(g.NTLEN, 21);
    EXPECT_EQ(g.NTADR, 13) << "the string result follows the parameters";
    // X is a LONG at 9 to 12, so the result starts at 13 and its 20 + 1 bytes end the frame at 34.
    EXPECT_EQ(g.NTLOCALSIZE, 13 + 21);
    EXPECT_EQ(n[n.find("H")].NTTYPE, kTypeSingle);

    // F, G and H are listed here, while P goes to the separate list for SUBs.
    ASSERT_EQ(st.gotos[GotoKind::Function].count(), 3);
    EXPECT_EQ(st.gotos[GotoKind::Function][0].line, 2);
    EXPECT_EQ(st.gotos[GotoKind::Sub][0].name, "P");
    // A and S of F, and one X each for G and H. The count is of declared parameters, not of the
    // extra entries a string makes.
    EXPECT_EQ(st.parameters.count(), 4);
}

TEST_F(PassesTest, HeaderErrors) {
    struct Case {
        std::string header;
        std::string message;
    } cases[] = {
        {"SUB 1S()", "The functon name is in incorrect format.  Please start with a character!"},
        {"SUB FOR()", "\"FOR\" is restriced keyword. Syntax Error "},
        {"SUB P()", "Function Name duplicate Definition ! \"P\""},
        {"SUB S", "Syntax Error ! "},
        {"SUB S(A BYTE)", "Syntax Error !    Example : DIM I AS INTEGER"},
        {"SUB S(A_ AS BYTE)", "You can not use underbar at the end of name"},
        {"SUB S(P AS BYTE)", "Variable duplicate Definition \"P\""},
        {"SUB S(A AS BIT)", "Syntax Error !  Invalid : BIT"},
        {"SUB S(A AS BYTE B AS BYTE)", "Syntax Error !"},
        {"SUB S(A AS BYTE) AS BYTE", "Syntax Error !  Can't use variable define at SUB command"},
        {"SUB S(A AS BYTE) X",
         "Syntax error.  There is an unknown character at the end of FUNCTION or SUB declaration. X"},
        {"FUNCTION S(T AS STRING * 0)", "Syntax Error ! String Size is between 1 ~ 127"},
        {"FUNCTION S(T AS STRING * 128)", "Syntax Error ! String Size is between 1 ~ 127"},
        {"FUNCTION S(T AS STRING * X)", "Syntax Error ! String Size is between 1 ~ 127"},
        {"FUNCTION S() AS WORDS", "Syntax Error !  Invalid : WORDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        host.messages.clear();
        // The whole vector is compared below, so jumps from earlier cases must go.
        host.gotoLines.clear();
        EXPECT_EQ(translate({"END", "SUB P()", "END SUB", c.header, "END SUB"}), -1);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].title, "BASIC Compile Error !");
        // Compared in full, so this also pins that the source line is shown exactly as written.
        EXPECT_EQ(lastMessage(), c.message + " At Line 4\r\n" + c.header);
        EXPECT_EQ(host.gotoLines, std::vector<int>{4});
        ASSERT_FALSE(host.statusPanels.empty());
        EXPECT_EQ(host.statusPanels.back(), std::make_pair(3, std::string("Line : 4")));
    }
}

TEST_F(PassesTest, MarkersCarryTheLineReadBefore) {
    ASSERT_EQ(translate({"DIM A AS BYTE", "A = 1"}), 0);
    // The file is read directly because code() drops the markers and the closing block. The marker
    // written at the DIM still says 0, and the one at the assignment says 1.
    EXPECT_EQ(file("vzcbpasm.txt"), "<line> 00000\r\n<line> 00001\r\n= " + var("A") +
                                        ",b01\r\n_PROGRAM_REAL_END:\r\nNOP\r\nGOTO _PROGRAM_REAL_END\r\n");
}

TEST_F(PassesTest, DataMustFitTheRam) {
    // QM520 by default: 2048 bytes; no temporaries gives a temporary area of 8.
    const int available = 2048 - 100 - 2 * 8;
    // 2048 - 100 - 16 leaves 1932 bytes, which the array fills exactly.
    ASSERT_EQ(translate({"DIM A(" + std::to_string(available) + ") AS BYTE"}), 0) << lastMessage();
    EXPECT_EQ(st.target.TempAreaSize, 8);
    EXPECT_EQ(translate({"DIM A(" + std::to_string(available + 1) + ") AS BYTE"}), -1);
    // The message gives the excess, here 1 byte. It names no line, because the total is at fault
    // and not a statement, and so there is no jump in the editor either.
    EXPECT_EQ(lastMessage(), "System Variable Size Overflow :1 Bytes");
    EXPECT_TRUE(host.gotoLines.empty());
}

TEST_F(PassesTest, ProcedureTemporariesMoveBehindTheFrame) {
    ASSERT_EQ(
        translate({"DIM A AS LONG", "A = A + 1", "END", "SUB P(X AS LONG)", "X = X * 2 + 1", "END SUB"}), 0);
    ASSERT_EQ(st.temps.count(), 3);
    EXPECT_EQ(st.temps[0].TempVadr, 0);
    // The frame of P is 9 + 4 = 13 bytes. Its two temporaries count from 0 again and are then
    // moved behind the frame, to 13 and 17, while the main program's temporary stays at 0.
    EXPECT_EQ(st.temps[1].TempVadr, 13 + 0);
    EXPECT_EQ(st.temps[2].TempVadr, 13 + 4);
    // The procedure's temporaries end at 13 + 8 = 21, and a further 8 bytes are added, the same 8
    // that a program without temporaries gets.
    EXPECT_EQ(st.target.TempAreaSize, 13 + 8 + 8);
}

TEST_F(PassesTest, AnErrorInAnIncludedFileNamesTheFile) {
    writeSource({{"DIM A AS BYTE", 1, "00"}, {"A = ", 5, "01"}}, {"F00=*", "F01=/proj/defs.bas"});
    st.resetAtCompileStart();
    EXPECT_EQ(Compile::TranslateSource(st), -1);
    EXPECT_EQ(lastMessage(), "Missing operand At Line 5\r\nA =\r\n\r\nFile Name : /proj/defs.bas");
    EXPECT_TRUE(host.gotoLines.empty()) << "line 5 of another file is no line of the editor";

    host.messages.clear();
    // File 99 has no alias line and is shown under the library's name. The line number 0 makes
    // writeSource number that line by its position.
    writeSource({{"DIM A AS BYTE", 1, "00"}, {"END", 0, "99"}, {"SUB Q(X X)", 3, "99"}});
    EXPECT_EQ(Compile::TranslateSource(st), -1);
    EXPECT_NE(lastMessage().find("File Name : vzcbslib.bas"), std::string::npos);

    st.korean = true;
    host.messages.clear();
    writeSource({{"DIM A AS BYTE", 1, "00"}, {"A = ", 5, "01"}}, {"F00=*", "F01=/proj/defs.bas"});
    EXPECT_EQ(Compile::TranslateSource(st), -1);
    EXPECT_EQ(lastMessage(),
              koreanText("잘못된 수식입니다. At Line 5\r\nA =\r\n\r\n파일명 : /proj/defs.bas"));
}

TEST_F(PassesTest, HeaderOfAnIncludedFileIsDeclaredButNotListed) {
    writeSource({{"END", 1, "00"}, {"FUNCTION Lib(X AS BYTE)", 4, "01"}, {"END FUNCTION", 5, "01"}},
                {"F00=*", "F01=/proj/lib.bas"});
    st.resetAtCompileStart();
    ASSERT_EQ(Compile::TranslateSource(st), 0) << lastMessage();
    EXPECT_GE(st.names.find("LIB"), 0);
    // The name can be called like any other, but the jump lists hold only places in the editor's
    // own text.
    EXPECT_EQ(st.gotos[GotoKind::Function].count(), 0);
    EXPECT_TRUE(host.goToBoxItems.empty());
}

TEST_F(PassesTest, AFullTableEndsTheCompileAtItsLine) {
    std::vector<std::string> program;
    for (int line = 0; line < 100; ++line) {
        std::string dim = "DIM";
        // Makes 100 lines of 100 distinct names, V0 to V9999, more than the name table takes.
        for (int v = 0; v < 100; ++v)
            dim += (v ? ", V" : " V") + std::to_string(line * 100 + v) + " AS BYTE";
        program.push_back(dim);
    }
    EXPECT_EQ(translate(program), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves open the line at which the table
    // fills up.
    EXPECT_EQ(lastMessage().rfind("Compiler table overflow : NameTable At Line ", 0), 0u) << lastMessage();
    EXPECT_EQ(host.gotoLines.size(), 1u);
}

TEST_F(PassesTest, FileErrorsStopTheCompile) {
    EXPECT_EQ(Compile::TranslateSource(st), -1) << "no preprocessed file";
    EXPECT_EQ(lastMessage(), "Open Error:" + Compile::PreprocessedSourcePath(st).string());

    // The "%preprocessed source" line is left out, so the alias list never ends.
    writeFile(dir.path() / "prog.$$$", "%file alias\r\nF00=*\r\nF00000001DIM A AS BYTE");
    EXPECT_EQ(Compile::TranslateSource(st), -1) << "a file the preprocessor did not finish";

    writeProgram({"DIM A AS BYTE"});
    // A directory holding the output's name makes the open fail whatever the file permissions are.
    // It comes last because it would block the other compiles too.
    std::filesystem::create_directory(dir.path() / "vzcbpasm.txt"); // cannot be opened for writing
    host.messages.clear();
    EXPECT_EQ(Compile::TranslateSource(st), -1);
    EXPECT_EQ(lastMessage(), "Object File Open Error:" + (dir.path() / "vzcbpasm.txt").string());
}

// The message about a file the preprocessor did not finish is code-page text: the project's folder,
// Korean here, is converted into it as the words before it are.
TEST_F(PassesTest, AnUnfinishedFileIsNamedInTheCodePage) {
    // Holds for the rest of the test, so the paths built below and the compiler's messages see the
    // same code page.
    const ScopedCodePage korean(949);
    const std::filesystem::path folder = dir.path() / "프로젝트";
    std::filesystem::create_directory(folder);
    st.projectPath = (folder / "prog.KQb").string();
    const std::string shownPath = platform::fromUtf8(949, (folder / "prog.$$$").string());
    writeFile(folder / "prog.$$$", "%file alias\r\nF00=*\r\nF00000001DIM A AS BYTE");
    // The language changes only the words; the path must come out in the same bytes both times.
    for (const bool inKorean : {false, true}) {
        st.korean = inKorean;
        host.messages.clear();
        EXPECT_EQ(Compile::TranslateSource(st), -1);
        EXPECT_EQ(lastMessage(), (inKorean ? platform::fromUtf8(949, "전처리 결과 파일이 올바르지 않습니다:")
                                           : std::string("Preprocessed file is incomplete:")) +
                                     shownPath);
    }
}

} // namespace
} // namespace kq::testing
