// Qt timers for the worker pool, and posted window messages.
#include "framework/qt/CFxMLEventWnd.h"

#include <QCoreApplication>

namespace kq {

// Runs the worker pool's periodic ticks on Qt timers and posts numbered window messages to a
// QObject through Qt's event queue. Starting an id again replaces its earlier timer, which stops
// that one.
void CFxMLEventWnd::startTimer(int id, int periodMs) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(periodMs);
    QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] { m_manager.OnTimer(id); });
    timer->start();
    m_timers[id] = std::move(timer);
}

FxMLEventWindowFactory CFxMLEventWnd::Factory() {
    return [](CFxMLThreadManager& manager) -> std::unique_ptr<FxMLEventWindow> {
        return std::make_unique<CFxMLEventWnd>(manager);
    };
}

QEvent::Type FxWindowMessageEvent::type() {
    // Registered on the first call and kept, so that senders and receivers agree on one number.
    static const QEvent::Type registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
}

void FxQtPostTarget::postMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (m_receiver)
        QCoreApplication::postEvent(m_receiver, new FxWindowMessageEvent(message, wParam, lParam));
}

} // namespace kq
