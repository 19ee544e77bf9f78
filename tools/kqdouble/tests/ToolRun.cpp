// Process runner and HEX read-back for the tool tests.
#include "tools/kqdouble/tests/ToolRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kq::linker::testing {

// Runs a program and collects what it prints, finds programs on PATH, and turns HEX text back into
// bytes. `runIn` forks, sends the child's stdout and stderr into one pipe, reads that pipe to its
// end and then collects the exit status. Without a pipe or a child it returns the defaults, not
// started and status -1.
Ran runIn(const std::string& folder, const std::string& program, const std::vector<std::string>& args) {
    Ran ran;
    int pipeFd[2];
    if (pipe(pipeFd) != 0) {
        return ran;
    }
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // `all` must be complete here: adding to it later could move the strings that these pointers
    // refer to.
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFd[0]);
        close(pipeFd[1]);
        return ran;
    }
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        dup2(pipeFd[1], 2);
        close(pipeFd[0]);
        close(pipeFd[1]);
        if (chdir(folder.c_str()) != 0) {
            // `_exit` skips the stdio buffers copied from the parent, which would otherwise be
            // printed twice.
            _exit(126);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent holds a write end open, `read` would not report the end of the output.
    close(pipeFd[1]);
    char buf[4096];
    ssize_t n;
    // Reading comes before waiting, because a child blocked on a full pipe would not exit.
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) {
        ran.output.append(buf, static_cast<std::size_t>(n));
    }
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ran.started = WIFEXITED(status) && WEXITSTATUS(status) != 127;
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const auto candidate = std::filesystem::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return "";
}

bool readHexLikeTheIde(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::istringstream in(text);
    std::string line;
    auto hex = [&](std::size_t at) { return std::stoi(line.substr(at, 2), nullptr, 16); };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] != ':') {
            error = "Hex File Format Error !";
            return false;
        }
        const int n = hex(1);
        if (n == 0) {
            return true;
        }
        // Eleven fixed characters: colon, length 2, address 4, type 2, checksum 2. With n = 16 a
        // record needs 43.
        if (line.size() < static_cast<std::size_t>(11 + 2 * n)) {
            error = "Hex File Format Error !";
            return false;
        }
        int s = n;
        // The type at column 7 stays out of the sum, so `:020000040001F9`, valid by the standard,
        // fails here.
        s = (s + hex(3)) % 256;
        s = (s + hex(5)) % 256;
        for (int k = 0; k < n; ++k) {
            const int b = hex(9 + 2 * static_cast<std::size_t>(k));
            s = (s + b) % 256;
            bytes.push_back(static_cast<std::uint8_t>(b));
        }
        if ((s + hex(9 + 2 * static_cast<std::size_t>(n))) % 256 != 0) {
            error = "Hex File Format Error ! Check Sum Error !";
            return false;
        }
    }
    return true;
}

} // namespace kq::linker::testing
