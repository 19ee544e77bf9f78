// Xvfb and openbox started and ended by their process ids.
#include "testing/qt/XServer.h"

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

extern char** environ;

namespace kq::testing {
namespace {

// Generous: a loaded machine may take seconds to start a server, and a test never counts on speed.
constexpr auto kStartLimit = std::chrono::seconds(60);

pid_t spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ);
    if (rc != 0)
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    return pid;
}

void endProcess(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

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
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's chatter about fonts and extensions is not the test's output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    try {
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                          "-nolisten", "tcp", "-noreset"},
                         &actions);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);

    // Xvfb writes the display number and a line end once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (number.empty() || number.back() != '\n') {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        stop();
        throw std::runtime_error("Xvfb did not report a display");
    }
    number.pop_back();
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
        m_windowManager = spawn({"openbox", "--sm-disable", "--startup", "touch " + ready}, &actions);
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
        if (!started && (std::chrono::steady_clock::now() > deadline ||
                         waitpid(m_windowManager, nullptr, WNOHANG) != 0))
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

XServer::~XServer() { stop(); }

} // namespace kq::testing
