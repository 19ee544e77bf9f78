// DIM, CONST and ALIAS in pass 2: entries, addresses, target fields and their errors.
#include "ide/compiler/tests/lang/LangFixture.h"

#include "ide/compiler/AliasLookup.h"
#include "ide/compiler/AliasScan.h"

namespace kq::testing {
namespace {

using DeclarationsTest = LangTest;

// Addresses follow the declarations without gaps or alignment, so an INTEGER may lie at an odd
// address. A string takes one byte more than its declared size, and 64 characters when no size is
// given: S fills 7 to 17, B2 is at 18, S2 fills 19 to 83, F1 is at 84 and the next free address is
// 88.
TEST_F(DeclarationsTest, GlobalsGetConsecutiveAddresses) {
    ASSERT_EQ(translate({"DIM B1 AS BYTE, I1 AS INTEGER, L1 AS LONG",
                         "DIM S AS STRING * 10, B2 AS BYTE ' note", "DIM S2 AS STRING, F1 AS SINGLE"}),
              0)
        << lastMessage();
    const auto& n = st.names;
    EXPECT_EQ(n[n.find("B1")].NTADR, 0);
    EXPECT_EQ(n[n.find("I1")].NTADR, 1);
    EXPECT_EQ(n[n.find("L1")].NTADR, 3);
    EXPECT_EQ(n[n.find("S")].NTADR, 7);
    EXPECT_EQ(n[n.find("B2")].NTADR, 7 + 11);
    EXPECT_EQ(n[n.find("S2")].NTLEN, 65);
    EXPECT_EQ(n[n.find("F1")].NTADR, 19 + 65);
    EXPECT_EQ(st.target.RamNext, 19 + 65 + 4);
    EXPECT_EQ(n[n.find("B1")].NTSPELLING, "B1");

    // The byte view of a string: same place, one dimension over all its bytes.
    const NameEntry& view = n[n.find("S2_A")];
    // The view has to be the entry right after its string. It takes no memory of its own, which is
    // why F1 can follow S2 at once.
    EXPECT_EQ(n.find("S2_A"), n.find("S2") + 1);
    EXPECT_EQ(view.NTADR, n[n.find("S2")].NTADR);
    EXPECT_EQ(view.NTLEN, 1);
    EXPECT_EQ(view.NTINDEX, 1);
    // Dimensions count from 1 in this column. The size is 65, not 64, so the view also reaches the
    // string's extra byte.
    EXPECT_EQ(view.NTARGDEF[1], 65);
    EXPECT_TRUE(code().empty()) << "DIM writes no code";
}

// The dimensions may stand after the name or after the type and must give the same entry. For an
// array NTARGTYPE holds the strides: 1 for the first dimension and 10, the size of the first, for
// the second. G takes 10 * 20 = 200 bytes, so Q starts at 200 and its eight INTEGERs end at 216.
TEST_F(DeclarationsTest, ArraysHaveStridesInEitherPlacement) {
    for (const char* dim : {"DIM G(10, 20) AS BYTE", "DIM G AS BYTE (10, 20)"}) {
        SCOPED_TRACE(dim);
        // Both rounds declare the same names and expect the same addresses, so translate must
        // begin each time with empty tables and address 0. N shows that a constant may give an
        // array's size.
        ASSERT_EQ(translate({"CONST N = 8", dim, "DIM Q(N) AS INTEGER"}), 0) << lastMessage();
        const NameEntry& g = st.names[st.names.find("G")];
        EXPECT_EQ(g.NTINDEX, 2);
        EXPECT_EQ(g.NTARGTYPE[1], 1);
        EXPECT_EQ(g.NTARGTYPE[2], 10);
        EXPECT_EQ(g.NTARGDEF[2], 20);
        const NameEntry& q = st.names[st.names.find("Q")];
        EXPECT_EQ(q.NTADR, 200);
        EXPECT_EQ(q.NTARGDEF[1], 8);
        EXPECT_EQ(st.target.RamNext, 200 + 16);
    }
}

// A local is entered under its name, "_@_" and the procedure's name. Nine bytes of each frame come
// before the parameters, as Y in R shows, which has none ahead of it. In P the parameter A takes
// offset 9, Y is at 10 and T fills 11 to 16 with its 5 + 1 bytes, so the frame is 17 bytes long.
TEST_F(DeclarationsTest, LocalsTakeFrameOffsetsBehindTheParameters) {
    ASSERT_EQ(translate({"DIM X AS BYTE", "END", "SUB P(A AS BYTE)", "DIM Y AS BYTE, T AS STRING * 5",
                         "END SUB", "SUB R()", "DIM Y AS BYTE", "END SUB"}),
              0)
        << lastMessage();
    const auto& n = st.names;
    EXPECT_EQ(n[n.find("Y_@_P")].NTADR, 10);
    EXPECT_EQ(n[n.find("T_@_P")].NTADR, 11);
    // The byte view's suffix comes before the procedure's part of the name, and the view shares
    // the offset of its string.
    EXPECT_EQ(n[n.find("T_A_@_P")].NTADR, 11);
    EXPECT_EQ(n[n.find("P")].NTLOCALSIZE, 17);
    EXPECT_EQ(n[n.find("Y_@_R")].NTADR, 9) << "two procedures may each have a local of one name";
    // Only X uses global memory; the locals must not move the next free address.
    EXPECT_EQ(st.target.RamNext, 1);
}

// A local may repeat neither a parameter nor a global name, and arrays are refused inside
// procedures. Two limits apply to an array: each dimension is 1 to 32767, and the whole must stay
// below 32768 bytes. That is why 16384 passes as a dimension but fails for INTEGER, where it makes
// 16384 * 2 = 32768 bytes. After END a DIM is accepted only inside a procedure.
TEST_F(DeclarationsTest, DimErrors) {
    struct Case {
        std::vector<std::string> program;
        std::string message;
    } cases[] = {
        {{"DIM 1X AS BYTE"}, "The variable name is in incorrect format.  Please start with a character!"},
        {{"DIM FOR AS BYTE"}, "\"FOR\" is restriced keyword. Syntax Error "},
        {{"DIM X_ AS BYTE"}, "You can not use underbar at the end of name"},
        {{"DIM X AS BYTE, X AS BYTE"}, "Variable duplicate definition or reserved word\"X\""},
        {{"DIM PRINT AS BYTE"}, "Variable duplicate definition or reserved word\"PRINT\""},
        {{"DIM A AS BYTE", "END", "SUB P(A2 AS BYTE)", "DIM A2 AS BYTE", "END SUB"},
         "Variable duplicate definition or reserved word\"A2\""},
        {{"DIM A AS BYTE", "END", "SUB P()", "DIM A AS BYTE", "END SUB"},
         "Variable duplicate definition or reserved word\"A\""},
        {{"END", "SUB P()", "DIM Z(3) AS BYTE", "END SUB"},
         "Array can't use local area. Must use Global area!"},
        {{"END", "SUB P()", "DIM Z AS BYTE (3)", "END SUB"},
         "Array can't use local area. Must use Global area!"},
        {{"DIM Z(0) AS BYTE"}, "Invalid Array Length ! 1 to 32767 \"0\""},
        {{"DIM Z(32768) AS BYTE"}, "Invalid Array Length ! 1 to 32767 \"32768\""},
        {{"DIM Z(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1) AS BYTE"},
         "Invalid Array Demension ! Max to 32 demenstion"},
        {{"DIM Z BYTE"}, "Syntax Error !    Example : DIM I AS INTEGER"},
        {{"DIM Z AS WORD"}, "Invalid Variable Mode ! "},
        {{"DIM Z AS STRING * 0"}, "Syntax Error ! String Size is between 1 ~ 127"},
        {{"DIM Z AS STRING * 128"}, "Syntax Error ! String Size is between 1 ~ 127"},
        {{"DIM Z AS STRING * -5"}, "Syntax Error ! String Size is between 1 ~ 127"},
        {{"DIM Z AS STRING (3)"}, "Already Define Array"},
        {{"DIM Z(16384) AS INTEGER"}, "Out of RAM size, Too big array size"},
        {{"DIM Z AS BYTE Q"}, "Syntax Error !   Comma Not Found!"},
        {{"END", "DIM Z AS BYTE"},
         "It is wrong area. You must move to MAIN routine or SUB/FUNCTION routines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.back());
        host.messages.clear();
        EXPECT_EQ(translate(c.program), -1);
        // Only the start is compared, because the shown message goes on after the text in the
        // table.
        EXPECT_EQ(lastMessage().substr(0, c.message.size()), c.message);
    }
    // The limits themselves pass.
    EXPECT_EQ(translate({"CONST DEVICE = QM705", "DIM Z(16383) AS INTEGER",
                         "DIM Y(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1) "
                         "AS BYTE"}),
              0)
        << lastMessage();
}

// The type comes from the value, not from the AS clause: K7 is a BYTE although it says LONG. A
// negative number becomes a LONG even when it is small. CON without an equals sign is a second way
// to write a constant.
TEST_F(DeclarationsTest, ConstantsAreTypedByTheirValue) {
    ASSERT_EQ(translate({"CONST K1 = 10", "CONST K2 = 1000", "CONST K3 = 100000", "CONST K4 = -1",
                         "CONST K5 = 1.5", "CONST K6 = \"ab\"", "CONST K7 AS LONG = 10", "K8 CON &H1F", "END",
                         "SUB P()", "CONST K9 = 2", "END SUB"}),
              0)
        << lastMessage();
    struct {
        const char* name;
        int type;
        const char* value;
    } expected[] = {{"K1", kTypeByte, "10"},     {"K2", kTypeWord, "1000"},
                    {"K3", kTypeLong, "100000"}, {"K4", kTypeLong, "-1"},
                    {"K5", kTypeSingle, "1.5"},  {"K6", kTypeString, "\"ab\""},
                    {"K7", kTypeByte, "10"},     {"K8", kTypeWord, "&H1F"} /* &H is always four digits */,
                    {"K9", kTypeByte, "2"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        // The plain name must find K9 too, which is declared inside P: unlike a local variable it
        // gets no "_@_P".
        int i = st.names.find(e.name);
        ASSERT_GE(i, 0) << "constants are global, also inside a procedure";
        EXPECT_EQ(st.names[i].NTKIND, kKindConstant);
        EXPECT_EQ(st.names[i].NTTYPE, e.type);
        // The value is kept as the text of the source, with the quotes of a string and the &H of a
        // hex number.
        EXPECT_EQ(st.names[i].NTVALUE, e.value);
    }
}

// The device name may be in small letters, and several names can lead to one model: qv2720 selects
// QV2700. The constant DEVICE then holds a number as text, not the name that was written.
TEST_F(DeclarationsTest, ConstDeviceSetsTheTarget) {
    ASSERT_EQ(translate({"CONST DEVICE = qv2720"}), 0) << lastMessage();
    EXPECT_EQ(st.target.ModelName, "QV2700");
    EXPECT_EQ(st.names[st.names.find("DEVICE")].NTVALUE, "2720");
    EXPECT_EQ(st.DisplayType, 1);
    EXPECT_GE(st.names.find("_PLC"), 0) << "the model's relay areas are entered";

    ASSERT_EQ(translate({"CONST DEVICE = QXPGXX"}), 0);
    EXPECT_EQ(st.target.ModelName, "QRB864");
    EXPECT_EQ(st.names[st.names.find("DEVICE")].NTVALUE, "43");

    ASSERT_EQ(translate({"CONST DEVICE = QM705"}), 0);
    EXPECT_EQ(st.target.DataMemorySize, 53248);
}

// A constant takes one literal. An expression such as 1 + 2 is refused, not calculated, and so is
// the name of a variable.
TEST_F(DeclarationsTest, ConstErrors) {
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"CONST A = 2", "Duplicate CONST or Reserved word\"A\""},
        {"CONST 1K = 2", "The constant name is in incorrect format.  Please start with a character!"},
        {"CONST NEXT = 2", "\"NEXT\" is restriced keyword. Syntax Error "},
        {"CONST K_ = 2", "You can not use underbar at the end of name"},
        {"CONST K AS BIT = 2", "Unknown CONST Type ! "},
        {"CONST K 2", "The constant name is in incorrect format."},
        {"CONST K =", "The constant name is in incorrect format."},
        {"CONST K = A", "The constant name is in incorrect format.A"},
        {"CONST K = 1 + 2", "The constant name is in incorrect format.1 + 2"},
        {"CONST DEVICE QM520", "Syntax Error ! Wrong constant"},
        {"CONST DEVICE =", "Syntax Error ! Write device name"},
        {"CONST DEVICE = foo", "Unknown devices : FOO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        host.messages.clear();
        // The DIM in front makes A a variable, which the duplicate case and the case K = A both
        // depend on.
        EXPECT_EQ(translate({"DIM A AS BYTE", c.line}), -1);
        EXPECT_EQ(lastMessage().substr(0, c.message.size()), c.message);
    }
    host.messages.clear();
    // The second line fails as a duplicate only after its model has been applied, so the target is
    // already that of the QM620 when the error is shown.
    EXPECT_EQ(translate({"CONST DEVICE = QM520", "CONST DEVICE = QM620"}), -1);
    EXPECT_EQ(lastMessage().substr(0, 22), "Duplicate CONST DEVICE");
    EXPECT_EQ(st.target.ModelName, "QM620") << "the second model's values stay";
}

// Two names may stand for one target, as M0 shows. Lines in a block need no ALIAS and may be
// empty, and their names follow the earlier ones in the same table, so A2 is entry 3.
TEST_F(DeclarationsTest, AliasesAreCheckedAndEntered) {
    ASSERT_EQ(translate({"ALIAS M0 = MotorStatus", "ALIAS M0 = Second", "ALIASON", "P1 = A1", "", "P2 = A2",
                         "ALIASOFF", "DIM X AS BYTE"}),
              0)
        << lastMessage();
    ASSERT_EQ(st.aliases.count(), 4);
    EXPECT_EQ(st.aliases.name(0), "MOTORSTATUS");
    EXPECT_EQ(st.aliases.target(0), "M0");
    EXPECT_EQ(st.aliases.target(1), "M0");
    EXPECT_EQ(st.aliases.name(3), "A2");
    EXPECT_EQ(st.aliases.savedUserCount(), 4);
    EXPECT_TRUE(code().empty());
    // One marker before each line of the block (the empty one too) and the line after it.
    std::string asmText = file("vzcbpasm.txt");
    // Markers count from 0: 00003 is P1 = A1, 00004 the empty line, 00006 ALIASOFF and 00007 the
    // DIM. A block that skipped a marker would shift the line numbers of everything after it.
    for (const char* marker :
         {"<line> 00003\r\n<line> 00004\r\n<line> 00005\r\n<line> 00006\r\n<line> 00007\r\n"})
        EXPECT_NE(asmText.find(marker), std::string::npos) << asmText;
}

// An alias cannot be the target of another alias, nor take the name of a variable, a keyword or a
// comparison. Inside a block a remark counts as a wrong name, although an empty line is allowed. A
// block without ALIASOFF is reported at the last line of the program.
TEST_F(DeclarationsTest, AliasErrors) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
        int line;
    } cases[] = {
        {{"ALIAS M0 = A", "ALIAS A = B"}, "Duplicate Defined !", 2},
        {{"ALIAS P1 = GT"}, "Can not use this name for Alias : GT", 1},
        {{"ALIAS P1 = FOR"}, "\"FOR\" is restriced keyword. Syntax Error ", 1},
        {{"DIM X AS BYTE", "ALIAS P1 = X"}, "Duplicate Name : X", 2},
        {{"ALIAS 5 = X"}, "The constant name is in incorrect format.  Please start with a character!", 1},
        {{"ALIAS P1 X"}, "Syntax Error ! invalid name", 1},
        {{"ALIAS P1 ="}, "Syntax Error ! invalid name", 1},
        {{"ALIASON", "P1 = A", "' note", "ALIASOFF"},
         "The constant name is in incorrect format.  Please start with a character!",
         3},
        {{"ALIASON", "P1 = A"}, "Can't find ALIASOFF command !", 2},
        {{"ALIASON", "P1 = A", "ALIASOFF X"}, "Unknown KELDAR Command ! \"X\"", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        host.messages.clear();
        host.gotoLines.clear();
        EXPECT_EQ(translate(c.lines), -1);
        EXPECT_EQ(lastMessage().substr(0, c.message.size()), c.message);
        ASSERT_FALSE(host.gotoLines.empty());
        // Lines count from 1 here. In a block the number must be that of the faulty line, not of
        // the ALIASON that opened it.
        EXPECT_EQ(host.gotoLines.back(), c.line) << "the error names the block line that holds it";
    }
}

// The scan passes over what pass 2 reports as an error. USEPIN enters its third operand as a name
// for the pin, so Lamp stands for P5, and without that operand it enters nothing. EQ is left out
// as a reserved name. The remark cuts the block short: A and B are entered, C is not.
TEST_F(DeclarationsTest, AliasScanIsLenientAndLookupsFollowCase) {
    writeProgram({"ALIAS P3 = Motor", "USEPIN 5, OUT, Lamp", "USEPIN 6, OUT", "ALIAS P4 = EQ", "ALIASON",
                  "M1 = A", "M2 = B", "' note", "M3 = C", "ALIASOFF", "ALIAS MOTOR = Pump"});
    // An entry from before the scan. The count of 4 and MOTOR in first place show that the scan
    // replaces the table and does not add to it.
    st.aliases.append("OLD", "P9");
    ASSERT_TRUE(Compile::ScanAliases(st));
    ASSERT_EQ(st.aliases.count(), 4);
    EXPECT_EQ(st.aliases.name(0), "MOTOR");
    EXPECT_EQ(st.aliases.target(0), "P3");
    EXPECT_EQ(st.aliases.name(1), "LAMP");
    EXPECT_EQ(st.aliases.target(1), "P5");
    EXPECT_EQ(st.aliases.name(2), "A");
    EXPECT_EQ(st.aliases.name(3), "B");
    EXPECT_EQ(st.aliases.savedUserCount(), 4);

    std::string name = "motor";
    // The lookup by name ignores case and changes the caller's string to capitals.
    EXPECT_EQ(Compile::FindAlias(st, name), 0);
    EXPECT_EQ(name, "MOTOR");
    // The lookup by target compares the text as it stands, so a caller must pass capitals.
    EXPECT_EQ(Compile::FindAliasTarget(st, "p3"), -1);
    EXPECT_EQ(Compile::FindAliasTarget(st, "P3"), 0);
    std::string word = "dge";
    // The word is changed to capitals even when the answer is -1, so a caller that needs the
    // original spelling must keep a copy.
    EXPECT_EQ(Compile::IsCompareMnemonic(word), -1);
    EXPECT_EQ(word, "DGE");

    // A failed preprocessing leaves the table as it was.
    host.preprocessResult = "The '#include' statement is incorrect.";
    writeProgram({"ALIAS P7 = Other"});
    // The refresh preprocesses before it touches the table. On failure it returns without a
    // message, and the four old aliases stay usable.
    Compile::RefreshAliases(st);
    EXPECT_EQ(st.aliases.count(), 4);
    EXPECT_TRUE(host.messages.empty());
    // With preprocessing working again, the same program replaces all four entries by its single
    // one.
    host.preprocessResult.clear();
    Compile::RefreshAliases(st);
    ASSERT_EQ(st.aliases.count(), 1);
    EXPECT_EQ(st.aliases.name(0), "OTHER");
}

} // namespace
} // namespace kq::testing
