// The prompt's panel: its input line, the box-place timer and the end of the prompt.
#include "benchaid/CDrlistPanel.h"

#include "benchaid/CDrlistEdit.h"
#include "benchaid/DrlistPromptOwner.h"
#include "framework/qt/CFxWndUtil.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

namespace kq {

CDrlistPanel::CDrlistPanel(DrlistPromptOwner& manager, QWidget* host, const QRect& rect)
    : manager_(manager), host_(host), focusBefore_(host ? host->window()->focusWidget() : nullptr) {
    CFxWndUtil::CreateClassWindow(
        this, "PanelBox", kWsChild, host,
        {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}, 0);
    boxRectTimer_.setSingleShot(true);
    boxRectTimer_.setInterval(kBoxRectDelayMs);
    QObject::connect(&boxRectTimer_, &QTimer::timeout, this, [this] { OnBoxRectTimer(); });
}

CDrlistPanel::~CDrlistPanel() {
    // The host may take the panel with it while the prompt is open.
    Teardown();
}

CDrlistEdit* CDrlistPanel::CreateEdit(const std::string& startText) {
    edit_ = new CDrlistEdit(manager_, this, startText);
    edit_->setGeometry(0, 0, width(), height());
    edit_->show();
    edit_->setFocus(Qt::OtherFocusReason);
    return edit_;
}

void CDrlistPanel::OnBoxRectTimer() {
    boxRectTimer_.stop();
    manager_.ClearBoxRect();
}

void CDrlistPanel::PostClose() {
    QCoreApplication::postEvent(this, new QCloseEvent());
}

void CDrlistPanel::closeEvent(QCloseEvent* event) {
    event->accept();
    if (closed_)
        return;
    ReturnFocus();
    Teardown();
    hide();
    deleteLater();
}

void CDrlistPanel::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void CDrlistPanel::ReturnFocus() {
    if (!host_)
        return;
    // The window's focus child, not the application's: the window may be inactive right now and
    // must find the keyboard in the right place when it comes back.
    const QWidget* last = window()->focusWidget();
    if (last && last != this && !isAncestorOf(last))
        return; // a click gave the keyboard to another control: it keeps it
    QWidget* back = focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled() &&
                            !isAncestorOf(focusBefore_) && focusBefore_->window() == window()
                        ? focusBefore_.data()
                        : host_.data();
    back->setFocus(Qt::OtherFocusReason);
}

void CDrlistPanel::Teardown() {
    if (closed_)
        return;
    closed_ = true;
    boxRectTimer_.stop();
    // The input line goes first: with it goes the key watch.
    delete edit_;
    edit_ = nullptr;
    manager_.OnPanelGone(this);
}

} // namespace kq
