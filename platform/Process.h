// Starting a program: an absolute path and an argument vector, never a shell; a working folder;
// a time limit.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kq::platform {

struct ProcessResult {
    bool started = false;  // false: the program could not be started (see error)
    bool timedOut = false; // the time limit passed; the process was killed
    int exitStatus = -1;   // exit code, or 128 + signal
    std::string error;     // why it could not start, in plain words
};

struct ProcessRequest {
    std::string program;                      // absolute path
    std::vector<std::string> args;            // without the program name
    std::string workingDir;                   // empty: the current folder
    std::chrono::milliseconds timeout{60000}; // zero or less: no limit
    std::string stdoutFile; // standard output and error; empty: /dev/null; relative: in workingDir
};

class MessagePump;
// Waits for the process in short slices, calling the pump between them when one is given.
ProcessResult runProcess(const ProcessRequest& request, MessagePump* pump = nullptr);

} // namespace kq::platform
