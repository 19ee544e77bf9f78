// Tracing, emission and checking errors: the cell and the message each one reports.
#include "LadderFixture.h"

#include <gtest/gtest.h>

namespace kq::ladder::test {
namespace {

// One row of the error tables. The name becomes the last part of the test's name, so it must be
// unique within its table and made of letters, digits and underscores, as GoogleTest requires.
struct ErrorCase {
    const char* name;
    const char* grid; // END follows in the row after the fixture
    // Zero-based, column first, the reverse of cell(row, column). For "|P0| - . (M0)" the contact
    // is column 0 and the wire column 1, so the empty cell that is reported is 2, 0.
    int column, row;
    // Compared in full, so letter case and trailing spaces count: "Out of range " and "Out of
    // range" are different expectations in the check table.
    const char* english;
};

class LadderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LadderErrors, ReportsCellAndMessage) {
    const ErrorCase& c = GetParam();
    LadderBench b;
    // In mode 0 odd columns are reported as they are, which rows expecting column 1, 3, 5 or 15
    // rely on; mode 1 reports an even column instead.
    b.view.ColumnMode = 0;
    b.draw(c.grid);
    // Becomes one past the last row in use, and stays 0 for an empty grid. A fixture starting with
    // "@3" fills row 3, so END goes into row 4. Rows beyond 20 are not looked at, so a fixture
    // must end by then.
    int rows = 0;
    for (int r = 0; r <= 20; ++r) {
        for (int col = 0; col < 16; ++col) {
            // Kind alone is not enough: ". . . . .+" leaves just a link in an otherwise empty row.
            // Without the Link test, END would land in that same row and change the case.
            if (b.cell(r, col).Kind != Empty || !b.cell(r, col).Text.empty() || b.cell(r, col).Link != 0) {
                rows = r + 1;
            }
        }
    }
    // Without an END cell the compile stops with "END Command Not Found !" before it reaches the
    // error under test.
    b.cell(rows, 0) = LadderCell{Box, "END"};
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderCompileFailed, 1);
    EXPECT_EQ(b.compile->LadderErrorEnglish, c.english);
    EXPECT_FALSE(b.compile->LadderErrorKorean.empty());
    EXPECT_EQ(b.compile->CellColumn, c.column);
    EXPECT_EQ(b.compile->CellRow, c.row);
    // ASSERT rather than EXPECT, because the next line indexes the list. The count also requires
    // that a failed compile shows exactly one box.
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].title, "LADDER Compile Error !");
}

