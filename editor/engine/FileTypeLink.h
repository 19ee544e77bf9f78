// The file-type link of the project files: a shared-mime-info type for the extension and a
// desktop entry that opens such files in the program, under the user's XDG data folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kq::edt {

// Runs a helper program (absolute path, arguments) after the files changed.
using LinkToolRunner = std::function<void(const std::string& program, const std::vector<std::string>& args)>;

struct FileTypeLinkFiles {
    std::string mimeType;    // "application/x-" + the alias's name form
    std::string mimePackage; // <data>/mime/packages/<name>.xml
    std::string desktopFile; // <data>/applications/<name>.desktop
};

// Where the link of this alias goes under a data folder.
FileTypeLinkFiles FileTypeLinkPaths(const std::string& dataHome, const std::string& extension,
                                    const std::string& alias);

// The Exec value of a desktop entry that opens one file with the program: the path quoted and
// escaped as the desktop entry format requires, then %f.
std::string DesktopExecLine(const std::string& programPath);

// Writes the mime type and the desktop entry for the extension (the extension and the alias in the
// ANSI code page; the program's path in the disk's form, as it came from the disk, so that the
// entry names the very program), each only when its content changed, then refreshes the mime and desktop
// databases through the runner when something was written. Returns the number of files written; failures are
// silent.
int WriteFileTypeLink(const std::string& dataHome, const std::string& extension, const std::string& alias,
                      const std::string& programPath, const LinkToolRunner& runner);

// $XDG_DATA_HOME, else ~/.local/share.
std::string XdgDataHome();
// Runs update-mime-database and update-desktop-database from /usr/bin when they are there.
void RunLinkToolIfPresent(const std::string& program, const std::vector<std::string>& args);

} // namespace kq::edt
