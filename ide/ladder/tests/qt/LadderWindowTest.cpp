// The board, the toolbar, the boxes and the printout as windows: pixels of drawn symbols, the
// cursor and a selection; keys, the input line and the mouse through QTest; a PDF printout; and
// the screen files.
#include "../LadderFixture.h"
#include "benchaid/BenchAid.h"
#include "benchaid/tests/DrlistWindowFixture.h"
#include "ide/ladder/qt/LadderBoard.h"
#include "ide/ladder/qt/LadderDialogs.h"
#include "ide/ladder/qt/LadderToolbar.h"
#include "ide/ladder/qt/QtBoardCanvas.h"
#include "ide/ladder/qt/QtPrintSurface.h"
#include "testing/qt/ScreenShot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QPrinter>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

namespace kq::ladder::test {
namespace {

using kq::testing::countPixels;
using kq::testing::saveScreen;

struct BoardBench {
    LadderGrid grid;
    LadderViewState view;
    UndoRing undo;
    FakeAliasTable aliases;
    RelayUsageTable usage;
    ProductTexts product;
    BoardMonitorState monitor;
    std::vector<std::string> messages, modifiedMarks;
    std::map<int, std::string> panels;
    LadderBoard board{{grid, view, undo, aliases, usage, product}, monitor};

