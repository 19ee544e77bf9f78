// The pin grid window: cell drawing, the empty-grid text, clicks and scrolling.
#include "controls/pinview/CPinGridCtrl.h"

#include "controls/pinview/CXHeaderCtrl.h"
#include "controls/pinview/PinMarks.h"
#include "platform/CodePage.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace kq {

namespace {

// Draws the pin model as a scrolling table and turns mouse presses into messages for the parent.
// The vertical scroll bar counts whole rows, and CellRect derives each position from its value, so
// painting, hit tests and the edit and mark rectangles agree. On a press the model decides what
// the click means; the grid then stores the screen rectangle the parent will need before it sends
// the message. A model change comes back through modelChanged, which renews the scroll range and
// repaints.
QColor toQColor(COLORREF c) {
    // Red is in the lowest byte: 0x0000FF becomes QColor(255, 0, 0).
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

COLORREF fromQColor(const QColor& c) {
    return PinRgb(c.red(), c.green(), c.blue());
}

QString cellText(const std::string& bytes) {
    return QString::fromStdString(platform::toUtf8(bytes));
}

} // namespace

CPinGridCtrl::CPinGridCtrl(QWidget* parent)
    : QAbstractScrollArea(parent), m_header(new CXHeaderCtrl(m_model, this)) {
    // The top margin holds the header, so viewport y = 0 is the top of the first visible row.
    setViewportMargins(0, CXHeaderCtrl::kHeight, 0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    m_model.windowColour = fromQColor(palette().color(QPalette::Base));
    m_model.windowTextColour = fromQColor(palette().color(QPalette::Text));
    // From here on changeEvent may reload the colours; palette changes that arrive earlier are
    // ignored.
    m_coloursLoaded = true;
    m_model.changed = [this](int row) { modelChanged(row); };
    for (int id : {kMarkDirection, kMarkGroup})
        m_marks[id] = PinMarkBitmap(id);
    // Tell the parent before the rows move, so that an open edit commits where it stands.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int) { send(WM_XLISTCTRL_SCROLLED, 0, 0); });
}

void CPinGridCtrl::modelChanged(int) {
    updateScrollRange();
    viewport()->update();
    m_header->update();
}

void CPinGridCtrl::updateScrollRange() {
    // Only whole rows count, so the last row can be scrolled fully into view. With room for 10.5
    // rows and 32 rows in the model, visible is 10 and the range ends at 22, which shows rows 22
    // to 31.
    const int visible = std::max(1, viewport()->height() / kRowHeight);
    verticalScrollBar()->setRange(0, std::max(0, m_model.GetRowCount() - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
}

void CPinGridCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QRect vp = viewport()->geometry();
    m_header->setGeometry(vp.left(), vp.top() - CXHeaderCtrl::kHeight, vp.width(), CXHeaderCtrl::kHeight);
    updateScrollRange();
}

void CPinGridCtrl::scrollContentsBy(int, int) {
    // The offsets are not needed: a full repaint reads the new scroll value through CellRect.
    viewport()->update();
}

void CPinGridCtrl::loadSystemColours() {
    const QPalette& pal = palette();
    m_model.SysColorChange(fromQColor(pal.color(QPalette::Base)), fromQColor(pal.color(QPalette::Text)),
                           fromQColor(pal.color(QPalette::Disabled, QPalette::Text)));
}

void CPinGridCtrl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && m_coloursLoaded)
        loadSystemColours();
    QAbstractScrollArea::changeEvent(event);
}

QRect CPinGridCtrl::CellRect(int row, int column) const {
    if (column < 0 || column >= m_model.GetColumnCount())
        return {};
    int x = 0;
    for (int c = 0; c < column; ++c)
        x += m_model.GetColumn(c).width;
    // Rows above the first visible one get a negative y; the row itself is not checked against the
    // model.
    const int y = (row - verticalScrollBar()->value()) * kRowHeight;
    return QRect(x, y, m_model.GetColumn(column).width, kRowHeight);
}

QRect CPinGridCtrl::MarkRect(int row, int column) const {
    const QRect cell = CellRect(row, column);
    // QRect::right() is the last pixel inside the cell, hence the + 1. A cell from x = 0 with
    // width 60 has its mark at x = 45.
    return QRect(cell.right() + 1 - 15, cell.top(), kMarkWidth, kMarkHeight);
}

int CPinGridCtrl::RowAt(const QPoint& pt) const {
    // Integer division rounds towards zero, so without this test a point just above the viewport
    // would count as the first visible row.
    if (pt.y() < 0)
        return -1;
    const int row = pt.y() / kRowHeight + verticalScrollBar()->value();
    return row < m_model.GetRowCount() ? row : -1;
}

int CPinGridCtrl::ColumnAt(const QPoint& pt) const {
    int x = 0;
    for (int c = 0; c < m_model.GetColumnCount(); ++c) {
        const int w = m_model.GetColumn(c).width;
        // The right border belongs to the next column, and a column of width 0 can never be hit.
        if (pt.x() >= x && pt.x() < x + w)
            return c;
        x += w;
    }
    return -1;
}

void CPinGridCtrl::EnsureVisible(int row) {
    QScrollBar* sb = verticalScrollBar();
    const int visible = std::max(1, viewport()->height() / kRowHeight);
    // Scrolls by the least amount needed. With rows 0 to 9 visible, asking for row 12 sets the
    // value to 3 and shows rows 3 to 12; a row already in view moves nothing.
    if (row < sb->value())
        sb->setValue(row);
    else if (row >= sb->value() + visible)
        sb->setValue(row - visible + 1);
}

void CPinGridCtrl::FxSelectListItem(int row, bool makeVisible, bool focus) {
    if (row < 0 || row >= m_model.GetRowCount())
        return;
    m_selected = row;
    if (focus)
        setFocus();
    if (makeVisible)
        EnsureVisible(row);
    viewport()->update();
}

void CPinGridCtrl::send(int message, int row, int column) {
    if (notify)
        notify(message, row, column);
}

void CPinGridCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint pt = event->position().toPoint();
    const int row = RowAt(pt);
    if (row >= 0) {
        const int column = ColumnAt(pt);
        const bool inMark = column >= 0 && MarkRect(row, column).contains(pt);
        const PinGridClick click = m_model.LeftClick(row, column, inMark);
        // A swallowed click changes neither the focus nor the selection and sends no message.
        if (click.swallowed)
            return;
        if (click.cellClicked) {
            const QRect r = MarkRect(row, column);
            // Stored before sending, because the dialog may open its group menu at this rectangle
            // while handling the message.
            m_markRect = QRect(viewport()->mapToGlobal(r.topLeft()), r.size());
            send(WM_XLISTCTRL_CELL_CLICKED, row, column);
        }
        if (click.checkClicked) {
            send(WM_XLISTCTRL_CHECKBOX_CLICKED, row, column);
            send(WM_XLISTCTRL_CHECK_TOGGLED, row, column);
        }
        if (click.editBegin) {
            const QRect r = CellRect(row, column);
            m_editRect = QRect(viewport()->mapToGlobal(r.topLeft()), r.size());
            // Sent from the event loop after this handler returns. By then setFocus below has
            // taken the focus from an open edit, which commits its text before BeginEdit targets
            // the new cell.
            QTimer::singleShot(0, this, [this, row, column] { send(WM_XLISTCTRL_EDIT_BEGIN, row, column); });
        }
    }
    setFocus(Qt::MouseFocusReason);
    if (row >= 0) {
        m_selected = row;
        viewport()->update();
    }
}

void CPinGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has done its work; the double click itself does nothing.
    event->accept();
}

bool CPinGridCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    return QAbstractScrollArea::viewportEvent(event);
}

void CPinGridCtrl::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), toQColor(m_model.windowColour));
    if (m_model.GetRowCount() == 0) {
        drawEmpty(p);
        return;
    }
    const int first = verticalScrollBar()->value();
    // The extra row covers one cut off at the bottom edge; the minimum keeps the loop inside the
    // model.
    const int last = std::min(m_model.GetRowCount() - 1, first + viewport()->height() / kRowHeight + 1);
    for (int row = first; row <= last; ++row)
        for (int c = 0; c < m_model.GetColumnCount(); ++c)
            drawCell(p, row, c);
}

void CPinGridCtrl::drawEmpty(QPainter& p) {
    // The header's bottom is the viewport's top; the text goes 10 pixels below it.
    const QRect area(0, 10, viewport()->width(), std::max(0, viewport()->height() - 10));
    p.fillRect(area, toQColor(m_model.windowColour));
    p.setPen(toQColor(m_model.windowTextColour));
    p.setFont(font());
    p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("No Items."));
}

void CPinGridCtrl::drawCell(QPainter& p, int row, int column) {
    const QRect cell = CellRect(row, column);
    const PinCellRecord* rec = m_model.GetRecord(row, column);
    // A cell without a record still shows its text, but in plain window colours and without the
    // selection highlight.
    if (!rec) {
        p.fillRect(cell, toQColor(m_model.windowColour));
        p.setPen(toQColor(m_model.windowTextColour));
        p.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   cellText(m_model.GetCellText(row, column)));
        drawGridLines(p, cell, row);
        return;
    }
    QColor text = toQColor(m_model.GetTextColour(row, column));
    QColor back = toQColor(rec->backColour);
    // The highlight needs the grid's own focus, so it disappears while the alias edit has it.
    if (row == m_selected && m_fullRow && hasFocus()) {
        text = palette().color(QPalette::HighlightedText);
        back = palette().color(QPalette::Highlight);
    }
    const QString str = cellText(m_model.GetCellText(row, column));
    p.fillRect(cell, back);
    // Any other check value means a plain text cell, which may carry a mark.
    if (rec->check == 0 || rec->check == 1) {
        drawCheckBox(p, cell, row, column, *rec, !str.isEmpty());
        if (!str.isEmpty()) {
            p.setPen(text);
            const int side = cell.height() - 1;
            // The box starts 9 pixels in and is `side` wide, so the text follows after a gap of 4.
            // In a cell 17 high, side is 16 and the text starts at 29.
            p.drawText(QRect(cell.left() + 9 + side + 4, cell.top(), cell.width(), cell.height()),
                       Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, str);
        }
    } else {
        QFont f = font();
        if (rec->bold)
            f.setWeight(QFont::Bold);
        p.setFont(f);
        p.setPen(text);
        Qt::Alignment align = Qt::AlignLeft;
        if (m_model.GetCellAlign(column) == PinAlign::Centre)
            align = Qt::AlignHCenter;
        else if (m_model.GetCellAlign(column) == PinAlign::Right)
            align = Qt::AlignRight;
        p.drawText(cell.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, str);
        // The painter is shared by all cells, so a bold font must not carry over to the next one.
        p.setFont(font());
        if (m_model.IsMarkShown(row, column)) {
            const auto it = m_marks.find(rec->bitmap);
            // A bitmap id without a loaded picture draws nothing.
            if (it != m_marks.end())
                p.drawPixmap(MarkRect(row, column).topLeft(), it->second);
        }
    }
    // Drawn last, since the background fill covers the whole cell, borders included.
    drawGridLines(p, cell, row);
}

