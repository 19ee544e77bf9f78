// The open project as the commands around a build see it.
#pragma once

#include <string>

namespace kq {

struct ProjectState {
    // Full path of the ".kql" file; the build files named after the project replace its last four
    // characters. Empty for an untitled project.
    std::string ProjectPath;
    // Set by Save As before its dialog and cleared when the user chose a name.
    bool SaveCancelled = false;

    std::string base() const {
        return ProjectPath.size() >= 4 ? ProjectPath.substr(0, ProjectPath.size() - 4) : "";
    }
};

} // namespace kq
