// Macros, conditionals, defines, includes, operators, errors and the error lines of the listing.
#include "tools/kqsingle/Assembler.h"
#include "tools/kqsingle/ObjectFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kq::assembler {
namespace {

// Assembles short AVR sources held in memory and checks what comes back: the bytes of segment 0,
// the messages, the listing and the object file form. The sources go through run(), which builds
// its own file set and options for the call, so no state passes from one test to the next. Many
// tests walk a table of cases, either comparing the code with that of a plain source or searching
// the joined messages for a piece of text. The listing test reads the listing back by position
// marker, and the object format test feeds the reader files put together byte by byte.
struct Assembled {
    AssemblyResult result;
    std::vector<std::uint8_t> code; // segment 0
};

// Assembles `main` as src/main.s90, with `others` as pairs of path and text. Paths in `others` are
// written from the same root, so a file beside the source needs the "src/" prefix. The default for
// `maxLines` is read from AssemblerOptions, so a test that does not pass it runs under the
// ordinary limit.
Assembled run(const std::string& main, const std::vector<std::pair<std::string, std::string>>& others = {},
              bool listing = false, std::size_t maxLines = AssemblerOptions{}.maxLines) {
    MemoryFileAccess files;
    // The fixed name matters to the tests in which a source includes itself with $main.s90.
    files.add("src/main.s90", main);
    for (const auto& [name, text] : others) {
        files.add(name, text);
    }
    AssemblerOptions options;
    options.sourcePath = "src/main.s90";
    options.listing = listing;
    options.maxLines = maxLines;
    Assembled a{assemble(options, files), {}};
    // Without this check, indexing segment 0 of a module that has no segments would be undefined;
    // `code` stays empty instead.
    if (!a.result.module.segments.empty()) {
        a.code = a.result.module.segments[0].bytes;
    }
    return a;
}

// Joins the messages one to a line, both as text to search and as the explanation printed when an
// expectation fails.
std::string allMessages(const AssemblyResult& r) {
    std::string all;
    for (const auto& m : r.messages) {
        all += m + "\n";
    }
    return all;
}

// The behaviour under test must give exactly the code of the same instructions written out by hand.
struct Equivalence {
    // Name of the case, shown through SCOPED_TRACE when one of its checks fails.
    const char* what;
    std::string source;
    // Assembled on its own, without the extra files, so it must not include anything.
    std::string plain;
};

// Assembles both forms of each case and compares the bytes of segment 0. `others` is passed to the
// first form alone. The ASSERT lines return from this function, so a case that does not assemble
// also ends the cases after it in the same table.
void expectEquivalent(const std::vector<Equivalence>& cases,
                      const std::vector<std::pair<std::string, std::string>>& others = {}) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = run(c.source, others);
        const auto b = run(c.plain);
        ASSERT_EQ(a.result.errorCount, 0) << allMessages(a.result);
        ASSERT_EQ(b.result.errorCount, 0) << allMessages(b.result);
        // Two empty results would compare equal, so a case that generates no code at all must fail
        // here.
        EXPECT_FALSE(b.code.empty());
        EXPECT_EQ(a.code, b.code);
    }
}

