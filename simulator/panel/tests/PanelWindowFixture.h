// An engine window for tests: a fake clock, the packets it sends recorded instead of going to a
// port, the Storage Card in a temporary folder, and helpers that run command text and read notices.
#pragma once

#include "simulator/panel/BmpFile.h"
#include "simulator/panel/CQlwMWindow.h"

#include "platform/Clock.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace kq::testing {

class RecordingWindow : public CQlwMWindow {
public:
    using CQlwMWindow::CQlwMWindow;
    void SendToSerial(const std::string& bytes) override { sent += bytes; }
    bool PlaySound(const std::filesystem::path& path) override {
        played.push_back(path.string());
        return true;
    }
    std::string sent;
    std::vector<std::string> played;
};

// A bitmap file of one colour (0x00RRGGBB).
inline void writeSolidBmp(const std::filesystem::path& path, int w, int h, std::uint32_t rgb) {
    PanelBitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w * h), rgb);
    std::filesystem::create_directories(path.parent_path());
    writeFile(path, EncodeBmp24(b));
}

class PanelWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(card.path());
        window = std::make_unique<RecordingWindow>(nullptr, &clock, nullptr);
        window->resize(800, 480);
        for (auto id : {CQlwMWindow::kTimerDrain, CQlwMWindow::kTimerDemo, CQlwMWindow::kTimerSysMessage})
            window->Timer(id)->stop(); // the tests call the handlers themselves
        window->InitMWindow(2, nullptr, nullptr, card.path().string());
        renderWidget(*window); // the first paint makes the picture
    }
    void run(const std::string& commands) {
        window->SHCMParseMBCSNoTimeOut(reinterpret_cast<const unsigned char*>(commands.data()),
                                       static_cast<int>(commands.size()), 1);
    }
    std::string takeSent() {
        std::string s = window->sent;
        window->sent.clear();
        return s;
    }
    // The waiting notice's text, which is then taken away so that the next one can wait.
    std::string takeNotice() {
        std::string text = window->timed.pendingMessage.text;
        window->timed.pendingMessage = {};
        return text;
    }
    // A touch on the panel, pressed or released, at client coordinates.
    void touch(int x, int y, bool down) {
        if (down)
            QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(x, y));
        else
            QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(x, y));
    }
    // A text-mode packet with its framing.
    static std::string packet(const std::string& codeAndPayload) { return "\x02" + codeAndPayload + "\x03"; }

    ScopedXdgHome home;
    TempDir card;
    platform::FakeClock clock;
    std::unique_ptr<RecordingWindow> window;
};

} // namespace kq::testing
