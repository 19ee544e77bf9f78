// The receive pane: scroll bars over the screen's lines and the painting of the lines in view.
#include "terminal/CTermRichEdit.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace kq {

namespace {

// Paints the lines of a TermScreen that are in view and keeps the scroll bars in step with them.
// After the screen's text changes, ScreenChanged() must be called: it recomputes the ranges,
// scrolls if asked and requests a repaint. The vertical range counts lines, the horizontal one
// pixels. The width comes from the last paint, so the horizontal range follows what is in view.
constexpr int kTabWidth = 8;

QString lineText(const std::u32string& line) {
    // Tabs stand at every eighth column, as the pane shows them.
    std::u32string shown;
    shown.reserve(line.size());
    for (char32_t c : line) {
        // A tab fills up to the next multiple of eight: after 3 characters it adds 5 blanks, after
        // 8 it adds 8. Other control characters become one blank, so the columns still line up.
        if (c == U'\t')
            shown.append(kTabWidth - shown.size() % kTabWidth, U' ');
        else
            shown.push_back(c < 0x20 ? U' ' : c);
    }
    return QString::fromUcs4(shown.data(), static_cast<qsizetype>(shown.size()));
}

} // namespace

CTermRichEdit::CTermRichEdit(QWidget* parent) : QAbstractScrollArea(parent) {
    QFont font("Courier New", 9);
    font.setStyleHint(QFont::Monospace);
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    viewport()->setFont(font);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the viewport, so paintEvent() has to fill all of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// At least 1, because the row counts divide by it.
int CTermRichEdit::LineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int CTermRichEdit::TopLine() const {
    return verticalScrollBar()->value();
}

void CTermRichEdit::SetBackground(const QColor& colour) {
    m_background = colour;
    viewport()->update();
}

// The top line can go no further than leaves the last page full: 100 lines with 20 rows give a
// range of 0 to 80.
void CTermRichEdit::updateScrollBars() {
    const int rows = std::max(1, viewport()->height() / LineHeight());
    const int lines = static_cast<int>(std::min<std::size_t>(m_screen.lineCount(), INT_MAX));
    verticalScrollBar()->setRange(0, std::max(0, lines - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, std::max(0, m_widestInView - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// The range must grow before the value is set, since the scroll bar cuts a value off at its
// maximum.
void CTermRichEdit::ScreenChanged(bool scrollToBottom) {
    updateScrollBars();
    if (scrollToBottom)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void CTermRichEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void CTermRichEdit::paintEvent(QPaintEvent*) {
    QPainter dc(viewport());
    dc.fillRect(viewport()->rect(), m_background);
    dc.setPen(Qt::white);
    dc.setFont(font());
    const int height = LineHeight();
    const int ascent = fontMetrics().ascent();
    const int x = 2 - horizontalScrollBar()->value();
    const std::size_t first = static_cast<std::size_t>(std::max(0, TopLine()));
    // One row more than fits, for the line cut off at the bottom edge.
    const std::size_t rows = static_cast<std::size_t>(viewport()->height() / height + 1);
    int widest = 0;
    for (std::size_t i = first; i < m_screen.lineCount() && i < first + rows; ++i) {
        const QString text = lineText(m_screen.line(i));
        const int y = static_cast<int>(i - first) * height;
        dc.drawText(x, y + ascent, text);
        // The 4 pixels are the left margin of 2 and as much on the right.
        widest = std::max(widest, fontMetrics().horizontalAdvance(text) + 4);
    }
    if (widest != m_widestInView) {
        m_widestInView = widest;
        horizontalScrollBar()->setRange(0, std::max(0, m_widestInView - viewport()->width()));
    }
}

// Accepted without calling the base class, so the click ends here and is not passed on to the
// parent.
void CTermRichEdit::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void CTermRichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace kq
