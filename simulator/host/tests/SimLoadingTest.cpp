// The simulator library as a program outside the system loads it: each scenario runs in a host
// program of its own (kqsim_loading_host), which must end cleanly: exit status 0, no crash and
// nothing the sanitizers report.
#include "testing/TempDir.h"
#include "testing/qt/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace kq {
namespace {

using namespace std::chrono_literals;

class LoadedByAHost : public ::testing::Test {
protected:
    // The host's output (its checks and any sanitizer report) on failure.
    void runHost(const std::string& scenario) {
        const std::filesystem::path bin = testing::binDir();
        std::string output;
        const int status = testing::runProgram(
            {(bin / "kqsim_loading_host").string(), (bin / "libZorvSim.so").string(), scenario}, 120s,
            &output);
        EXPECT_EQ(status, 0) << scenario << ":\n" << output;
    }
    std::filesystem::path settingsFile() const {
        return home.root() / "data" / "KeldarStudio" / "Lumiscreen Simulator" / "settings.bin";
    }
    testing::ScopedXdgHome home;
};

TEST_F(LoadedByAHost, EndsTheSimulatorWhileTheLibrarysCommunicationErrorBoxIsUp) {
    runHost("exit-in-port-box");
    runHost("exit-twice-in-port-box");
    runHost("exit-in-port-box-inside-own-window");
}

TEST_F(LoadedByAHost, EndsTheSimulatorWhileAnotherOfTheLibrarysBoxesIsUp) {
    runHost("exit-in-already-running-box");
    runHost("exit-in-folder-browser");
}

TEST_F(LoadedByAHost, EndsTheSimulatorAgainWhileItsSettingsCannotBeSaved) {
    std::filesystem::create_directories(settingsFile()); // a folder where the file should go
    runHost("exit-in-save-failure-box");
}

} // namespace
} // namespace kq
