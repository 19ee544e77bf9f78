// Disk and in-memory file access with the case-insensitive fallback of the build tools.
#include "tools/kqsingle/FileAccess.h"

#include "tools/kqsingle/Ascii.h"

#include "platform/WholeFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kq::assembler {

// Finds files by folder and name and reads them, either on disk or from a map held in memory. Both
// find methods try the joined path as written first and then fall back to a match that ignores
// letter case, while read takes its path literally and so should be given what find returned. On
// disk only the last component may differ in case; the in-memory search compares whole paths.
bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

// An absolute name ignores the folder, and "" or "." adds no prefix, so "." with "a.s90" gives
// plain "a.s90".
std::string joinPath(const std::string& folder, const std::string& name) {
    if (!name.empty() && name[0] == '/') {
        return name;
    }
    if (folder.empty() || folder == ".") {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// "/a" yields "/" and not "", because find takes an empty result to mean the current folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> DiskFileAccess::find(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string exact = joinPath(folder, name);
    if (fs::is_regular_file(exact, ec)) {
        return exact;
    }
    // Only the last component is matched ignoring case; the folder part must exist as written.
    const std::string dir = folderOf(exact);
    // The name may carry folders of its own: "src" with "inc/A.h" lists "src/inc" and matches
    // "A.h".
    const std::string base = exact.substr(exact.rfind('/') == std::string::npos ? 0 : exact.rfind('/') + 1);
    const fs::path dirPath = dir.empty() ? fs::path(".") : fs::path(dir);
    std::optional<std::string> found;
    // A folder that cannot be opened sets ec, so the loop is skipped and the result is nullopt
    // instead of an exception.
    for (fs::directory_iterator it(dirPath, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalsIgnoreCase(entry, base) && it->is_regular_file(ec)) {
            // Several spellings of one name: take the first in name order so that runs are repeatable.
            if (!found || entry < *found) {
                found = entry;
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    return joinPath(dir, *found);
}

std::optional<std::string> DiskFileAccess::read(const std::string& path) {
    std::string text;
    if (!platform::readFile(path, text)) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> MemoryFileAccess::find(const std::string& folder, const std::string& name) {
    const std::string exact = joinPath(folder, name);
    if (files_.count(exact) != 0) {
        return exact;
    }
    // The map iterates in key order, so the first match is the smallest spelling, as on disk.
    for (const auto& [path, text] : files_) {
        if (equalsIgnoreCase(path, exact)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> MemoryFileAccess::read(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace kq::assembler
