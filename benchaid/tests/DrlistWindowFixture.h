// A host window for the input line's window tests, recording the keys that reach it.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace kq::test {

class DrlistHost : public QWidget {
public:
    DrlistHost() {
        setObjectName(QStringLiteral("picBoard"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(100, 100, 600, 300);
    }
    std::vector<int> keys;
    std::function<void(int)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        keys.push_back(event->key());
        if (onKey)
            onKey(event->key());
    }
};

// Lets the line's timers run: the start text, a refresh and at least one tooltip watch. Rounds with
// a pause between them: a timer that one round starts is due by the next, however slowly the
// machine runs, and the rounds last at least `ms`.
inline void settle(int ms = 80) {
    constexpr int kRounds = 8;
    for (int round = 0; round <= kRounds; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (round < kRounds)
            QTest::qSleep(ms / kRounds);
    }
}

} // namespace kq::test