    // A board as the main window of 19170 twips lays it out: unit 43, 8-column layout off.
    explicit BoardBench(int columnMode = 0) {
        view.Csai = 400;
        view.ColumnMode = static_cast<uint8_t>(columnMode);
        ComputeCellMetrics(view, 19170);
        QFont font(QStringLiteral("NanumGothic"));
        font.setPointSize(9);
        board.setFont(font);
        board.hooks.messageBox = [this](const std::string& text, const std::string&) {
            messages.push_back(text);
        };
        board.hooks.setStatusPanel = [this](int panel, const std::string& text) { panels[panel] = text; };
        board.hooks.projectModified = [this] { modifiedMarks.push_back("Modified"); };
        board.resize(19170 / 15 - 40, 9000 / 15);
        board.show();
        QApplication::processEvents();
    }
    void draw(std::string_view notation, int firstRow = 0) {
        parseLadderNotation(grid, notation, firstRow);
        board.redraw();
    }
    // The pixel rectangle of a cell's symbol area (reference line to reference + 7 units).
    QRect symbolArea(int row, int column) const {
        return QRect(columnLeft(view, column) / 15, rowReference(view, row) / 15, view.CellWidth / 15,
                     view.SymbolHeight / 15 + 1);
    }
};

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kRed(255, 0, 0);

TEST(LadderBoardWindow, SymbolsCursorAndSelectionByPixels) {
    BoardBench b;
    b.draw("@1\n|P0| - (M0)\n|/P1| - [WMOV D0,D1]\n- - (M1)");
    const QImage before = b.board.image();
    // A contact's two bars, a wire, a coil's arcs and a box's brackets are ink on the white board.
    const int contact = countPixels(before, kBlack, b.symbolArea(1, 0));
    EXPECT_GT(contact, 2 * (4 * 43 / 15) + 23 * 43 / 15 / 2);
    const QRect wire = b.symbolArea(1, 1);
    const int wireY = wireLevel(b.view, 1) / 15;
    EXPECT_EQ(countPixels(before, kBlack, QRect(wire.left(), wireY, wire.width(), 1)), wire.width());
    EXPECT_GT(countPixels(before, kBlack, b.symbolArea(1, 2)), 10);
    EXPECT_GT(countPixels(before, kBlack, b.symbolArea(2, 2)), 10);
    // The normally-closed contact has its slash: more ink than the open one.
    EXPECT_GT(countPixels(before, kBlack, b.symbolArea(2, 0)), contact);
    // No cursor until it is drawn.
    EXPECT_EQ(countPixels(before, kRed), 0);

    placeCursor(b.view, 2, 1);
    b.board.drawCursor();
    const QRect band(columnLeft(b.view, 1) / 15, cursorBand(b.view, 2).top / 15, b.view.CellWidth / 15,
                     b.view.rowPitch() / 15 + 2);
    EXPECT_GT(countPixels(b.board.image(), kRed, band), 2 * b.view.CellWidth / 15);
    EXPECT_EQ(b.panels[3], "X:1  Y:2");

    // A selected block is inverted: the white board turns black inside it.
    b.view.SelStartCol = 4;
    b.view.SelStartRow = 3;
    b.view.SelEndCol = 6;
    b.view.SelEndRow = 4;
    b.view.BlockSelected = -1;
    b.board.redraw();
    const QRect block(5 * b.view.CellWidth / 15 + 2, 3 * b.view.rowPitch() / 15 + 2,
                      3 * b.view.CellWidth / 15 - 4, 2 * b.view.rowPitch() / 15 - 4);
    EXPECT_GT(countPixels(b.board.image(), kBlack, block), block.width() * block.height() * 9 / 10);
    b.board.drawBlockSelection(); // the same rectangle again restores the board
    EXPECT_EQ(countPixels(b.board.image(), kWhite, block), block.width() * block.height());
    b.board.drawBlockSelection();
    b.board.drawCursor();
    saveScreen(b.board, QStringLiteral("ladder_board"));
}

TEST(LadderBoardWindow, BlackBoardAndPairedColumns) {
    BoardBench b(1);
    b.view.palette = paletteForScheme(2);
    b.draw("@1\n|P0| - - - (M0)\n\"'a comment;on two lines\"\n- - {CTU C1,5} .\n- - {R} .\n[END]");
    EXPECT_GT(countPixels(b.board.image(), QColor(255, 255, 255), b.symbolArea(1, 0)), 10);
    EXPECT_GT(countPixels(b.board.image(), QColor(0, 255, 255)), 10); // the comment's cyan
    saveScreen(b.board, QStringLiteral("ladder_board_black"));
}

// Keys reach the board as virtual-key codes; the input line of BenchAid takes the operand.
void typeIntoInputLine(const char* text) {
    QApplication::processEvents();
    QWidget* line = QApplication::focusWidget();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(qobject_cast<QLineEdit*>(line), nullptr) << line->metaObject()->className();
    QTest::keyClicks(line, QString::fromLatin1(text).mid(1));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
}

TEST(LadderBoardWindow, KeysAndTheInputLineDrawARung) {
    BoardBench b;
    bnhDrlistSetList(2, 1, "");
    b.board.setFocus();
    placeCursor(b.view, 1, 0);
    QTest::keyClick(&b.board, Qt::Key_F3);
    QTest::keyClick(&b.board, Qt::Key_P);
    typeIntoInputLine("P0");
    EXPECT_EQ(b.grid.at(1, 0).Kind, NoContact);
    EXPECT_EQ(b.grid.at(1, 0).Text, "P0");
    EXPECT_EQ(b.view.CursorCol, 1);
    placeCursor(b.view, 1, 15);
    QTest::keyClick(&b.board, Qt::Key_F7);
    // A digit of the numeric pad opens the line with that digit.
    QTest::keyClick(&b.board, Qt::Key_7, Qt::KeypadModifier);
    QApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("7"));
    QTest::keyClick(line, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(b.grid.at(1, 15).Kind, Coil);
    EXPECT_EQ(b.grid.at(1, 7).Kind, Wire);
    EXPECT_GE(b.modifiedMarks.size(), 3u);
}

// Keys typed as a user types them: to whatever has the keyboard.
void typeKey(Qt::Key key, const char* step) {
    kq::test::settle();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the keyboard before " << step;
    QTest::keyClick(focus, key);
    kq::test::settle(); // the input line's start text, then its candidates
}

TEST(LadderBoardWindow, TheBoardHasTheKeysAgainWhenTheInputLineCloses) {
    QWidget window; // the board under its toolbar, as in the main window
    BoardBench b;
    QLineEdit before(&window); // a control ahead of the board, as the main window has them
    before.setGeometry(620, 0, 80, 24);
    QToolBar bar(&window);
    buildLadderToolbar(bar, [](int) {});
    bar.setGeometry(0, 0, 600, 30);
    b.board.setParent(&window);
    b.board.move(0, 32);
    window.resize(b.board.width(), b.board.height() + 32);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bnhDrlistSetList(2, 1, "");
    b.board.setFocus();
    placeCursor(b.view, 1, 0);

    // F3, Enter, P0, Enter; then F7 places the coil next to it and the arrows move.
    typeKey(Qt::Key_F3, "F3");
    typeKey(Qt::Key_Return, "Enter");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("P0"));
    typeKey(Qt::Key_Return, "the operand");
    EXPECT_EQ(b.grid.at(1, 0).Text, "P0");
    EXPECT_EQ(QApplication::focusWidget(), &b.board);
    typeKey(Qt::Key_F7, "F7");
    EXPECT_EQ(b.grid.at(1, 1).Kind, Coil);
    typeKey(Qt::Key_Down, "Down");
    EXPECT_EQ(b.view.CursorRow, 2);