// In the sources \\1 is the C++ spelling of the macro parameter \1. For the first case, M 3 turns
// P\1 into P3, which is 7FFF0103H, and LWRD keeps 0103H of it. In the nested case OUTER 5 hands
// INNER the text 5+1, which gives LDI R17,6. The LOCAL case expands M twice: a label shared by
// both expansions would be defined twice.
TEST(AssemblerMacros, ExpandLikeTheInstructionsWrittenOut) {
    expectEquivalent({
        {"parameters pasted into names",
         "P3 EQU 7FFF0103H\nPI3 EQU 7FFF0203H\nM MACRO\n LDS R17,LWRD P\\1\n LDS R18,LWRD PI\\1\n ENDM\n M "
         "3\n",
         " LDS R17,0103H\n LDS R18,0203H\n"},
        {"parameter used as mnemonic and all six parameters",
         "M MACRO\n \\1 \\2,\\3\n \\4 \\5,\\6\n ENDM\n M ADD,R1,R2,LDI,R16,7\n", " ADD R1,R2\n LDI R16,7\n"},
        {"parameter used as a label", "M MACRO\n\\1\n RJMP \\1\n ENDM\n NOP\n M HERE\n",
         " NOP\nHERE\n RJMP HERE\n"},
        {"LOCAL labels are private to each expansion",
         "M MACRO\n LOCAL M_Q\n SBRS R16,7\n RJMP M_Q\n INC R17\nM_Q\n ENDM\n M\n M\n",
         " SBRS R16,7\n RJMP A1\n INC R17\nA1\n SBRS R16,7\n RJMP A2\n INC R17\nA2\n"},
        {"EXITM ends the expansion, also inside IF",
         "M MACRO\n IF \\1 = 0\n NOP\n EXITM\n ENDIF\n INC R16\n ENDM\n M 0\n M 1\n NOP\n",
         " NOP\n INC R16\n NOP\n"},
        {"nested calls pass parameters through",
         "INNER MACRO\n LDI \\1,\\2\n ENDM\nOUTER MACRO\n INNER R16,\\1\n INNER R17,\\1+1\n ENDM\n OUTER 5\n",
         " LDI R16,5\n LDI R17,6\n"},
        {"missing parameters are empty; comments do not reach parameters",
         "M MACRO\n LDI R16,\\1\\2\n ENDM\n M 12 ; \\2 is empty\n", " LDI R16,12\n"},
        {"a label on the call line takes the address of the expansion",
         "M MACRO\n NOP\n ENDM\n NOP\nL1 M\n RJMP L1\n", " NOP\nL1 NOP\n RJMP L1\n"},
        {"a macro named like an instruction replaces it", "NOP MACRO\n ENDM\n NOP\n INC R16\n NOP\n",
         " INC R16\n"},
    });
}

// In the first case both DEVICEMODEL = 21 and DEVICEMODEL > 20 hold, so the result 2 shows that
// the earlier branch wins. In the constant or memory case 1234 is 04D2H, hence LOW 210 and HIGH 4,
// while D5 is not below 7FFF0000H and is loaded from 2010H and 2011H. The last case has a missing
// include and a second value for Q in the false branch; carrying them out would break it.
TEST(AssemblerConditionals, ChooseTheRightBranch) {
    expectEquivalent({
        {"IF/ELSEIF/ELSE picks the first true branch",
         "#define DEVICEMODEL 21\n IF (DEVICEMODEL = 3) OR (DEVICEMODEL = 4)\n LDI R16,1\n ELSEIF "
         "DEVICEMODEL = 21\n"
         " LDI R16,2\n ELSEIF DEVICEMODEL > 20\n LDI R16,3\n ELSE\n LDI R16,4\n ENDIF\n",
         " LDI R16,2\n"},
        {"ELSE when nothing matched; nested IF inside a false branch is skipped whole",
         "X EQU 7\n IF X < 5\n IF X = 7\n LDI R16,1\n ELSE\n LDI R16,2\n ENDIF\n ELSE\n LDI R16,3\n ENDIF\n",
         " LDI R16,3\n"},
        {"string comparison of a parameter selects the macro form",
         "C MACRO\n IF \"\\1\" = \"EQ\"\n LDI R16,1\n ELSEIF \"\\1\" = \"NE\"\n LDI R16,2\n ELSE\n LDS "
         "R16,LWRD \\1\n"
         " ENDIF\n ENDM\nP0 EQU 7FFF0010H\n C EQ\n C NE\n C P0\n",
         " LDI R16,1\n LDI R16,2\n LDS R16,10H\n"},
        {"constant or memory operand told apart by value",
         "W MACRO\n IF \\1 < 7FFF0000H\n LDI R17,LOW(\\1)\n LDI R18,HIGH(\\1)\n ELSE\n LDS R17,LWRD \\1\n"
         " LDS R18,LWRD (\\1+1)\n ENDIF\n ENDM\nD5 EQU 7FFF2010H\n W 1234\n W D5\n",
         " LDI R17,210\n LDI R18,4\n LDS R17,2010H\n LDS R18,2011H\n"},
        {"directives in a false branch are not carried out",
         " IF 0\n#define R R20\nQ EQU 1\n$nofile.inc\n ENDIF\nQ EQU 2\n LDI R16,Q\n", " LDI R16,2\n"},
    });
}

