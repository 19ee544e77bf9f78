// Pseudo-terminal pairs for serial tests.
#include "testing/PtyPair.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace kq::testing {

// Opens both ends of a pseudo-terminal in non-blocking mode and passes bytes through the master
// end. When there is no room or no data yet, writeMaster and readMaster wait in poll and try
// again, whereas drainMaster stops at once. After hangUp the master is -1, and writing a non-empty
// string throws.
PtyPair::PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    const char* name = ptsname(master_);
    if (!name)
        throw std::runtime_error("cannot name the pseudo-terminal");
    slavePath_ = name;
    slaveKeeper_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slaveKeeper_ < 0)
        throw std::runtime_error("cannot open " + slavePath_);
    // The settings belong to the terminal, not to this descriptor, so they also hold for whoever
    // opens slavePath_ later.
    termios t{};
    tcgetattr(slaveKeeper_, &t);
    cfmakeraw(&t);
    tcsetattr(slaveKeeper_, TCSANOW, &t);
}

PtyPair::~PtyPair() {
    if (slaveKeeper_ >= 0)
        close(slaveKeeper_);
    if (master_ >= 0)
        close(master_);
}

void PtyPair::hangUp() {
    if (master_ >= 0)
        close(master_);
    // Keeps the destructor from closing the same number twice, when it could already belong to
    // another open file.
    master_ = -1;
}

void PtyPair::writeMaster(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // EAGAIN means the buffer is full: wait up to 100 ms for room, then go on from `done`.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("write to pseudo-terminal failed");
        pollfd p{master_, POLLOUT, 0};
        poll(&p, 1, 100);
    }
}

std::string PtyPair::readMaster(size_t count, std::chrono::milliseconds timeout) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (out.size() < count) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buf[4096];
        // Bytes beyond `count` stay for the next call: with 5000 wanted, a first read of 4096
        // leaves at most 904 for the second.
        ssize_t n = read(master_, buf, std::min(sizeof buf, count - out.size()));
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::string PtyPair::drainMaster() {
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

} // namespace kq::testing