    // A letter opens the line; Tab takes a candidate and Enter accepts it.
    typeKey(Qt::Key_F3, "F3");
    for (Qt::Key k : {Qt::Key_F, Qt::Key_Tab, Qt::Key_Return})
        typeKey(k, "a candidate");
    EXPECT_EQ(b.grid.at(2, 1).Text.substr(0, 1), "F");
    typeKey(Qt::Key_Home, "Home");
    EXPECT_EQ(QApplication::focusWidget(), &b.board);
    typeKey(Qt::Key_Right, "Right");
    EXPECT_EQ(b.view.CursorCol, 3);

    // Esc, and a click on the toolbar, end the line without a text.
    typeKey(Qt::Key_Return, "Enter");
    typeKey(Qt::Key_Escape, "Esc");
    typeKey(Qt::Key_Left, "Left");
    EXPECT_EQ(b.view.CursorCol, 2);
    typeKey(Qt::Key_Return, "Enter");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QTest::mouseClick(bar.widgetForAction(ladderToolbarButton(bar, 1)), Qt::LeftButton);
    typeKey(Qt::Key_Left, "Left after the click");
    EXPECT_EQ(b.view.CursorCol, 1);
    EXPECT_EQ(QApplication::focusWidget(), &b.board);

    // A click in another window: the board has the keys when its window comes back.
    typeKey(Qt::Key_Return, "Enter");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QWidget other;
    other.setGeometry(900, 100, 200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(10, 10));
    kq::test::settle();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typeKey(Qt::Key_Right, "Right in the window again");
    EXPECT_EQ(b.view.CursorCol, 2);
}

TEST(LadderBoardWindow, MouseDragSelectsAndScrollBarScrolls) {
    BoardBench b;
    const auto at = [&](int row, int column) {
        return QPoint(static_cast<int>((column + 1.5) * b.view.CellWidth / 15),
                      (rowReference(b.view, row) + b.view.rowPitch() / 2) / 15);
    };
    QTest::mousePress(&b.board, Qt::LeftButton, {}, at(2, 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(at(3, 3)), b.board.mapToGlobal(QPointF(at(3, 3))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.board, &move);
    QTest::mouseRelease(&b.board, Qt::LeftButton, {}, at(3, 3));
    EXPECT_EQ(b.view.BlockSelected, -1);
    EXPECT_EQ(b.view.SelStartCol, 1);
    EXPECT_EQ(b.view.SelEndRow, 3);
    EXPECT_EQ(b.panels[3], " 1 :  2 To  3 :  3");
    const QRect inside(at(2, 2).x(), at(2, 2).y(), 3, 3);
    EXPECT_EQ(countPixels(b.board.image(), kBlack, inside), 9);

    b.board.vsbMain->setValue(7);
    EXPECT_EQ(b.view.TopRow, 7);
    b.board.editor().setScrollValue(3);
    EXPECT_EQ(b.board.vsbMain->value(), 3);
}

TEST(LadderBoardWindow, WheelStepsSmallerThanANotchAddUpToRows) {
    BoardBench b;
    const auto turn = [&](int delta) {
        const QPointF at(50, 50);
        QWheelEvent wheel(at, b.board.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&b.board, &wheel);
        return b.board.vsbMain->value();
    };
    const std::pair<int, int> steps[] = {
        {-40, 0},  {-40, 0},  {-40, 1},  // a touchpad's thirds of a notch
        {-120, 2}, {-360, 5},            // whole notches, one row each
        {60, 5},   {60, 4},              // back up: what was turned down does not count
        {-60, 4},  {-70, 5},  {-110, 6}, // 10 left over from the last step
    };
    for (const auto& [delta, value] : steps)
        EXPECT_EQ(turn(delta), value) << "after " << delta;
    EXPECT_EQ(b.view.TopRow, 6);
}

// A ladder printed as a PDF file at printer resolution, lent the board's view of 19170 twips.
struct PdfPrintout {
    kq::testing::TempDir dir;
    LadderGrid grid;
    LadderViewState view;
    FakeAliasTable aliases;
    ProductTexts product;
    RecordingHost host;
    QPrinter printer{QPrinter::HighResolution};
    bool started = false;

    // The file's bytes.
    std::string print(const std::string& notation) {
        view.Csai = 400;
        ComputeCellMetrics(view, 19170);
        parseLadderNotation(grid, notation);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir / "ladder.pdf").string()));
        started = printLadder({grid, view, aliases, product, "/tmp/pump.kql"}, printer, host);
        return dir.read("ladder.pdf");
    }
};

