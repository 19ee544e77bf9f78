// Xvfb and openbox started and ended by their process ids.
#include "testing/qt/XServer.h"

#include "testing/qt/ChildProcess.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kq::testing {
namespace {

// Generous: a loaded machine may take seconds to start a server, and a test never counts on speed.
constexpr auto kStartLimit = std::chrono::seconds(60);

// True once a window manager has announced itself on the root window (EWMH).
bool windowManagerRunning(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return false;
    }
    bool found = false;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        found = prop && xcb_get_property_value_length(prop) > 0;
        std::free(prop);
    }
    std::free(atom);
    xcb_disconnect(c);
    return found;
}

} // namespace

XServer::XServer(bool withWindowManager, const std::string& screen) {
    // Xvfb writes the display number and a line end once it accepts clients.
    std::string number;
    try {
        m_server = spawnReportingLine(
            {"Xvfb", "-displayfd", "{fd}", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
            kStartLimit, number, false);
    } catch (const std::runtime_error&) {
        throw std::runtime_error("Xvfb did not report a display");
    }
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
    if (withWindowManager) {
        try {
            startWindowManager();
        } catch (...) {
            stop();
            throw;
        }
    }
}

void XServer::startWindowManager() {
    // openbox runs its start-up command only once it manages windows; the property that it
    // announces itself by comes earlier, and a window mapped in between may never be shown.
    char folder[] = "/tmp/kqxserverXXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error(std::string("cannot make a folder: ") + std::strerror(errno));
    const std::string ready = std::string(folder) + "/ready";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    try {
        m_windowManager = spawnProgram({"openbox", "--sm-disable", "--startup", "touch " + ready}, &actions);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        rmdir(folder);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    bool started = false;
    while (!started) {
        started = access(ready.c_str(), F_OK) == 0 && windowManagerRunning(m_display);
        if (!started &&
            (std::chrono::steady_clock::now() > deadline || waitpid(m_windowManager, nullptr, WNOHANG) != 0))
            break;
        if (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    unlink(ready.c_str());
    rmdir(folder);
    if (!started)
        throw std::runtime_error("the window manager did not start on " + m_display);
}

void XServer::stop() {
    endProcess(m_windowManager);
    endProcess(m_server);
}

XServer::~XServer() {
    stop();
}

} // namespace kq::testing
