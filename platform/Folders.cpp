// The resource, build, settings and application-data folders.
#include "platform/Folders.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kq::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "KeldarStudio";

fs::path homeDir() {
    if (const char* h = std::getenv("HOME"); h && *h)
        return h;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return fs::temp_directory_path();
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the usual folder under the home folder.
fs::path xdgBase(const char* variable, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(variable); v && *v == '/')
        return v;
    return homeDir() / fallbackUnderHome;
}

fs::path ensured(fs::path p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

} // namespace

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

fs::path resourceDir() {
    if (const char* v = std::getenv("KQ_RESOURCE_DIR"); v && *v)
        return v;
    fs::path exeDir = executableDir();
    std::error_code ec;
#ifdef KQ_SOURCE_DATA_DIR
    // A build tree keeps its CMakeCache.txt one level above bin/; there the data files are
    // still in the source tree.
    if (fs::exists(exeDir.parent_path() / "CMakeCache.txt", ec) && fs::is_directory(KQ_SOURCE_DATA_DIR, ec))
        return KQ_SOURCE_DATA_DIR;
#endif
    return exeDir;
}

fs::path buildDir() {
    return ensured(xdgBase("XDG_CACHE_HOME", ".cache") / kAppFolder / "build");
}

fs::path settingsDir() {
    return ensured(xdgBase("XDG_CONFIG_HOME", ".config") / kAppFolder);
}

fs::path appDataDir() {
    return ensured(xdgBase("XDG_DATA_HOME", ".local/share") / kAppFolder);
}

std::string toNativePath(int codePage, std::string path) {
    // A trail byte of Shift-JIS, GBK or Big5 may be 0x5C; only a real backslash is a separator.
    for (std::size_t i = 0; i < path.size();) {
        std::size_t len = charLength(codePage, path, i);
        if (len == 1 && path[i] == '\\')
            path[i] = '/';
        i += len;
    }
    return path;
}

std::string toNativePath(std::string path) {
    return toNativePath(ansiCodePage(), std::move(path));
}

std::string toDiskName(int codePage, std::string_view name) {
    // Separators first: once the bytes are UTF-8, a trail byte 0x5C can no longer be told apart.
    return toUtf8(codePage, toNativePath(codePage, std::string(name)));
}

std::string toDiskName(std::string_view name) {
    return toDiskName(ansiCodePage(), name);
}

std::string fromDiskName(int codePage, std::string_view diskName) {
    return fromUtf8(codePage, diskName);
}

std::string fromDiskName(std::string_view diskName) {
    return fromDiskName(ansiCodePage(), diskName);
}

} // namespace kq::platform
