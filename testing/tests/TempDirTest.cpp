// The shared fixtures behave as the other tests assume.
#include "testing/PtyPair.h"
#include "testing/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using namespace kq::testing;

// Checks that a temporary folder returns the exact bytes and disappears with its object, and that
// a pseudo-terminal carries control bytes unchanged in both directions.
TEST(TempDir, WritesAndReadsBytesAndRemovesItself) {
    std::filesystem::path kept;
    {
        TempDir dir;
        kept = dir.path();
        // The explicit length is needed: the leading zero byte would otherwise end the string at
        // once.
        dir.write("sub/a.bin", std::string("\x00\r\n\xff", 4));
        EXPECT_EQ(dir.read("sub/a.bin"), std::string("\x00\r\n\xff", 4));
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(PtyPair, PassesBinaryBytesUntouchedBothWays) {
    PtyPair pty;
    int fd = open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    const std::string down("\x1b\r\n\x00\x11\x13\xff", 7);
    pty.writeMaster(down);
    std::string got;
    // One read may return only part of the data, so the pieces are gathered until all seven bytes
    // arrived.
    while (got.size() < down.size()) {
        pollfd p{fd, POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 2000), 0);
        char buf[16];
        ssize_t n = read(fd, buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, down);
    const std::string up("\r\x00\x7f", 3);
    ASSERT_EQ(write(fd, up.data(), up.size()), 3);
    EXPECT_EQ(pty.readMaster(3, std::chrono::milliseconds(2000)), up);
    close(fd);
}
