// The pin list's dialog: grid messages, in-place alias editing, Enter to the next used row, and
// the group menus.
#include "controls/pinview/CDlgPinView.h"

#include "controls/pinview/CPinAliasEdit.h"
#include "controls/pinview/CPinGridCtrl.h"

#include <QMenu>
#include <QResizeEvent>

namespace kq {

// Connects the grid, the alias edit and the pin list, which works directly on the grid's model, so
// m_grid has to be built before m_list. Grid messages enter through `notify` and OnGridMessage
// passes them to the list, the group menu or the edit. An edit runs in three steps: BeginEdit
// loads the text, OnEditTimer places the box over the cell after a delay, and CommitEdit writes
// typed text back to the model. Enter chains these steps from one row to the next.
CDlgPinView::CDlgPinView(QWidget* parent)
    : QWidget(parent), m_grid(new CPinGridCtrl(this)), m_edit(new CPinAliasEdit(this)),
      m_list(m_grid->Model()) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    // Crisp text, as the list control draws it; pictures of the grid are compared by pixel.
    f.setStyleStrategy(QFont::NoAntialias);
    setFont(f);
    m_grid->SetFullRowSelect(false);
    m_grid->notify = [this](int message, int row, int column) { OnGridMessage(message, row, column); };
    m_edit->hide();
    m_edit->commit = [this] { return CommitEdit(); };
    m_edit->enterPressed = [this] { OnEnter(); };
    m_editTimer.setSingleShot(true);
    m_editTimer.setInterval(kEditDelayMs);
    connect(&m_editTimer, &QTimer::timeout, this, [this] { OnEditTimer(); });
}

void CDlgPinView::Start(int pinCount, bool hideUse) {
    m_edit->hide();
    // The layout follows once the rows stand, as a posted size message would.
    QTimer::singleShot(0, this, [this] { layoutGrid(); });
    m_list.Start(pinCount, hideUse);
    m_grid->SetFullRowSelect(true);
}

void CDlgPinView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutGrid();
}

void CDlgPinView::layoutGrid() {
    m_grid->setGeometry(rect());
    // The column is looked up by name each time; a negative result means there is no alias column
    // to size, and only the grid is laid out.
    const int alias = m_list.Column("alias");
    if (alias >= 0)
        m_grid->Model().SetColumnWidth(alias, m_list.AliasWidth(width()));
}

void CDlgPinView::OnGridMessage(int message, int row, int column) {
    switch (message) {
    case WM_XLISTCTRL_CELL_CLICKED:
        if (m_list.CellClicked(row, column))
            openGroupMenu();
        break;
    case WM_XLISTCTRL_CHECK_TOGGLED:
        m_list.CheckToggled(row, column);
        break;
    case WM_XLISTCTRL_EDIT_BEGIN:
        BeginEdit(row, column);
        break;
    case WM_XLISTCTRL_SCROLLED:
        // The edit is a child of the dialog and does not move with the rows, so typed text is
        // stored before they scroll.
        CommitEdit();
        break;
    default:
        break;
    }
}

void CDlgPinView::BeginEdit(int row, int column) {
    // Only the pending cell changes here. A change typed earlier keeps its stored cell, so a late
    // commit still writes to the old cell and not to this one.
    m_edit->pendingRow = row;
    m_edit->pendingColumn = column;
    // Painting stays off until OnEditTimer has moved the box; otherwise the new text would show at
    // the old place during the delay.
    m_edit->setUpdatesEnabled(false);
    m_edit->SetTextQuietly(m_grid->Model().GetCellText(row, column));
    // A second call within the delay restarts the timer, so only the latest cell gets the edit.
    m_editTimer.start();
}

void CDlgPinView::OnEditTimer() {
    m_editTimer.stop();
    const QRect screen = m_grid->LastEditRect();
    // LastEditRect is in screen coordinates, while the edit is positioned relative to the dialog.
    const QPoint topLeft = mapFromGlobal(screen.topLeft());
    // One pixel less each way leaves the cell's right and bottom grid lines uncovered.
    m_edit->setGeometry(topLeft.x(), topLeft.y(), screen.width() - 1, screen.height() - 1);
    m_edit->show();
    m_edit->raise();
    m_edit->selectAll();
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->setUpdatesEnabled(true);
}

bool CDlgPinView::CommitEdit() {
    // Nothing typed, or already written: the model and the edit are left as they are.
    if (m_edit->committed || m_edit->storedRow < 0 || m_edit->storedColumn < 0)
        return false;
    m_grid->Model().SetCellText(m_edit->storedRow, m_edit->storedColumn, m_edit->text);
    // Set before hide(), because hiding a focused edit can take its focus away and call commit
    // again; that second call then returns false.
    m_edit->committed = true;
    m_edit->hide();
    return true;
}

void CDlgPinView::OnEnter() {
    if (!m_edit->isVisible())
        return;
    CommitEdit();
    // The row in the edit, typed in or not, is where the search starts.
    const int from = m_edit->pendingRow;
    const int next = m_list.NextEditRow(from);
    if (next < 0)
        return;
    const int alias = m_list.Column("alias");
    m_grid->FxSelectListItem(next, true, false);
    // Measured after the selection, which may have scrolled the row into view and so changed the
    // cell's position.
    const QRect cell = m_grid->CellRect(next, alias);
    const QPoint global = m_grid->viewport()->mapToGlobal(cell.topLeft() + QPoint(2, 2));
    m_grid->SetEditRect(QRect(global, cell.size()));
    BeginEdit(next, alias);
}

void CDlgPinView::openGroupMenu() {
    // popup() returns at once, so the menu must outlive this call; the previous one is deleted
    // only when the next is opened.
    delete m_menu;
    m_menu = new QMenu(this);
    struct Item {
        int id;
        const char* text;
        bool withUse;
    };
    static const Item items[] = {{kGroupUse, "Use ", true},
                                 {kGroupDoNotUse, "Do Not Use ", true},
                                 {kGroupIn, "In", false},
                                 {kGroupOut, "Out", false},
                                 {kGroupClearAlias, "Clear Alias", false}};
    const bool full = m_list.GroupMenu() == kMenuGroupSet;
    for (const Item& item : items) {
        if (item.withUse && !full)
            continue;
        QAction* a = m_menu->addAction(QString::fromLatin1(item.text));
        a->setData(item.id);
        connect(a, &QAction::triggered, this, [this, id = item.id] { OnGroupCommand(id); });
    }
    const QRect mark = m_grid->LastMarkRect();
    m_menu->popup(mark.bottomLeft() + QPoint(0, 1));
}

void CDlgPinView::OnGroupCommand(int id) {
    m_list.GroupCommand(id);
    const int first = m_list.GroupFirstRow();
    // A group is eight rows: with first = 8 it covers rows 8 to 15. If the edit targets one of
    // them, its text is emptied too, so that it does not keep the cleared alias.
    if (id == kGroupClearAlias && m_edit->pendingRow >= first && m_edit->pendingRow < first + 8) {
        m_edit->SetTextQuietly("");
        // SetTextQuietly bypasses the typing handler, so the saved copy has to be cleared
        // separately.
        m_edit->text.clear();
    }
}

} // namespace kq