// Errors in how the cells connect, plus the MCS levels. The reported cell is where the path
// breaks, not where it began: in RungWithoutOutput fourteen wires follow the contact in column 0,
// so the error is at the last contact, in column 15.
const ErrorCase kTraceErrors[] = {
    {"WireIntoNothing", "|P0| - . (M0)", 2, 0, "Missing connection"},
    {"WireIntoNothingLowerRow", "@3\n|P0| - . (M0)", 2, 3, "Missing connection"},
    {"SymbolAwayFromRail", ". |P0| - (M0)", 1, 0, "Invalid location"},
    {"LinkInEmptyRow", ". . . . .+", 5, 0, "Invalid connection"},
    {"NetsMeet", "|P0|+ |P1|+ - (M0)\n. -", 1, 1, "invalid connection"},
    {"UnreachableSymbol", "|P0|+ - (M0)\n. (M1) . |P5|", 3, 1, "It's wrong position."},
    {"BranchIntoEmptyCells", "|P0|+ - (M0)\n. . |P1|", 0, 1, "Wrong connection"},
    {"RungWithoutOutput", "|P0| - - - - - - - - - - - - - - |P1|", 15, 0, "Can't find OUTPUT command"},
    {"McsOutOfOrder", "|P0| - [MCS 2]", 2, 0, "Invalid MCS starting level ! Must be make order 0 ~ 7 !!! "},
    {"McsAboveSeven", "|P0| - [MCS 8]", 2, 0, "Out of range ! Avaiable 0 ~ 7 !!! "},
    {"McsClearWithoutLevel", "[MCSCLR]", 0, 0, "Not Found Number !"},
    {"CoilOnTheRail", "(M0)", 0, 0, "Invalid Command ! :M0"},
};
// The prefixes Trace and Check keep the two tables apart, though both run the same test body.
INSTANTIATE_TEST_SUITE_P(Trace, LadderErrors, ::testing::ValuesIn(kTraceErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Errors in the text of one cell: column 0 for a contact's operand, column 2 for a box or coil
// after a contact and a wire. Several range rows use the first value past the limit, such as M8192
// for 8191. 7FFF0000H is 2,147,418,112, one above the double word limit, while 99999999999 does
// not even fit in 32 bits.
const ErrorCase kCheckErrors[] = {
    {"UnknownMnemonic", "|P0| - [XYZ 1]", 2, 0, "Invalid Command ! :XYZ"},
    {"Func", "|P0| - [FUNC 1]", 2, 0, "You can't use FUNC command with KELDAR"},
    {"Fn", "|P0| - [fn 1]", 2, 0, "You can't use FUNC command with KELDAR"},
    {"TimerLetter", "|P0| - [TON X5,10]", 2, 0, "Invalid number on Timer"},
    {"TimerComma", "|P0| - [TON T5 10]", 2, 0, "Syntax Error! ex) TON T1,25"},
    {"SaveTimerComma", "|P0| - [TMON T5 10]", 2, 0, "Syntax Error! ex) TMON T1,25"},
    {"TimerPointer", "|P0| - [TON #T5,10]", 2, 0, "Can not use Pointer here!"},
    {"PresetPointer", "|P0| - [TON T5,#D1]", 2, 0, "Can not use Pointer here!"},
    {"TimerBeyondUsageTable", "|P0| - [TON T2000,5]", 2, 0, "Out of range "},
    {"CounterLetter", "|P0| - [CTU X1,5]", 2, 0, "Wrong counter number"},
    {"ResetWithoutNumber", "|P0| - [RSTCNT C]", 2, 0, "Invalid Operand !"},
    {"DoubleWordHex", "|P0| - [DWMOV 7FFF0000H,D0]", 2, 0,
     "Double word limit is 2,147,418,111 (hex 7FFEFFFF)"},
    {"DoubleWordC", "|P0| - [DWADD 0X7FFF0000,D1,D2]", 2, 0,
     "Double word limit is 2,147,418,111 (hex 7FFEFFFF)"},
    {"DoubleWordDecimal", "|P0| - [DWSUB 99999999999,D1,D2]", 2, 0,
     "Double word limit is 2,147,418,111 (hex 7FFEFFFF)"},
    {"WordPointer", "|P0| - [WINC #D1]", 2, 0, "Can not use Pointer here!"},
    {"CompareComma", "|P0| - [WCMP D1 D2]", 2, 0, "Syntax Error!"},
    {"SingleWithArgument", "|P0| - [SAVES X]", 2, 0, "It's not nessory argument"},
    {"WordDestinationBeyondTable", "|P0| - [WMOV D1,D99999]", 2, 0, "Out of range "},
    {"AddDestinationBeyondTable", "|P0| - [WADD D1,D2,C1025]", 2, 0, "Out of range "},
    {"MRange", "|M8192| - (M0)", 0, 0, "Out of range (~8191)"},
    {"DWithoutBit", "|D10| - (M0)", 0, 0, "Invalid Operand ! ex)D10.2"},
    {"DRange", "|D1025.0| - (M0)", 0, 0, "Out of range "},
    {"CRange", "|C256| - (M0)", 0, 0, "Out of range (C0~C255)"},
    {"TRange", "|T256| - (M0)", 0, 0, "Out of range (T0~T255)"},
    {"KRange", "|K2048| - (M0)", 0, 0, "Out of range (~2047)"},
    {"FRange", "|F128| - (M0)", 0, 0, "Out of range (F0~F127)"},
    {"PBeyondUsageTable", "|P1025| - (M0)", 0, 0, "Out of range (P0~P1024)"},
    {"PFarBeyond", "|P99999| - (M0)", 0, 0, "Out of range (P0~P1024)"},
    {"StepWithoutColon", "|S3 5| - (M0)", 0, 0, "Use Colon !"},
    {"StepControllerRange", "|S16:0| - (M0)", 0, 0, "Out of range"},
    {"StepRange", "|S3:256| - (M0)", 0, 0, "Invalid Operand !"},
    {"UnknownLetter", "|X5| - (M0)", 0, 0, "Invalid Operand !"},
    {"TooShort", "|P| - (M0)", 0, 0, "Invalid Operand !"},
    {"BadSecondCharacter", "|PZ| - (M0)", 0, 0, "Invalid Operand !"},
    {"EmptyOperand", "|| - (M0)", 0, 0, "Invalid Operand !"},
    {"CoilOperand", "|P0| - (D10)", 2, 0, "Invalid Operand ! ex)D10.2"},
};
INSTANTIATE_TEST_SUITE_P(Check, LadderErrors, ::testing::ValuesIn(kCheckErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LadderErrorBoard, ErrorCellIsShownAndReported) {
    LadderBench b;
    b.view.ColumnMode = 0;
    ComputeCellMetrics(b.view, 19170);
    b.view.Csai = 400;
    // Drawing starts at row 10, so the faulty rung is row 10 and END is row 11.
    b.draw("|P0| - . (M0)\n[END]", 10);
    b.compile->CompileLadder();
    ASSERT_EQ(b.compile->LadderCompileFailed, 1);
    EXPECT_EQ(b.host.ladderTabSelected, 1);
    // The view scrolls until the error row has two rows above it, 10 - 2 = 8, and the scroll bar
    // must be given the same value.
    EXPECT_EQ(b.view.TopRow, 8);
    EXPECT_EQ(b.host.scrollValue, 8);
    EXPECT_EQ(b.view.CursorRow, 10);
    EXPECT_EQ(b.view.CursorCol, 2);
    // With the numbers put in, the mark belongs at 2967 + 100 = 3067 and 1402 + 301 + 200 = 1903.
    ASSERT_EQ(b.host.errorMarks.size(), 1u);
    // x = (column + 1) * 989, y = (301 + 400) * (10 - 8) + 301, offset by (100, 200).
    EXPECT_EQ(b.host.errorMarks[0], std::make_pair(3 * 989 + 100, 701 * 2 + 301 + 200));
    // Extra redraws are accepted, but the cursor must be drawn exactly once.
    EXPECT_GE(b.host.redraws, 1);
    EXPECT_EQ(b.host.cursorDraws, 1);
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].text, "Ladder Compile Error : Missing connection At  2, 10");
    EXPECT_EQ(b.host.messages[0].icon, MessageIcon::Information);
}

// A line break that reached a cell (a damaged or hand-made file) is reported at its cell, inside the grid.
TEST(LadderErrorBoard, LineBreakInACellIsReportedAtItsCell) {
    LadderBench b;
    b.draw("|P0| - (M0)\n|P2| - (M2)\n[END]");
    // Set directly in the cell, because draw() takes a line break as the start of the next row.
    b.cell(1, 0).Text = "\nP1";
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderCompileFailed, 1);
    EXPECT_EQ(b.compile->CellColumn, 0);
    EXPECT_EQ(b.compile->CellRow, 1);
    EXPECT_EQ(b.view.CursorRow, 1);
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].text,
              "Ladder Compile Error : " + std::string(kCellLineBreakEnglish) + " At  0, 1");
}

