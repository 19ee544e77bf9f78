// Files the engine rewrites, killed in the middle of the rewrite or refused by a full disk: the file
// is always either its old content or its new one, and a refused write is reported.
#include "platform/WholeFile.h"
#include "simulator/panel/CQlwEngineFiles.h"
#include "simulator/panel/CQlwUtil.h"
#include "simulator/panel/tests/PanelTestEngine.h"
#include "testing/FullDisk.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace kq {
namespace {

namespace fs = std::filesystem;

// Runs save(0), save(1), save(0), ... in a child process and kills it at a random moment within the
// first 15 ms; returns what the file holds after each of the rounds.
std::vector<std::string> contentsAfterKilledSaves(const fs::path& file, const std::function<void(int)>& save,
                                                  int rounds) {
    std::mt19937 random(std::random_device{}());
    std::vector<std::string> seen;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0;; i ^= 1)
                save(i);
        }
        if (child < 0)
            return seen;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        seen.push_back(testing::readFile(file));
    }
    return seen;
}

void expectEachIsOneOf(const std::vector<std::string>& seen, const std::string& a, const std::string& b) {
    ASSERT_FALSE(seen.empty());
    for (const std::string& content : seen)
        EXPECT_TRUE(content == a || content == b) << "a file of " << content.size() << " bytes";
}

constexpr int kRounds = 40;

TEST(KilledSaves, FcreateLeavesTheOldTextOrTheNew) {
    testing::PanelTestEngine engine;
    const std::string a(1000, 'a');
    const std::string b(700, 'b');
    testing::writeFile(engine.card("f.txt"), a);
    const std::string commands[] = {"fcreate 'f.txt','" + a + "';", "fcreate 'f.txt','" + b + "';"};
    expectEachIsOneOf(contentsAfterKilledSaves(
                          engine.card("f.txt"), [&](int i) { engine.feed(commands[i]); }, kRounds),
                      a, b);
}

TEST(KilledSaves, FcopyLeavesTheOldTargetOrTheNew) {
    testing::PanelTestEngine engine;
    const std::string a(256 * 1024, 'a');
    const std::string b(384 * 1024, 'b');
    testing::writeFile(engine.card("a.bin"), a);
    testing::writeFile(engine.card("b.bin"), b);
    testing::writeFile(engine.card("t.bin"), a);
    const char* commands[] = {"fcopy 'a.bin','t.bin';", "fcopy 'b.bin','t.bin';"};
    expectEachIsOneOf(contentsAfterKilledSaves(
                          engine.card("t.bin"), [&](int i) { engine.feed(commands[i]); }, kRounds),
                      a, b);
}

TEST(KilledSaves, TheDumpKeepsItsWholeTailWhenCut) {
    testing::TempDir dir;
    const fs::path dump = dir / "dump.txt";
    std::string full(kDumpLimitBytes + 4096, 'x');
    full.replace(full.size() - kDumpKeepBytes, kDumpKeepBytes, std::string(kDumpKeepBytes, 't'));
    const std::string cut = full.substr(full.size() - kDumpKeepBytes) + "NEW";
    testing::writeFile(dump, full);
    // Each round puts the long dump back in one step and then appends, which cuts it.
    expectEachIsOneOf(contentsAfterKilledSaves(
                          dump,
                          [&](int) {
                              platform::writeFileAtomic(dump, full);
                              AppendDumpFile(dump, "NEW");
                          },
                          kRounds),
                      full, cut);
}

TEST(KilledSaves, TheDevelopersWholeFileWriterLeavesTheOldFileOrTheNew) {
    testing::TempDir dir;
    const fs::path file = dir / "fw.rc";
    const std::string a(256 * 1024, 'a');
    const std::string b(384 * 1024, 'b');
    testing::writeFile(file, a);
    expectEachIsOneOf(
        contentsAfterKilledSaves(
            file, [&](int i) { CQlwFileUtil::FxWriteWholeFile(file.string(), i ? b : a); }, kRounds),
        a, b);
}

TEST(FullDiskSaves, ARefusedWriteKeepsTheOldFileAndIsReported) {
    testing::FullDisk disk;
    testing::PanelTestEngine engine;
    engine.files.storageFolder = disk.folder().string();
    const std::string old(4096, 'o'); // one whole block: anything more needs another
    testing::writeFile(disk.folder() / "f.txt", old);
    testing::writeFile(disk.folder() / "a.bin", std::string(8192, 'a'));
    testing::writeFile(disk.folder() / "t.bin", "old target");
    disk.fill();

    // The notice names the file from the Storage Card on, with one kind of separator.
    const auto failed = [](const char* name) { return std::string("File Write Fail : ") + name; };
    engine.feed("fcreate 'f.txt','new text';");
    EXPECT_EQ(testing::readFile(disk.folder() / "f.txt"), old);
    EXPECT_EQ(engine.takeNotice().text, failed("f.txt"));
    engine.feed("fcopy 'a.bin','t.bin';");
    EXPECT_EQ(testing::readFile(disk.folder() / "t.bin"), "old target");
    EXPECT_EQ(engine.takeNotice().text, failed("t.bin"));
    engine.feed("fappend 'f.txt','" + std::string(1000, 'n') + "';");
    EXPECT_EQ(engine.takeNotice().text, failed("f.txt"));
    engine.feed("fcreate 'ro2\\log.txt','new text';");
    EXPECT_EQ(engine.takeNotice().text, failed("ro2/log.txt"));
    EXPECT_FALSE(CQlwFileUtil::FxWriteWholeFile((disk.folder() / "t.bin").string(), "new target"));
    EXPECT_EQ(testing::readFile(disk.folder() / "t.bin"), "old target");
}

} // namespace
} // namespace kq
