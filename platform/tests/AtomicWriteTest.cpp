// Saves that something interrupts: the temporaries of a killed save, and a full disk.
#include "platform/WholeFile.h"
#include "testing/FullDisk.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kq::platform;
using kq::testing::FullDisk;
using kq::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Checks writeFileAtomic against real files, a forked writer that is killed, and a disk that fills
// up. The helpers here set a file's age and count leftover temporaries. The stale-file test
// depends on its order: the child takes its lock, the parent ages the file, saves once while the
// child lives and once after its death.
void makeOld(const fs::path& file, int seconds) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

int temporariesIn(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().find(".tmp-") != std::string::npos;
    return n;
}

} // namespace

TEST(AtomicWrite, ATemporaryOfAKilledSaveIsRemovedByALaterSaveOfTheSameFile) {
    TempDir dir;
    const fs::path target = dir / "qmstudio.ini";
    ASSERT_TRUE(writeFileAtomic(target, "old"));

    // A writer killed in the middle of its save: its temporary is locked until it dies.
    const fs::path killed = dir / ".qmstudio.ini.tmp-K1lled";
    // The child reports through this pipe once it holds the lock, so the parent cannot save too
    // early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        int fd = ::open(killed.c_str(), O_CREAT | O_WRONLY, 0600);
        ::flock(fd, LOCK_EX);
        (void)!::write(fd, "half", 4);
        (void)!::write(ready[1], "r", 1);
        // The child must not return into the test runner; it stays here, holding the lock, until
        // the signal ends it.
        for (;;)
            pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // Done after the child's write, which would have renewed the time. At 600 seconds against a
    // limit of 60, only the lock still protects the file.
    makeOld(killed, 10 * kStaleTemporarySeconds);
    // While its writer lives the temporary stays, however old.
    ASSERT_TRUE(writeFileAtomic(target, "new"));
    EXPECT_TRUE(fs::exists(killed));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // Beside it: a temporary just begun, one of another file, names of another shape.
    const fs::path fresh = dir / ".qmstudio.ini.tmp-Fresh1";
    const fs::path other = dir / ".other.ini.tmp-Other1";
    // Seven characters follow the prefix where a temporary has six, and the next name lacks the
    // leading dot.
    const fs::path longer = dir / ".qmstudio.ini.tmp-Longer1";
    const fs::path plain = dir / "qmstudio.ini.tmp-Plain1";
    for (const fs::path& f : {fresh, other, longer, plain})
        kq::testing::writeFile(f, "x");
    // Old enough to be removed, so only their names can save them.
    for (const fs::path& f : {other, longer, plain})
        makeOld(f, 10 * kStaleTemporarySeconds);
    // 55 seconds old: the name matches and nobody holds a lock, so age alone keeps it.
    makeOld(fresh, kStaleTemporarySeconds - 5);

    ASSERT_TRUE(writeFileAtomic(target, "newer"));
    // The writer's death released its lock, so this save could take it and remove the file.
    EXPECT_FALSE(fs::exists(killed));
    for (const fs::path& f : {fresh, other, longer, plain})
        EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(kq::testing::readFile(target), "newer");
}

TEST(AtomicWrite, AFullDiskKeepsTheOldFileAndSaysWhy) {
    FullDisk disk;
    const fs::path target = disk.folder() / "s.bin";
    ASSERT_TRUE(writeFileAtomic(target, "old contents"));
    disk.fill();
    std::string reason;
    EXPECT_FALSE(writeFileAtomic(target, std::string(20000, 'n'), reason));
    disk.free();
    EXPECT_EQ(reason, disk.reason());
    EXPECT_EQ(kq::testing::readFile(target), "old contents");
    // The failed save must have unlinked its own temporary.
    EXPECT_EQ(temporariesIn(disk.folder()), 0);
    ASSERT_TRUE(writeFileAtomic(target, "after", reason));

    // In a missing folder the search for stale temporaries gives up silently, and creating the new
    // one supplies the reason.
    EXPECT_FALSE(writeFileAtomic(disk.folder() / "missing/x.bin", "x", reason));
    EXPECT_EQ(reason, "No such file or directory");
}