// A command word typed in Hangul is quoted as typed, in either language.
TEST(LadderErrorBoard, UserTokenIsQuotedAsTypedInBothLanguages) {
    // 0 selects the English messages and -1 the Korean ones. Each pass has its own bench, so the
    // message count starts from zero.
    for (int language : {0, -1}) {
        SCOPED_TRACE(language);
        LadderBench b;
        b.product.LanguageFlag = language;
        b.draw("|P0| - [XYZ 1]\n[END]");
        // Cells hold text in the Korean ANSI code page, so the UTF-8 literal is converted before
        // it replaces the drawn command.
        b.cell(0, 2).Text = koreanAnsiFromUtf8("출력 1");
        b.compile->CompileLadder();
        ASSERT_EQ(b.host.messages.size(), 1u);
        const std::string shown = utf8FromKorean(b.host.messages[0].text);
        EXPECT_NE(shown.find(":출력"), std::string::npos) << shown;
        // A question mark is the usual substitute for a character that a code page conversion
        // could not represent, so one here would mean the typed word was lost.
        EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
    }
}

TEST(LadderErrorBoard, KoreanMessageAndTopRowNearTheTop) {
    LadderBench b;
    b.product.LanguageFlag = -1;
    b.draw("|P0| - . (M0)\n[END]", 1);
    b.compile->CompileLadder();
    // The error is in row 1, where two rows of context would give -1; the top row must stop at 0.
    EXPECT_EQ(b.view.TopRow, 0);
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(utf8FromKorean(b.host.messages[0].text),
              "레더 컴파일 에러 : 연결된 부분을 찾을 수 없습니다.\r\n\r\n");
    // The banner of the list is written in the user's language, in the ANSI code page.
    const std::string list = b.file(kKlout1);
    // Only the first line is compared. The list exists although the rung failed, unlike after a
    // compile without END, which creates no list.
    EXPECT_EQ(utf8FromKorean(list.substr(0, list.find("\r\n"))),
              "'레더로직을 번역한 결과입니다. 이 문서는 수정하실 수 없습니다.");
}

