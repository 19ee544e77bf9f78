// Helper programs that window tests start (servers, daemons, key senders) and end by their
// process ids.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

namespace kq::testing {

// Starts a program found on PATH with the process's environment. Throws std::runtime_error
// naming the program when it cannot be started.
pid_t spawnProgram(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions = nullptr);

// Starts a program that reports one line (an address, a display number) on a descriptor whose
// number it takes on its command line: "{fd}" in `args` stands for that number. Returns its pid
// and the line without its end; its standard error (and standard output when `quiet`) goes to
// /dev/null. Throws std::runtime_error, with the program ended, when it cannot start or reports
// nothing within the limit.
pid_t spawnReportingLine(std::vector<std::string> args, std::chrono::milliseconds limit, std::string& line,
                         bool quiet);

// Asks a started program to end, waits for it, and kills it when it will not; pid becomes -1.
void endProcess(pid_t& pid);

// Runs a program to its end: its exit status, or -1 when it could not start, died by a signal or
// ran past the limit (it is then ended). Its output goes to /dev/null unless `output` is given,
// which then receives what it wrote on its standard output.
int runProgram(const std::vector<std::string>& args, std::chrono::milliseconds limit,
               std::string* output = nullptr);

// Presses the keys named as xdotool names them, 30 ms apart, on the X server of DISPLAY; xdotool's
// exit status as runProgram gives it.
int sendKeys(std::initializer_list<std::string> names);

// Moves the pointer to a point of the screen and clicks the left button there; as sendKeys.
int clickOnScreen(int x, int y);

} // namespace kq::testing
