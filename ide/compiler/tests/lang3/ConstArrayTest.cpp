// Constant arrays: the jump, label, data line and end label of each type, lists over several
// lines, the byte layout of text elements, and the messages.
#include <bit>
#include <cstdio>

#include "ide/compiler/tests/lang/LangFixture.h"
#include "ide/compiler/tests/lang3/CodePageGuard.h"

namespace kq::testing {
namespace {

using Lines = std::vector<std::string>;
using ConstArrayTest = LangTest;

// The four lines of the first constant array of a program named NAME with data line `data`.
Lines arrayLines(const std::string& name, const std::string& data, int k = 1) {
    // k numbers the end label by the array's place in its program, counted from 1, so the second
    // array of one program is expected with k = 2.
    const std::string n = std::to_string(k);
    // The GOTO carries execution past the table, because the data line stands in line with the
    // code; the end label is where the program goes on.
    return {"GOTO _ConstArrayEnd" + n, name + ":", data, "_ConstArrayEnd" + n + ":"};
}

TEST_F(ConstArrayTest, WholeNumberTables) {
    struct Case {
        std::string declaration;
        std::string data;
    } cases[] = {
        {"CONST BYTE A1 = (123,123)", "TBL b7B b7B "},
        {"CONST BYTE A1 = (255, $FF, &B11111111, 0XFF, &HFF, 0)", "TBL bFF bFF bFF bFF bFF b00 "},
        {"CONST WORD A1 = (1000, 65535)", "TBL w03E8 wFFFF "},
        {"CONST INTEGER A1 = (-5, -32768)", "TBL wFFFB w8000 "},
        {"CONST LONG A1 = (1, -1, &H12345678)", "TBL l00000001 lFFFFFFFF l12345678 "},
        // A text element gives its bytes whatever the element size.
        {"CONST WORD A1 = (\"AB\", 2)", "TBL b41 b42 w0002 "},
    };
    // Each case is translated as a program of its own, so the end label is number 1 every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        ASSERT_EQ(translate({c.declaration}), 0) << lastMessage();
        EXPECT_EQ(code(), arrayLines("A1", c.data));
    }
    // The name table still holds the last program translated, so these checks describe the WORD
    // case with the text element. A case added after it changes the expected type and length.
    const NameEntry& e = st.names[st.names.find("A1")];
    EXPECT_EQ(e.NTKIND, kKindConstant);
    EXPECT_EQ(e.NTINDEX, 1);
    EXPECT_EQ(e.NTTYPE, kTypeWord);
    EXPECT_EQ(e.NTLEN, 2);
}

TEST_F(ConstArrayTest, ListsRunOverSeveralLinesIntoOneDataLine) {
    // The list stays open until its closing parenthesis: a comment after a comma and a blank line
    // are both passed over and add no element.
    ASSERT_EQ(translate({"CONST WORD W = (1,", "2, ' two", "", "3)", "CONST Byte Bb = (", "9)"}), 0)
        << lastMessage();
    Lines want = arrayLines("W", "TBL w0001 w0002 w0003 ");
    // The label is written in capitals although the source says Bb; the spelling as typed survives
    // only in NTSPELLING, checked below.
    Lines second = arrayLines("BB", "TBL b09 ", 2);
    want.insert(want.end(), second.begin(), second.end());
    EXPECT_EQ(code(), want);
    EXPECT_EQ(st.names[st.names.find("BB")].NTSPELLING, "Bb");
}

TEST_F(ConstArrayTest, SingleTables) {
    ASSERT_EQ(translate({"CONST SINGLE S = (1.5, 0.25)"}), 0) << lastMessage();
    // A SINGLE is written as its bit pattern in eight hex digits, not as a converted number: 1.5
    // gives l3FC00000 and 0.25 gives l3E800000.
    auto pattern = [](float f) {
        char text[10];
        std::snprintf(text, sizeof text, "%08X", std::bit_cast<std::uint32_t>(f));
        return "l" + std::string(text) + " ";
    };
    EXPECT_EQ(code(), arrayLines("S", "TBL " + pattern(1.5f) + pattern(0.25f)));
}

TEST_F(ConstArrayTest, StringTablesPadAndCutEachElement) {
    ASSERT_EQ(translate({"CONST STRING * 5 T = (\"AB\", \"ABCDEFG\", \"\")"}), 0) << lastMessage();
    // Each element fills exactly five places and is followed by a backslash and a zero, two
    // characters in the text. AB gains three blanks, ABCDEFG loses FG, and the empty string
    // becomes five blanks.
    EXPECT_EQ(code(), arrayLines("T", "STR AB   \\0ABCDE\\0     \\0"));
    // The length entered is the declared 5, without the end mark and whatever the number of
    // elements.
    EXPECT_EQ(st.names[st.names.find("T")].NTLEN, 5);
}

TEST_F(ConstArrayTest, DoubleByteTextKeepsWholeCharactersInItsBytes) {
    // The guard must live to the end of the test; its destructor also runs when an ASSERT returns
    // early, so later tests do not inherit code page 949.
    CodePageGuard korean(949);
    const std::string ga = koreanText("가"), na = koreanText("나");
    ASSERT_EQ(ga.size(), 2u);
    // Three bytes hold one two-byte character and a blank; the second would be split, so it goes.
    ASSERT_EQ(translate({"CONST STRING * 3 T = (\"" + ga + na + "\", \"A" + ga + "\")",
                         "CONST BYTE K = (\"" + ga + "\")"}),
              0)
        << lastMessage();
    Lines want = arrayLines("T", "STR " + ga + " \\0A" + ga + "\\0");
    // The cast matters where char is signed: a byte such as B0 would widen to FFFFFFB0, and the
    // four-byte buffer would keep just FFF.
    auto hex = [](char c) {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", static_cast<unsigned char>(c));
        return std::string(text);
    };
    // In a BYTE table the character is not kept together: each of its two bytes becomes an entry.
    Lines second = arrayLines("K", "TBL b" + hex(ga[0]) + " b" + hex(ga[1]) + " ", 2);
    want.insert(want.end(), second.begin(), second.end());
    EXPECT_EQ(code(), want);
}

TEST_F(ConstArrayTest, NamedConstantsGiveTheirValue) {
    ASSERT_EQ(translate({"CONST K = 7", "CONST H = &H10", "CONST BYTE T = (K, H)"}), 0) << lastMessage();
    // The plain constants leave no lines of their own; H is &H10, so its entry is b10, hex for 16.
    EXPECT_EQ(code(), arrayLines("T", "TBL b07 b10 "));
}

TEST_F(ConstArrayTest, Errors) {
    struct Case {
        Lines program;
        std::string message;
    } cases[] = {
        {{"CONST STRING T = (\"A\")"}, "Expected String Max Size. Ex: CONST STRING * 12 ConstName = ..."},
        {{"CONST STRING * 0 T = (\"A\")"}, "Wrong String Max Size. 1~255"},
        {{"CONST STRING * 256 T = (\"A\")"}, "Wrong String Max Size. 1~255"},
        {{"CONST BYTE 1T = (1)"}, "Invalid Constant Name !"},
        {{"CONST BYTE NEXT = (1)"}, "\"NEXT\" is restriced keyword. Syntax Error "},
        {{"DIM D AS BYTE", "CONST BYTE D = (1)"}, "Duplicate Name !"},
        {{"CONST BYTE T (1)"}, "Syntax Error on CONST Array"},
        {{"CONST BYTE T = 1"}, "Syntax Error on CONST Array"},
        {{"CONST STRING * 2 T = (AB)"}, "Syntax Error in Const Array Data"},
        {{"CONST SINGLE T = (2)"}, "Syntax Error in Const Array Data"},
        {{"CONST SINGLE T = (-2.5)"}, "Syntax Error in Const Array Data"},
        {{"CONST BYTE T = (1 2)"}, "Expected Comma !"},
        {{"CONST BYTE T = (256)"}, "Const Array Data Oversize ! Must be 0~255"},
        // Read back as a signed hex number these would pass and lose their high bits.
        {{"CONST BYTE T = (65535)"}, "Const Array Data Oversize ! Must be 0~255"},
        {{"CONST BYTE T = ($FFFF)"}, "Const Array Data Oversize ! Must be 0~255"},
        {{"CONST BYTE T = (-1)"}, "Const Array Data Oversize ! Must be 0~255"},
        {{"CONST WORD T = (65536)"}, "Const Array Data Oversize ! Must be 0~65535"},
        {{"CONST WORD T = (&HFFFF0000)"}, "Const Array Data Oversize ! Must be 0~65535"},
        {{"CONST BYTE T = (NOPE)"}, "Invalid Constant Value : NOPE"},
        {{"CONST BYTE T = (1,", "2,"}, "Syntax Error on CONST Array : Can not find )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.back());
        EXPECT_EQ(translate(c.program), -1);
        EXPECT_EQ(st.ErrorTextEnglish, c.message);
        // find gives a negative index for an unknown name. It looks for T alone, so a new case
        // should call its array T.
        EXPECT_LT(st.names.find("T"), 0) << "a refused array is not entered";
    }
}

TEST_F(ConstArrayTest, SixtyFourKilobytesOfDataAreRefused) {
    // The list has one comma fewer than elements, which matters because the size is counted at the
    // commas.
    auto table = [](int elements) {
        std::string line = "CONST LONG BIG = (";
        for (int i = 0; i < elements; ++i)
            line += i ? ",1" : "1";
        return line + ")";
    };
    ASSERT_EQ(translate({table(16384)}), 0) << "16384 LONGs are 65536 bytes, counted at the 16383 commas";
    // One element more makes 16384 commas, and 16384 * 4 = 65536 reaches the limit; the accepted
    // list stops at 16383 * 4 = 65532.
    EXPECT_EQ(translate({table(16385)}), -1);
    EXPECT_EQ(st.ErrorTextEnglish, "Out of size : BIG");
}

} // namespace
} // namespace kq::testing
