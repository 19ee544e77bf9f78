// Running a program with posix_spawn: no shell, a working folder, a time limit.
#include "platform/Process.h"

#include "platform/Clock.h"
#include "platform/MessagePump.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kq::platform {

namespace {

// Long waits block this long between pump calls.
constexpr int kSliceMs = 20;

int statusOf(int wstatus) {
    if (WIFEXITED(wstatus))
        return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        return 128 + WTERMSIG(wstatus);
    return -1;
}

// A descriptor that becomes readable when the child ends, so the wait sleeps in the kernel;
// -1 where the kernel has none (then the wait sleeps a slice at a time).
int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

} // namespace

ProcessResult runProcess(const ProcessRequest& request, MessagePump* pump) {
    ProcessResult result;
    if (request.program.empty() || request.program.front() != '/') {
        result.error =
            "could not start \"" + request.program + "\": the program must be given by its full path";
        return result;
    }

    // Checked first only for a clearer message; the spawn below still reports what it meets.
    if (access(request.program.c_str(), X_OK) != 0) {
        result.error = "could not start " + request.program + ": " + std::strerror(errno);
        return result;
    }
    if (!request.workingDir.empty() && access(request.workingDir.c_str(), X_OK) != 0) {
        result.error = "could not start " + request.program + ": the working folder " + request.workingDir +
                       " cannot be entered (" + std::strerror(errno) + ")";
        return result;
    }

    SpawnSetup s;
    int rc = 0;
    // The child changes folder first, so that a relative output file lands in the working folder.
    if (!request.workingDir.empty())
        rc = rc ? rc : posix_spawn_file_actions_addchdir_np(&s.actions, request.workingDir.c_str());
    rc = rc ? rc : posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0);
    const char* out = request.stdoutFile.empty() ? "/dev/null" : request.stdoutFile.c_str();
    rc = rc ? rc : posix_spawn_file_actions_addopen(&s.actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    rc = rc ? rc : posix_spawn_file_actions_adddup2(&s.actions, 1, 2);
    // No descriptor of ours (an open serial port with its lock, above all) goes to the child.
    rc = rc ? rc : posix_spawn_file_actions_addclosefrom_np(&s.actions, 3);
    // Its own process group, so a time-out also ends whatever the program started.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    rc = rc ? rc : posix_spawnattr_setpgroup(&s.attr, 0);
    rc = rc ? rc : posix_spawnattr_setsigmask(&s.attr, &none);
    rc = rc ? rc : posix_spawnattr_setsigdefault(&s.attr, &all);
    rc = rc ? rc
            : posix_spawnattr_setflags(&s.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                    POSIX_SPAWN_SETSIGDEF);
    if (rc != 0) {
        result.error = "could not start " + request.program + ": " + std::strerror(rc);
        return result;
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(request.program.c_str()));
    for (const std::string& a : request.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    rc = posix_spawn(&pid, request.program.c_str(), &s.actions, &s.attr, argv.data(), environ);
    if (rc != 0) {
        result.error = "could not start " + request.program + ": " + std::strerror(rc);
        return result;
    }
    result.started = true;

    const bool limited = request.timeout.count() > 0;
    const auto deadline = std::chrono::steady_clock::now() + request.timeout;
    int pidFd = openPidFd(pid);
    int wstatus = 0;
    for (;;) {
        pid_t r = waitpid(pid, &wstatus, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR) {
            result.error = std::string("lost the program while waiting: ") + std::strerror(errno);
            wstatus = -1;
            break;
        }
        const auto left = pollMsUntil(deadline);
        if (limited && left.count() <= 0) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
            }
            result.timedOut = true;
            break;
        }
        int slice = limited ? static_cast<int>(std::min<std::int64_t>(left.count(), kSliceMs)) : kSliceMs;
        if (pidFd >= 0) {
            pollfd p{pidFd, POLLIN, 0};
            poll(&p, 1, slice);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        }
        if (pump)
            pump->pump();
    }
    if (pidFd >= 0)
        ::close(pidFd);
    result.exitStatus = wstatus == -1 ? -1 : statusOf(wstatus);
    return result;
}

} // namespace kq::platform