void CPinGridCtrl::drawCheckBox(QPainter& p, const QRect& cell, int row, int column, const PinCellRecord& rec,
                                bool hasText) {
    const int side = cell.height() - 1;
    // A box without text is centred in its cell; with text it moves left to make room.
    int left = hasText ? cell.left() + 9 : cell.left() + (cell.width() - side) / 2;
    const int top = cell.top() + (cell.height() - side) / 2;
    QRect box(left, top, side, side);
    p.fillRect(box, toQColor(m_model.windowColour));
    box.setLeft(box.left() + 1);
    // The fill keeps its full width, but the edge starts one pixel further right, and the tick
    // below is measured from that new left side.
    left = box.left();
    // A sunken edge: dark above and left, light below and right.
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(box.left(), box.top(), box.right(), box.top());
    p.drawLine(box.left(), box.top(), box.left(), box.bottom());
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(box.left() + 1, box.top() + 1, box.right() - 1, box.top() + 1);
    p.drawLine(box.left() + 1, box.top() + 1, box.left() + 1, box.bottom() - 1);
    // The light lines come last and so own the corners they share with the dark ones, top right
    // and bottom left.
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
    p.drawLine(box.right(), box.top(), box.right(), box.bottom());

    const bool columnDisabled = m_model.IsColumnDisabled(column);
    if (columnDisabled)
        p.fillRect(box.adjusted(3, 3, -3, -3), QColor(250, 230, 230));
    const QPoint c = box.center();
    // A lock on the cell or on its whole row gives the same red cross; a tick is drawn over it.
    if (rec.locked || m_model.GetRowLocked(row)) {
        p.setPen(QColor(255, 0, 0));
        p.drawLine(c.x() - 2, c.y() - 2, c.x() + 2, c.y() + 2);
        p.drawLine(c.x() + 2, c.y() - 2, c.x() - 2, c.y() + 2);
    }
    if (rec.check == 1) {
        const bool dim = !m_model.GetRowEnabled(row) || columnDisabled;
        p.setPen(dim ? toQColor(m_model.disabledColour) : QColor(0, 0, 0));
        // Three strokes falling from the left, then four rising to 9 pixels right of the edge.
        int x = left + 3, y = c.y() - 2;
        for (int i = 0; i < 3; ++i, ++x, ++y)
            p.drawLine(x, y, x, y + 2);
        // The first loop leaves y at c.y() + 1, having drawn strokes with tops at -2, -1 and 0
        // from the centre. Going back two makes the rising strokes start at -1 and end at -4, so
        // the tick turns without a gap.
        y -= 2;
        for (int i = 0; i < 4; ++i, ++x, --y)
            p.drawLine(x, y, x, y + 2);
    }
}

void CPinGridCtrl::drawGridLines(QPainter& p, const QRect& cell, int row) {
    // Lines run from their first point up to, not including, their second.
    const int l = cell.left(), t = cell.top(), r = cell.right() + 1, b = cell.bottom() + 1;
    const QColor strong(170, 170, 200), faint(230, 230, 230);
    p.setPen(row % 8 == 7 ? strong : faint);
    // Starting two pixels left carries the line across the previous cell's divider, which is
    // already painted. For a cell at x = 60 the divider is at 59 and the line begins at 58.
    p.drawLine(l - 2, b - 1, r - 2, b - 1);
    // Row 7 has a strong bottom line and row 8 a strong top line directly below it, so groups of
    // eight rows are parted by a line two pixels thick.
    if (row % 8 == 0) {
        p.setPen(strong);
        p.drawLine(l - 2, t, r - 2, t);
    }
    p.setPen(faint);
    p.drawLine(r - 1, t, r - 1, b - 1);
}

} // namespace kq
