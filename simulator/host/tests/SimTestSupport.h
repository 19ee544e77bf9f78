// What the simulator host's window tests share: recorded message boxes, a folder browser that
// answers from the test, waiting on the event loop, and a library in a temporary home.
#pragma once

#include "framework/FxMessageBox.h"
#include "simulator/host/CSimHostDlg.h"
#include "simulator/host/CSimLibrary.h"
#include "simulator/host/SimShellHost.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kq::testing {

struct ShownMessage {
    std::string text;
    std::string caption;
    bool operator==(const ShownMessage&) const = default;
};

class RecordingMessageBoxes : public FxMessageBoxHost {
public:
    void showMessage(const std::string& text, const std::string& caption, unsigned) override {
        shown.push_back({text, caption});
    }
    std::vector<ShownMessage> shown;
};

class AnsweringShell : public SimShellHost {
public:
    std::optional<std::string> BrowseForFolder(QWidget*, const std::string& title,
                                               const std::string& start) override {
        asked.push_back(title + "|" + start);
        return answer;
    }
    void OpenFolder(const std::string& path) override { opened.push_back(path); }
    std::optional<std::string> answer;
    std::vector<std::string> asked;
    std::vector<std::string> opened;
};

// Runs the event loop until the condition holds or the time is up; returns the condition.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the host's first timer tick (the start-up options) run, however busy the machine is.
inline bool settle(CSimHostDlg* host) {
    return host && waitFor([host] { return host->StartupApplied(); });
}

class SimLibraryFixture {
protected:
    ScopedXdgHome home;
    RecordingMessageBoxes messages;
    AnsweringShell shell;
    std::unique_ptr<CSimLibrary> library = std::make_unique<CSimLibrary>(&messages, &shell);

    CSimHostDlg* host() { return library->currentHost(); }
    // Makes the simulator in its own window and lets the start-up options apply.
    CSimHostDlg& create(int virtualMode) {
        if (library->CreateSimulator(nullptr, virtualMode) != 1 || !host())
            throw std::runtime_error("no simulator");
        if (!settle(host()))
            throw std::runtime_error("the start-up options were never applied");
        return *host();
    }
};

} // namespace kq::testing