// The lines of a PDF printout as drawn, in the printer's pixels: each stroked segment with the
// width it is stroked with, and each filled sliver (a line drawn as a hairline comes out so) as a
// segment as thick as the sliver. The writer deflates its page contents; qUncompress takes them
// behind a size hint.
struct DrawnLine {
    double x1, y1, x2, y2, width;
};

std::vector<DrawnLine> drawnLines(const std::string& pdf) {
    std::vector<DrawnLine> out;
    for (std::size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0)
            continue;
        const std::size_t begin = at + 7;
        const std::size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos)
            break;
        QByteArray packed("\x00\x10\x00\x00", 4);
        packed += QByteArray(pdf.data() + begin, static_cast<qsizetype>(end - begin));
        const QByteArray content = qUncompress(packed);
        std::vector<double> numbers;
        std::vector<std::vector<QPointF>> path;
        double width = 1;
        std::size_t i = 0;
        const auto skipPast = [&](char open, char close) {
            int depth = 0;
            for (; i < static_cast<std::size_t>(content.size()); ++i) {
                if (content[i] == '\\' && open == '(') {
                    ++i;
                    continue;
                }
                depth += content[i] == open ? 1 : content[i] == close ? -1 : 0;
                if (depth == 0) {
                    ++i;
                    return;
                }
            }
        };
        while (i < static_cast<std::size_t>(content.size())) {
            const char c = content[i];
            if (std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']') {
                ++i;
                continue;
            }
            if (c == '(' || c == '<') {
                skipPast(c, c == '(' ? ')' : '>');
                numbers.clear();
                continue;
            }
            std::size_t j = i;
            while (j < static_cast<std::size_t>(content.size()) &&
                   !std::isspace(static_cast<unsigned char>(content[j])) &&
                   !std::strchr("[]()<>", content[j]))
                ++j;
            const std::string word(content.constData() + i, j - i);
            i = j;
            char* rest = nullptr;
            const double number = std::strtod(word.c_str(), &rest);
            if (word.empty())
                ++i;
            else if (rest && *rest == '\0')
                numbers.push_back(number);
            else {
                const auto last = [&](std::size_t k) { return numbers[numbers.size() - k]; };
                if (word == "w" && !numbers.empty())
                    width = last(1);
                else if (word == "m" && numbers.size() >= 2)
                    path.push_back({QPointF(last(2), last(1))});
                else if (word == "l" && numbers.size() >= 2 && !path.empty())
                    path.back().push_back(QPointF(last(2), last(1)));
                else if (word == "S") {
                    for (const auto& points : path)
                        for (std::size_t k = 1; k < points.size(); ++k)
                            out.push_back(
                                {points[k - 1].x(), points[k - 1].y(), points[k].x(), points[k].y(), width});
                } else if ((word == "f" || word == "f*") && !path.empty()) {
                    QPolygonF all;
                    for (const auto& points : path)
                        for (const QPointF& p : points)
                            all << p;
                    const QRectF box = all.boundingRect();
                    if (box.width() >= box.height())
                        out.push_back(
                            {box.left(), box.center().y(), box.right(), box.center().y(), box.height()});
                    else
                        out.push_back(
                            {box.center().x(), box.top(), box.center().x(), box.bottom(), box.width()});
                }
                if (word == "S" || word == "f" || word == "f*" || word == "n")
                    path.clear();
                numbers.clear();
            }
        }
    }
    return out;
}

