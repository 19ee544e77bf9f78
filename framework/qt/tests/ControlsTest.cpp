// Control helpers: the line with its end pixel, coloured appends to a rich-text pane, and combo
// box lookups.
#include "framework/qt/FxControls.h"

#include "framework/qt/FxQtText.h"

#include <QComboBox>
#include <QPainter>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace kq {
namespace {

// Each test drives a helper on a plain Qt object and reads the result back through Qt itself or a
// sibling helper. Colours go in with red in the low byte, so 0x000000FF comes back from an image
// as 0xFF0000 and from a text format as QColor(255, 0, 0). The combo box test depends on its
// order, since each selection sets up what the next read returns.
TEST(FxControls, DrawLineSetsTheEndPixelAndRestoresThePen) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        const QPen before(Qt::green);
        p.setPen(before);
        EXPECT_TRUE(FxDrawLine(&p, 1, 5, 8, 5, 1, 0x000000FF, kPsSolid));
        EXPECT_EQ(p.pen(), before);
        EXPECT_TRUE(FxDrawLine(&p, 0, 0, 9, 0, 1, 0x00FF0000, kPsDot));
    }
    for (int x = 1; x <= 8; ++x)
        EXPECT_EQ(image.pixel(x, 5) & 0xFFFFFF, 0xFF0000u) << x;
    // The line ends on x = 8, so its neighbour must stay white.
    EXPECT_EQ(image.pixel(9, 5) & 0xFFFFFF, 0xFFFFFFu);
    int blue = 0;
    for (int x = 0; x < 10; ++x)
        blue += (image.pixel(x, 0) & 0xFFFFFF) == 0x0000FFu;
    // The gaps of the pattern may vary, but the end pixel, checked last, is set even in a dotted
    // line.
    EXPECT_GT(blue, 2);
    EXPECT_LT(blue, 10); // dotted
    EXPECT_EQ(image.pixel(9, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST(FxControls, RichEditAppendColoursEachPiece) {
    QTextEdit pane;
    FxRichEditAppend(&pane, "first\r\n", 0x000000FF, true);
    FxRichEditAppend(&pane, "second\r\n", 0x00FF0000, false);
    FxRichEditAppend(nullptr, "ignored", 0, false);
    // Each CR LF pair becomes one line break, and the append to a null pane adds nothing.
    EXPECT_EQ(pane.toPlainText(), "first\nsecond\n");
    const QTextBlock first = pane.document()->firstBlock();
    const QTextCharFormat f1 = first.begin().fragment().charFormat();
    EXPECT_EQ(f1.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(f1.fontWeight(), QFont::Bold);
    const QTextCharFormat f2 = first.next().begin().fragment().charFormat();
    EXPECT_EQ(f2.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(f2.fontWeight(), QFont::Normal);
}

TEST(FxControls, ComboLookups) {
    QComboBox box;
    box.setEditable(true);
    FxFillComboBox(&box, {"COM1", "com3", "COM3"});
    // Index 2, not 1, shows that the match respects case: "com3" comes first in the list.
    EXPECT_EQ(FxComboFindText(&box, "COM3"), 2);
    EXPECT_EQ(FxComboFindText(&box, "COM9"), -1);
    EXPECT_TRUE(FxComboSelectText(&box, "com3"));
    EXPECT_EQ(FxComboGetText(&box), "com3");
    EXPECT_FALSE(FxComboSelectText(&box, "COM9"));
    // With no item selected the text comes from the edit field, its blanks kept.
    box.setCurrentIndex(-1);
    box.setEditText(" typed ");
    EXPECT_EQ(FxComboGetText(&box), " typed ");
}

} // namespace
} // namespace kq
