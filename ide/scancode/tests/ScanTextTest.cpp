// The generated macro library and core: their fixed form, their order and the device-code selection.
#include "ide/scancode/MkCore.h"
#include "ide/scancode/MkOrg.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace kq::scancode::test {
namespace {

// Splits at CR LF pairs and keeps empty lines: "A\r\n\r\nB\r\n" gives "A", "" and "B". Text after
// the last pair is left out of the result and fails the check at the end, but the lines found so
// far are still returned.
std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, p - from));
        from = p + 2;
    }
    EXPECT_EQ(from, text.size()) << "text after the last line end";
    return lines;
}

// A failed ASSERT leaves only this helper, so the calling test goes on with its own checks. CR and
// LF are each tested for their partner, which makes every line end a full pair.
void expectPlainAscii(const std::string& text) {
    EXPECT_EQ(text.find('\t'), std::string::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and slip through the
        // comparison below, hence the unsigned copy.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        ASSERT_LT(c, 0x80) << "at " << i;
        if (c == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
        }
    }
}

TEST(MacroLibrary, HoldsTheMacrosInTheirFixedOrder) {
    const std::string order = "GOTO LOOP STARTLD SAVECNT NOP LABEL DEFCON CALLS TND SBRT ENDMAIN CMPSET "
                              "DCMPSET CMPEQ DCMPEQ CMPNE DCMPNE "
                              "CMPGT DCMPGT CMPGE DCMPGE CMPLT DCMPLT CMPLE DCMPLE LOAD LOADN IOR IORN AN "
                              "ANN ORLOAD ANDLOAD NT PUSHS "
                              "READS POPS MCS SLOAD SLOADN SAN SANN SIOR SIORN STEPOUT STEPSET SETOUT RSTOUT "
                              "OT TON TAON TMON TAMON TOFF "
                              "TAOFF DF DFN RSTCNT CTU CTD KCTU KCTD MOVE ISWMOV IDWMOV IXWMOV WMOV DWMOV "
                              "WINC DWINC WDEC DWDEC WNEG DWNEG "
                              "WINV DWINV WLOGICAL DWLOGICAL WAND DWAND WOR DWOR WXOR DWXOR WADD DWADD WSUB "
                              "DWSUB WCMP DWCMP FMOV GMOV WROL "
                              "DWROL WROR DWROR WRCL DWRCL WRCR DWRCR WMUL DWMUL WDIV DWDIV WXCHG DWXCHG "
                              "INTON DIST UNIT DECO ENCO SEG BSHR "
                              "BSHL DBSHR DBSHL WSHR WSHL WBCD WBIN WBCNT DWBCNT";
    std::vector<std::string> expected;
    std::istringstream in(order);
    for (std::string w; in >> w;) {
        expected.push_back(w);
    }
    // Checks the list written in this test, so that an entry lost while editing it shows up here
    // before the two comparisons.
    ASSERT_EQ(expected.size(), 122u);
    EXPECT_EQ(MkOrg::MacroNames(), expected);

    // The names as the file defines them, head lines in column 1.
    const std::string& text = MkOrg::MacroLibraryText();
    std::vector<std::string> defined;
    for (const std::string& line : splitCrLf(text)) {
        std::istringstream f(line);
        std::string name, word;
        // A definition needs its name in column 1 and MACRO as the second word. Repeated names are
        // kept, so a macro defined twice makes the comparison fail just as a wrong order does.
        if (!line.empty() && line[0] != ' ' && f >> name >> word && word == "MACRO") {
            defined.push_back(name);
        }
    }
    EXPECT_EQ(defined, expected);
}

