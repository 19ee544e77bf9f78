// Wave playback: a file in the resource folder or by path plays and stops; a missing one does not.
#include "platform/qt/WavePlayer.h"
#include "platform/qt/DesktopOpen.h"

#include "platform/tests/WaveExitProbe.h"
#include "testing/TempDir.h"
#include "testing/WaveFile.h"
#include "testing/qt/ChildProcess.h"
#include "testing/qt/PendingEvents.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <deque>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace kq::platform {
namespace {

using kq::testing::writeWaveFile;

TEST(WavePlayer, PlaysFilesThatExistAndStops) {
    kq::testing::TempDir dir;
    writeWaveFile(dir.path() / "ding.wav");
    WavePlayer player;
    EXPECT_FALSE(player.play((dir.path() / "missing.wav").string()));
    EXPECT_FALSE(player.play(""));
    EXPECT_FALSE(player.isPlaying());
    ASSERT_TRUE(player.play((dir.path() / "ding.wav").string()));
    EXPECT_EQ(player.currentFile(), (dir.path() / "ding.wav").string());
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentFile(), "");
    EXPECT_FALSE(openWithDesktop(""));
}

// A sound may start in the middle of a command (the panel's "sound"): a new sound must not run
// the event loop while the last one still loads, or the command's own events would enter again.
TEST(WavePlayer, ANewSoundNeverWaitsForTheLastOnesLoad) {
    kq::testing::TempDir dir;
    writeWaveFile(dir.path() / "one.wav");
    writeWaveFile(dir.path() / "two.wav");
    WavePlayer player;
    // The load's end reaches this thread as an event, so the first sample is still loading here.
    ASSERT_TRUE(player.play((dir.path() / "one.wav").string()));
    bool entered = false;
    QObject scope; // the call never outlives the test
    QTimer::singleShot(0, &scope, [&] { entered = true; });
    ASSERT_TRUE(player.play((dir.path() / "two.wav").string()));
    EXPECT_FALSE(entered);
    EXPECT_EQ(player.currentFile(), (dir.path() / "two.wav").string());
}

// The player's end waits for the samples it started that still load, and runs nothing else of the
// program meanwhile: a timer or a queued call there could reach an owner half taken down (the
// simulator's panel goes before the engine whose player this is). Those calls come afterwards.
TEST(WavePlayer, ItsEndWaitsForItsLoadsAndRunsNothingElse) {
    using Clock = std::chrono::steady_clock;
    kq::testing::TempDir dir;
    writeWaveFile(dir.path() / "one.wav");
    writeWaveFile(dir.path() / "two.wav");
    auto player = std::make_unique<WavePlayer>();
    ASSERT_TRUE(player->play((dir.path() / "one.wav").string()));
    ASSERT_TRUE(player->play((dir.path() / "two.wav").string()));
    ASSERT_TRUE(player->isLoading());
    bool timerRan = false, queuedRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&] { queuedRan = true; }, Qt::QueuedConnection);
    const auto started = Clock::now();
    player.reset();
    // Far below the bound of the wait: the loads' ends were seen, not waited out.
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(2500));
    EXPECT_FALSE(timerRan);
    EXPECT_FALSE(queuedRan);
    ASSERT_TRUE(kq::testing::deliverPendingEvents());
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(queuedRan);
}

// A program that ends its application right after a sound starts must not leave the toolkit
// loading that sound into the freed application. The race is narrow: many runs, over a range of
// delays, several at once (a busy machine widens it). A run that fails shows its error output. A run
// that never saw the sample load tested nothing: it is run again, and a delay that no run tested
// fails the test; a toolkit whose loading thread is never seen skips it, saying why.
TEST(WavePlayer, AProgramEndingAsASoundStartsEndsCleanly) {
    using Clock = std::chrono::steady_clock;
    kq::testing::TempDir dir;
    writeWaveFile(dir.path() / "ding.wav");
    const std::string probe = (kq::testing::binDir() / "kqwave_exit_probe").string();
    ASSERT_TRUE(std::filesystem::exists(probe));
    // Delays of 0 to 2 ms after the loading thread comes up, in steps of 50 us, four times over.
    constexpr int kRuns = 160, kAtOnce = 8, kAttempts = 3;
    const auto delayOf = [](int run) { return run % 40 * 50; };
    const auto errorsOf = [&](int run) { return dir.path() / ("run" + std::to_string(run) + ".err"); };
    struct Run {
        pid_t pid;
        int index;
        Clock::time_point started;
    };
    std::vector<Run> running;
    std::deque<int> waiting;
    for (int run = 0; run < kRuns; ++run)
        waiting.push_back(run);
    std::vector<int> attempts(kRuns, 0);
    std::set<int> testedDelays;
    int seen = 0, notSeen = 0;
    // A first round in which no run saw the load shows a toolkit whose loading thread is not found.
    const auto hopeless = [&] { return seen == 0 && notSeen >= kAtOnce; };
    while ((!waiting.empty() && !hopeless()) || !running.empty()) {
        while (!waiting.empty() && !hopeless() && static_cast<int>(running.size()) < kAtOnce) {
            const int index = waiting.front();
            waiting.pop_front();
            ++attempts[index];
            const std::string delayUs = std::to_string(delayOf(index));
            const std::filesystem::path errors = errorsOf(index);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const pid_t pid =
                kq::testing::spawnProgram({probe, (dir.path() / "ding.wav").string(), delayUs}, &actions);
            posix_spawn_file_actions_destroy(&actions);
            running.push_back({pid, index, Clock::now()});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (auto run = running.begin(); run != running.end();) {
            int status = 0;
            const bool ended = waitpid(run->pid, &status, WNOHANG) == run->pid;
            if (!ended && Clock::now() - run->started < std::chrono::seconds(30)) {
                ++run;
                continue;
            }
            if (!ended)
                kq::testing::endProcess(run->pid);
            const bool exited = ended && WIFEXITED(status);
            if (exited && WEXITSTATUS(status) == kq::testing::kWaveProbeLoadNeverSeen) {
                ++notSeen;
                if (attempts[run->index] < kAttempts)
                    waiting.push_back(run->index);
            } else {
                EXPECT_TRUE(exited && WEXITSTATUS(status) == 0)
                    << "run " << run->index << " (" << delayOf(run->index) << " us):\n"
                    << kq::testing::readFile(errorsOf(run->index));
                ++seen;
                testedDelays.insert(delayOf(run->index));
            }
            run = running.erase(run);
        }
    }
    if (seen == 0)
        GTEST_SKIP() << "the toolkit's sample-loading thread (\"QSampleCache\") was never seen in " << notSeen
                     << " runs: no program ended while a sample loaded";
    // Each delay is run four times over, each run tried again when it missed the load: a delay that
    // no run tested leaves a hole in the range.
    std::set<int> untested;
    for (int run = 0; run < kRuns; ++run)
        if (!testedDelays.count(delayOf(run)))
            untested.insert(delayOf(run));
    std::string delays;
    for (const int delay : untested)
        delays += " " + std::to_string(delay);
    EXPECT_TRUE(untested.empty()) << "the sample load was never seen in any run ending at these delays (us):"
                                  << delays;
}

} // namespace
} // namespace kq::platform
