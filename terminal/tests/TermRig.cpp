// The port rig and the waits of the terminal window tests.
#include "TermRig.h"

#include "platform/Profile.h"
#include "platform/SerialPort.h"

#include <QThread>

namespace kq::termtest {

// Every port starts out on a missing device, so a test sees only the ports it maps itself. The xdg
// member is already constructed when these entries are written.
PortRig::PortRig() {
    for (int n = 1; n <= 16; ++n)
        mapPort(n, missingDevice(n));
}

std::string PortRig::missingDevice(int n) const {
    return (xdg.root() / ("missing-tty" + std::to_string(n))).string();
}

void PortRig::mapPort(int n, const std::string& device) {
    platform::writePrivateProfileString("Ports", "COM" + std::to_string(n), device,
                                        platform::kPortSettingsFile);
}

testing::PtyPair& PortRig::pty(int n) {
    // A second call for the same port destroys the earlier pair, and references to it with it;
    // pairs of other ports stay where they are.
    auto& p = ptys[n];
    p = std::make_unique<testing::PtyPair>();
    mapPort(n, p->slavePath());
    return *p;
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds succeeds without running
    // any events.
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void pumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

} // namespace kq::termtest
