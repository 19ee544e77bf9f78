// A private X server for the tests that only a real display can show: focus between top-level
// windows, the toolkit's own X11 keys, middle-button paste, maximise and window-manager sizes.
#pragma once

#include <sys/types.h>

#include <string>

namespace kq::testing {

// Starts Xvfb on a display it picks itself (so parallel test programs never collide), and a
// window manager when asked; both end with the object. Throws std::runtime_error with the reason
// when the server or the manager cannot be started.
class XServer {
public:
    explicit XServer(bool withWindowManager, const std::string& screen = "1600x1000x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", also put into DISPLAY for the process and the programs it starts.
    const std::string& display() const { return m_display; }

private:
    void startWindowManager();
    void stop();

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_display;
};

} // namespace kq::testing
