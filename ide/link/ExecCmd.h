// Runs one of the build's outside tools (the assembler, the linker) from a command line.
#pragma once

#include "platform/Process.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kq::link {

// Where the tools are and how they run: a tool is always the program of that name in `folder`
// (never looked up along PATH), started in `workingFolder`, and killed after `timeout`.
struct ToolPlace {
    std::filesystem::path folder;
    std::filesystem::path workingFolder;
    std::chrono::milliseconds timeout{120000};
};

// The command line split at blanks: the tool's bare name first, then its arguments. Empty when
// the line names no tool or names it with a folder.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// Starts the command line's tool with its arguments (plus `extraArgs`) without a shell and waits
// for it. A line that names no usable tool comes back as not started, with the reason.
platform::ProcessResult ExecCmd(const std::string& commandLine, const ToolPlace& place,
                                const std::vector<std::string>& extraArgs = {});

} // namespace kq::link