// The order of replacement shows in the PORTB case: PUT B,B first expands to OUT PORTB,B, and then
// the lone B becomes R18. Replacing B before the expansion would have made the name PORTR18. In
// the first case F is a define, yet 0FFH stays 255 and 'F' stays 70.
TEST(AssemblerDefines, ReplaceWholeWordsAfterMacroExpansion) {
    expectEquivalent({
        {"whole words only, not inside strings or numbers",
         "#define A R17\n#define F R22\nAB EQU 3\n LDI A,AB\n LDI F,0FFH\n DB \"A\",'F',0\n",
         " LDI R17,3\n LDI R22,255\n DB 65,70,0\n"},
        {"a parameter pasted into a name is not replaced",
         "#define B R18\nPORTB VAR 05H\nPUT MACRO\n OUT PORT\\1,\\2\n ENDM\n PUT B,B\n", " OUT 5,R18\n"},
        {"defines may use defines; #undef ends one",
         "#define NOW R16\n#define RESULT NOW\n SBRS RESULT,7\n#undef RESULT\nRESULT EQU 3\n LDI "
         "NOW,RESULT\n",
         " SBRS R16,7\n LDI R16,3\n"},
        {"a define made by a macro holds for the lines after it",
         "DEFCON MACRO\n#define \\1 \\2\n ENDM\n DEFCON K5,100\n LDI R16,K5\n", " LDI R16,100\n"},
    });
}

TEST(AssemblerIncludes, ReadFilesBesideTheSourceInAnyLetterCase) {
    // The main source asks for qx4mac.inc in small letters while the file is stored as QX4MAC.INC,
    // and that file in turn includes one from a subfolder.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"src/QX4MAC.INC", "TWO MACRO\n NOP\n NOP\n ENDM\n$sub/inner.inc\n"},
        {"src/sub/inner.inc", "K EQU 9\n"},
        {"src/KLOUT2.$$$", " TWO\n LDI R16,K\n"},
    };
    // PLC_MACRO starts in the first column and adds no code. The NOP after END is missing from the
    // plain form, since assembly stops at END.
    expectEquivalent({{"$file includes, nested and named in another case",
                       " NAME X\n$qx4mac.inc\nPLC_MACRO\n$KLOUT2.$$$\n RET\n END\n NOP\n",
                       " NOP\n NOP\n LDI R16,9\n RET\n"}},
                     files);
    // A missing include counts as one error, and its message has to name the file that was asked
    // for.
    const auto missing = run("$none.inc\n");
    EXPECT_EQ(missing.result.errorCount, 1);
    EXPECT_NE(allMessages(missing.result).find("none.inc"), std::string::npos);
}

