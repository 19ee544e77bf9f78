// A private input-method session for tests of text entry on a real X server: a D-Bus session
// bus and an ibus daemon with one engine, started before the QApplication and ended by their
// process ids.
#pragma once

#include <sys/types.h>

#include <string>

namespace kq::testing {

// Needs DISPLAY (an XServer) and must exist before the QApplication, which picks its input
// context when it starts. Sets DBUS_SESSION_BUS_ADDRESS, IBUS_ADDRESS and QT_IM_MODULE for the
// process, and keeps ibus's files in a folder of its own. Throws std::runtime_error with the
// reason when the bus, the daemon or the engine cannot be started.
class IbusSession {
public:
    explicit IbusSession(const std::string& engine);
    ~IbusSession();
    IbusSession(const IbusSession&) = delete;
    IbusSession& operator=(const IbusSession&) = delete;

private:
    void startBus();
    void startDaemon(const std::string& engine);
    void stop();

    std::string m_folder;
    pid_t m_bus = -1;
    pid_t m_daemon = -1;
};

} // namespace kq::testing
