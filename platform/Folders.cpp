// The resource, build, settings and application-data folders, and whole-file reads and atomic writes.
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

namespace {

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool writeFileAtomic(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::path target = path;
    // Replace what a link points to, not the link itself.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (target.filename().empty())
        return false;
    fs::path dir = target.parent_path();
    std::string tmpl = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The new file keeps the old one's permissions; a new file gets the usual ones.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmpl.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(tmpl.c_str());
    return false;
}

bool readFile(const fs::path& path, std::string& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string out;
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

} // namespace kq::platform
