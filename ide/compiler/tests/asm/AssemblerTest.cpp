// Pass 3: operand tokens, instruction bytes, operand classes and the errors of a line.
#include <gtest/gtest.h>

#include "ide/compiler/Assembler.h"
#include "ide/compiler/Builtins.h"
#include "ide/compiler/CompilerState.h"
#include "ide/compiler/OperandTokens.h"
#include "ide/compiler/tests/RecordingHost.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Checks pass 3, from splitting a line into operand tokens to the hex text of whole instructions.
// The helper here drives the tokenizer alone on a bare state. The fixture further down fills the
// name and temporary tables, writes vzcbpasm.txt into a temporary folder, runs AssembleProgram and
// reads vzcbpobj.txt back. Operands such as @0012 or !0003 name table entries by index, so a test
// must place its entries before it assembles. Errors are read from the recording host's messages.
std::vector<std::string> operandTokens(CompilerState& st, const std::string& line) {
    st.LineText = line;
    st.LinePos = 1;
    // Positions count from 1 and the length is one more than the text: "GOTO" gives LinePos 1 and
    // LineLen 5.
    st.LineLen = static_cast<std::int32_t>(line.size()) + 1;
    std::vector<std::string> out;
    // An empty token marks the end of the line. The limit of 50 keeps a tokenizer that stops
    // advancing from hanging the test.
    for (int guard = 0; guard < 50; ++guard) {
        Compile::NextOperandToken(st);
        if (st.Token.empty())
            break;
        out.push_back(st.Token);
    }
    return out;
}

