// A panel engine for tests: a fake clock, a recorded serial line and receive view, and helpers
// that feed command text and collect what the engine shows and sends.
#pragma once

#include "platform/Clock.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "testing/TempDir.h"

#include <string>
#include <vector>

namespace kq::testing {

class PanelTestClock {
protected:
    platform::FakeClock fakeClock;
    // The engine's folders: a Storage Card, the flash disk, the simulated Windows folder and the
    // settings file, all in a temporary folder of the test's own.
    TempDir folders;
};

class PanelTestEngine : private PanelTestClock, public CQlwPanelEngine {
public:
    PanelTestEngine() : CQlwPanelEngine(fakeClock) {
        drawing.backgroundReady = 1;
        InitCommandTable({});
        files.storageFolder = (folders.path() / "card").string();
        files.flashDiskFolder = (folders.path() / "flash").string();
        files.windowsFolder = (folders.path() / "windows").string();
        files.settingsPath = (folders.path() / "Settings.txt").string();
        std::filesystem::create_directories(files.storageFolder);
    }

    // A file of the Storage Card, and the card's folder on this computer.
    std::filesystem::path card(const std::string& name = "") const {
        return name.empty() ? std::filesystem::path(files.storageFolder)
                            : std::filesystem::path(files.storageFolder) / name;
    }
    const std::filesystem::path& root() const { return folders.path(); }

    platform::FakeClock& testClock() { return fakeClock; }

    // Parses and executes the text at once, as one drain of the ring would.
    void feed(const std::string& text) {
        SHCMParseMBCSNoTimeOut(reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<int>(text.size()), 1);
    }
    // The pending notice, which is then taken away so that the next one can wait.
    PendingSysMessage takeNotice() {
        PendingSysMessage m = timed.pendingMessage;
        timed.pendingMessage = {};
        return m;
    }
    std::string takeSent() {
        std::string s = serial;
        serial.clear();
        return s;
    }
    void receive(const std::string& chunk) {
        OnReceive(reinterpret_cast<const unsigned char*>(chunk.data()), static_cast<int>(chunk.size()));
    }

    bool IsVirtualLink() const override { return virtualLink; }
    void SendToSerial(const std::string& bytes) override { serial += bytes; }
    void AppendToRxView(const std::string& text, COLORREF) override { rxView += text; }
    bool WidgetExists(int ctrlId) const override {
        for (int id : widgets)
            if (id == ctrlId)
                return true;
        return false;
    }
    bool ReadSlider(const void* handle, SliderReading& reading) const override {
        for (const auto& [h, r] : sliders)
            if (h == handle) {
                reading = r;
                return true;
            }
        return false;
    }
    void RemoveWidgets() override { ++widgetRemovals; }

    bool virtualLink = false;
    std::string serial;
    std::string rxView;
    std::vector<int> widgets;
    std::vector<std::pair<const void*, SliderReading>> sliders;
    int widgetRemovals = 0;
};

} // namespace kq::testing
