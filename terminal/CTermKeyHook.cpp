// The terminal's keyboard hook as an application event filter.
#include "terminal/CTermKeyHook.h"

#include "terminal/CDlgTerm.h"

#include <QApplication>
#include <QEvent>

namespace kq {

namespace {
int g_hooks = 0;
}

CTermKeyHook::CTermKeyHook() {
    ++g_hooks;
    if (qApp)
        qApp->installEventFilter(this);
}

CTermKeyHook::~CTermKeyHook() {
    --g_hooks;
    if (qApp)
        qApp->removeEventFilter(this);
}

int CTermKeyHook::Count() {
    return g_hooks;
}

void CTermKeyHook::Publish(CDlgTerm* dialog) {
    m_dialog = dialog;
}

CDlgTerm* CTermKeyHook::Published() const {
    return static_cast<CDlgTerm*>(m_dialog.data());
}

bool CTermKeyHook::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::InputMethod)
        return false;
    CDlgTerm* dialog = Published();
    // Once per key: at the widget that has the focus, not again as the event climbs to parents.
    QWidget* focus = QApplication::focusWidget();
    if (!dialog || watched != focus || !dialog->isAncestorOf(focus))
        return false;
    return dialog->PreTranslateMessage(watched, event);
}

} // namespace kq