// Walks the lines with one flag for being inside a definition. Definitions may not nest, only
// blank lines may stand between them, and the last one must be closed.
TEST(MacroLibrary, IsPlainTextWithEveryLineInsideADefinition) {
    const std::string& text = MkOrg::MacroLibraryText();
    expectPlainAscii(text);
    const auto lines = splitCrLf(text);
    ASSERT_GT(lines.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(lines[static_cast<std::size_t>(i)].empty());
    }
    EXPECT_EQ(lines.back(), " ENDM");
    bool inside = false;
    std::set<std::string> locals;
    // Only targets that begin with M_ are taken as internal labels; jumps and calls to other names
    // are not checked.
    const std::regex jump(R"((RJMP|JMP|BR[A-Z]+|RCALL)\s+(M_[A-Z0-9_]+))");
    for (const std::string& line : lines) {
        if (line.find(" MACRO") != std::string::npos && line[0] != ' ') {
            EXPECT_FALSE(inside) << line;
            inside = true;
            locals.clear();
            continue;
        }
        if (line == " ENDM") {
            EXPECT_TRUE(inside);
            inside = false;
            continue;
        }
        if (!inside) {
            EXPECT_TRUE(line.find_first_not_of(' ') == std::string::npos) << "outside a definition: " << line;
            continue;
        }
        // The names start after the seven characters of the prefix and are split at commas without
        // trimming, so they must follow one another without spaces. The LOCAL line must also come
        // before the first jump that uses one of its names.
        if (line.rfind(" LOCAL ", 0) == 0) {
            std::istringstream f(line.substr(7));
            for (std::string name; std::getline(f, name, ',');) {
                locals.insert(name);
            }
        }
        // Every internal jump target is local to the expansion.
        std::smatch m;
        // A label that is not local would be defined again by the second use of the macro in a
        // program, and the assembler would reject it.
        if (std::regex_search(line, m, jump)) {
            EXPECT_TRUE(locals.count(m[2].str())) << line;
        }
    }
    EXPECT_FALSE(inside);
}

TEST(GeneratedFiles, AreWrittenIdenticallyEveryTime) {
    kq::testing::TempDir a;
    kq::testing::TempDir b;
    MkOrg::WriteMacroLibrary(a.path());
    MkCore::WriteLadderCore(a.path());
    MkOrg::WriteMacroLibrary(b.path());
    MkCore::WriteLadderCore(b.path());
    EXPECT_EQ(a.read("QX4MAC.INC"), MkOrg::MacroLibraryText());
    EXPECT_EQ(a.read("klcore1.s90"), MkCore::LadderCoreText());
    EXPECT_EQ(a.read("QX4MAC.INC"), b.read("QX4MAC.INC"));
    EXPECT_EQ(a.read("klcore1.s90"), b.read("klcore1.s90"));
    // An old file is replaced whole.
    a.write("QX4MAC.INC", std::string(100000, 'x'));
    // A writer that appended, or that did not truncate a longer file, would leave some of the x
    // characters behind and fail the comparison.
    MkOrg::WriteMacroLibrary(a.path());
    EXPECT_EQ(a.read("QX4MAC.INC"), MkOrg::MacroLibraryText());
    // A folder that cannot be written to is not reported and throws nothing.
    EXPECT_NO_THROW(MkOrg::WriteMacroLibrary(a.path() / "missing"));
    // The missing folder must not be created either, as the last check shows.
    EXPECT_NO_THROW(MkCore::WriteLadderCore(a.path() / "missing"));
    EXPECT_FALSE(a.exists("missing"));
}

TEST(LadderCore, HasItsFixedLayout) {
    const std::string& text = MkCore::LadderCoreText();
    expectPlainAscii(text);
    const auto lines = splitCrLf(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], " NAME KELDAR_LADDER");
    EXPECT_EQ(lines[1], " COL 150");
    EXPECT_EQ(lines[2], " LSTMAC+");
    EXPECT_EQ(lines.back(), " END");
    // Counting whole lines catches both a lost include and a doubled one.
    for (const char* include : {"$VRLDREN.$$$", "$QX4MAC.INC", "$KLOUT2.$$$"}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(include)), 1) << include;
    }
    // A line that is not found yields the number of lines, which is past every valid index. The
    // bound on seg + 2 therefore fails for a missing segment line before the vector is read.
    auto index = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    // The entries are the first code of the segment: the scan at offset 0, the timer at 4.
    const auto seg = index(" RSEG MAINPROG");
    ASSERT_LT(static_cast<std::size_t>(seg + 2), lines.size());
    // JMP takes four bytes on the AVR, which puts the second entry at offset 4. A two-byte RJMP
    // here would move it to offset 2.
    EXPECT_EQ(lines[static_cast<std::size_t>(seg + 1)], " JMP MAIN_LOOP");
    EXPECT_EQ(lines[static_cast<std::size_t>(seg + 2)], " JMP TIMER_COUNT");
    EXPECT_LT(index("$VRLDREN.$$$"), index("$QX4MAC.INC"));
    EXPECT_LT(index("$QX4MAC.INC"), seg);
    // The included text stands between the label and its RET, so it forms the whole body of the
    // routine PLC_MACRO.
    EXPECT_EQ(index("$KLOUT2.$$$"), index("PLC_MACRO:") + 1);
    EXPECT_EQ(lines[static_cast<std::size_t>(index("$KLOUT2.$$$") + 1)], " RET");
    for (const char* routine :
         {"OUTPUT_REFLASH:", "INPUT_REFLASH:", "DF_SUB:", "DFN_SUB:", "CTU_SUB:", "CTD_SUB:", "BIN2BCD:",
          "TIMER_COUNT:", "ALLOUTPUTOFF:", "SPECIAL_RELAY:", "FIRST_FLAG:", "FPM_CLEAR:", "XB_SETALL:",
          "INPUT_FORCE:", "OUTPUT_FORCE:", "MAIN_LOOP:"}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(routine)), 1) << routine;
    }
}