// Each expression is assembled as the operand of a DW, so what is checked is the 16-bit word that
// reaches the code, not the full value inside the assembler. 10-20 is therefore expected as FFF6H.
// The case 1 SHL 4 + 1 expects 32, because the addition binds tighter than the shift; the other
// order would give 17.
TEST(AssemblerExpressions, OperatorsGiveTheirArithmetic) {
    struct Case {
        const char* expr;
        std::int64_t expected;
    };
    // Has a different value in every byte, so LOW (5CH), HIGH (2AH), LWRD (2A5CH) and HWRD (7FFFH)
    // cannot be mistaken for one another.
    const std::int64_t v = 0x7FFF2A5C;
    const Case cases[] = {
        {"LOW 7FFF2A5CH", v & 0xFF},
        {"HIGH(7FFF2A5CH)", (v >> 8) & 0xFF},
        {"LWRD 7FFF2A5CH", v & 0xFFFF},
        {"HWRD(7FFF2A5CH)", (v >> 16) & 0xFFFF},
        {"2+3*4", 2 + 3 * 4},
        {"(2+3)*4", (2 + 3) * 4},
        {"100/7", 100 / 7},
        {"100 MOD 7", 100 % 7},
        {"10-20", (10 - 20) & 0xFFFF},
        {"1 SHL 4 + 1", 1 << 5},
        {"5 > 3", 1},
        {"5 <= 3", 0},
        {"5 <> 3", 1},
        {"2 = 2 AND 3 = 4", 0},
        {"(2 = 2) OR (3 = 4)", 1},
        {"0F0H AND 3CH", 0xF0 & 0x3C},
        {"0F0H OR 0FH", 0xF0 | 0x0F},
        {"1010B", 10},
        {"0x1F", 31},
        {"'A'", 65},
        {"~0 AND 0FFH", 0xFF},
        {"-1 AND 0FFFFH", 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        const auto a = run(std::string(" DW ") + c.expr + "\n");
        ASSERT_EQ(a.result.errorCount, 0) << allMessages(a.result);
        ASSERT_EQ(a.code.size(), 2u);
        // The word is stored low byte first. The expected value is cut to 16 bits because the
        // table holds it as a wider number.
        EXPECT_EQ(a.code[0] | (a.code[1] << 8), c.expected & 0xFFFF);
    }
}

// Labels count words while `code` is indexed in bytes, so an index here is twice the word address.
// RJMP is word 0, EARLY word 1 and LATER word 20H. COUNT is defined after the LDI that uses it,
// and LATER after the jump to it.
TEST(AssemblerLayout, LabelsAreWordAddressesAndForwardReferencesResolve) {
    const auto a =
        run(" RSEG CODE\n RJMP LATER\nEARLY DB 1,2,3\n ORG 20H\nLATER\nV EQU LATER-EARLY\n DW EARLY,V\n"
            " LDI R16,COUNT\nCOUNT EQU 3\n");
    ASSERT_EQ(a.result.errorCount, 0) << allMessages(a.result);
    // Word 20H begins at byte 40H; two DW words and one LDI add 6 bytes, which makes 46H.
    ASSERT_EQ(a.code.size(), 0x20u * 2 + 6);
    EXPECT_EQ(a.code[0] | (a.code[1] << 8), 0xC000 | (0x20 - 1)); // RJMP forward over the gap
    EXPECT_EQ(a.code[5], 0);                                      // DB padded to a whole word
    // V is the distance between two labels of one segment, 20H - 1 = 1FH, so it is known without
    // the linker and needs no relocation.
    EXPECT_EQ(a.code[0x42] | (a.code[0x43] << 8), 0x20 - 1);
    EXPECT_EQ(a.code[0x44] | (a.code[0x45] << 8), 0xE003); // LDI R16,3
    // Absolute uses of a label are left to the linker: EARLY is word 1 of the segment.
    ASSERT_EQ(a.result.module.relocations.size(), 1u);
    const auto& r = a.result.module.relocations[0];
    EXPECT_EQ(r.field, Field::Data16);
    // The relocation offset is in bytes: the DW at word 20H lies at byte 40H.
    EXPECT_EQ(r.offset, 0x40u);
    std::string error;
    // Plays the part of the linker: the lookup answers 6000H for whatever item it is asked about,
    // here the base of the segment, and the expression adds the word address of EARLY to give
    // 6001H.
    const auto placed = evaluateRpn(
        r.expression, [](const RpnItem&) { return std::optional<Value>(Value::absolute(0x6000)); }, error);
    ASSERT_TRUE(placed && placed->isAbsolute()) << error;
    EXPECT_EQ(placed->number, 0x6000 + 1);
}

// The expected text is a fragment of the message, and the error count is a lower bound, so a
// source may report more than the error it is listed for. LDI takes R16 to R31, which is why R5 is
// refused. BREQ reaches at most 63 words forward, less than the gap left by DS 200. An IF must be
// decided when it is read, so a label defined further down does not count as known.
TEST(AssemblerErrors, AreReportedAndNeverSilent) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {" LDI R16,NOWHERE\n", "Undefined symbol: NOWHERE"},
        {" LDI R5,1\n", "Register not allowed"},
        {" LDI R16,256\n", "out of range"},
        {"L NOP\nL NOP\n", "Duplicate label"},
        {" BREQ FAR\n DS 200\nFAR\n", "Branch distance out of range"},
        {" FROB R1\n", "Unknown instruction"},
        {" IF 1\n NOP\n", "IF without ENDIF"},
        {" ENDIF\n", "ENDIF without IF"},
        {"M MACRO\n NOP\n", "without ENDM"},
        {"M MACRO\n M\n ENDM\n M\n", "nested too deeply"},
        {"$main.s90\n", "nested too deeply"},
        {" IF LATER\n ENDIF\nLATER\n", "Undefined symbol: LATER"},
        {" ADD R1\n", "takes 2 operands"},
        {" LD R1,Q\n", "Pointer expected"},
        {" SBI LABEL,1\nLABEL\n", "code address is not allowed"},
        {" DW 1/0\n", "Division by zero"},
        {" ORG 7FFFFFFFH\n", "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const auto a = run(c.source);
        EXPECT_GE(a.result.errorCount, 1);
        EXPECT_NE(allMessages(a.result).find(c.message), std::string::npos) << allMessages(a.result);
    }
}

