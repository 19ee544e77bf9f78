// A disk that fills up on demand: tmpfs with a filler file, or the file-size limit of the process.
#include "testing/FullDisk.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kq::testing {

namespace {
constexpr const char* kFiller = ".filler";
}

FullDisk::FullDisk() {
    mounted_ =
        ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
}

FullDisk::~FullDisk() {
    free();
    if (mounted_)
        ::umount2(dir_.path().c_str(), MNT_DETACH);
}

void FullDisk::fill() {
    if (full_)
        return;
    full_ = true;
    if (mounted_) {
        const std::string filler = (dir_.path() / kFiller).string();
        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot fill " + dir_.path().string());
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The last partial page, byte by byte.
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
        return;
    }
    // Without a mount of our own, the kernel refuses every byte written to a file instead.
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    savedLimit_ = lim.rlim_cur;
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    lim.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &lim);
}

void FullDisk::free() {
    if (!full_)
        return;
    full_ = false;
    if (mounted_) {
        ::unlink((dir_.path() / kFiller).c_str());
        return;
    }
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = savedLimit_;
    ::setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, savedSignal_);
}

} // namespace kq::testing
