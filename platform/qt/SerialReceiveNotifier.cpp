// A socket notifier on the port's descriptor that drives SerialPort::pollReceive().
#include "platform/qt/SerialReceiveNotifier.h"

#include "platform/SerialPort.h"

#include <QSocketNotifier>
#include <poll.h>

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
    if (port_.inBufferCount() > 0) {
        port_.pollReceive();
        return;
    }
    // Readable with nothing to read: a device that went away would wake us forever.
    pollfd p{watchedFd_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        notifier_->setEnabled(false);
}

} // namespace kq::platform
