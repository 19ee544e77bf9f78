// Rounds of delivery until one delivers nothing, told by an application-wide filter that counts
// each event on its way to an object of this thread.
#include "testing/qt/PendingEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace kq::testing {

namespace {

class EventCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent*) override {
        ++count;
        return false;
    }
};

} // namespace

bool deliverPendingEvents() {
    constexpr int kMaxRounds = 1000;
    EventCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    bool settled = false;
    for (int round = 0; round < kMaxRounds && !settled; ++round) {
        counter.count = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        settled = counter.count == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return settled;
}

} // namespace kq::testing
