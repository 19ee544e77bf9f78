// The printout's layout through a recording printer: rows and their numbers, page breaks,
// footers, the closing line, alias names and the board values restored afterwards.
#include "ide/ladder/LadderPrint.h"
#include "EditorFixture.h"
#include "testing/ScopedCodePage.h"

namespace kq::ladder::test {
namespace {

// These tests run PrintLadder against a surface that records instead of printing, then compare the
// recorded texts, lines and widths with exact positions in twips. PrintBench draws a ladder into
// the editor bench's grid and hands the grid, view, aliases and product texts to the job. Each
// recorded text carries the page it fell on, so page breaks can be checked without rendering.
// Refusals are read from the bench's host messages, so a test can tell an empty printout from a
// refused one.
struct PrintedText {
    double x, y;
    std::string text;
    int page;
};

// Keeps the pen state a real surface would keep: position, line width and page carry over from
// call to call until they are set again. newPage only counts and leaves the position alone, so the
// printing code has to place its first text on a new page itself.
class RecordingPrinter : public PrintSurface {
public:
    void setFontSize(double points) override { fontSize = points; }
    void setPosition(double x, double y) override {
        px = x;
        py = y;
    }
    // Stores the text where the pen stands, then moves to x 0 and 200 twips down, so consecutive
    // calls without setPosition stack at the left edge.
    void printLine(std::string_view text) override {
        texts.push_back({px, py, std::string(text), page});
        px = 0;
        py += kLine;
    }
    // widths grows in step with lines, so widths[i] is the pen width that lines[i] was drawn with.
    void line(double x1, double y1, double x2, double y2) override {
        lines.push_back({x1, y1, x2, y2});
        widths.push_back(width);
    }
    void setLineWidth(int w) override { width = w; }
    void newPage() override { ++page; }
    void endDocument() override { ++ended; }

    static constexpr double kLine = 200;
    double fontSize = 0, px = 0, py = 0;
    int width = 1, page = 1, ended = 0;
    std::vector<PrintedText> texts;
    std::vector<std::array<double, 4>> lines;
    std::vector<int> widths;

