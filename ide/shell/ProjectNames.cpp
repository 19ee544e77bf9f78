// The names a project goes by.
#include "ide/shell/ProjectNames.h"

#include "platform/CodePage.h"

#include <filesystem>
#include <system_error>

namespace kq::shell {

// Derives and tests project names as plain text; only projectFolder asks the file system, for an
// absolute path. An untitled project is recognised by its leading "Untitled", so the name built
// here and the tests for it must agree.
std::string untitledName(const std::string& prefix) {
    return "Untitled." + prefix + "l";
}

bool isUntitled(const std::string& projectPath) {
    return projectPath.rfind("Untitled", 0) == 0;
}

std::string basicFileName(const std::string& projectPath, const std::string& prefix) {
    std::string path = projectPath;
    if (!path.empty() && path.back() == '\0')
        path.pop_back();
    // Cuts four characters whatever they are: with prefix "kq", "a.kql" becomes "a" and then
    // "a.kqb".
    path.resize(path.size() >= 4 ? path.size() - 4 : 0);
    return path + "." + prefix + "b";
}

std::string projectFolder(const std::string& projectPath) {
    // An empty result means no folder: the project is untitled or its path could not be made
    // absolute.
    if (isUntitled(projectPath))
        return {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(projectPath, ec);
    return ec ? std::string() : absolute.parent_path().string();
}

bool hasProjectExtension(const std::string& name, const std::string& prefix) {
    if (name.size() < 3)
        return false;
    // Compares exactly three characters, so a match needs a two-character prefix; case is ignored.
    return platform::upperAnsi(name.substr(name.size() - 3)) == platform::upperAnsi(prefix + "L");
}

bool isSisterProductFile(const std::string& path) {
    return path.size() >= 3 && platform::upperAnsi(path.substr(path.size() - 3)) == "QXL";
}

std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // The search from the end cannot fail here, since a non-blank was already found.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string windowCaption(const std::string& title, const std::string& path) {
    return title + " [ " + path + " ]";
}

std::string linkedProgramPath(const std::filesystem::path& programFolder) {
    return (programFolder / "KeldarStudio").string();
}

std::string startupProjectPath(const std::string& argument, bool hasArgument,
                               const std::string& recentFile1) {
    if (!hasArgument || argument.empty())
        return recentFile1;
    // The shell has already split the command line: the argument is the whole path. Quotes that
    // survived it are taken off only as a pair, so a path is never cut short.
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        return argument.substr(1, argument.size() - 2);
    return argument;
}

bool startsNewProject(const std::string& path) {
    // An empty path does not match, so openAtStartup reports it as not found before starting a new
    // project.
    return path.rfind("Untitled", 0) == 0 || path.rfind("none", 0) == 0;
}

std::string cleanStartupPath(std::string path) {
    while (!path.empty() && path.back() == ' ')
        path.pop_back();
    // Runs after the trailing blanks are gone, so a NUL that had blanks behind it is removed too.
    if (!path.empty() && path.back() == '\0')
        path.pop_back();
    return path;
}

} // namespace kq::shell
