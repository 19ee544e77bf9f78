// The D-Bus session bus and the ibus daemon of a test, with the engine chosen.
#include "testing/qt/IbusSession.h"

#include "testing/qt/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace kq::testing {
namespace {

// Generous: a loaded machine may take seconds to start a daemon and its engine.
constexpr auto kStartLimit = std::chrono::seconds(90);

// The in-memory configuration component: the engines need one, and it keeps nothing on disk.
std::string memoryConfigProgram() {
    for (const char* path : {"/usr/libexec/ibus-memconf", "/usr/lib/ibus/ibus-memconf"})
        if (access(path, X_OK) == 0)
            return path;
    throw std::runtime_error("ibus-memconf is not installed");
}

void quietOutput(posix_spawn_file_actions_t& actions) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
}

} // namespace

IbusSession::IbusSession(const std::string& engine) {
    char folder[] = "/tmp/kqibusXXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error(std::string("cannot make a folder: ") + std::strerror(errno));
    m_folder = folder;
    // ibus writes its bus address and caches under these; the user's own stay untouched.
    setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_folder + "/cache").c_str(), 1);
    const std::string runtime = m_folder + "/runtime";
    if (mkdir(runtime.c_str(), 0700) == 0)
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    try {
        startBus();
        startDaemon(engine);
    } catch (...) {
        stop();
        throw;
    }
    setenv("QT_IM_MODULE", "ibus", 1);
}

void IbusSession::startBus() {
    // The bus prints its address and a line end once it accepts connections.
    std::string address;
    m_bus = spawnReportingLine({"dbus-daemon", "--session", "--nofork", "--nosyslog", "--print-address={fd}"},
                               kStartLimit, address, true);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

void IbusSession::startDaemon(const std::string& engine) {
    const std::string address = "unix:path=" + m_folder + "/ibus.socket";
    setenv("IBUS_ADDRESS", address.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    quietOutput(actions);
    try {
        m_daemon = spawnProgram({"ibus-daemon", "--config=" + memoryConfigProgram(), "--panel=disable",
                                 "--emoji-extension=disable", "--address=" + address},
                                &actions);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The daemon takes the engine once it answers on its address and the engine has started.
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    for (;;) {
        std::string current;
        if (runProgram({"ibus", "engine", engine}, std::chrono::seconds(30)) == 0 &&
            runProgram({"ibus", "engine"}, std::chrono::seconds(30), &current) == 0 &&
            current.rfind(engine, 0) == 0)
            return;
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("ibus did not take the engine " + engine);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void IbusSession::stop() {
    endProcess(m_daemon);
    endProcess(m_bus);
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

IbusSession::~IbusSession() {
    stop();
}

} // namespace kq::testing