    // Row numbers are recognised by their x alone: 292.5 is half of the 585-twip cell width. The
    // exact comparison works because 292.5 has an exact binary form; a moved number column would
    // make this return nothing.
    std::vector<std::string> numbersOnPage(int p) const {
        std::vector<std::string> out;
        for (const PrintedText& t : texts)
            if (t.page == p && t.x == 292.5)
                out.push_back(t.text);
        return out;
    }
    // Returns the first exact match. The pointer goes into texts, so it is good only until the
    // next text is recorded.
    const PrintedText* find(const std::string& text) const {
        for (const PrintedText& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

struct PrintBench : EditorBench {
    RecordingPrinter printer;
    std::string projectPath = "/home/u/pump.kql";
    void print() {
        PrintJob job{grid, view, aliases, product, projectPath};
        PrintLadder(job, printer, host);
    }
};

TEST(LadderPrint, RowsUpToEndWithPageBreaksByPitch) {
    struct Case {
        int csai;
        int rowsPerPage;
    };
    // END in row 39 makes 40 rows. At 16 a page they fall as 16, 16 and 8 on three pages; at 23 a
    // page as 23 and 17 on two.
    for (const Case c : {Case{400, 16}, Case{150, 23}}) {
        SCOPED_TRACE(c.csai);
        PrintBench b;
        b.view.Csai = static_cast<int16_t>(c.csai);
        b.draw("@39\n[END]");
        b.print();
        EXPECT_EQ(b.printer.fontSize, 9);
        const auto first = b.printer.numbersOnPage(1);
        ASSERT_EQ(static_cast<int>(first.size()), c.rowsPerPage);
        EXPECT_EQ(first.front(), "0");
        EXPECT_EQ(b.printer.texts[0].y, 1000 + 260);
        // Summing over the pages catches a row that is dropped or printed twice at a page break.
        std::size_t total = 0;
        for (int p = 1; p <= b.printer.page; ++p)
            total += b.printer.numbersOnPage(p).size();
        EXPECT_EQ(total, 40u);
        EXPECT_EQ(b.printer.ended, 1);
        EXPECT_TRUE(b.host.messages.empty());
    }
}

TEST(LadderPrint, FootersAndTheClosingLine) {
    PrintBench b;
    b.draw("@2\n[END]");
    b.print();
    const PrintedText* footer = b.printer.find(" Page  1      Keldar Studio    /home/u/pump.kql");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->x, 585);
    // Rows 0 to 2 take three pitches of 855 from the top at 1000, and the footer stands 40 below
    // them, at 3605.
    EXPECT_EQ(footer->y, 1000 + 3 * 855 + 40);
    const PrintedText& closing = b.printer.texts.back();
    EXPECT_EQ(closing.text, std::string(20, ' ') + "End of Document    " + kPrintNotice);
    EXPECT_EQ(closing.x, 0);
    EXPECT_EQ(closing.y, footer->y + 2 * RecordingPrinter::kLine);
    // A two-digit page number takes its own width and the six spaces after it stay, which gives
    // exactly the 15 characters compared.
    EXPECT_EQ(printFooter(10, "T ", "p").substr(0, 15), " Page  10      ");
}

// The project's path is held in the disk's form (UTF-8); every footer shows it as the user named it.
TEST(LadderPrint, FootersShowAKoreanPathAsNamed) {
    const testing::ScopedCodePage korean(949);
    PrintBench b;
    b.projectPath = "/home/u/프로젝트/a.kql";
    b.view.Csai = 400;
    b.draw("@39\n[END]");
    b.print();
    const std::string path = "/home/u/\xC7\xC1\xB7\xCE\xC1\xA7\xC6\xAE/a.kql"; // code page 949
    // Without a second page the loop would prove the path on the first footer only.
    EXPECT_GT(b.printer.page, 1);
    for (int page = 1; page <= b.printer.page; ++page)
        EXPECT_NE(b.printer.find(" Page  " + std::to_string(page) + "      Keldar Studio    " + path),
                  nullptr)
            << page;
}

TEST(LadderPrint, AnEmptyGridPrintsTwoRowsAndAMissingEndPrintsNothing) {
    PrintBench empty;
    empty.print();
    // A grid with nothing drawn is not refused for its missing END, unlike the grid with a rung
    // below.
    EXPECT_EQ(empty.printer.numbersOnPage(1), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(empty.printer.lines.size(), 2u); // the two rail segments
    EXPECT_EQ(empty.printer.ended, 1);

    PrintBench noEnd;
    noEnd.draw("|P0| (M0)");
    noEnd.print();
    EXPECT_TRUE(noEnd.printer.texts.empty());
    // The refusal must come before any output: no text is recorded and the document is never
    // ended.
    EXPECT_EQ(noEnd.printer.ended, 0);
    ASSERT_EQ(noEnd.host.messages.size(), 1u);
    EXPECT_EQ(noEnd.host.messages[0].text, "END Command Not Found !");
    EXPECT_EQ(noEnd.host.messages[0].title, "Keldar Studio  Error !");
}

TEST(LadderPrint, TextsInUpperCaseWithAliasesBelowAndBoardValuesRestored) {
    PrintBench b;
    b.aliases.addUser("MOTOR", "P3");
    b.draw("|motor| |P3| |P9| \"'note\"\n[END]");
    const LadderViewState before = b.view;
    b.print();
    // Above the symbol at the cell's top; the other name 485 twips below the row top.
    ASSERT_NE(b.printer.find("MOTOR"), nullptr);
    const PrintedText* p3 = b.printer.find("P3");
    ASSERT_NE(p3, nullptr);
    std::vector<const PrintedText*> below;
    // Only alias names in row 0 stand at y 1485. P9 has no alias and the comment has no other
    // name, so two texts are expected.
    for (const PrintedText& t : b.printer.texts)
        if (t.y == 1000 + 485)
            below.push_back(&t);
    ASSERT_EQ(below.size(), 2u);
    EXPECT_EQ(below[0]->text, "P3");
    // Column c starts at (c + 1) * 585, so column 0 gives x 650 and column 1 gives 1235.
    EXPECT_EQ(below[0]->x, 585 + 65);
    EXPECT_EQ(below[1]->text, "MOTOR");
    EXPECT_EQ(below[1]->x, 2 * 585 + 65);
    EXPECT_NE(b.printer.find("'NOTE"), nullptr);
    EXPECT_EQ(b.view.Unit, before.Unit);
    EXPECT_EQ(b.view.CellWidth, before.CellWidth);
    EXPECT_EQ(b.view.SymbolHeight, before.SymbolHeight);
    EXPECT_EQ(b.view.CursorX, before.CursorX);
    // The bars of a contact are width 2 and the width goes back to 1.
    EXPECT_EQ(b.printer.widths[3], 2);
    EXPECT_EQ(b.printer.width, 1);
}

} // namespace
} // namespace kq::ladder::test
