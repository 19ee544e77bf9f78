// Opening and ending the prompt, the candidate box, the tooltip and the result hand-over.
#include "benchaid/CDrlistManager.h"

#include "benchaid/CDrlistCandidateBox.h"
#include "benchaid/CDrlistEdit.h"
#include "benchaid/CDrlistPanel.h"
#include "benchaid/DrlistResultKey.h"
#include "framework/qt/FxQtText.h"

#include "framework/qt/CFxWndUtil.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace kq {

namespace {

// Keeps the state of one prompt at a time and links its windows. Prompt creates the panel with its
// input line, which calls back here to open or close the box, show the tooltip and hand over the
// accepted text. A set panel_ marks the prompt as open; it is a QPointer like box_ and host_, so
// it turns null when the widget is destroyed. However the panel ends, its teardown calls
// OnPanelGone, which clears up the rest.
QRect screenRect(QWidget* w) {
    const FxRect r = CFxWndUtil::GetScreenRect(w);
    return QRect(r.left, r.top, r.width(), r.height());
}

} // namespace

CDrlistManager::~CDrlistManager() {
    DestroyWindows();
}

CDrlistEdit* CDrlistManager::edit() const {
    return panel_ ? panel_->edit() : nullptr;
}

int CDrlistManager::Prompt(int listId, QWidget* host, int x, int y, const std::string& text) {
    if (panel_ || !host)
        return 0;
    currentList_ = listId;
    const CDrlistSpec* spec = registry_.List(listId);
    const int width = spec ? spec->inputWidth() : 0;
    host_ = host;
    int right = host->width() - kRightGap;
    // In a host 800 pixels wide, an input width of 330 at x 100 ends at 430. A width of 0, also
    // used for an unknown list, lets the line run to 785.
    if (width != 0)
        right = std::min(x + width, right);
    panel_ = new CDrlistPanel(*this, host, QRect(x, y, std::max(right - x, 0), CDrlistPanel::kHeight));
    panel_->show();
    // The tooltip is later placed by this rectangle, so it is taken once the panel is shown.
    panelRect_ = screenRect(panel_);
    panel_->CreateEdit(text);
    return 1;
}

void CDrlistManager::OpenBox(QPoint hostPos) {
    CDrlistSpec* spec = CurrentList();
    if (!spec || !host_)
        return;
    CloseBox();
    box_ = new CDrlistCandidateBox(host_);
    // The input line is looked up when the callback runs, as it may be gone by then.
    box_->list()->setOnAccept([this] {
        if (CDrlistEdit* e = edit())
            e->AcceptCandidate();
    });
    box_->Open(hostPos.x(), hostPos.y(), *spec);
    boxRect_ = screenRect(box_);
}

void CDrlistManager::CloseBox() {
    if (!box_)
        return;
    CDrlistCandidateBox* box = box_.data();
    // Cleared before anything else, so box() reports no box at once although the widget is deleted
    // later.
    box_ = nullptr;
    box->hide();
    // The box may be closing from inside one of its own handlers (a double-click).
    box->deleteLater();
    if (panel_)
        panel_->StartBoxRectTimer();
}

void CDrlistManager::ShowTooltip(const std::string& lowerKey) {
    const std::string text = registry_.TooltipText(lowerKey);
    CDrlistEdit* e = edit();
    if (text.empty() || !e || !host_)
        return;
    const QPoint caret = e->CaretPos() + panel_->pos();
    const QPoint p = host_->mapToGlobal(caret);
    const QString shown = FxToQString(text);
    // This first call supplies the tooltip's size, which the second needs to place it 4 pixels
    // above the panel. With the panel's top at 300 and a height of 40, it goes to y 256.
    const QSize size = tooltip_.Show(shown, p, true, nullptr);
    tooltip_.Show(shown, QPoint(p.x(), panelRect_.top() - 4 - size.height()), false, host_->window());
}

void CDrlistManager::Accept(const std::string& text) {
    // The result is stored before the key is posted, so a host that reads it on that key finds the
    // new text.
    registry_.SetResult(text);
    if (host_)
        QCoreApplication::postEvent(
            host_, new QKeyEvent(QEvent::KeyPress, kDrlistResultKey, Qt::NoModifier, 0, kDrlistResultKey, 0));
}

bool DrlistClickKeepsPrompt(const QWidget* target) {
    if (!target)
        return false;
    // The window under the cursor is the view, not the viewport Qt delivers the press to.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(target->parentWidget());
    if (area && area->viewport() == target)
        target = area;
    const std::string name = CFxWndUtil::GetClassName(target, true);
    return name == "#32768" || name == "syslistview32" || name == "edit";
}

void CDrlistManager::OnMousePress(QWidget* target, QPoint globalPos) {
    // The box is tested by its screen rectangle, so presses on its hint strip or scroll bar count
    // as inside too.
    if (!panel_ || DrlistClickKeepsPrompt(target) || boxRect_.contains(globalPos))
        return;
    DestroyTooltip();
    CloseBox();
    panel_->PostClose();
}

void CDrlistManager::OnPanelGone(CDrlistPanel* panel) {
    if (panel_ != panel)
        return;
    // With panel_ already null, CloseBox does not start the timer of a panel that is being torn
    // down.
    panel_ = nullptr;
    CloseBox();
    DestroyTooltip();
}

void CDrlistManager::DestroyWindows() {
    // The windows are deleted directly, as deleteLater needs an event loop that may no longer run.
    // Deleting the panel also runs its teardown.
    if (box_)
        delete box_.data();
    if (panel_)
        delete panel_.data();
    DestroyTooltip();
}

} // namespace kq
