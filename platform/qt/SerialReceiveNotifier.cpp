// A socket notifier on the port's descriptor that drives SerialPort::pollReceive().
#include "platform/qt/SerialReceiveNotifier.h"

#include "platform/SerialPort.h"

#include <QSocketNotifier>

namespace kq::platform {

SerialReceiveNotifier::SerialReceiveNotifier(SerialPort& port) : port_(port) {}

SerialReceiveNotifier::~SerialReceiveNotifier() {
    stop();
}

void SerialReceiveNotifier::start() {
    stop();
    if (!port_.isOpen())
        return;
    watchedFd_ = port_.fd();
    notifier_ = std::make_unique<QSocketNotifier>(watchedFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onActivated(); });
}

void SerialReceiveNotifier::stop() {
    notifier_.reset();
    watchedFd_ = -1;
}

bool SerialReceiveNotifier::isActive() const {
    return notifier_ && notifier_->isEnabled();
}

void SerialReceiveNotifier::onActivated() {
    // The port was closed (its descriptor number may already belong to something else).
    if (!port_.isOpen() || port_.fd() != watchedFd_) {
        notifier_->setEnabled(false);
        return;
    }
    // Bytes go to the receive handler, a hang-up to the hang-up handler, which may close the port.
    port_.pollReceive();
    // A line that hung up stays readable with nothing to read and would wake us forever; a quiet
    // line that woke us with nothing to read is watched on.
    if (notifier_ && (!port_.portOpen() || port_.fd() != watchedFd_))
        notifier_->setEnabled(false);
}

} // namespace kq::platform