TEST(LadderErrorBoard, CompactLayoutReportsTheEvenColumn) {
    LadderBench b;
    b.view.ColumnMode = 1;
    b.draw(". . . . .+\n[END]");
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderErrorEnglish, "Invalid connection");
    // The link sits in column 5, and the compact layout reports it as 4. The same drawing in mode
    // 0 reports 5.
    EXPECT_EQ(b.compile->CellColumn, 4);
}

TEST(LadderErrorBoard, MissingEndStopsBeforeAnyFile) {
    LadderBench b;
    b.draw("|P0| - (M0)");
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderCompileFailed, 1);
    ASSERT_EQ(b.host.messages.size(), 1u);
    // This message has neither the "Ladder Compile Error" prefix nor a position, since no single
    // cell is at fault.
    EXPECT_EQ(b.host.messages[0].text, "END Command Not Found !");
    EXPECT_EQ(b.host.messages[0].title, "LADDER Compile Error !");
    EXPECT_FALSE(b.folder.exists(kKlout1));
}

TEST(LadderErrorBoard, NotAndEdgeTakeNoOperand) {
    for (const char* kind : {"!", "^"}) {
        LadderBench b;
        b.draw(std::string("|P0| ") + kind + " (M0)\n[END]");
        // The text is added after drawing, since the drawn symbol carries none; it is what makes
        // the compile fail at column 1.
        b.cell(0, 1).Text = "M5";
        b.compile->CompileLadder();
        // Wrapped in std::string because comparing two char pointers would compare addresses, not
        // characters.
        EXPECT_EQ(b.compile->LadderErrorEnglish, std::string(kind) == "!"
                                                     ? "You can't write any text for NOT symbol !"
                                                     : "You can't use relay on DF,DFN !");
        EXPECT_EQ(b.compile->CellColumn, 1);
    }
}