TEST(LadderBoardWindow, PrintsToPdfPageByPage) {
    PdfPrintout out;
    const std::string pdf = out.print("|P0| - (M0)\n@39\n[END]");
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 3u); // 40 rows at 16 rows a page
    EXPECT_EQ(out.view.Unit, 43);
    EXPECT_TRUE(out.host.messages.empty());
}

// Every thin line of the printout, the rails included, is drawn with one pen of one printer pixel,
// before the first thick segment as after it and on the next page; the thick ones are two pixels
// wide.
TEST(LadderBoardWindow, PrintedLinesKeepTheirWidthsFromFirstToLast) {
    PdfPrintout out;
    const std::vector<DrawnLine> lines = drawnLines(out.print("- - |P0| - (M0)\n- -\n@20\n[END]"));
    ASSERT_TRUE(out.started);
    const double rail = 585 * out.printer.resolution() / 1440.0;
    std::vector<double> rails;
    std::set<double> widths;
    for (const DrawnLine& l : lines) {
        widths.insert(l.width);
        if (std::abs(l.x1 - rail) < 1 && std::abs(l.x2 - rail) < 1)
            rails.push_back(l.width);
    }
    ASSERT_EQ(rails.size(), 21u) << "rows 0 to 20, on two pages";
    for (double w : rails)
        EXPECT_DOUBLE_EQ(w, 1);
    EXPECT_EQ(widths, (std::set<double>{1, 2}));
}

TEST(LadderBoxes, GotoSearchAndUsageWindows) {
    BoardBench b;
    b.draw("@30\n- [MOV D0,D1]\n@50\n[END]");
    b.board.editor().setScrollMax(50);
    frmGoto go(b.board.editor());
    go.show();
    go.Text1->setText(QStringLiteral("50"));
    QTest::keyClick(go.Text1, Qt::Key_Return);
    EXPECT_TRUE(go.isVisible()); // not below the scroll maximum
    go.Text1->setText(QStringLiteral("12"));
    QTest::keyClick(go.Text1, Qt::Key_Return);
    EXPECT_EQ(go.result(), QDialog::Accepted);
    EXPECT_EQ(b.view.TopRow, 11);
    saveScreen(go, QStringLiteral("frmGoto"));

    frmSearch find(b.board.editor());
    find.show();
    QTest::keyClicks(find.Text1, QStringLiteral("d1"));
    saveScreen(find, QStringLiteral("frmSearch"));
    QTest::keyClick(find.Text1, Qt::Key_Return);
    EXPECT_EQ(b.view.CursorRow, 30);
    EXPECT_EQ(b.view.CursorCol, 1);
    frmSearch again(b.board.editor());
    again.show();
    EXPECT_EQ(again.Text1->text(), QStringLiteral("d1"));

    RelayUsageTable usage;
    usage.P[0] = -1;
    usage.M[12] = -1;
    b.aliases.addUser("MOTOR", "P0");
    frmUsage view(usage, b.aliases);
    view.show();
    EXPECT_TRUE(view.txtUsage->toPlainText().startsWith(QStringLiteral("P relay usage\n\nP0   MOTOR\n")));
    QTest::keyClicks(view.txtUsage, QStringLiteral("xyz"));
    EXPECT_FALSE(view.txtUsage->toPlainText().contains(QStringLiteral("xyz")));
    saveScreen(view, QStringLiteral("frmUsage"));
    view.tabUsage->setCurrentIndex(2);
    EXPECT_EQ(view.txtUsage->toPlainText(), QStringLiteral("M relay usage\n\nM12   \n"));
    view.resize(view.width(), 50);
    EXPECT_EQ(view.height(), 1800 / 15);
}