// Collects each number that follows "DEVICEMODEL = ", spaced exactly like that, so a condition
// naming codes 3 and 11 gives {3, 11}. A line without such a test gives an empty set.
std::set<int> codesOf(const std::string& condition) {
    std::set<int> codes;
    const std::regex code(R"(DEVICEMODEL = (\d+))");
    for (auto it = std::sregex_iterator(condition.begin(), condition.end(), code);
         it != std::sregex_iterator(); ++it) {
        codes.insert(std::stoi((*it)[1].str()));
    }
    return codes;
}

// The device-code conditions of the top-level IF/ELSEIF chain that follows the line `after`.
std::vector<std::set<int>> branchesAfter(const std::vector<std::string>& lines, const std::string& after) {
    std::vector<std::set<int>> branches;
    // The line must be present, because the loop steps past it before its first test against the
    // end.
    auto it = std::find(lines.begin(), lines.end(), after);
    // The depth counts open IF blocks. Conditions are recorded only for the outermost chain, so
    // tests nested inside a branch do not appear as branches of their own.
    int depth = 0;
    for (++it; it != lines.end(); ++it) {
        const std::string& l = *it;
        if (l.rfind(" IF ", 0) == 0) {
            if (depth == 0) {
                branches.push_back(codesOf(l));
            }
            ++depth;
        } else if (l.rfind(" ELSEIF ", 0) == 0 && depth == 1) {
            branches.push_back(codesOf(l));
        } else if (l == " ENDIF" && --depth == 0) {
            // The ENDIF that brings the depth back to 0 closes the chain, and later chains are not
            // read. The depth is lowered only on ENDIF lines, since the text comparison comes
            // first.
            break;
        }
    }
    return branches;
}

TEST(LadderCore, EachDeviceCodeSelectsOneMapTableAndBranch) {
    const auto lines = splitCrLf(MkCore::LadderCoreText());
    // Maps each device code to the one table it must include; several codes share a table.
    const std::map<int, std::string> tables{{0, "TBL520"},  {1, "TBL520"},  {2, "TBL590"},  {3, "TBL620"},
                                            {4, "TBL705"},  {5, "TBL620"},  {6, "TBL620"},  {7, "TBL520"},
                                            {10, "TBL590"}, {11, "TBL620"}, {20, "TBL41A"}, {21, "TBL43A"},
                                            {22, "TBL43A"}, {23, "TBL43A"}, {24, "TBL620"}};
    const std::set<int> extended{3, 4, 5, 6, 11, 21, 22, 23, 24};
    // The sets are compared in order, so moving a branch fails the test even if the codes stay the
    // same. Codes 23 and 24 share an output branch but have separate input branches.
    const std::vector<std::set<int>> outputBranches{{0, 5},  {7}, {1, 6, 20, 22}, {2}, {10},
                                                    {3, 21}, {4}, {23, 24},       {11}};
    const std::vector<std::set<int>> inputBranches{{0, 5},  {7}, {1, 6, 20, 22}, {2},  {10},
                                                   {3, 21}, {4}, {23},           {24}, {11}};

    const auto map = branchesAfter(lines, "$VRLDREN.$$$");
    // One entry means a plain IF with no ELSEIF.
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0], extended);

    std::map<int, std::vector<std::string>> chosen;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].rfind("$TBL", 0) == 0) {
            // The condition is read from the line directly above the include, so nothing may come
            // between them. The loop starts at 1 for that reason.
            for (int c : codesOf(lines[i - 1])) {
                chosen[c].push_back(lines[i].substr(1, 6));
            }
        }
    }
    for (const auto& [code, table] : tables) {
        // Comparing with a list of one entry rejects a code that selects no table as well as one
        // that selects two.
        EXPECT_EQ(chosen[code], std::vector<std::string>{table}) << code;
    }
    EXPECT_TRUE(chosen[8].empty()); // a code outside the table takes no include
    EXPECT_EQ(branchesAfter(lines, "OUTPUT_REFLASH:"), outputBranches);
    EXPECT_EQ(branchesAfter(lines, "INPUT_REFLASH:"), inputBranches);
}

} // namespace
} // namespace kq::scancode::test