TEST(OperandTokens, SplitsAtBlanksCommasTildesAndKeepsStrings) {
    testing::TempDir dir;
    CompilerState st(nullptr, dir.path());
    using V = std::vector<std::string>;
    // Separators in a row yield no empty token, so "a,,b" gives a and b. An unclosed string ends
    // the list, leaving just X, and word characters directly before a quote are dropped, as AB is
    // in AB"cd".
    struct Case {
        const char* line;
        V tokens;
    } cases[] = {
        {"  + !0003,@0012,b05", V{"+", "!0003", "@0012", "b05"}},
        {"PRINT b1b,\"LI\",(2),@0005", V{"PRINT", "b1b", "\"LI\"", "(2)", "@0005"}},
        {"STR \"a, b c\",b01", V{"STR", "\"a, b c\"", "b01"}},
        {"X \"open", V{"X"}},
        {"AB\"cd\"", V{"\"cd\""}},
        {"= a,,b ~ c", V{"=", "a", "b", "c"}},
        {"#0004~b01 w0002", V{"#0004", "b01", "w0002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(operandTokens(st, c.line), c.tokens);
    }
    // The number is padded with zeros to five digits, the form the assembly text carries.
    EXPECT_EQ(Compile::LineMarker(12), "<line> 00012");
}

// A compile's tables as pass 2 would leave them, and the files of pass 3 in a temporary folder.
class AssemblerTest : public ::testing::Test {
protected:
    // The order of these three members matters: st is built from the address of host and the path
    // of dir, so both must be declared before it.
    testing::TempDir dir;
    testing::RecordingHost host;
    CompilerState st{&host, dir.path()};

    void SetUp() override {
        st.resetBeforePass1();
        st.resetBeforePass2();
    }

    // Appends an entry and returns its index, for tests that hand the index straight to
    // OperandTypeByte.
    int variable(const std::string& name, std::uint8_t type, std::int32_t adr, std::int16_t len = 0,
                 const std::string& area = "", std::int16_t dims = 0, std::uint8_t kind = kKindVariable) {
        const int i = st.names.append(name);
        NameEntry& e = st.names[i];
        e.NTTYPE = type;
        e.NTADR = adr;
        e.NTLEN = len;
        e.NTAREA = area;
        e.NTINDEX = dims;
        e.NTKIND = kind;
        return i;
    }
    // Places an entry at a given index, as the four-digit operands name them.
    void at(int index, const std::string& name, std::uint8_t type, std::int32_t adr, std::int16_t len = 0) {
        // Filler entries are appended until the index exists; with an empty table, index 12 takes
        // 13 appends. An entry already there is overwritten, and NTINDEX goes back to 0, so a test
        // that wants an array sets its dimensions after this call.
        while (st.names.count() <= index)
            st.names.append("FILL" + std::to_string(st.names.count()));
        st.names.setName(index, name);
        NameEntry& e = st.names[index];
        e.NTTYPE = type;
        e.NTADR = adr;
        e.NTLEN = len;
        e.NTAREA.clear();
        e.NTINDEX = 0;
        e.NTKIND = kKindVariable;
    }
    // Grows the table up to the index like at(), then replaces the whole entry. The defaults
    // describe a 4-byte number, which the expected hex shows with type byte 43.
    void temp(int index, std::int16_t adr, bool single = false, bool str = false, std::int16_t len = 4) {
        while (st.temps.count() <= index)
            st.temps.append();
        st.temps[index] = TempEntry{single, "", adr, len, str};
    }

    int assemble(const std::string& asmText) {
        dir.write("vzcbpasm.txt", asmText);
        return Compile::AssembleProgram(st);
    }
    std::string hex() { return dir.read("vzcbpobj.txt"); }
    // The hex text after the two start lines.
    std::string body() {
        std::string h = hex();
        // Finds the end of the second line by searching again just past the first line break. For
        // "D0C1210000" and "D0C5210000" the breaks are at 10 and 22, so the body starts at 24.
        std::size_t second = h.find("\r\n", h.find("\r\n") + 2);
        return h.substr(second + 2);
    }
};

// RamNext 300 is 012C hex and appears as 2C01; TempAreaSize 1234 hex appears as 3412. The second
// run also shows that the output is replaced, not appended to.
TEST_F(AssemblerTest, StartLinesCarryTheAreaSizesLowByteFirst) {
    ASSERT_EQ(assemble(""), 0);
    EXPECT_EQ(hex(), "D0C1210000\r\nD0C5210000\r\n");
    st.target.RamNext = 300;
    st.target.TempAreaSize = 0x1234;
    ASSERT_EQ(assemble(""), 0);
    EXPECT_EQ(hex(), "D0C1212C01\r\nD0C5213412\r\n");
}

// In the first case D7 is the instruction, 430800 the temporary at address 8, 000401 the variable
// at 0104 hex and 2005 the byte constant 5. A label operand leaves the line and follows on one of
// its own after ";". The 1000 of ON 7 is written high byte first, as 03E8, unlike addresses and
// word constants. In a string operand the byte after 08 is the length less one, so length 5 gives
// 04.
TEST_F(AssemblerTest, EncodesTheInstructionsOfEachForm) {
    temp(3, 8);
    at(12, "B", kTypeByte, 0x0104);
    temp(2, 0x20);
    at(13, "S", kTypeString, 0x0010, 5);
    struct Case {
        const char* line;
        const char* hex;
    } cases[] = {
        {"+ !0003,@0012,b05", "D74308000004012005\r\n"},
        {"GOTO LOOP1", "F1\r\n;LOOP1\r\n"},
        {"GOSUB _SUB1", "F3\r\n;_SUB1\r\n"},
        {"ON 7 1000 TICK", "F607\r\n03E8\r\n;TICK\r\n"},
        {"ON 3 KEYS", "F603\r\n;KEYS\r\n"},
        {"CHECK !0002,_IF_1_TRUE,_IF_1_END", "F0432000\r\n;_IF_1_TRUE\r\n;_IF_1_END\r\n"},
        {"= @0013,\"ABC\"", "D008041000"
                            "2841424300\r\n"},
        {"= @0013,\"\"", "D008041000"
                         "2800\r\n"},
        {"= @0012,w1234", "D0000401213412\r\n"},
        {"= @0012,l12345678", "D00004012378563412\r\n"},
        {"= @0012,f3FC00000", "D0000401"
                              "270000C03F\r\n"},
        {"RETURN", "F2\r\n"},
        {"GOSUBRETURN", "F4\r\n"},
        {"@ !0003,@0012,BIT3", "E5"
                               "430800"
                               "000401"
                               "C203\r\n"},
        {"UDELAY b0A", "3F200A3E\r\n"},
        {"WAIT b01", "4B20014C\r\n"},
        {"PRINT b1b,\"LI\",(2),@0012", "2020"
                                       "1b"
                                       "284C4900"
                                       "C4"
                                       "000401"
                                       "C9\r\n"}, // digits as written
        {"= $SEG,w0001", "D0C1210100\r\n"},
        {"TBL b01 w1234 l12345678 xx bAb", "01341278563412Ab\r\n"},
        {"STR AB\\0C", "414200"
                       "43\r\n"},
        {"SET b01,@0012", "F5200100"
                          "0401\r\n"},
        {"USEPIN b05,b01", "F720052001\r\n"},
        {"= @0012,_LABEL", "D000040122\r\n;_LABEL\r\n"},
        {"'a comment", ""},
        {"LOOP1:", "LOOP1:\r\n"},
        {"<line> 00012", "<line> 00012\r\n"},
    };
    // Every case is a full pass over the same tables, and the output file holds just that one line
    // after the start lines. When a case fails to assemble, the last host message is printed with
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(assemble(std::string(c.line) + "\r\n"), 0)
            << (host.messages.empty() ? "" : host.messages.back().text);
        EXPECT_EQ(body(), c.hex);
    }
}

// The low digit comes from the type: 1 for WORD and INTEGER, 3 for LONG, 7 for SINGLE, 8 for
// STRING. The high digit adds up the rest: 10 for a dimension, 20 for a constant, 40 for a
// variable of area P and 80 for area _PLC. So _D, a WORD array in _PLC, is 80 + 10 + 1 = 91.
TEST_F(AssemblerTest, OperandTypeBytesFollowTypeAreaKindAndDimensions) {
    const int g = variable("G", kTypeWord, 0);
    const int l = variable("L_@_P", kTypeLong, 0, 4, "P");
    const int c = variable("C", kTypeSingle, 0, 4, "", 0, kKindConstant);
    const int a = variable("A", kTypeInteger, 0, 2, "", 1);
    const int r = variable("_D", kTypeWord, 572, 2, "_PLC", 1);
    const int s = variable("S", kTypeString, 0, 11);
    EXPECT_EQ(Compile::OperandTypeByte(st, g), 0x01);
    EXPECT_EQ(Compile::OperandTypeByte(st, l), 0x43);
    EXPECT_EQ(Compile::OperandTypeByte(st, c), 0x27);
    EXPECT_EQ(Compile::OperandTypeByte(st, a), 0x11);
    EXPECT_EQ(Compile::OperandTypeByte(st, r), 0x91);
    EXPECT_EQ(Compile::OperandTypeByte(st, s), 0x08);
}

TEST_F(AssemblerTest, ArrayAndConstantArrayElementsTakeTheirSubscripts) {
    at(4, "ARR", kTypeWord, 0x10, 2);
    st.names[4].NTINDEX = 1;
    at(5, "S", kTypeString, 0x30, 11);
    at(6, "TAB", kTypeString, 0, 5);
    st.names[6].NTKIND = kKindConstant;
    st.names[6].NTINDEX = 1;
    ASSERT_EQ(assemble("= @0005,#0004~b01 w0002\r\n"), -1);
    // A string destination and a number element do not match.
    EXPECT_EQ(host.messages.back().text, "Type mismatch ! At Line 2");

    // As a destination, the element's subscripts b01 and w0002 become operands of their own, 2001
    // and 210200, ahead of the assigned value 2007.
    ASSERT_EQ(assemble("= #0004~b01 w0002,b07\r\n"), 0);
    EXPECT_EQ(body(), "D011100001"
                      "2001"
                      "210200"
                      "2007\r\n");

    // A constant-array element: its reference line, then its index on a line of its own.
    temp(0, 0);
    // The type byte 38 combines string (08), constant (20) and dimension (10). The name TAB goes
    // out as a reference line, so the index 2002 has to wait for the line after it.
    ASSERT_EQ(assemble("== !0000,@0005,t0006 b02\r\n"), 0);
    EXPECT_EQ(body(), "DF"
                      "430000"
                      "080A3000"
                      "3806\r\n;TAB\r\n2002\r\n");
    ASSERT_EQ(assemble("== !0000,b01,t0006 b02\r\n"), -1);
    EXPECT_EQ(host.messages.back().text, "Type mismatch ! At Line 2");
}

// A relative operand is worked out during assembly. With "a" the temporary's own address 40
// becomes the word constant 214000.
TEST_F(AssemblerTest, RelativeOperandsAndTheAssignmentCheck) {
    temp(1, 0x40);
    at(7, "V", kTypeWord, 6);
    at(8, "S", kTypeString, 0, 5);
    ASSERT_EQ(assemble("= &!0001 a,@0008\r\n"), 0); // a relative destination is never a mismatch
    EXPECT_EQ(body(), "D0214000080400"
                      "00\r\n");
    // The offset is added to the temporary's address: 40 plus V's address 6 gives 4600 in the
    // output, and 40 plus 3 gives 4300. The trailing 4 selects type byte 43.
    ASSERT_EQ(assemble("STRCPY &!0001 @0007,&!0001 b03 4\r\n"), 0);
    EXPECT_EQ(body(), "F8"
                      "414600"
                      "434300\r\n");
    ASSERT_EQ(assemble("= @0008,@0007\r\n"), -1);
    EXPECT_EQ(host.messages.back().text, "Type mismatch ! At Line 2");
}

TEST_F(AssemblerTest, StringBytesOfDoubleByteText) {
    // In code page 932 the bytes 83 5C form one character whose second byte equals a backslash. In
    // the STR line the pair must pass through whole, and the real escape \0 after it supplies the
    // closing 00.
    platform::setAnsiCodePage(932);
    at(8, "S", kTypeString, 0, 5);
    // A string constant and STR data both keep both bytes of a character, and a trail byte that
    // looks like "\" is no escape.
    ASSERT_EQ(assemble("= @0008,\"\x83\x5C\"\r\nSTR \x83\x5C\\0\r\n"), 0);
    platform::setAnsiCodePage(0);
    EXPECT_EQ(body(), "D008040000"
                      "28835C00\r\n"
                      "835C00\r\n");
}

// The flag is set by hand first, so the NOP run proves that the pass itself clears it. The second
// run sets both flags from the instructions it meets.
TEST_F(AssemblerTest, DebugAndLadderScanSetTheirFlagsPerPass) {
    st.target.UsesDebug = true;
    ASSERT_EQ(assemble("NOP\r\n"), 0);
    EXPECT_FALSE(st.target.UsesDebug); // cleared at the start of every pass 3
    ASSERT_EQ(assemble("DEBUG b01\r\nLADDERSCAN\r\n"), 0);
    EXPECT_TRUE(st.target.UsesDebug);
    EXPECT_TRUE(st.target.UsesLadder);
    EXPECT_EQ(body(), "192001C9\r\n37\r\n");
}

TEST_F(AssemblerTest, ErrorsNameTheLineAfterTheLastMarker) {
    struct Case {
        const char* asmText;
        const char* english;
    } cases[] = {
        {"<line> 00012\r\nFOO b01\r\n", "System Error : Can't compile Command At Line 13"},
        {"<line> 00012\r\n\r\n", "System Error : Can't compile Command At Line 13"},
        // Too few operands and a list cut by a word that is no modifier are errors, not hex text.
        {"<line> 00004\r\n+ !0001\r\n", "Syntax Error! Operand is missing At Line 5"},
        {"<line> 00004\r\nCOMPARE b01,b02\r\n", "Syntax Error! Operand is missing At Line 5"},
        {"<line> 00004\r\n@ !0001,@0012,FOO\r\n", "Syntax Error! Invalid operand \"FOO\" At Line 5"},
        {"<line> 00004\r\nOUT\r\n", "Syntax Error! Operand is missing At Line 5"},
        {"<line> 00004\r\n= @-001,b01\r\n", "Syntax Error! Invalid operand \"@-001\" At Line 5"},
        {"<line> 00009\r\n= @0013,@0012\r\n", "Type mismatch ! At Line 10"},
    };
    temp(1, 0);
    at(12, "B", kTypeByte, 0);
    st.names[12].NTINDEX = 1;
    at(13, "S", kTypeString, 0, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asmText);
        host.messages.clear();
        host.gotoLines.clear();
        EXPECT_EQ(assemble(c.asmText), -1);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.english);
        EXPECT_EQ(host.messages[0].title, "BASIC Compile Error !");
        // A failed line must not leave an error mark behind in the output text.
        EXPECT_EQ(hex().find("%ERROR%"), std::string::npos);
    }
    EXPECT_EQ(host.gotoLines, std::vector<int>{10});
    EXPECT_EQ(host.statusPanels.back(), std::make_pair(3, std::string("Line : 10")));
}

TEST_F(AssemblerTest, KoreanUsersSeeTheKoreanText) {
    EXPECT_EQ(koreanText("한"), "\xC7\xD1"); // Korean texts travel in code page 949
    st.korean = true;
    EXPECT_EQ(assemble("<line> 00001\r\nFOO\r\n"), -1);
    // The Korean text ends in a blank and the line suffix starts with one, so two blanks are
    // expected here. The suffix itself stays English.
    EXPECT_EQ(host.messages.back().text,
              koreanText("System Error : 컴파일 할 수 없는 코멘드입니다. ") + " At Line 2");
}

TEST_F(AssemblerTest, MissingInputFileIsReported) {
    // Calls the assembler directly, because assemble() would create the input file first. The
    // message carries the full path of the file that could not be opened.
    EXPECT_EQ(Compile::AssembleProgram(st), -1);
    EXPECT_EQ(host.messages.back().text, "Object File Open Error:" + (dir.path() / "vzcbpasm.txt").string());
    EXPECT_EQ(host.messages.back().title, "BASIC Compile Error !");
}

} // namespace
} // namespace kq
