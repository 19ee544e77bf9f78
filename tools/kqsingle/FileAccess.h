// How the tools reach files: an interface for tests, the disk, and case-insensitive name matching.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace kq::assembler {

class FileAccess {
public:
    virtual ~FileAccess() = default;
    // The path of `name` inside `folder` (`name` alone when it is absolute): the exact name when it
    // exists, else the one entry of the folder whose name matches it ignoring case. Sources and build
    // files are named in several letter cases by the tools that write and read them.
    virtual std::optional<std::string> find(const std::string& folder, const std::string& name) = 0;
    virtual std::optional<std::string> read(const std::string& path) = 0;
};

class DiskFileAccess : public FileAccess {
public:
    std::optional<std::string> find(const std::string& folder, const std::string& name) override;
    std::optional<std::string> read(const std::string& path) override;
};

// Files held in memory, keyed by path ("dir/name"); for tests.
class MemoryFileAccess : public FileAccess {
public:
    void add(const std::string& path, std::string text) { files_[path] = std::move(text); }
    std::optional<std::string> find(const std::string& folder, const std::string& name) override;
    std::optional<std::string> read(const std::string& path) override;

private:
    std::map<std::string, std::string> files_;
};

// Joins a folder and a name the way both implementations expect ("" or "." means the current folder).
std::string joinPath(const std::string& folder, const std::string& name);
std::string folderOf(const std::string& path);
bool equalsIgnoreCase(const std::string& a, const std::string& b);

} // namespace kq::assembler
