// Drawing, checked by pixels of the rendered view: the colour classes, the selection, the caret,
// a composing Hangul syllable, the line-number bar; and the editor window's screen file.
#include "editor/engine/tests/ViewTestSupport.h"

#include "editor/engine/CEdtQtFonts.h"
#include "testing/qt/ScreenShot.h"

#include <QInputMethodEvent>
#include <gtest/gtest.h>

namespace kq::edt::test {
namespace {

// Pixels within `tolerance` of a colour in every channel: anti-aliased text has few pixels of
// exactly its colour.
int countPixels(const QImage& img, const QColor& c, const QRect& area, int tolerance = 0) {
    if (tolerance == 0)
        return kq::testing::countPixels(img, c, area);
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
                 std::abs(p.blue() - c.blue()) <= tolerance;
        }
    return n;
}
constexpr int kInk = 70;

QImage viewImage(Engine& e) {
    QApplication::processEvents();
    return e.view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The client rectangle of characters [from, to) of a line.
QRect cells(Engine& e, int line, int from, int to) {
    const QPoint a = e.view().GetSNVRealZSWTLPoint(CEdtNPosition(line, from));
    const QPoint b = e.view().GetSNVRealZSWTLPoint(CEdtNPosition(line, to));
    return QRect(a.x(), a.y(), b.x() - a.x(), e.window.MainOptionSet().m_lineHeight);
}

struct Colours {
    QColor keyword{0, 0, 200};
    QColor remark{0, 200, 0};
    QColor string{200, 0, 0};
};

void setColours(Engine& e) {
    e.window.k_SetKeywordColor("blue");
    e.window.k_SetRemarkColor("green");
    e.window.k_SetQuoteColor("red");
    e.window.k_SetBackColor(RGB(255, 255, 255));
    e.window.k_SetDefaultColor("black");
    e.window.k_SetKeywordList("print");
}

TEST(ViewDraw, ColourClassesShowInTheirOwnColours) {
    Engine e;
    setColours(e);
    e.window.k_MakeText("print \"text\" ' remark");
    const QImage img = viewImage(e);
    const Colours c;
    // Each class's colour stands inside its own characters and nowhere else on the row.
    EXPECT_GT(countPixels(img, c.keyword, cells(e, 0, 0, 5), kInk), 10);
    EXPECT_GT(countPixels(img, c.string, cells(e, 0, 6, 12), kInk), 10);
    EXPECT_GT(countPixels(img, c.remark, cells(e, 0, 13, 21), kInk), 10);
    EXPECT_EQ(countPixels(img, c.keyword, cells(e, 0, 5, 21), kInk), 0);
    EXPECT_EQ(countPixels(img, c.remark, cells(e, 0, 0, 13), kInk), 0);
    // Below the text the background continues.
    const int h = e.window.MainOptionSet().m_lineHeight;
    const QRect below(0, 2 * h, img.width() - 20, h);
    EXPECT_EQ(countPixels(img, Qt::white, below), below.width() * below.height());
}

TEST(ViewDraw, TheSelectionIsInvertedAndShowsItsLineBreak) {
    Engine e;
    setColours(e);
    e.window.k_MakeText("abcdef\r\nxyz");
    e.view().m_anchor.SetNPosition(0, 2);
    e.view().m_caret.SetNPosition(1, 0);
    e.view().EVDrawAll();
    const QImage img = viewImage(e);
    const QRect selected = cells(e, 0, 2, 6);
    const QRect plain = cells(e, 0, 0, 2);
    // White on black inside the selection, black on white outside it.
    EXPECT_GT(countPixels(img, Qt::black, selected), selected.width() * selected.height() / 2);
    EXPECT_GT(countPixels(img, Qt::white, selected), 0);
    EXPECT_GT(countPixels(img, Qt::white, plain), plain.width() * plain.height() / 2);
    // The half-space box after the last selected character stands for the line break.
    const int space = e.window.MainOptionSet().m_charWidths[32];
    const QRect lineBreak(selected.right() + 1, selected.top(), space / 2, selected.height());
    EXPECT_EQ(countPixels(img, Qt::black, lineBreak), lineBreak.width() * lineBreak.height());
}

TEST(ViewDraw, TheCaretIsATwoPixelBarAtItsCharacter) {
    Engine e;
    setColours(e);
    e.window.k_MakeText("ab\r\n\r\nc");
    e.caret(1, 0);
    e.view().CreateEditCaret();
    const QImage img = viewImage(e);
    const QRect caret = e.view().CaretRect();
    EXPECT_EQ(caret.width(), 2);
    EXPECT_EQ(countPixels(img, Qt::black, caret), caret.width() * caret.height());
    e.view().HideEditCaret();
    EXPECT_EQ(countPixels(viewImage(e), Qt::black, caret), 0);
}

TEST(ViewDraw, AComposingHangulSyllableIsDrawnInverted) {
    Engine e;
    setColours(e);
    e.window.k_MakeText("ab");
    e.caret(0, 2);
    QInputMethodEvent compose(QString::fromUtf8("한"), {});
    QApplication::sendEvent(&e.view(), &compose);
    ASSERT_EQ(e.view().XJCIndexToJCCount_(0, 0), 3) << "one placeholder cell";
    const QImage img = viewImage(e);
    const QRect cell = cells(e, 0, 2, 3);
    EXPECT_EQ(cell.width(), e.window.MainOptionSet().m_dbcsWidth);
    // The inverse background fills the cell; the syllable stands in the background colour.
    const int black = countPixels(img, Qt::black, cell);
    EXPECT_GT(black, cell.width() * cell.height() / 2);
    EXPECT_GT(countPixels(img, Qt::white, cell, kInk), 5) << "the glyph";
    // Once committed, the syllable is drawn as text: black on white.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("한"));
    QApplication::sendEvent(&e.view(), &commit);
    const QImage after = viewImage(e);
    EXPECT_GT(countPixels(after, Qt::white, cell), cell.width() * cell.height() / 2);
    EXPECT_GT(countPixels(after, Qt::black, cell, kInk), 5);
}

TEST(ViewDraw, TheBarNumbersTheLinesAndContinuesBelowThem) {
    Engine e;
    setColours(e);
    e.window.k_MakeText("a\r\nb");
    QApplication::processEvents();
    const QImage img = e.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const CEdtDisplayStyle& s = e.window.MainOptionSet();
    const int w = s.m_barWidth;
    const QColor barBack = ToQColor(s.m_barBack);
    const QColor border = ToQColor(s.m_barBorder);
    const QRect below(0, 5 * s.m_lineHeight, w - 2, 50);
    EXPECT_EQ(countPixels(img, barBack, below), below.width() * below.height());
    EXPECT_EQ(countPixels(img, border, QRect(w - 1, 0, 1, 300)), 300);
    // The numbers are drawn in the bar's number colour.
    EXPECT_GT(countPixels(img, ToQColor(s.m_barNumber), QRect(0, 0, w, 2 * s.m_lineHeight), 30), 3);
}

// A paint event for part of the window (as when a menu that covered the bar and the text closes,
// or the view repaints only the caret after losing the focus) must leave no pixel of that part
// unpainted and draw it as a whole repaint does.
TEST(ViewDraw, APartialRepaintPaintsEveryPixelOfItsRegion) {
    Engine e;
    setColours(e);
    e.window.k_MakeText("print \"one\" ' first\r\nsecond line of text\r\nthird");
    e.view().setFocus();
    QApplication::processEvents();
    const QColor unpainted(255, 0, 255);
    auto render = [&](const QRegion& region) {
        QImage img(e.window.size(), QImage::Format_RGB32);
        img.fill(unpainted);
        // The region's corner lands on the target offset: keep window coordinates.
        e.window.render(&img, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        return img;
    };
    const QImage whole = render(QRegion(e.window.rect()));
    ASSERT_EQ(countPixels(whole, unpainted, whole.rect()), 0);
    const int h = e.window.MainOptionSet().m_lineHeight;
    const int w = e.window.MainOptionSet().m_barWidth;
    // Menu-sized areas over the bar and the start of the rows, a part inside one row, a caret cell.
    const QRect parts[] = {QRect(2, h / 2, w + 120, 5 * h), QRect(w + 30, h + 3, 40, h / 2),
                           QRect(w + 1, 0, 2, h)};
    for (const QRect& part : parts) {
        const QImage img = render(QRegion(part));
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                ASSERT_EQ(img.pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y;
    }
    // After losing the focus the view still shows its text: only the caret goes.
    e.view().clearFocus();
    QApplication::processEvents();
    const QImage unfocused = render(QRegion(e.window.rect()));
    EXPECT_EQ(countPixels(unfocused, unpainted, unfocused.rect()), 0);
    EXPECT_GT(countPixels(unfocused, Colours().string, QRect(w, 0, 200, h), kInk), 5);
    EXPECT_GT(
        countPixels(unfocused, ToQColor(e.window.MainOptionSet().m_barNumber), QRect(0, 0, w, 3 * h), 30), 3);
}

TEST(ViewDraw, ScreenFiles) {
    Engine e;
    setColours(e);
    e.window.k_SetKeywordList("sub,end,dim,as,byte,print,for,to,next");
    e.window.k_MakeText("' \xC7\xD1\xB1\xDB \xC1\xD6\xBC\xAE (Korean remark)\r\n"
                        "#define LED 5\r\n"
                        "\r\n"
                        "sub Main()\r\n"
                        "\tdim i as byte\r\n"
                        "\tfor i = 1 to 10\r\n"
                        "\t\tprint \"count \", i ' loop\r\n"
                        "\tnext i\r\n"
                        "end sub\r\n");
    e.view().m_anchor.SetNPosition(4, 1);
    e.view().m_caret.SetNPosition(4, 4);
    e.view().EVDrawAll();
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(kq::testing::saveScreen(e.window, "editor_window")));
}

} // namespace
} // namespace kq::edt::test
