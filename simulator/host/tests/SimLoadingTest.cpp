// The simulator library as a program outside the system loads it: each scenario runs in a host
// program of its own (kqsim_loading_host), which must end cleanly: exit status 0, no crash and
// nothing the sanitizers report.
#include "framework/FxTraceClient.h"
#include "testing/TempDir.h"
#include "testing/qt/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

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
    std::filesystem::path keldarConfig() const { return home.root() / "config" / "KeldarStudio"; }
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

// The trace window listens on its fixed loopback port; a window another program keeps there takes
// the simulator's lines, and the host would then make none of its own.
bool tracePortTaken() {
    return FxConnectTraceWindow(kTracePort) != nullptr;
}

TEST_F(LoadedByAHost, TheTraceWindowGoesWithTheLibraryOrBeforeTheApplication) {
    std::filesystem::create_directories(keldarConfig());
    std::ofstream(keldarConfig() / "developer.marker") << "";
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (tracePortTaken() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200ms);
    if (tracePortTaken())
        GTEST_SKIP() << "another program keeps a trace window on the trace port";
    runHost("unload-with-trace-window");
    runHost("unload-while-running");
    runHost("exit-with-trace-window");
}

} // namespace
} // namespace kq
