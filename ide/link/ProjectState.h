// The open project as the shell and the commands around a build see it.
#pragma once

#include "platform/Folders.h"

#include <string>

namespace kq {

struct ProjectState {
    // Full path of the ".kql" file, or the untitled name "Untitled.KQl"; the build files named
    // after the project replace its last four characters.
    std::string ProjectPath;
    // True while the project has no unsaved change.
    bool Saved = true;
    // The BASIC text changed since the aliases were last scanned (the LADDER view rescans them).
    bool BasicChanged = true;
    // Set by Save As before its dialog and cleared when the user chose a name.
    bool SaveCancelled = false;

    std::string base() const {
        return ProjectPath.size() >= 4 ? ProjectPath.substr(0, ProjectPath.size() - 4) : "";
    }
    // The untitled project has no folder of its own.
    bool untitled() const { return ProjectPath.empty() || ProjectPath.rfind("Untitled", 0) == 0; }
    // The path that the build files are named after: the project's own beside a saved project;
    // for an untitled one its name in the per-user build folder, never the working folder or a
    // folder of the project that was open before.
    std::string buildPath() const {
        const std::string name = ProjectPath.empty() ? "Untitled.KQl" : ProjectPath;
        return untitled() ? (platform::buildDir() / name).string() : name;
    }
    std::string buildBase() const {
        const std::string path = buildPath();
        return path.substr(0, path.size() - 4);
    }
};

} // namespace kq
