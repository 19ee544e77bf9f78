// The board's symbols and texts, drawn in units from the cell's column edge and reference line.
#include "ide/ladder/BoardDrawing.h"

#include "ide/ladder/LadderDraw.h"
#include "ide/ladder/LadderText.h"

#include <algorithm>
#include <cmath>

namespace kq::ladder {

namespace {

// Draws the ladder board on a canvas: background, rail and row numbers first, then the visible
// cells with their symbols and texts, and the inverted block selection last. Symbols are laid out
// in small units from a cell's origin, so one set of numbers serves every zoom step. Operand texts
// are looked up in the alias table, which is why a redraw adds the system aliases before anything
// else. Pen mode and font size stay on the canvas between calls, so the methods set the pen mode
// they need before drawing. The cursor is not part of a redraw; its method is called separately
// and also returns the position text.
const Rgb kWhite{255, 255, 255};

// The text must already be in upper case. One shorter than the prefix compares as unequal, so no
// length check is needed.
bool startsWith(const std::string& upper, std::string_view prefix) {
    return upper.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// A cell's drawing origin: X is its column's left edge, Y its row's reference line.
struct BoardDrawing::At {
    // X, Y, u and G are canvas lengths, while the arguments of the functions below are counts of
    // units: with u = 30, x(23) lies 690 to the right of X. In the symbols, unit 5 below the
    // reference line is the height of the wire, and contacts reach from 3 to 7.
    int X, Y, u, G;
    Rgb ink;
    int x(int units) const { return X + units * u; }
    int y(int units) const { return Y + units * u; }
    // A place in the next row: units below the reference line plus the row gap.
    int yNext(int units) const { return Y + units * u + G; }
};

bool BoardDrawing::forced(const LadderCell& cell) const {
    // Only P relays carry a force mark; an address outside the mask's 16 bytes is never forced.
    if (cell.Area != 6 || monitor_.MonitoringOn != 1 || cell.Address < 0 || cell.Address > 15)
        return false;
    // Keeps the shift below within one byte of the mask.
    if (cell.Bit < 0 || cell.Bit > 7)
        return false;
    // One byte per address and one bit per relay: address 2, bit 3 tests byte 2 with the mask 8.
    return (monitor_.ForceImage[static_cast<std::size_t>(cell.Address)] & (1u << cell.Bit)) != 0;
}

void BoardDrawing::RedrawLadder(BoardCanvas& canvas) const {
    // Has to come before the cells, whose operand texts are looked up in this table.
    LadderDraw::AddSystemAliases(aliases_);
    ClearBoardAndRails(canvas);
    const int pitch = view_.rowPitch();
    // Used only to decide when to stop; the cells work out their own position from the row number.
    int y = view_.SymbolHeight;
    for (int r = view_.TopRow; r <= kLastProgramRow; ++r) {
        for (int c = 0; c <= kLastProgramColumn; ++c)
            DrawCell(canvas, r, c, r == view_.TopRow);
        // The test follows the drawing, so the row that crosses the lower edge is still drawn and
        // appears cut off instead of missing.
        y += pitch;
        if (y > canvas.height())
            break;
    }
    // The flag is set when it is -1. The selection goes last because it inverts the finished
    // picture, and cells drawn later would cover it.
    if (view_.BlockSelected == -1)
        DrawBlockSelection(canvas);
}

void BoardDrawing::DrawCell(BoardCanvas& canvas, int row, int column, bool firstRowShown) const {
    const LadderCell& cell = grid_.at(row, column);
    const At at{columnLeft(view_, column), rowReference(view_, row), view_.Unit, view_.Csai,
                view_.palette.InkColor};
    // DrawBlockSelection leaves the canvas in XOR mode, which would otherwise carry over into the
    // symbols.
    canvas.setXorPen(false);
    drawSymbol(canvas, cell, at);
    // The link to the row below runs down the cell's right end, from wire height across the gap
    // into the next row.
    if (cell.Link == 1)
        canvas.line(at.x(23), at.y(5), at.x(23), at.yNext(12), at.ink, 1);
    // DrawCellText reads the first character without a check, so an empty text must not reach it.
    if (!cell.Text.empty())
        DrawCellText(canvas, cell.Text, cell.Kind, at);
    // The row above the first visible one is not drawn, so the lower end of its link is added
    // here. Without it a branch would seem to start from nothing after scrolling.
    if (firstRowShown && row > 0 && grid_.at(row - 1, column).Link == 1)
        canvas.line(at.x(23), at.y(5), at.x(23), at.y(0), at.ink, 1);
}

void BoardDrawing::drawSymbol(BoardCanvas& c, const LadderCell& cell, const At& a) const {
    const auto seg = [&](int x1, int y1, int x2, int y2, int width) {
        c.line(a.x(x1), a.y(y1), a.x(x2), a.y(y2), a.ink, width);
    };
    // In this column mode a coil or box gets a tail that reaches beyond unit 23, where a plain
    // wire ends.
    const bool pairs = view_.ColumnMode == 1;
    switch (cell.Kind) {
    case NoContact:
    case NcContact: {
        // A forced relay is shown by thicker contact bars, 4 pixels instead of 2.
        const int bar = forced(cell) ? 4 : 2;
        seg(0, 5, 9, 5, 1);
        seg(15, 5, 23, 5, 1);
        seg(15, 3, 15, 7, bar);
        seg(9, 3, 9, 7, bar);
        if (cell.Kind == NcContact)
            seg(14, 3, 10, 7, 1);
        DrawOperandText(c, cell.Text, a);
        break;
    }
    case Coil: {
        const bool on = forced(cell);
        const int arc = on ? 5 : 2;
        seg(8, 4, 9, 3, arc);
        seg(8, 4, 8, 6, arc);
        seg(8, 6, 9, 7, arc);
        seg(15, 3, 16, 4, arc);
        seg(16, 4, 16, 6, arc);
        seg(16, 6, 15, 7, arc);
        // The tail is left out while the coil is forced; only the thick arcs are drawn then.
        if (pairs && !on) {
            seg(16, 5, 34, 5, 1);
            seg(34, 3, 34, 8, 1);
        }
        seg(0, 5, 8, 5, 1);
        DrawOperandText(c, cell.Text, a);
        break;
    }
    case Wire:
        seg(0, 5, 23, 5, 1);
        break;
    case Box:
        drawBox(c, cell.Text, a);
        break;
    case CounterBox: {
        const int t = view_.Tick;
        // The counter covers two cells, so its area is first cleared with the board colour, drawn
        // in by one Tick on either side to spare what stands on the edges.
        c.rectangle(a.X + t, a.Y, a.X + 2 * view_.CellWidth - t, a.Y + view_.SymbolHeight,
                    view_.palette.BoardColor, 1, true);
        seg(0, 5, 3, 5, 1);
        c.line(a.x(0), a.yNext(12), a.x(3), a.yNext(12), a.ink, 1);
        // Draws two facing brackets: the one at 3 has its arms turned right to 5, the one at 25
        // has them turned left to 23. Both reach into the next row, where the R input lies.
        for (const int edge : {3, 25}) {
            const int inner = edge == 3 ? 5 : 23;
            c.line(a.x(edge), a.y(4), a.x(edge), a.yNext(13), a.ink, 2);
            c.line(a.x(edge), a.y(4), a.x(inner), a.y(4), a.ink, 2);
            c.line(a.x(edge), a.yNext(13), a.x(inner), a.yNext(13), a.ink, 2);
        }
        c.text(a.x(6), a.y(5), "C", a.ink);
        c.text(a.x(6), a.yNext(10), "R", a.ink);
        break;
    }
    case Not:
        seg(0, 5, 10, 5, 1);
        seg(13, 5, 23, 5, 1);
        seg(13, 3, 10, 7, 2);
        break;
    // Y grows downward, so going from 3 to 7 draws a step from high to low. Df below is the same
    // figure rising.
    case Dfn:
        seg(0, 5, 23, 5, 1);
        seg(9, 3, 11, 3, 2);
        seg(11, 3, 11, 7, 2);
        seg(11, 7, 13, 7, 2);
        break;
    case Df:
        seg(0, 5, 23, 5, 1);
        seg(9, 7, 11, 7, 2);
        seg(11, 3, 11, 7, 2);
        seg(11, 3, 13, 3, 2);
        break;
    default:
        break; // empty cells, counter reset legs and unknown kinds draw no symbol
    }
}

void BoardDrawing::drawBox(BoardCanvas& c, const std::string& text, const At& a) const {
    const auto seg = [&](int x1, int y1, int x2, int y2, int width) {
        c.line(a.x(x1), a.y(y1), a.x(x2), a.y(y2), a.ink, width);
    };
    // Makes the keyword tests independent of letter case. They compare prefixes only, so operands
    // may follow the keyword.
    const std::string upper = upperAnsi(text);
    seg(0, 5, 1, 5, 1);
    if (startsWith(upper, "LABEL")) {
        c.rectangle(a.x(1), a.y(3), a.x(25), a.y(7), a.ink, 2, true);
    } else if (startsWith(upper, "END")) {
        c.rectangle(a.x(1), a.y(3), a.x(25), a.y(7), a.ink, 2, false);
    } else if (startsWith(upper, "RET") || startsWith(upper, "MCSCLR")) {
        // A frame open at the top. MCSCLR has to be tested before MCS, whose prefix it shares; in
        // the other order it would get the frame open at the bottom.
        seg(1, 3, 1, 7, 2);
        seg(1, 7, 25, 7, 2);
        seg(25, 3, 25, 7, 2);
    } else if (startsWith(upper, "SBRT") || startsWith(upper, "MCS")) {
        seg(1, 3, 1, 7, 2);
        seg(1, 3, 25, 3, 2);
        seg(25, 3, 25, 7, 2);
    } else {
        // Any other instruction gets a pair of square brackets with room for its text between
        // them.
        seg(1, 3, 1, 7, 2);
        seg(1, 3, 3, 3, 2);
        seg(1, 7, 3, 7, 2);
        seg(25, 3, 25, 7, 2);
        seg(23, 3, 25, 3, 2);
        seg(23, 7, 25, 7, 2);
        if (view_.ColumnMode == 1) {
            seg(25, 5, 35, 5, 1);
            seg(35, 3, 35, 7, 1);
        }
    }
}

void BoardDrawing::DrawCellText(BoardCanvas& c, const std::string& text, int16_t kind, const At& a) const {
    c.setXorPen(false);
    const int u = view_.Unit;
    if (text[0] == '\'') {
        // A comment: each ";" ends a line, and the next starts again at the cell's left.
        int y = a.y(-4);
        std::size_t from = 0;
        // Each piece runs up to the next semicolon, which is not drawn: 'a;b gives the lines 'a
        // and b. The text after the last semicolon is left to the call behind the loop.
        for (std::size_t semi; (semi = text.find(';', from)) != std::string::npos; from = semi + 1) {
            c.text(a.x(1), y, text.substr(from, semi - from) + " ", view_.palette.CommentColor);
            y += c.lineHeight();
        }
        c.text(a.x(1), y, text.substr(from), view_.palette.CommentColor);
        return;
    }
    const bool wide = u >= 36;
    // Boxes need the width for their instruction text, so it starts at unit 1 even when the cells
    // are wide.
    const int x = wide && kind != Box && kind != CounterBox ? a.x(6) : a.x(1);
    // The smaller the unit, the more units the text is raised, because the font does not shrink
    // along with the symbol: 3 units from 36 up, 4 from 26 up, otherwise 6.
    const int y = wide ? a.y(-3) : (u >= 26 ? a.y(-4) : a.y(-6));
    c.setFontSize(wide ? 9 : 8);
    c.text(x, y, text, a.ink);
}

void BoardDrawing::DrawOperandText(BoardCanvas& c, const std::string& text, const At& a) const {
    const int x = view_.Unit >= 36 ? a.x(6) : a.x(1);
    const int y = a.y(7) + 75;
    // Characters that fit on one line: more in mode 1, where columns are used in pairs.
    const std::size_t longest = view_.ColumnMode == 1 ? 12 : 5;
    const Rgb& color = view_.palette.AliasTextColor;
    // The lookup works both ways: an operand written as an alias shows its relay, and one written
    // as a relay shows its alias.
    if (const auto target = aliases_.FindAlias(text)) {
        c.text(x, y, *target, color);
        return;
    }
    // This lookup compares exactly, unlike FindAlias, so the operand is brought to upper case
    // first.
    const auto name = aliases_.FindAliasTarget(upperAnsi(text));
    if (!name)
        return;
    if (name->size() <= longest) {
        c.text(x, y, *name, color);
        return;
    }
    // A long name is split by count, not at a word: with a limit of 5, CONVEYOR becomes CONVE and
    // YOR. Whatever remains goes on the second line, however long it is.
    c.text(x, y, name->substr(0, longest), color);
    c.text(x, y + c.lineHeight(), name->substr(longest), color);
}

void BoardDrawing::ClearBoardAndRails(BoardCanvas& c) const {
    c.setXorPen(false);
    const LadderPalette& pal = view_.palette;
    c.clear(pal.BoardColor);
    const int w = view_.CellWidth;
    const int height = c.height();
    const int rail = leftRailX(view_);
    // While monitoring, the rail is split at PollBottom: the part above it gets the monitor colour
    // and a thicker line, the rest stays in ink.
    if (monitor_.MonitoringOn == 1) {
        c.line(rail, 10, rail, monitor_.PollBottom, pal.MonitorOnColor, 3);
        c.line(rail, monitor_.PollBottom, rail, height, pal.InkColor, 2);
    } else {
        c.line(rail, 10, rail, height, pal.InkColor, 2);
    }
    // Judged by the ink: any ink that is not white counts as belonging to a light board.
    const bool whiteBoard = !(pal.InkColor == kWhite);
    const bool guides = view_.ColumnMode == 1 && whiteBoard;
    if (guides) {
        for (int k = 3; k <= 17; k += 2)
            c.line(k * w, 10, k * w, height, kGuideColor, 1);
    }
    if (view_.ColumnMode == 0 && pal.BoardColor == kWhite)
        c.rectangle(17 * w + view_.Tick, 10, c.width(), height, kGuideColor, 1, true);

    // The rounded size is kept and put back at the end, so the scaling does not build up from one
    // redraw to the next: 9 points become 10.8 for the numbers and then 9 again.
    const double size = std::nearbyint(c.fontSize());
    c.setFontSize(size * (view_.Unit < 28 ? 0.9 : 1.2));
    const int u = view_.Unit;
    for (int i = 0; i <= 50; ++i) {
        const int h = view_.SymbolHeight + 5 * u + (i + 1) * view_.rowPitch();
        int textY = h - 2 * u;
        if (view_.TopRow + i <= kLastProgramRow) {
            // Pads to four digits by keeping the last four characters: row 7 gives 00007 and then
            // 0007. The zeros in front also make sure that there are at least four to keep.
            const std::string number = "0000" + std::to_string(view_.TopRow + i + 1);
            c.text(w / 10, textY, number.substr(number.size() - 4), pal.InkColor);
            textY += c.lineHeight();
        }
        if (guides)
            c.line(w + u, h, 17 * w, h, kGuideColor, 1);
        if (textY > height)
            break;
    }
    c.setFontSize(size);
    c.setBold(false);
}

// Draws the cursor frame and, where the place allows it, a mark at the cell's left edge for the
// vertical link. Returns the column and row as text.
std::string BoardDrawing::DrawCursor(BoardCanvas& c) const {
    // Drawn while monitoring too: the arrows move the cursor then, and the user must see where.
    const int X = view_.CursorX, Y = view_.CursorY, W = view_.CellWidth, u = view_.Unit;
    const int right = view_.ColumnMode == 0 ? X + W - 30 : X + 2 * W - 30;
    c.rectangle(X + 30, Y - view_.SymbolHeight, right, Y + view_.Csai, kCursorColor, 2, false);

    const int row = view_.CursorRow, col = view_.CursorCol;
    // An END in the cursor's row or the one below suppresses the link mark.
    bool endNear = false;
    for (int k = 0; k <= 14; ++k)
        endNear = endNear || grid_.peek(row, k).Text == "END" || grid_.peek(row + 1, k).Text == "END";
    // At column 0 this asks for column -1, before the col > 0 test further down, so peek has to
    // accept places outside the grid.
    const LadderCell& left = grid_.peek(row, col - 1);
    const LadderCell& here = grid_.peek(row, col);
    const bool blocked = left.Kind == Coil || left.Kind == Box || left.Kind == CounterBox ||
                         left.Kind == CounterResetLeg || here.Kind == CounterBox;
    if (!endNear && col > 0 && col <= 14 && !blocked) {
        // An existing link is marked by an open frame on both sides of the edge; a place where one
        // could go gets a filled bar on the left side only, and only if one of the two cells is in
        // use.
        if (left.Link == 1)
            c.rectangle(X - 30, Y + 6 * u, X + 30, Y + view_.Csai + 11 * u, kCursorColor, 2, false);
        else if (here.Kind != Empty || left.Kind != Empty)
            c.rectangle(X - 30, Y + 6 * u, X, Y + view_.Csai + 6 * u, kCursorColor, 2, true);
    }
    return "X:" + std::to_string(col) + "  Y:" + std::to_string(row);
}

void BoardDrawing::DrawBlockSelection(BoardCanvas& c) const {
    // Inverting keeps the cells readable under the selection, and drawing the same rectangle a
    // second time would remove it.
    c.setXorPen(true);
    // The selection may have been dragged in any direction, so the corners are sorted first.
    const int c1 = std::min(view_.SelStartCol, view_.SelEndCol),
              c2 = std::max(view_.SelStartCol, view_.SelEndCol);
    const int r1 = std::min(view_.SelStartRow, view_.SelEndRow),
              r2 = std::max(view_.SelStartRow, view_.SelEndRow);
    const int w = view_.CellWidth, p = view_.rowPitch();
    // Columns start one cell width in, behind the row numbers, and both end cells are included:
    // columns 1 to 3 cover 2w to 5w. Rows count from the first visible one, so rows 12 to 13 with
    // TopRow 10 cover 2p to 4p.
    c.rectangle((c1 + 1) * w, (r1 - view_.TopRow) * p, (c2 + 2) * w, (r2 - view_.TopRow + 1) * p,
                kSelectionInvertColor, 1, true);
}

} // namespace kq::ladder
