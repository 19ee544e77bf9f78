// Starting, waiting for and ending helper programs by their process ids.
#include "testing/qt/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

// Starts helper programs, watches them against a time limit and reaps them. Children are created
// through spawnProgram; spawnReportingLine and runProgram prepare the descriptors around it and
// call endProcess when the limit runs out. A pid returned by spawnProgram or spawnReportingLine
// belongs to the caller, who hands it to endProcess, while runProgram reaps its own child.
// sendKeys and clickOnScreen are xdotool commands run through runProgram.
extern char** environ;

namespace kq::testing {

pid_t spawnProgram(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions) {
    // The pointers borrow the strings in args, which must hold at least the program's name and
    // stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    int rc = posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ);
    if (rc != 0)
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    return pid;
}

pid_t spawnReportingLine(std::vector<std::string> args, std::chrono::milliseconds limit, std::string& line,
                         bool quiet) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    // Only the read end closes on exec. The write end must stay open in the child under the same
    // number that replaces "{fd}": with descriptor 7, "--print-address={fd}" becomes
    // "--print-address=7".
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    for (std::string& a : args)
        if (const auto at = a.find("{fd}"); at != std::string::npos)
            a.replace(at, 4, std::to_string(fds[1]));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    try {
        pid = spawnProgram(args, &actions);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a child that exits without reporting gives
    // end of file at once instead of using up the whole limit.
    close(fds[1]);
    line.clear();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The line may arrive in pieces, so reading goes on until a line end. The time left is worked
    // out anew each round, which makes the limit cover the whole line and not each piece.
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buf[256];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // A line cut short counts as no report, and the child is ended here because the caller never
    // receives its pid.
    if (line.empty() || line.back() != '\n') {
        endProcess(pid);
        throw std::runtime_error(args[0] + " reported nothing");
    }
    line.pop_back();
    return pid;
}

// Sends SIGTERM, then checks 200 times at 10 ms intervals, about two seconds, before SIGKILL and a
// blocking wait. Pids of 0 or below are skipped because kill would take them for process groups;
// that also makes a second call on the same variable harmless.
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

int runProgram(const std::vector<std::string>& args, std::chrono::milliseconds limit, std::string* output) {
    int fds[2] = {-1, -1};
    if (output && pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        // The duplicate comes first, then both original descriptors are closed, leaving the pipe
        // in the child as its standard output alone.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    try {
        pid = spawnProgram(args, &actions);
    } catch (const std::exception&) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The final read loop ends only at end of file, which cannot come while this process still
    // holds a write end.
    if (output)
        close(fds[1]);
    if (pid < 0) {
        if (output)
            close(fds[0]);
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    bool ended = false;
    while (!ended) {
        if (output) {
            pollfd p{fds[0], POLLIN, 0};
            // Reading while the child runs keeps it from blocking on a full pipe; the 10 ms poll
            // timeout also serves as the pause between checks for its exit.
            if (poll(&p, 1, 10) > 0) {
                char buf[256];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n > 0)
                    output->append(buf, static_cast<std::size_t>(n));
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended && std::chrono::steady_clock::now() > deadline) {
            endProcess(pid);
            if (output)
                close(fds[0]);
            return -1;
        }
    }
    if (output) {
        char buf[256];
        ssize_t n;
        // The child may have written more between the last poll and its exit, so what is left in
        // the pipe is collected here.
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            output->append(buf, static_cast<std::size_t>(n));
        close(fds[0]);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int sendKeys(std::initializer_list<std::string> names) {
    std::vector<std::string> args{"xdotool", "key", "--delay", "30"};
    args.insert(args.end(), names.begin(), names.end());
    return runProgram(args, std::chrono::seconds(60));
}

int clickOnScreen(int x, int y) {
    // Move and click go in one xdotool call, which carries them out in order.
    return runProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
                      std::chrono::seconds(60));
}

} // namespace kq::testing
