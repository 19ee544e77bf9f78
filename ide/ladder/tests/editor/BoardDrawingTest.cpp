// What the board drawing writes where, through a recording canvas: row numbers, operand and alias
// texts, comment lines, box forms and the cursor's link marker.
#include "ide/ladder/BoardDrawing.h"
#include "EditorFixture.h"

namespace kq::ladder::test {
namespace {

// Runs the board drawing against a canvas that stores each line, rectangle and text instead of
// painting it, then checks the stored positions, colours and counts. A bench joins grid, view,
// aliases and monitor state to the drawing; a test changes those, calls a draw method and reads
// the canvas lists. The lists only grow, so a test that draws repeatedly on one canvas clears them
// in between. Positions are in twips with unit 43: a cell is 989 wide and a row 701 high.
struct DrawnText {
    int x, y;
    std::string text;
    Rgb color;
};
// Holds lines as well as rectangles; for a line the two points are its ends and filled is false.
// xorPen is the pen mode at the moment of the call.
struct DrawnRect {
    int x1, y1, x2, y2;
    Rgb color;
    int width;
    bool filled, xorPen;
};

class RecordingCanvas : public BoardCanvas {
public:
    int width() const override { return 19000; }
    int height() const override { return h; }
    void clear(const Rgb&) override { ++clears; }
    void setXorPen(bool on) override { xor_ = on; }
    bool xorPen() const override { return xor_; }
    void line(int x1, int y1, int x2, int y2, const Rgb& color, int w) override {
        lines.push_back({x1, y1, x2, y2, color, w, false, xor_});
    }
    void rectangle(int x1, int y1, int x2, int y2, const Rgb& color, int w, bool filled) override {
        rects.push_back({x1, y1, x2, y2, color, w, filled, xor_});
    }
    void text(int x, int y, std::string_view t, const Rgb& color) override {
        texts.push_back({x, y, std::string(t), color});
    }
    int lineHeight() const override { return 180; }
    double fontSize() const override { return size; }
    void setFontSize(double points) override { size = points; }
    void setBold(bool) override {}

    int h = 12000, clears = 0;
    bool xor_ = false;
    double size = 9;
    std::vector<DrawnRect> lines, rects;
    std::vector<DrawnText> texts;

