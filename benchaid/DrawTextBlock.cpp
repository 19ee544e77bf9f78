// Measuring and drawing a multi-line text block.
#include "benchaid/DrawTextBlock.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace kq {

namespace {

// Splits a text at CR LF, takes the widest line and the sum of the line heights as the block's
// size, and places that block by the alignment flags. Measuring and drawing share layoutLines and
// placeBlock, so both give the same rectangle as long as the font metrics match. The given
// rectangle only positions the block: long lines are not wrapped.
struct BlockLine {
    QString text;
    int height;
};

// Lines of the block and the block's size.
std::vector<BlockLine> layoutLines(const QFontMetrics& fm, const QString& text, QSize& size) {
    std::vector<BlockLine> lines;
    size = QSize(0, 0);
    // Splitting an empty text would yield one empty line with a height; returning here gives it no
    // size.
    if (text.isEmpty())
        return lines;
    for (QString line : text.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty())
            line = QStringLiteral(" ");
        const QSize extent(fm.horizontalAdvance(line), fm.height());
        size.setWidth(std::max(size.width(), extent.width()));
        size.setHeight(size.height() + extent.height());
        lines.push_back({line, extent.height()});
    }
    return lines;
}

// QRect::bottom() is top + height - 1, hence the + 1. For a top of 10 and a height of 100, the
// centre is (10 + 109 + 1) / 2 = 60, and a block 30 high starts at 45.
QRect placeBlock(const QRect& rect, QSize size, Qt::Alignment flags) {
    int top = rect.top();
    if (flags & Qt::AlignVCenter)
        top = (rect.top() + rect.bottom() + 1) / 2 - size.height() / 2;
    else if (flags & Qt::AlignBottom)
        top = rect.bottom() + 1 - size.height();
    int left = rect.left();
    if (flags & Qt::AlignHCenter)
        left = (rect.left() + rect.right() + 1) / 2 - size.width() / 2;
    else if (flags & Qt::AlignRight)
        left = rect.right() + 1 - size.width();
    return QRect(QPoint(left, top), size);
}

} // namespace

QRect MeasureTextBlock(const QFont& font, const QRect& rect, const QString& text, Qt::Alignment flags) {
    QSize size;
    layoutLines(QFontMetrics(font), text, size);
    return placeBlock(rect, size, flags);
}

QRect DrawTextBlock(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment flags) {
    QSize size;
    const std::vector<BlockLine> lines = layoutLines(painter.fontMetrics(), text, size);
    const QRect block = placeBlock(rect, size, flags);
    // The caller's vertical flag was used up in placing the block; here it would only act inside a
    // single line.
    const Qt::Alignment lineFlags = (flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    int y = block.top();
    for (const BlockLine& line : lines) {
        painter.drawText(QRect(block.left(), y, block.width(), line.height),
                         int(lineFlags) | Qt::TextSingleLine, line.text);
        y += line.height;
    }
    return block;
}

} // namespace kq