// A macro or a file that calls itself twice, or expansions that multiply without recursing, would go on
// for 2^depth branches with an error at the end of each: the first limit stops the whole run, once.
TEST(AssemblerLimits, RunawayExpansionStopsAtTheFirstLimitWithOneError) {
    // Macros A1 to A39 each call the next one twice and A40 holds a NOP, so a full expansion would
    // have 2^39 of them. No macro calls itself and the nesting is 40 deep, which leaves the line
    // limit to stop the run.
    std::string multiplying;
    for (int k = 1; k < 40; ++k) {
        multiplying += "A" + std::to_string(k) + " MACRO\n A" + std::to_string(k + 1) + "\n A" +
                       std::to_string(k + 1) + "\n ENDM\n";
    }
    multiplying += "A40 MACRO\n NOP\n ENDM\n A1\n";
    // Each line is an error of its own, 5000 in all, so the limit on errors is reached without
    // includes or macros.
    std::string manyErrors;
    for (int i = 0; i < 5000; ++i) {
        manyErrors += " FROB R1\n";
    }
    struct Case {
        std::string source;
        const char* message;
    };
    const Case cases[] = {
        {"M MACRO\n M\n M\n ENDM\n M\n", "Macro calls nested too deeply: M"},
        {"$main.s90\n$main.s90\n NOP\n", "Includes nested too deeply"},
        {multiplying, "Source too large after includes and macro expansion: over 100000 lines"},
        {manyErrors, "Too many errors"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The limit of 100000 lines is passed explicitly because the expected message quotes it.
        // The listing is switched on so that its size can be checked as well.
        const auto a = run(c.source, {}, true, 100000);
        const std::string all = allMessages(a.result);
        // Must come before the next check: calling back() on an empty vector is undefined.
        ASSERT_FALSE(a.result.messages.empty());
        // The limit has to be the last message, which shows that nothing more was reported after
        // it.
        EXPECT_NE(a.result.messages.back().find(c.message), std::string::npos) << a.result.messages.back();
        // The first and last occurrence coincide when the text appears once. They are also equal
        // when it is absent, so this check relies on the one above to prove that it is there.
        EXPECT_EQ(all.find(c.message), all.rfind(c.message)) << "reported more than once";
        // Without a stop, the source with 5000 bad lines would go far past this bound.
        EXPECT_LE(a.result.errorCount, 1001);
        EXPECT_LT(a.result.listing.size(), 100000u * 200);
    }
}

// A module name is one word: the object file names its module by it.
TEST(AssemblerErrors, AModuleNameWithABlankIsRefused) {
    const auto a = run(" NAME A B\n RSEG X\n NOP\n");
    EXPECT_EQ(a.result.errorCount, 1);
    EXPECT_NE(allMessages(a.result).find("Module name must be one word: A B"), std::string::npos)
        << allMessages(a.result);
    // The same source with a one-word name assembles, so the error above comes from the blank.
    EXPECT_EQ(run(" NAME AB\n RSEG X\n NOP\n").result.errorCount, 0);
}

// What the ladder compiler reads back: the first line with a position marker and the two lines after.
struct MarkedError {
    // Stays false when no line has a marker; the three strings are then empty.
    bool found = false;
    std::string line, next1, next2;
};

// Stops at the first marker line, so a marker on an earlier line would hide the real error. Two
// spellings are recognised, __Pos and __POS. When the listing ends right after the marker, the
// following lines remain empty.
MarkedError readLikeTheLadderCompiler(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    MarkedError m;
    while (std::getline(in, line)) {
        if (line.find("__Pos") != std::string::npos || line.find("__POS") != std::string::npos) {
            m.found = true;
            m.line = line;
            std::getline(in, m.next1);
            std::getline(in, m.next2);
            return m;
        }
    }
    return m;
}

// Counts lines rather than markers: a line holding two of them adds one.
int markerLines(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        n += (line.find("__Pos") != std::string::npos || line.find("__POS") != std::string::npos) ? 1 : 0;
    }
    return n;
}

