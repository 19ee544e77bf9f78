// The print driver and the printer's symbols, in a print geometry of 65 twips to a unit.
#include "ide/ladder/LadderPrint.h"

#include "ide/ladder/LadderText.h"
#include "platform/Folders.h"

namespace kq::ladder {

namespace {

// Prints the ladder row by row down to the END row and starts a new page once the used height
// passes a limit. PrintLadder makes a Pen for each cell, and PrintSymbol and PrintOperandText draw
// through it in units counted from the cell's top-left corner. The view's unit and cell sizes are
// changed for the job and set back after the document is closed. If the END cell is missing, the
// job stops before it touches the view or the printer.
constexpr int kUnit = 65;
constexpr int kCellWidth = 9 * kUnit;
constexpr int kSymbolHeight = 7 * kUnit;
constexpr int kTopMargin = 1000;
constexpr int kPageBreak = 13500;

// Draws at a cell's left edge X and its row top Y0; G is the board's row gap.
struct Pen {
    PrintSurface& p;
    double X, Y0, G;
    // Width 1 is the resting state between strokes: a thicker stroke sets it back, so callers need
    // not.
    void seg(double x1, double y1, double x2, double y2, int width = 1) const {
        if (width != 1)
            p.setLineWidth(width);
        p.line(X + x1 * kUnit, Y0 + y1 * kUnit, X + x2 * kUnit, Y0 + y2 * kUnit);
        if (width != 1)
            p.setLineWidth(1);
    }
    // y in units below the row top, plus the row gap: a place in the next row.
    void segNext(double x1, double y1, bool next1, double x2, double y2, bool next2, int width = 1) const {
        if (width != 1)
            p.setLineWidth(width);
        // Rows lie 7 units plus the gap apart, so y = 12 with the gap added is 5 units below the
        // next row's top, the height at which wires run.
        p.line(X + x1 * kUnit, Y0 + y1 * kUnit + (next1 ? G : 0), X + x2 * kUnit,
               Y0 + y2 * kUnit + (next2 ? G : 0));
        if (width != 1)
            p.setLineWidth(1);
    }
    void letter(double x, double y, bool next, const char* text) const {
        p.setPosition(X + x * kUnit, Y0 + y * kUnit + (next ? G : 0));
        p.printLine(text);
    }
};

// Wires run at y = 5 and a cell is 9 units wide, so leads that end at x = 0 and x = 9 meet those
// of the neighbours. Kinds without a case draw nothing.
void PrintSymbol(const Pen& d, int16_t kind) {
    switch (kind) {
    case NoContact:
    case NcContact:
        d.seg(0, 5, 3, 5);
        d.seg(6, 5, 9, 5);
        d.seg(3, 3, 3, 7, 2);
        d.seg(6, 3, 6, 7, 2);
        if (kind == NcContact)
            d.seg(5, 4, 4, 6);
        break;
    case Wire:
        d.seg(0, 5, 9, 5);
        break;
    case Coil:
        d.seg(3, 3, 2, 4);
        d.seg(2, 4, 2, 6);
        d.seg(2, 6, 3, 7);
        d.seg(6, 3, 7, 4);
        d.seg(7, 4, 7, 6);
        d.seg(7, 6, 6, 7);
        d.seg(0, 5, 2, 5);
        break;
    // The box spans two cells: its right edge is at 18, twice the cell width.
    case Box:
        d.seg(0, 5, 1, 5);
        d.seg(1, 4, 1, 6, 2);
        d.seg(1, 4, 2, 4, 2);
        d.seg(1, 6, 2, 6, 2);
        d.seg(18, 4, 18, 6, 2);
        d.seg(17, 4, 18, 4, 2);
        d.seg(17, 6, 18, 6, 2);
        break;
    // Drawn whole from its upper cell. The frame runs from 4 in this row to 13 plus the gap, which
    // is 6 units into the next row, with one lead in each row.
    case CounterBox:
        d.seg(0, 5, 3, 5);
        d.segNext(0, 12, true, 3, 12, true);
        // One bracket for each side; the short strokes point inwards, from 3 to 4 and from 15 to
        // 14.
        for (const double edge : {3.0, 15.0}) {
            const double inner = edge == 3 ? 4 : 14;
            d.segNext(edge, 4, false, edge, 13, true, 2);
            d.segNext(edge, 4, false, inner, 4, false, 2);
            d.segNext(edge, 13, true, inner, 13, true, 2);
        }
        d.letter(4, 5, false, "C");
        d.letter(4, 10, true, "R");
        break;
    case Not:
        d.seg(0, 5, 3, 5);
        d.seg(6, 5, 9, 5);
        d.seg(5, 4, 4, 6);
        break;
    // y grows downwards, so this step goes from high on the left to low on the right; Df is its
    // mirror image.
    case Dfn:
        d.seg(0, 5, 9, 5);
        d.seg(2, 3, 4, 3, 2);
        d.seg(4, 3, 4, 7, 2);
        d.seg(4, 7, 6, 7, 2);
        break;
    case Df:
        d.seg(0, 5, 9, 5);
        d.seg(2, 7, 4, 7, 2);
        d.seg(4, 3, 4, 7, 2);
        d.seg(4, 3, 6, 3, 2);
        break;
    default:
        break;
    }
}

// The second lookup runs only when the first finds nothing. With no result from either, the place
// below the symbol stays blank.
void PrintOperandText(const Pen& d, const std::string& operand, const AliasLookup& aliases) {
    const std::string upper = upperAnsi(operand);
    std::optional<std::string> other = aliases.FindAlias(upper);
    if (!other)
        other = aliases.FindAliasTarget(upper);
    if (!other)
        return;
    // 30 twips below the symbol, in the gap before the next row.
    d.p.setPosition(d.X + kUnit, d.Y0 + 7 * kUnit + 30);
    d.p.printLine(*other);
}

} // namespace

std::string printFooter(int page, const std::string& title, const std::string& path) {
    return " Page  " + std::to_string(page) + "      " + title + "   " + path;
}

void PrintLadder(const PrintJob& job, PrintSurface& printer, LadderHost& host) {
    const LadderEnd end = searchLadderEnd(job.grid);
    if (end.anyElement && end.endRow < 0) {
        host.messageBox(job.product.pick("END Command Not Found !", "END를 찾을 수 없습니다."),
                        job.product.Title + " Error !", MessageIcon::Information);
        return;
    }
    // An empty ladder still prints two numbered rows, 0 and 1.
    const int endRow = end.anyElement ? end.endRow : 1;
    // The printout is code-page text; the path comes in the disk's form.
    const std::string shownPath = platform::fromDiskName(job.projectPath);
    LadderViewState& view = job.view;
    const int16_t savedUnit = view.Unit, savedX = view.CursorX, savedY = view.CursorY;
    view.Unit = kUnit;
    view.CellWidth = kCellWidth;
    view.SymbolHeight = kSymbolHeight;
    printer.setFontSize(9);
    int page = 1;
    double y = 0;
    const double gap = view.Csai;
    for (int i = 0; i <= endRow; ++i) {
        const double top = kTopMargin + y;
        printer.setPosition(kCellWidth / 2.0, top + 4 * kUnit);
        printer.printLine(std::to_string(i));
        // The rail is drawn in pieces, each as long as the row step, so that they join into one
        // line down the page.
        printer.line(kCellWidth, top, kCellWidth, top + kSymbolHeight + gap);
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            const LadderCell& cell = job.grid.at(i, c);
            // Column 0 starts one cell width in, which leaves the space on the left for the row
            // number.
            const Pen pen{printer, static_cast<double>(kCellWidth * (c + 1)), top, gap};
            PrintSymbol(pen, cell.Kind);
            if (cell.Kind == NoContact || cell.Kind == NcContact || cell.Kind == Coil)
                PrintOperandText(pen, cell.Text, job.aliases);
            // Runs from this row's wire height to the next row's, along the cell's right edge.
            if (cell.Link == 1)
                pen.segNext(9, 5, false, 9, 12, true);
            if (!cell.Text.empty()) {
                printer.setPosition(pen.X + kUnit, top);
                printer.printLine(upperAnsi(cell.Text));
            }
        }
        y += kSymbolHeight + gap;
        // Tested after a row is drawn, so a page can exceed the limit by part of a row. With a gap
        // of 195 a row takes 650, and the page ends after 21 rows, at 13650.
        if (y > kPageBreak) {
            printer.setPosition(kCellWidth, kTopMargin + y + 40);
            printer.printLine("");
            printer.printLine("");
            printer.printLine(printFooter(page, job.product.Title, shownPath));
            printer.newPage();
            ++page;
            y = 0;
        }
    }
    // If the last row has just caused a page break, y is 0 and this footer stands on the new page.
    printer.setPosition(kCellWidth, kTopMargin + y + 40);
    printer.printLine(printFooter(page, job.product.Title, shownPath));
    printer.printLine("");
    printer.printLine(std::string(20, ' ') + "End of Document" + std::string(4, ' ') + kPrintNotice);
    printer.endDocument();

    view.Unit = savedUnit;
    view.CursorX = savedX;
    view.CursorY = savedY;
    view.Tick = static_cast<int16_t>(roundHalfEven(savedUnit / 10.0));
    // The sizes were not saved; they are worked out again from the restored unit. A unit of 40
    // with Spacing 1 gives a width of 440 and a height of 280.
    view.CellWidth = static_cast<int16_t>((2 * view.Spacing + 9) * savedUnit);
    view.SymbolHeight = static_cast<int16_t>(7 * savedUnit);
}

} // namespace kq::ladder
