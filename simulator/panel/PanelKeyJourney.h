// PanelKeyJourney: tells a fresh key press on the panel from the same press passed on to a parent
// by a control that left it unused, so that each press is counted once.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;

namespace kq {

class PanelKeyJourney {
public:
    // The press as it arrives at `at`: true when it is a key of its own, false when it is the press
    // seen last, travelling on from the widget that last had it.
    bool IsNewPress(QWidget* at, const QKeyEvent& event);

private:
    struct Sighting {
        const QKeyEvent* event = nullptr;
        QPointer<QWidget> at;
        int key = 0;
        QString text;
        int modifiers = 0;
        bool autoRepeat = false;
        quint64 timestamp = 0;
        quint32 scanCode = 0;
    };
    static Sighting Of(QWidget* at, const QKeyEvent& event);
    bool SameKey(const Sighting& other) const;

    Sighting last_;
};

} // namespace kq
