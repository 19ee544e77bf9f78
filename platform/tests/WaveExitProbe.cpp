// A program that plays a wave file and ends its application a given number of microseconds after
// the toolkit's sample-loading thread has come up, for the test that no sound still loading
// outlives the application. The thread is found by its name, which Linux shows under /proc.
#include "platform/qt/WavePlayer.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kq::platform::WavePlayer player;
    if (!player.play(argv[1]))
        return 3;
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::seconds(2);
    while (!loadingThreadRuns() && Clock::now() < limit)
        ;
    const auto end = Clock::now() + std::chrono::microseconds(std::atoi(argv[2]));
    while (Clock::now() < end)
        QCoreApplication::processEvents();
    return 0;
}
