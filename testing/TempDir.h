// A temporary folder that lives as long as the object, for tests that write files.
#pragma once

#include <filesystem>
#include <string>

namespace kq::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Whole-file helpers: bytes in, bytes out, no translation.
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Reads a whole file as bytes; throws std::runtime_error when it cannot be opened.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Points XDG_CACHE_HOME, XDG_CONFIG_HOME and XDG_DATA_HOME into a temporary folder for the
// object's lifetime, so that build files and settings of a test never touch the user's own.
class ScopedXdgHome {
public:
    ScopedXdgHome();
    ~ScopedXdgHome();
    ScopedXdgHome(const ScopedXdgHome&) = delete;
    ScopedXdgHome& operator=(const ScopedXdgHome&) = delete;
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    TempDir dir_;
    std::string saved_[3];
    bool had_[3] = {false, false, false};
};

// The source tree's root: KQ_SOURCE_DIR when set, else the tree this build was configured from.
std::filesystem::path sourceDir();
// The folder that holds the built programs: KQ_BIN_DIR when set, else this build's bin folder.
std::filesystem::path binDir();

} // namespace kq::testing
