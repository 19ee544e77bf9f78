// A program that plays a wave file and ends its application a given number of microseconds after
// the toolkit's sample-loading thread has come up, for the test that no sound still loading
// outlives the application. The thread is found by its name, which Linux shows under /proc. A short
// sample may load, and its thread end, while the sound is still being started, so a watcher looks
// from before the sound starts. A run that never sees the thread has tested nothing and says so by
// its exit code, never by a clean 0.
#include "platform/tests/WaveExitProbe.h"
#include "platform/qt/WavePlayer.h"

#include <QApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool loadingThreadRuns() {
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.starts_with("QSampleCache"))
            return true;
    }
    return false;
}

// Looks for the loading thread until it is seen or the limit passes; then tells when it was seen.
class LoadWatcher {
public:
    LoadWatcher()
        : thread_([this] {
              const auto limit = Clock::now() + std::chrono::seconds(2);
              watching_.store(true);
              bool seen = false;
              while (!(seen = loadingThreadRuns()) && Clock::now() < limit)
                  ;
              if (seen)
                  seenAt_.store(Clock::now().time_since_epoch().count());
              done_.store(true);
          }) {
        while (!watching_.load())
            std::this_thread::yield();
    }
    ~LoadWatcher() { thread_.join(); }

    // Waits for the watcher's answer: when the thread was first seen, or nothing.
    std::optional<Clock::time_point> seenAt() {
        while (!done_.load())
            std::this_thread::yield();
        const auto ticks = seenAt_.load();
        if (ticks == kNever)
            return std::nullopt;
        return Clock::time_point(Clock::duration(ticks));
    }

private:
    static constexpr Clock::rep kNever = -1;
    std::atomic<Clock::rep> seenAt_{kNever};
    std::atomic<bool> watching_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kq::platform::WavePlayer player;
    LoadWatcher watcher;
    if (!player.play(argv[1]))
        return 3;
    const auto seenAt = watcher.seenAt();
    if (!seenAt) {
        std::fputs("the sample-loading thread was never seen\n", stderr);
        return kq::testing::kWaveProbeLoadNeverSeen;
    }
    const auto end = *seenAt + std::chrono::microseconds(std::atoi(argv[2]));
    while (Clock::now() < end)
        QCoreApplication::processEvents();
    return 0;
}