// Each case puts a different instruction list into KLOUT2.$$$ while the main source and the macros
// stay the same. The list lines carry their position in a comment, and such a line may appear in
// the listing only when it failed, followed by the message and then by the place in the file.
TEST(AssemblerListing, ShowsOnlyTheFailingInstructionLineWithItsErrorText) {
    const std::string core =
        " NAME KELDAR_LADDER\n COL 150\n LSTMAC+\n$QX4MAC.INC\n RSEG MAINPROG\nPLC_MACRO\n"
        "$KLOUT2.$$$\n RET\n END\n";
    // The operand and bit number are used inside the expansion, so LOAD P0,9 fails at the SBRS
    // line of the macro. The listing must still show the call, since that line holds the marker.
    const std::string macros =
        "LOAD MACRO\n LOCAL M_Q\n LDS R17,LWRD \\1\n SBRS R17,\\2\n RJMP M_Q\nM_Q\n ENDM\n";
    const std::string tables = "P0 EQU 7FFF0100H\n";
    struct Case {
        const char* what;
        std::string list;
        std::string failing; // "" when the list assembles
        std::string message;
    };
    const Case cases[] = {
        {"clean list", " LOAD P0,1 ; __Pos 0000 0001\n LOAD P0,2 ; __Pos 0001 0001\n", "", ""},
        {"undefined relay inside the expansion",
         " LOAD P0,1 ; __Pos 0000 0001\n LOAD PX9,2 ; __Pos 0003 0002\n LOAD P0,3 ; __Pos 0004 0002\n",
         " LOAD PX9,2 ; __Pos 0003 0002", "Undefined symbol: PX9"},
        {"upper-case marker of a bad bit number",
         " LOAD P0,1 ; __Pos 0000 0001\n LOAD P0,9 ; __POS 0002 0005\n", " LOAD P0,9 ; __POS 0002 0005",
         "out of range"},
        {"unknown instruction", " LOAD P0,1 ; __Pos 0000 0001\n WFOO P0 ; __Pos 0007 0003\n",
         " WFOO P0 ; __Pos 0007 0003", "Unknown instruction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a =
            run(core + "", {{"src/QX4MAC.INC", tables + macros}, {"src/KLOUT2.$$$", c.list}}, true);
        const auto& listing = a.result.listing;
        const auto m = readLikeTheLadderCompiler(listing);
        if (c.failing.empty()) {
            EXPECT_EQ(a.result.errorCount, 0) << listing;
            // The list has markers on both of its lines, so finding none shows that included lines
            // without errors stay out of the listing.
            EXPECT_FALSE(m.found) << listing;
            EXPECT_NE(listing.find("PLC_MACRO"), std::string::npos); // the main source is listed
            continue;
        }
        EXPECT_EQ(a.result.errorCount, 1) << listing;
        ASSERT_TRUE(m.found) << listing;
        // The reader takes the first marker it meets, so neither the correct lines of the list nor
        // a repeat of the failing one may add another.
        EXPECT_EQ(markerLines(listing), 1) << listing;
        // The marker line ends in the source line as written, so the column and row read back.
        EXPECT_EQ(m.line.substr(m.line.size() - c.failing.size()), c.failing);
        EXPECT_NE(m.next1.find(c.message), std::string::npos) << m.next1;
        EXPECT_NE(m.next2.find("KLOUT2.$$$ line"), std::string::npos) << m.next2;
        // Looks for the start common to both spellings, so even part of a marker copied into the
        // message or the place line is caught.
        EXPECT_EQ(m.next1.find("__P"), std::string::npos);
        EXPECT_EQ(m.next2.find("__P"), std::string::npos);
    }
}

// An object file built by hand, record by record, to damage one field at a time.
struct ObjectBytes {
    // Begins with the header line, so a chain of calls appends the fields in file order. The calls
    // return the same object, which is what lets them be chained.
    std::string bytes = "KQOBJ 2\n";
    ObjectBytes& u8(unsigned v) {
        bytes += static_cast<char>(v);
        return *this;
    }
    // Writes the low byte first: 4 becomes 04 00 00 00.
    ObjectBytes& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    // Low half first, then the high half. The value is made unsigned before the shift so that a
    // negative number is split by its bit pattern.
    ObjectBytes& i64(std::int64_t v) {
        u32(static_cast<std::uint32_t>(v));
        return u32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
    }
    // The length goes first and no terminator follows, so "A" is 01 00 00 00 41 and a string may
    // contain blanks or zero bytes.
    ObjectBytes& str(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes += s;
        return *this;
    }
    // Module "M" with one segment "A" of four bytes, and `relocations` as the relocation count.
    static ObjectBytes oneSegment(std::uint32_t relocations) {
        ObjectBytes o;
        // Module name, segment count, segment name, segment size, then the bytes themselves. The
        // zeros are built with a count because a literal would end at the first of them.
        o.str("M").u32(1).str("A").u32(4).bytes += std::string(4, '\0');
        // The count is written as given, whether or not that many records follow; a damaged file
        // can thus promise more than it holds.
        o.u32(relocations);
        return o;
    }
    ObjectBytes& end() {
        bytes += "KQEND\n";
        return *this;
    }
};

TEST(ObjectFileFormat, RoundTripsAndRejectsDamage) {
    // L is used by a JMP, by an LDI of one byte and by a DW, so the module holds relocations of
    // different fields, and the second segment tests that more than one is kept.
    const auto a = run(" RSEG MAINPROG\n JMP L\n LDI R30,LOW(L*2)\nL DW L\n RSEG OTHER\n NOP\n");
    ASSERT_EQ(a.result.errorCount, 0) << allMessages(a.result);
    const std::string object = writeObject(a.result.module);
    std::string error;
    const auto back = readObject(object, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->segments.size(), 2u);
    EXPECT_EQ(back->segments[0].bytes, a.result.module.segments[0].bytes);
    // Has to stop the test on a mismatch, as the loop below indexes both lists with one counter.
    ASSERT_EQ(back->relocations.size(), a.result.module.relocations.size());
    for (std::size_t i = 0; i < back->relocations.size(); ++i) {
        EXPECT_EQ(back->relocations[i].expression, a.result.module.relocations[i].expression);
        EXPECT_EQ(back->relocations[i].offset, a.result.module.relocations[i].offset);
        EXPECT_EQ(back->relocations[i].field, a.result.module.relocations[i].field);
        EXPECT_EQ(back->relocations[i].where, a.result.module.relocations[i].where);
    }
    // A name taken from a file name may hold a blank; it reads back as written.
    ObjectModule named = a.result.module;
    named.name = "my program";
    const auto namedBack = readObject(writeObject(named), error);
    ASSERT_TRUE(namedBack) << error;
    EXPECT_EQ(namedBack->name, "my program");
    // The hand-made file is well formed as it stands: each damaged one below differs in one field.
    ASSERT_TRUE(readObject(
        ObjectBytes::oneSegment(1).u32(0).u32(0).u8(0).u32(1).u8(0).i64(5).str("x").end().bytes, error))
        << error;
    // These are the numbers as they stand in the file, written out by hand. Field codes and item
    // codes are separate sets, so kImm8 and kPush may both be 0. If the numbering of the format
    // changes, these must follow, or the cases below no longer show the damage they are named for.
    constexpr unsigned kAbs22 = 5, kImm8 = 0, kPush = 0, kSegmentBase = 1, kSymbol = 2, kLow = 24;
    // A relocation record is segment, offset, field, item count, items and the place string. In
    // "field past the end" a 4-byte field starts at offset 2 of a 4-byte segment and would end at
    // 6. In "item count wraps" adding 1 to FFFFFFFFH in 32 bits gives 0, so a size check done that
    // way would pass. "Cut before the end mark" drops just the final newline.
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", object.substr(0, object.size() / 2)},
        {"cut before the end mark", object.substr(0, object.size() - 1)},
        {"bytes after the end mark", object + "x"},
        {"field past the end",
         ObjectBytes::oneSegment(1).u32(0).u32(2).u8(kAbs22).u32(0).str("x").end().bytes},
        {"unknown field", ObjectBytes::oneSegment(1).u32(0).u32(0).u8(99).u32(0).str("x").end().bytes},
        {"unknown segment", ObjectBytes::oneSegment(1)
                                .u32(0)
                                .u32(0)
                                .u8(kImm8)
                                .u32(2)
                                .u8(kSegmentBase)
                                .i64(7)
                                .u8(kLow)
                                .str("x")
                                .end()
                                .bytes},
        {"symbol item",
         ObjectBytes::oneSegment(1).u32(0).u32(0).u8(kImm8).u32(1).u8(kSymbol).str("x").end().bytes},
        {"item count wraps",
         ObjectBytes::oneSegment(1).u32(0).u32(0).u8(kImm8).u32(0xFFFFFFFF).u8(kPush).end().bytes},
        {"item count too large", ObjectBytes::oneSegment(1)
                                     .u32(0)
                                     .u32(0)
                                     .u8(kImm8)
                                     .u32(0xFFFFFFFE)
                                     .u8(kPush)
                                     .i64(1)
                                     .str("x")
                                     .end()
                                     .bytes},
        {"relocation count too large", ObjectBytes::oneSegment(0xFFFFFFFF).end().bytes},
        {"segment count too large", ObjectBytes().str("M").u32(0xFFFFFFFF).end().bytes},
        {"absurd segment size", ObjectBytes().str("M").u32(1).str("A").u32(0xFFFFFFF0).end().bytes},
        {"name longer than the file", ObjectBytes().u32(0xFFFFFFFF).end().bytes},
        {"the older text form", "KQOBJ 1\nMODULE M\nEND\n"},
        {"a build file blanked by the IDE", " \r\n"},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        // Fresh for every case, so text left by an earlier one cannot satisfy the check on the
        // message.
        std::string e;
        EXPECT_FALSE(readObject(bytes, e));
        // Searching backwards from position 0 tests for a prefix: the message must begin with this
        // text, not merely contain it.
        EXPECT_EQ(e.rfind("Bad object file: ", 0), 0u) << e;
    }
}

} // namespace
} // namespace kq::assembler
