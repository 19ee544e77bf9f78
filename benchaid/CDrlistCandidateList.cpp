// The candidate rows: filling, column fitting and the row colours.
#include "benchaid/CDrlistCandidateList.h"

#include "benchaid/CDrlistSpec.h"
#include "benchaid/DrlistFont.h"
#include "framework/qt/FxQtText.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace kq {

// Turns the candidates that a spec has flagged as matching into rows of a tree widget without a
// header. Fill rebuilds the rows, selects the first and has the columns fitted to the measured
// texts; RowSize then reads that geometry for the box, so it belongs after Fill. The list takes no
// focus: arrow keys are sent to it by the input line, and the selected row is read back through
// SelectedCandidate when a candidate is taken.
const QColor CDrlistCandidateList::kSelectedRow(75, 80, 210);

namespace {

// Every cell is filled with its row's colour and its text sits at the cell's top-left corner.
class CandidateRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? CDrlistCandidateList::kSelectedRow : QColor(Qt::white));
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->setFont(option.font);
        painter->drawText(option.rect, int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextSingleLine,
                          index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics fm(option.font);
        // The two extra pixels set the row height, so a font 14 pixels high gives rows of 16. The
        // rows are uniform, so one hint serves them all.
        return QSize(fm.horizontalAdvance(index.data().toString()), fm.height() + 2);
    }
};

} // namespace

CDrlistCandidateList::CDrlistCandidateList(QWidget* box) : QTreeWidget(box) {
    setObjectName(QStringLiteral("SysListView32"));
    setFont(DrlistFont(9));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setAllColumnsShowFocus(true);
    // A stretched last section would take on the viewport's width, and RowSize would then add up
    // something other than the fitted widths.
    header()->setStretchLastSection(false);
    setItemDelegate(new CandidateRowDelegate(this));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
}

int CDrlistCandidateList::Fill(const CDrlistSpec& spec) {
    clear();
    setColumnCount(spec.columns());
    const auto& flags = spec.matchFlags();
    for (std::size_t i = 0; i < spec.candidates().size(); ++i) {
        // The flags run parallel to the candidates, so both are read with the same index i. It is
        // the spec's index, not the row number, and Companion needs it too.
        if (flags[i] != 1)
            continue;
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, FxToQString(spec.candidates()[i]));
        // The spec counts companion columns from 2 and the widget counts from 0, so companion 2
        // lands in widget column 1. A list of one column skips the loop.
        for (int c = 2; c <= spec.columns(); ++c)
            item->setText(c - 1, FxToQString(spec.Companion(i, c)));
    }
    // With row 0 current as well as selected, a candidate can be taken at once and the arrow keys
    // have a row to start from.
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FitListColumns();
    return topLevelItemCount();
}

void CDrlistCandidateList::FitListColumns() {
    setUpdatesEnabled(false);
    const QFontMetrics fm(font());
    int total = 0;
    for (int c = 0; c < columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < topLevelItemCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(topLevelItem(r)->text(c)));
        // The 12 pixels separate neighbouring columns: texts 40 and 25 pixels wide give columns of
        // 52 and 37, 89 in total.
        const int width = std::max(widest + 12, 5);
        setColumnWidth(c, width);
        total += width;
    }
    resize(total, height());
    setUpdatesEnabled(true);
}

QSize CDrlistCandidateList::RowSize() const {
    int width = 0;
    for (int c = 0; c < columnCount(); ++c)
        width += columnWidth(c);
    // An empty list has no row to measure, so its height is reported as 0.
    const QTreeWidgetItem* first = topLevelItem(0);
    const int height = first ? visualItemRect(first).height() : 0;
    return QSize(width, height);
}

QString CDrlistCandidateList::SelectedCandidate() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text(0);
}

void CDrlistCandidateList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class handles the click first, so the selection is up to date when the callback
    // reads it. A double-click below the last row has no item and takes nothing.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (itemAt(event->position().toPoint()) && onAccept_)
        onAccept_();
}

} // namespace kq
