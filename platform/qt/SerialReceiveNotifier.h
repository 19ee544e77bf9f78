// The receive notification of a SerialPort inside a Qt event loop: bytes arriving on the line
// call the port's receive handler, as the original's control raised its receive event.
#pragma once

#include <memory>

class QSocketNotifier;

namespace kq::platform {

class SerialPort;

class SerialReceiveNotifier {
public:
    explicit SerialReceiveNotifier(SerialPort& port);
    ~SerialReceiveNotifier();
    SerialReceiveNotifier(const SerialReceiveNotifier&) = delete;
    SerialReceiveNotifier& operator=(const SerialReceiveNotifier&) = delete;

    // Watches the port as it is open now; call again after the port was reopened. The handler
    // is expected to read what waits: bytes left unread announce themselves again. A hang-up of the
    // line calls the port's hang-up handler once and ends the watch.
    void start();
    void stop();
    bool isActive() const;

private:
    void onActivated();
    SerialPort& port_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int watchedFd_ = -1;
};

} // namespace kq::platform
