// Line drawing, rich-text appending, combo box lookups and resize passes.
#include "framework/qt/FxControls.h"

#include "framework/qt/CFxWndUtil.h"
#include "framework/qt/FxQtText.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextEdit>

namespace kq {

// Helpers that act on Qt objects their callers own and keep no state between calls. The combo box
// functions share one idea: an item may display one string and stand for another, kept in its user
// data, and itemText picks the string the lookups compare and return. Selecting goes through
// finding, whose -1 for a null box also ends the selection, so that case needs no test of its own.
// The fonts' and panes' callers get no error for a null pointer; the call does nothing.
bool FxDrawLine(QPainter* dc, int x1, int y1, int x2, int y2, int width, COLORREF colour, int penStyle) {
    if (!dc)
        return false;
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    // Numbers outside the table draw solid: 5 gives NoPen, while -1 and 6 give SolidLine, so the
    // array is not read past its ends.
    const Qt::PenStyle style = penStyle >= 0 && penStyle <= kPsNull ? styles[penStyle] : Qt::SolidLine;
    const QPen previous = dc->pen();
    QPen pen(FxQColor(colour), width, style);
    pen.setCapStyle(Qt::FlatCap);
    dc->setPen(pen);
    dc->drawLine(x1, y1, x2, y2);
    // A flat cap does not cover the line's end point, so that pixel is filled by itself.
    dc->fillRect(x2, y2, 1, 1, FxQColor(colour));
    dc->setPen(previous);
    return true;
}

void FxRichEditAppend(QTextEdit* pane, const char* text, COLORREF colour, bool bold) {
    if (!pane || !text)
        return;
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(FxQColor(colour));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // Line ends arrive as CR LF; the pane keeps one paragraph break for each.
    QString q = FxToQString(text);
    q.replace("\r\n", "\n");
    cursor.insertText(q, format);
    // The cursor now stands behind the new text; handing it to the pane replaces any selection
    // there.
    pane->setTextCursor(cursor);
    if (QScrollBar* bar = pane->verticalScrollBar())
        bar->setValue(bar->maximum());
}

namespace {
// Where an item that shows something else keeps the text it stands for.
constexpr int kComboItemTextRole = Qt::UserRole;

QString itemText(const QComboBox* box, int index) {
    // Tested for validity, not emptiness, so an item may stand for an empty text.
    const QVariant stands = box->itemData(index, kComboItemTextRole);
    return stands.isValid() ? stands.toString() : box->itemText(index);
}
} // namespace

void FxComboShowItemAs(QComboBox* box, int index, const std::string& shown) {
    if (!box || index < 0 || index >= box->count())
        return;
    // Stored before the visible text changes, and through itemText, so repeating is harmless: COM1
    // shown as "COM1 A" and later as "COM1 B" still stands for COM1.
    box->setItemData(index, itemText(box, index), kComboItemTextRole);
    box->setItemText(index, FxToQString(shown));
}

std::string FxComboItemText(QComboBox* box, int index) {
    if (!box || index < 0 || index >= box->count())
        return {};
    return FxFromQString(itemText(box, index));
}

int FxComboFindText(QComboBox* box, const std::string& text) {
    if (!box)
        return -1;
    const QString q = FxToQString(text);
    for (int i = 0; i < box->count(); ++i)
        if (itemText(box, i) == q)
            return i;
    return -1;
}

bool FxComboSelectText(QComboBox* box, const std::string& text) {
    const int index = FxComboFindText(box, text);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // Read back, as a slot run by the change may have moved the selection on.
    return box->currentIndex() == index;
}

std::string FxComboGetText(QComboBox* box) {
    if (!box)
        return {};
    if (box->currentIndex() >= 0)
        return FxFromQString(itemText(box, box->currentIndex()));
    return CFxWndUtil::GetWindowText(box, false);
}

void FxFillComboBox(QComboBox* box, const StringArray& items) {
    if (!box)
        return;
    // Clearing also drops the texts stored by FxComboShowItemAs.
    box->clear();
    for (const auto& item : items)
        box->addItem(FxToQString(item));
}

void FxResendSize(QWidget* window, bool post) {
    if (!window)
        return;
    // A posted event belongs to the queue, which deletes it after delivery, so it needs the heap;
    // a sent one is handled before the call returns and may live on the stack.
    if (post)
        QApplication::postEvent(window, new QResizeEvent(window->size(), window->size()));
    else {
        QResizeEvent event(window->size(), window->size());
        QApplication::sendEvent(window, &event);
    }
}

} // namespace kq
