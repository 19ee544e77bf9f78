// The open project as the shell and the commands around a build see it.
#pragma once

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
};

} // namespace kq
