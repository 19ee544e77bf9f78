// The notifications the engine posts to its host window (WM_EDT_CHANGELINE, WM_EDT_CHANGETEXT,
// WM_EDT_PRESSRKEY), carried as posted Qt events that keep the message numbers.
#pragma once

#include "editor/engine/EdtCharCell.h"

#include <QEvent>

namespace kq::edt {

class CEdtHostMessage : public QEvent {
public:
    explicit CEdtHostMessage(unsigned message, long long wParam = 0, long long lParam = 0)
        : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
    // The one event type of every engine notification; the message number tells them apart.
    static QEvent::Type EventType();

    unsigned m_message;
    long long m_wParam;
    long long m_lParam;
};

} // namespace kq::edt
