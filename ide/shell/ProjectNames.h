// The names a project goes by: the untitled name, the BASIC file beside the ladder file, the
// extension tests of the file commands and the project named on the command line.
#pragma once

#include <filesystem>
#include <string>

namespace kq::shell {

// "Untitled." + prefix + "l": "Untitled.KQl".
std::string untitledName(const std::string& prefix);
// Save asks for a name for every path that begins with "Untitled".
bool isUntitled(const std::string& projectPath);
// The project path less a final NUL and its last four characters, then "." + prefix + "b".
std::string basicFileName(const std::string& projectPath, const std::string& prefix);
// The folder that holds the project's files, made absolute; empty for an untitled project.
std::string projectFolder(const std::string& projectPath);
// Open and Save As: the upper-cased last three characters are the prefix followed by "L".
bool hasProjectExtension(const std::string& name, const std::string& prefix);
// The ladder files of the sister product line end in ".qxl" (any case).
bool isSisterProductFile(const std::string& path);
// Blanks trimmed from both ends.
std::string trimBlanks(const std::string& text);
// Caption of the main window: title + " [ " + path + " ]".
std::string windowCaption(const std::string& title, const std::string& path);
// The program that the project files' desktop link starts: "KeldarStudio" in the program's folder,
// in the disk's form, as the link writes it: a character the code page lacks stays whole.
std::string linkedProgramPath(const std::filesystem::path& programFolder);

// The project the start-up opens: the command-line argument (one argument, a path with blanks
// included; a pair of double quotes around it is taken off) or, with none, the most recent file.
std::string startupProjectPath(const std::string& argument, bool hasArgument, const std::string& recentFile1);
// A path that starts a new untitled project instead of opening one.
bool startsNewProject(const std::string& path);
// Trailing blanks and a final NUL taken off before the path is opened.
std::string cleanStartupPath(std::string path);

} // namespace kq::shell
