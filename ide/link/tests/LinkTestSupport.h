// What the link's tests share: a host that records what the link shows and answers its
// questions, and a harness of the link wired to a simulated module over a pseudo-terminal.
#pragma once

#include "ide/link/DeviceCommands.h"
#include "ide/link/LinkHost.h"
#include "ide/link/ModuleProtocol.h"
#include "ide/link/Rs232.h"
#include "ide/link/UtilityDownloads.h"
#include "platform/SerialPort.h"
#include "testing/TempDir.h"
#include "testing/simmodule/SimModule.h"

#include <optional>
#include <string>
#include <vector>

namespace kq::link::test {

struct Shown {
    std::string text;
    std::string title;
    MsgIcon icon;
    MsgButtons buttons;
};

class RecordingHost : public LinkHost {
public:
    MsgResult messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override;
    void setStatusPanel(int panel, const std::string& text) override;
    void progress(int value, int max) override;
    void stopMonitoring() override;
    void closeDebugTerminal() override;
    void downloadAndRun() override;

    std::vector<Shown> boxes;
    std::vector<std::string> panel2; // texts put into panel 2, in order
    std::vector<std::pair<int, int>> progressSteps;
    std::vector<std::string> calls; // "stopMonitoring", "closeDebugTerminal", "downloadAndRun", "box"
    MsgResult yesNoAnswer = MsgResult::Yes;
    MsgResult okAnswer = MsgResult::Ok;
    LinkState* link = nullptr;
    platform::SerialLine* port = nullptr;
};

// The system clock with a wall time that a test can fix.
class TestClock : public platform::SystemClock {
public:
    std::chrono::system_clock::time_point wallNow() override {
        return wall ? *wall : platform::SystemClock::wallNow();
    }
    std::optional<std::chrono::system_clock::time_point> wall;
};

// Short limits: the simulated module answers at once unless told otherwise.
LinkTimings fastTimings();

struct Harness {
    explicit Harness(testing::SimConfig cfg = {}, LinkTimings timings = fastTimings());

    testing::SimModule sim;
    platform::SerialPort port;
    RecordingHost host;
    TestClock clock;
    platform::MessagePump pump;
    LinkState link;
    TargetState target;
    testing::TempDir folder; // the program folder
    LinkContext ctx;
    Rs232 rs;
};

// The bytes a download puts on the wire, built from the protocol's steps.
std::string esc(std::string_view word);
std::string downloadTranscript(const std::vector<unsigned char>& bytes, std::int32_t size,
                               int firmwareVersion, bool autoRun);
std::vector<unsigned char> patternImage(std::size_t n, unsigned seed = 1);

} // namespace kq::link::test