// X bits: 255 on the small models, the 256th edge fails; no model inherits another's count.
TEST(LadderXBits, LimitFollowsTheModelOfEachCompile) {
    // Builds one rung per row with a single edge in column 1, so the number of rows equals the
    // number of X bits needed.
    auto edges = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "|P0| ^ (M0)\n";
        }
        return text + "[END]";
    };
    // One bench serves all four compiles, so a limit kept from an earlier model would show up in a
    // later one.
    LadderBench b;
    b.draw(edges(255));
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderCompileFailed, 0);
    // The 255th edge is in row 254, hex 00FE, and takes bit 254 counted from 0: 31 * 8 + 6,
    // written X31,6. The position holds column 1, then the row.
    EXPECT_NE(b.file(kKlout2).find(" DF  X31,6 ; __Pos 0001 00FE"), std::string::npos);

    b.draw(edges(256));
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderErrorEnglish, "Out of number for DF, DFN");
    EXPECT_EQ(b.compile->CellRow, 255);

    b.target.ModelName = "QM705A";
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderCompileFailed, 0);
    EXPECT_EQ(b.compile->XBitLimit, 2047);

    // After a model with 2047 X bits, an unknown name must not keep that model's resources: even a
    // single TMON finds no save buffer.
    b.target.ModelName = "NOSUCH";
    b.draw("|P0| - [TMON T1,5]\n[END]");
    b.compile->CompileLadder();
    EXPECT_EQ(b.compile->LadderErrorEnglish, "Out of number for Save Buffer");
}

// Emission on hand-made element lists: branch bookkeeping that no small drawing reaches.
class EmitList : public ::testing::Test {
protected:
    // Appends an element as if tracing had produced it. Its column is its index in the list, so
    // CellColumn after an error tells which element failed. Coils pass 0 as the outgoing net, and
    // NetCounter is kept at the highest net used.
    void add(int16_t kind, const char* text, int in, int out) {
        RungElement e;
        e.kind = kind;
        e.text = text;
        e.inNet = in;
        e.outNet = out;
        e.column = static_cast<int>(b.compile->RungElementList.size());
        b.compile->RungElementList.push_back(e);
        b.compile->NetCounter = std::max(b.compile->NetCounter, std::max(in, out));
    }
    LadderBench b;
};

TEST_F(EmitList, EightNestedBranchPointsAndNoNinth) {
    for (int depth : {8, 9}) {
        // Elements left from the first pass would shift the column numbers of the second.
        b.compile->RungElementList.clear();
        add(NoContact, "P0", 1, 2);
        // Each net from 2 up gets a coil first and a contact later, so it must stay open as a
        // branch point in between. Depth 8 opens nets 2 to 9.
        for (int net = 2; net < 2 + depth; ++net) {
            add(Coil, "M1", net, 0);
        }
        // The nets are resumed innermost first, the order in which a stack gives them back, so
        // Net2 is popped last. The contacts lead to nets from 102 up, clear of the open ones.
        for (int net = 1 + depth; net >= 2; --net) {
            add(NoContact, "P1", net, 100 + net);
            add(Coil, "M2", 100 + net, 0);
        }
        b.compile->CellRow = 0;
        const int16_t result = b.compile->EmitRung();
        const std::string& text = b.compile->RungText;
        if (depth == 8) {
            EXPECT_EQ(result, 0) << b.compile->LadderErrorEnglish;
            EXPECT_NE(text.find(" PUSHS ; Net9\r\n OT M1"), std::string::npos);
            EXPECT_NE(text.find(" POPS ; Net2\r\n AN P1"), std::string::npos);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(b.compile->LadderErrorEnglish, "Too many branch points ! Available 8 !");
            EXPECT_EQ(b.compile->CellColumn, 9); // the coil that would open the ninth
        }
    }
}

TEST_F(EmitList, BranchFromTheRailIsAFlowReversal) {
    add(NoContact, "P0", 1, 2);
    add(Coil, "M0", 2, 0);
    // Starts again from net 1, where the rung began, after the first branch has ended in its coil.
    // This is element 2, the column the error must name.
    add(NoContact, "P1", 1, 3);
    add(Coil, "M1", 3, 0);
    EXPECT_EQ(b.compile->EmitRung(), -1);
    EXPECT_EQ(b.compile->LadderErrorEnglish, "Can not translte Ladder logic");
    EXPECT_EQ(utf8FromKorean(b.compile->LadderErrorKorean),
              "레더회로가 잘못 연결되었습니다. 흐름역행이 발생했습니다.");
    EXPECT_EQ(b.compile->CellColumn, 2);
}

} // namespace
} // namespace kq::ladder::test