    // Picks the row numbers out of the texts by shape, four characters with a digit in front, so a
    // test that uses it must keep other texts of that shape off the grid.
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (const DrawnText& t : texts)
            if (t.text.size() == 4 && std::isdigit(static_cast<unsigned char>(t.text[0])))
                out.push_back(t.text);
        return out;
    }
    const DrawnText* find(const std::string& text) const {
        for (const DrawnText& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

// monitor must stay declared before drawing, since members are constructed in this order and
// drawing is given monitor.
struct DrawBench : EditorBench {
    explicit DrawBench(int columnMode = 0) : EditorBench(columnMode) {}
    BoardMonitorState monitor;
    RecordingCanvas canvas;
    BoardDrawing drawing{grid, view, aliases, monitor};
};

TEST(BoardDrawing, RowNumbersBesideEveryRowButTheFirst) {
    DrawBench b;
    b.drawing.RedrawLadder(b.canvas);
    const auto numbers = b.canvas.numbers();
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front(), "0001");
    const DrawnText* first = b.canvas.find("0001");
    // Row 1 starts at 301 + 701 = 1002, and its number sits 3 units of 43 lower, at 1131.
    EXPECT_EQ(first->y, 301 + 5 * 43 + 701 - 2 * 43);
    EXPECT_EQ(first->x, 989 / 10);
    EXPECT_EQ(b.canvas.size, 9); // back to the board font's size

    DrawBench end;
    end.view.TopRow = 5495;
    end.canvas.h = 60000;
    end.drawing.RedrawLadder(end.canvas);
    EXPECT_EQ(end.canvas.numbers(),
              (std::vector<std::string>{"5496", "5497", "5498", "5499", "5500", "5501"}));

    DrawBench tall;
    tall.canvas.h = 60000;
    tall.drawing.RedrawLadder(tall.canvas);
    // About 85 rows of 701 would fit into 60000 twips, yet the numbers stop after 51 rows.
    EXPECT_EQ(tall.canvas.numbers().size(), 51u);
}

TEST(BoardDrawing, OperandAndAliasTextsAboveAndBelow) {
    for (const int mode : {0, 1}) {
        DrawBench b(mode);
        b.aliases.addUser("CONVEYOR_BELT", "P3");
        b.draw("@1\n|P3| |conveyor_belt| |F1| |P9|");
        b.drawing.RedrawLadder(b.canvas);
        // Texts below the symbol of row 1 start here; together with the alias colour this bound
        // leaves out the operand texts above.
        const int below = rowReference(b.view, 1) + 7 * 43 + 75;
        std::vector<std::string> alias;
        for (const DrawnText& t : b.canvas.texts)
            if (t.y >= below && t.color == b.view.palette.AliasTextColor)
                alias.push_back(t.text);
        // The 13-character alias is split over two lines, 5 + 8 characters in the 16-column layout
        // and 12 + 1 in the other. The contact drawn by its alias shows the operand P3 instead,
        // and P9, which has no alias, adds no text.
        if (mode == 0)
            EXPECT_EQ(alias, (std::vector<std::string>{"CONVE", "YOR_BELT", "P3", "F_ON"}));
        else
            EXPECT_EQ(alias, (std::vector<std::string>{"CONVEYOR_BEL", "T", "P3", "F_ON"}));
    }
}

TEST(BoardDrawing, CommentsSplitAtSemicolonsInTheCommentColour) {
    DrawBench b;
    b.draw("@1\n\"'first;second\"");
    b.drawing.RedrawLadder(b.canvas);
    // The first piece ends in a blank where the semicolon stood, and the second begins at the same
    // x, one line height of 180 lower.
    const DrawnText* one = b.canvas.find("'first ");
    const DrawnText* two = b.canvas.find("second");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->color, b.view.palette.CommentColor);
    EXPECT_EQ(one->x, two->x);
    EXPECT_EQ(one->x, 989 + 43);
    EXPECT_EQ(two->y, one->y + 180);
}

// The beginning of the text picks the form in either letter case: label gives a filled rectangle,
// end an outlined one, mcsclr and MCS 4 lines, and the ordinary instruction 9 lines.
TEST(BoardDrawing, BoxFormsFollowTheTextsBeginning) {
    struct Case {
        const char* text;
        bool filledRect, outlinedRect;
        std::size_t segments; // lines of the box, its lead included
    };
    const Case cases[] = {
        {"label7", true, false, 1}, {"end of it", false, true, 1},   {"mcsclr 1", false, false, 4},
        {"MCS 0", false, false, 4}, {"WMOV D0,D1", false, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DrawBench b(1);
        b.cell(1, 2).Kind = Box;
        b.cell(1, 2).Text = c.text;
        // Drawing this one cell keeps the rest of the board out of the canvas, so the counts
        // belong to the box alone.
        b.drawing.DrawCell(b.canvas, 1, 2, false);
        std::size_t filled = 0, outlined = 0;
        for (const DrawnRect& r : b.canvas.rects)
            (r.filled ? filled : outlined) += 1;
        EXPECT_EQ(filled, c.filledRect ? 1u : 0u);
        EXPECT_EQ(outlined, c.outlinedRect ? 1u : 0u);
        EXPECT_EQ(b.canvas.lines.size(), c.segments);
    }
}

TEST(BoardDrawing, CursorAndItsLinkMarker) {
    DrawBench b;
    b.draw("@3\n|P0|+ |P1|\n. .");
    b.at(3, 1);
    // X is the column and Y the row. The first rectangle is the cursor and the second the link
    // marker: a frame when the cell to the left has a link, filled when it has none.
    EXPECT_EQ(b.drawing.DrawCursor(b.canvas), "X:1  Y:3");
    ASSERT_EQ(b.canvas.rects.size(), 2u);
    EXPECT_EQ(b.canvas.rects[0].color, kCursorColor);
    EXPECT_EQ(b.canvas.rects[0].x2 - b.canvas.rects[0].x1, 989 - 60);
    EXPECT_FALSE(b.canvas.rects[1].filled); // frames the link of the cell to the left

    b.canvas.rects.clear();
    b.at(3, 2);
    b.drawing.DrawCursor(b.canvas);
    ASSERT_EQ(b.canvas.rects.size(), 2u);
    EXPECT_TRUE(b.canvas.rects[1].filled);

    // Column 0 has no cell to its left, and column 15 gets no marker either.
    for (const int column : {0, 15}) {
        b.canvas.rects.clear();
        b.at(3, column);
        b.drawing.DrawCursor(b.canvas);
        EXPECT_EQ(b.canvas.rects.size(), 1u) << column;
    }
    // With END in the row below no marker is drawn, in line with the F6 key, which refuses a link
    // there.
    b.draw("@4\n. . . [END]");
    b.canvas.rects.clear();
    b.at(3, 2);
    b.drawing.DrawCursor(b.canvas);
    EXPECT_EQ(b.canvas.rects.size(), 1u);

    // Monitoring or not, the cursor and its place show.
    b.monitor.MonitoringOn = 1;
    b.canvas.rects.clear();
    EXPECT_EQ(b.drawing.DrawCursor(b.canvas), "X:2  Y:3");
    EXPECT_EQ(b.canvas.rects.size(), 1u);
}

TEST(BoardDrawing, SelectionIsXorAndForcedContactsAreThick) {
    DrawBench b;
    // The columns are given right to left and the drawing has to order them. Column c spans (c +
    // 1) * 989 to (c + 2) * 989, so columns 2 to 6 reach from 3 * 989 to 8 * 989.
    b.view.SelStartCol = 6;
    b.view.SelEndCol = 2;
    b.view.SelStartRow = b.view.SelEndRow = 4;
    b.view.BlockSelected = -1;
    b.drawing.RedrawLadder(b.canvas);
    const DrawnRect& sel = b.canvas.rects.back();
    EXPECT_TRUE(sel.xorPen && sel.filled);
    EXPECT_EQ(sel.x1, 3 * 989);
    EXPECT_EQ(sel.x2, 8 * 989);
    EXPECT_EQ(sel.y1, 4 * 701);
    EXPECT_EQ(sel.y2, 5 * 701);

    DrawBench m;
    m.draw("@1\n|P9| (P9)");
    for (const int c : {0, 1}) {
        m.cell(1, c).Area = 6;
        m.cell(1, c).Address = 1;
        m.cell(1, c).Bit = 1;
    }
    m.monitor.MonitoringOn = 1;
    m.monitor.PollBottom = 5000;
    // Bit 1 of byte 1 matches the Address and Bit set on both cells, so the contact and the coil
    // both count as forced.
    m.monitor.ForceImage[1] = 0x02;
    m.drawing.RedrawLadder(m.canvas);
    int thick4 = 0, thick5 = 0, rail3 = 0;
    // A recorded line does not say which element it belongs to, so the pen widths, and for width 3
    // the colour too, tell them apart. Each comparison adds 0 or 1.
    for (const DrawnRect& l : m.canvas.lines) {
        thick4 += l.width == 4;
        thick5 += l.width == 5;
        rail3 += l.width == 3 && l.color == m.view.palette.MonitorOnColor;
    }
    EXPECT_EQ(thick4, 2);
    EXPECT_EQ(thick5, 6);
    EXPECT_EQ(rail3, 1);
}

} // namespace
} // namespace kq::ladder::test
