// Serial port enumeration over a machine given by the test.
#include "framework/FxPorts.h"

#include "platform/SerialPort.h"
#include "testing/PtyPair.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <set>

namespace kq {
namespace {

class FakeMachine : public FxPortProbe {
public:
    explicit FakeMachine(std::set<int> ports) : ports_(std::move(ports)) {}
    bool exists(int n) override {
        asked.push_back(n);
        return ports_.count(n) != 0;
    }
    std::vector<int> asked;

private:
    std::set<int> ports_;
};

TEST(FxPorts, FindAvailablePort) {
    FakeMachine m34({3, 4});
    EXPECT_EQ(FxFindAvailablePort(5, 1, m34), 3);
    EXPECT_EQ(m34.asked, (std::vector<int>{1, 2, 3})); // stops at the first hit
    FakeMachine m256({256});
    EXPECT_EQ(FxFindAvailablePort(9, 256, m256), 9);
    EXPECT_TRUE(m256.asked.empty());
    EXPECT_EQ(FxFindAvailablePort(9, 1, m256), 9); // 256 is never reported
    EXPECT_EQ(m256.asked.back(), 255);
}

TEST(FxPorts, GetAllAvailablePorts) {
    FakeMachine m({1, 256});
    StringArray out{"stale"};
    std::vector<std::string> trace;
    FxGetAllAvailablePorts(out, "COM", m, [&](const std::string& line) { trace.push_back(line); });
    EXPECT_EQ(out, (StringArray{"COM1", "COM256"}));
    EXPECT_EQ(m.asked.size(), 256u);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].rfind("GetAllAvailablePorts took ", 0), 0u);

    FakeMachine none({});
    FxGetAllAvailablePorts(out, "COM", none);
    EXPECT_TRUE(out.empty());
}

// COM n follows the platform's mapping: here the user's setting points COM1 at a pseudo-terminal.
TEST(FxPorts, PlatformProbeFollowsThePortSetting) {
    testing::PtyPair pty;
    testing::TempDir dir;
    dir.write("ports.ini", "[Ports]\nCOM1=" + pty.slavePath() + "\nCOM2=/dev/kq-no-such-port\n");
    FxPlatformPortProbe probe((dir / "ports.ini").string());
    EXPECT_TRUE(FxIsComPortAvailable(1, probe));
    EXPECT_FALSE(FxIsComPortAvailable(2, probe));
    EXPECT_FALSE(FxIsComPortAvailable(0, probe));
    EXPECT_FALSE(FxIsComPortAvailable(-3, probe));
    // Asking never opens the port, so it is free for its user afterwards.
    platform::SerialPort port(pty.slavePath());
    EXPECT_TRUE(port.open()) << port.lastError();
}

} // namespace
} // namespace kq