// Each box's label shows its whole caption in the font it is drawn with, and ends before the text box.
TEST(LadderBoxes, LabelsShowTheirWholeCaption) {
    BoardBench b;
    frmGoto go(b.board.editor());
    frmSearch find(b.board.editor());
    const std::pair<QLabel*, QLineEdit*> boxes[] = {{go.Label1, go.Text1}, {find.Label1, find.Text1}};
    for (const auto& [label, text] : boxes) {
        const int advance = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_GE(label->width(), advance) << label->text().toStdString();
        EXPECT_LT(label->geometry().right(), text->x()) << label->text().toStdString();
        EXPECT_LE(text->geometry().right(), label->window()->width()) << label->text().toStdString();
    }
}

TEST(LadderToolbarWindow, ButtonsByIndexAndTheirSets) {
    QToolBar bar;
    std::vector<int> clicked;
    buildLadderToolbar(bar, [&](int index) { clicked.push_back(index); });
    ladderToolbarButton(bar, 13)->trigger();
    EXPECT_EQ(clicked, std::vector<int>{13});
    bar.show();
    // The editing set ends with its last button: the monitoring set's separators go with it.
    const auto shown = [&] {
        std::vector<int> indexes;
        for (QAction* action : bar.actions())
            if (action->isVisible())
                indexes.push_back(action->data().toInt());
        return indexes;
    };
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    saveScreen(bar, QStringLiteral("tbrLadder"));
    showLadderToolbarSet(bar, true);
    EXPECT_EQ(shown(), (std::vector<int>{1, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
    QApplication::processEvents();
    saveScreen(bar, QStringLiteral("tbrLadder_monitoring"));
}

TEST(LadderToolbarWindow, PicturesAreBigEnoughToReadAndEveryButtonIsNamed) {
    QToolBar bar;
    buildLadderToolbar(bar, [](int) {});
    bar.show();
    const QSize icon(kLadderToolbarIconSize, kLadderToolbarIconSize);
    EXPECT_GE(icon.height(), 24);
    EXPECT_EQ(bar.iconSize(), icon);
    QSet<QString> english;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            continue;
        const int index = action->data().toInt();
        // Drawn at the bar's size, not scaled down from a smaller picture, and not a speck.
        EXPECT_EQ(action->icon().availableSizes().value(0), icon) << index;
        const QImage picture = action->icon().pixmap(icon).toImage().convertToFormat(QImage::Format_ARGB32);
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qAlpha(picture.pixel(x, y)) > 128;
        EXPECT_GT(inked, 20) << index;
        EXPECT_FALSE(action->toolTip().isEmpty()) << index;
        english.insert(action->toolTip());
    }
    EXPECT_EQ(english.size(), 20); // one name each
    EXPECT_EQ(ladderToolbarButton(bar, 3)->toolTip(), QStringLiteral("Normally open contact (F3)"));
    EXPECT_EQ(ladderToolbarButton(bar, 15)->toolTip(), QStringLiteral("Insert rung"));

    setLadderToolbarTips(bar, true);
    EXPECT_EQ(ladderToolbarButton(bar, 15)->toolTip(), QString::fromUtf8("Rung 삽입"));
    EXPECT_EQ(ladderToolbarButton(bar, 7)->toolTip(), QString::fromUtf8("출력 코일 (F7)"));
    for (QAction* action : bar.actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(english.contains(action->toolTip())) << action->data().toInt();
        }
    }
}

} // namespace
} // namespace kq::ladder::test
