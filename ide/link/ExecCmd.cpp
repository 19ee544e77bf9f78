// Runs one of the build's outside tools from a command line, without a shell.
#include "ide/link/ExecCmd.h"

#include <sstream>

namespace kq::link {

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::istringstream in(commandLine);
    for (std::string w; in >> w;)
        words.push_back(w);
    // The tool is named bare: a path would let the line choose a program outside the tools folder.
    if (words.empty() || words[0] == "." || words[0] == ".." || words[0].find('/') != std::string::npos)
        return {};
    return words;
}

platform::ProcessResult ExecCmd(const std::string& commandLine, const ToolPlace& place,
                                const std::vector<std::string>& extraArgs) {
    const std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) {
        platform::ProcessResult r;
        r.error = "no tool named in \"" + commandLine + "\"";
        return r;
    }
    platform::ProcessRequest request;
    request.program = std::filesystem::absolute(place.folder / words[0]).string();
    request.args.assign(words.begin() + 1, words.end());
    request.args.insert(request.args.end(), extraArgs.begin(), extraArgs.end());
    request.workingDir = place.workingFolder.string();
    request.timeout = place.timeout;
    // What the tool prints is kept beside its outputs for the user to read after a failure.
    request.stdoutFile = words[0] + ".log";
    return platform::runProcess(request);
}

} // namespace kq::link
