// Temporary folders and whole-file helpers for tests.
#include "testing/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace kq::testing {

namespace fs = std::filesystem;

// Gives a test a uniquely named folder that lasts as long as its object, with helpers that read
// and write whole files as raw bytes. ScopedXdgHome points the three XDG variables into such a
// place and puts the old values back at the end. sourceDir and binDir let the environment override
// the built-in paths.
TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kqtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all does not throw on a failed removal, which would end the
    // program from a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    // `name` may hold subfolders: "a/b.txt" first creates "a".
    fs::create_directories((path_ / name).parent_path());
    writeFile(path_ / name, bytes);
}

std::string TempDir::read(const std::string& name) const { return readFile(path_ / name); }

bool TempDir::exists(const std::string& name) const { return fs::exists(path_ / name); }

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    std::ostringstream out;
    // An empty file sets the fail bit on `out`, but str() still returns the empty string.
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {
const char* const kXdgNames[3] = {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
const char* const kXdgFolders[3] = {"cache", "config", "data"};
} // namespace

ScopedXdgHome::ScopedXdgHome() {
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(kXdgNames[i])) {
            had_[i] = true;
            saved_[i] = v;
        }
        fs::create_directories(dir_.path() / kXdgFolders[i]);
        setenv(kXdgNames[i], (dir_.path() / kXdgFolders[i]).c_str(), 1);
    }
}

ScopedXdgHome::~ScopedXdgHome() {
    for (int i = 0; i < 3; ++i) {
        // A variable that was set but empty comes back empty; one that was unset is removed again.
        if (had_[i])
            setenv(kXdgNames[i], saved_[i].c_str(), 1);
        else
            unsetenv(kXdgNames[i]);
    }
}

fs::path sourceDir() {
    if (const char* v = std::getenv("KQ_SOURCE_DIR"))
        return v;
    return KQ_SOURCE_ROOT;
}

fs::path binDir() {
    if (const char* v = std::getenv("KQ_BIN_DIR"))
        return v;
    return KQ_BINARY_BIN;
}

} // namespace kq::testing
