// The recording host and the link harness of the link's tests.
#include "LinkTestSupport.h"

namespace kq::link::test {

// Answers at once from the preset values, so a test sets yesNoAnswer or okAnswer before the call
// that asks. Every button set other than YesNo gets okAnswer.
MsgResult RecordingHost::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                    MsgButtons buttons) {
    boxes.push_back({text, title, icon, buttons});
    calls.push_back("box");
    return buttons == MsgButtons::YesNo ? yesNoAnswer : okAnswer;
}

void RecordingHost::setStatusPanel(int panel, const std::string& text) {
    if (panel == 2)
        panel2.push_back(text);
}

void RecordingHost::progress(int value, int max) {
    progressSteps.emplace_back(value, max);
}

// Besides recording the call it clears the monitoring flag and closes the port, so the link finds
// the state it asked for. Both pointers may be null, as in tests that use the host without a
// harness.
void RecordingHost::stopMonitoring() {
    calls.push_back("stopMonitoring");
    if (link)
        link->monitoring = false;
    if (port)
        port->close();
}

void RecordingHost::closeDebugTerminal() {
    calls.push_back("closeDebugTerminal");
    if (link)
        link->debugTerminalHoldsPort = false;
}

void RecordingHost::downloadAndRun() {
    calls.push_back("downloadAndRun");
}

// Limits not set here keep their defaults.
LinkTimings fastTimings() {
    LinkTimings t;
    t.longWaitMs = 400;
    t.shortWaitMs = 150;
    t.sliceMs = 20;
    t.checksumPauseMs = 1;
    return t;
}

// The module is built first because the port needs its path, and the context before the link that
// works on it.
Harness::Harness(testing::SimConfig cfg, LinkTimings timings)
    : sim(std::move(cfg)),
      port(sim.portPath()), ctx{port,           host,    clock,         pump, link,    target,
                                ProductTexts{}, timings, folder.path(), true, nullptr, {}},
      rs(ctx) {
    host.link = &link;
    host.port = &port;
    link.firstUse = false; // the reopen of the first use is tested on its own
}

std::string esc(std::string_view word) {
    return protocol::escCommand(word);
}

std::string downloadTranscript(const std::vector<unsigned char>& bytes, std::int32_t size,
                               int firmwareVersion, bool autoRun) {
    // Versions from 74 add the fuse query and versions from 76 also a second reset.
    std::string t = esc(protocol::kSoftResetWord) + esc(protocol::kIdentifyWord);
    if (firmwareVersion > 73)
        t += esc(protocol::kFuseStateWord);
    if (firmwareVersion > 75)
        t += esc(protocol::kSoftResetWord);
    // The explicit length 2 keeps the leading zero byte, which would otherwise end the text.
    t += esc("C") + std::string("\x00\xC0", 2) + esc("Jpjqymhn");
    // 299 bytes make 2 pages, and 256 bytes also make 2, the second holding only 0xFF.
    const int pages = size / 256 + 1;
    t += static_cast<char>(pages % 256);
    t += static_cast<char>(pages / 256);
    for (int p = 0; p < pages; ++p) {
        t += "X";
        for (int k = 0; k < 256; ++k) {
            const int i = p * 256 + k;
            t += static_cast<char>(i < size ? bytes[static_cast<std::size_t>(i)] : 0xFF);
        }
        t += "WritE";
    }
    t += "C";
    if (autoRun)
        t += esc(protocol::kSoftResetWord);
    return t;
}

// The same seed gives the same bytes, and a shorter image is the start of a longer one. Unsigned
// overflow wraps, which the generator relies on.
std::vector<unsigned char> patternImage(std::size_t n, unsigned seed) {
    std::vector<unsigned char> v(n);
    unsigned x = seed * 2654435761u + 1;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return v;
}

} // namespace kq::link::test
