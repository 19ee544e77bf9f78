// The worker pool's hidden timer window on Qt, and an owner window that receives posted messages.
#pragma once

#include "framework/CFxMLThread.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>

namespace kq {

class CFxMLEventWnd : public QObject, public FxMLEventWindow {
public:
    explicit CFxMLEventWnd(CFxMLThreadManager& manager) : m_manager(manager) {}
    bool create() override { return true; }
    void startTimer(int id, int periodMs) override;
    // Hand to CFxMLThreadManager's constructor so that its timers run in this thread's event loop.
    static FxMLEventWindowFactory Factory();

private:
    CFxMLThreadManager& m_manager;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
};

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

// A window message (number, wParam, lParam) posted to a QObject, often from a worker thread.
// Qt's event queue hands the event over under its own lock, which ThreadSanitizer cannot see in
// the uninstrumented Qt; the constructor and received() tell it of that handover.
class FxWindowMessageEvent : public QEvent {
public:
    FxWindowMessageEvent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
        : QEvent(type()), m_message(message), m_wParam(wParam), m_lParam(lParam) {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(this);
#endif
    }
    static QEvent::Type type();
    // The posted message as the receiving thread reads it.
    static const FxWindowMessageEvent& received(QEvent* e) {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(e);
#endif
        return *static_cast<const FxWindowMessageEvent*>(e);
    }
    unsigned m_message;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
};

// Posts to the object while it lives; afterwards the message is dropped.
class FxQtPostTarget : public FxPostTarget {
public:
    explicit FxQtPostTarget(QObject* receiver) : m_receiver(receiver) {}
    void postMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    QPointer<QObject> m_receiver;
};

} // namespace kq
