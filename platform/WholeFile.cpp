// Whole-file reads, and writes that replace a file in one step: every save of a user's file and every
// tool output goes through here.
#include "platform/WholeFile.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kq::platform {

namespace fs = std::filesystem;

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

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

std::string temporaryPrefix(const std::string& name) {
    return "." + name + ".tmp-";
}

// A temporary of this target that nobody holds and that is older than a save takes to start.
void removeStaleTemporaries(const fs::path& dir, const std::string& prefix) {
    constexpr std::size_t kUniqueChars = 6; // what mkostemp puts in place of "XXXXXX"
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return;
    const time_t now = ::time(nullptr);
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kUniqueChars || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = entry.path().string();
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        const bool stale = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                           now - st.st_mtime >= kStaleTemporarySeconds;
        // A writer that still runs holds its lock; a killed one has lost it with its process.
        if (stale && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace

bool syncFolder(const fs::path& dir, std::string& reason) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // a folder one may write but not open: the rename stands, unflushed
    int error = 0;
    // A file system that cannot flush a folder at all (EINVAL) has nothing more to do.
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    ::close(fd);
    if (error == 0)
        return true;
    reason = errnoText(error);
    return false;
}

bool writeFileAtomic(const fs::path& path, const std::string& bytes) {
    std::string reason;
    return writeFileAtomic(path, bytes, reason);
}

bool writeFileAtomic(const fs::path& path, const std::string& bytes, std::string& reason) {
    StagedFile file;
    // The rename lives in the folder: until the folder is flushed a power loss may undo it. A folder
    // that cannot be flushed is a failure too, though the new file is in place.
    return file.stage(path, bytes, reason) && file.commit(reason) && syncFolder(file.folder(), reason);
}

bool StagedFile::stage(const fs::path& path, const std::string& bytes, std::string& reason) {
    discard();
    std::error_code ec;
    fs::path target = path;
    // Replace what a link points to, not the link itself.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (target.filename().empty()) {
        reason = errnoText(EISDIR);
        return false;
    }
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = temporaryPrefix(target.filename().string());
    removeStaleTemporaries(dir, prefix);
    std::string tmpl = (dir / (prefix + "XXXXXX")).string();
    int fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = errnoText(errno);
        return false;
    }
    // Held until the rename is done: a save of the same file meanwhile knows this one is alive.
    ::flock(fd, LOCK_EX);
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
    if (fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || fsync(fd) != 0) {
        const int error = errno;
        ::unlink(tmpl.c_str());
        ::close(fd);
        reason = errnoText(error);
        return false;
    }
    fd_ = fd;
    target_ = std::move(target);
    temporary_ = std::move(tmpl);
    folder_ = dir;
    return true;
}

bool StagedFile::commit(std::string& reason) {
    if (fd_ < 0) {
        reason = errnoText(EBADF);
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        reason = errnoText(errno);
        discard();
        return false;
    }
    ::close(fd_); // the data is on the disk already: fsync said so
    fd_ = -1;
    temporary_.clear();
    return true;
}

void StagedFile::discard() {
    if (fd_ < 0)
        return;
    ::unlink(temporary_.c_str());
    ::close(fd_);
    fd_ = -1;
    temporary_.clear();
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
    // Read straight into the string, sized from the file and grown only for a file that grows (or a
    // device that has no size): the build tools read megabytes of source this way.
    std::string out(S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536,
                    '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == out.size())
            out.resize(out.size() * 2);
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    bytes = std::move(out);
    return true;
}

} // namespace kq::platform
