// CSimLibrary: the simulator host library's state (the one host, the window it lives in, the
// options) and the five operations its exports run.
#pragma once

#include "simulator/host/CSimOptions.h"
#include "simulator/host/SimHostOwner.h"
#include "simulator/host/SimShellHost.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace kq {

namespace platform {
class Clock;
}

class CSimHostDlg;
class FxMessageHost;

// The library's own version, as its version resource gives it.
inline constexpr const char* kSimProductVersion = "2, 0, 0, 1";
inline constexpr const char* kSimCaption = "Lumiscreen Simulator";

class CSimLibrary : public SimHostOwner {
public:
    // Null services mean the desktop's own (message boxes, folder browser, system clock).
    explicit CSimLibrary(FxMessageBoxHost* messages = nullptr, SimShellHost* shell = nullptr,
                         platform::Clock* clock = nullptr, FxMessageHost* engineMessages = nullptr);
    ~CSimLibrary() override;
    CSimLibrary(const CSimLibrary&) = delete;
    CSimLibrary& operator=(const CSimLibrary&) = delete;

    // The exports' work. A parent of null makes a container window of the library's own.
    int CreateSimulator(QWidget* parent, int virtualMode);
    int IsSimulatorActive() const { return activeHost_ ? 1 : 0; }
    void SimOpenPort(int port, int baud);
    void SimClosePort();
    int SimExit();

    // What the host dialog uses.
    CSimOptions& options() override { return options_; }
    FxMessageBoxHost& messages() override { return *messages_; }
    SimShellHost& shell() override { return *shell_; }
    platform::Clock* clock() const override { return clock_; }
    FxMessageHost* engineMessages() const override { return engineMessages_; }
    QWidget* recordedWindow() const override { return recorded_; }
    void OnHostCreated(CSimHostDlg* host) override { currentHost_ = host; }
    void OnHostDestroyed(CSimHostDlg* host) override;
    CSimHostDlg* currentHost() const { return currentHost_; }
    std::string TitleText() const;

private:
    void centre(QWidget* window);
    void watchClose(QWidget* window);

    std::unique_ptr<FxMessageBoxHost> ownMessages_;
    std::unique_ptr<SimShellHost> ownShell_;
    FxMessageBoxHost* messages_;
    SimShellHost* shell_;
    platform::Clock* clock_;
    FxMessageHost* engineMessages_;
    CSimOptions options_;
    CSimHostDlg* activeHost_ = nullptr;
    CSimHostDlg* currentHost_ = nullptr;
    QPointer<QWidget> recorded_;
    QPointer<QWidget> container_;
    std::unique_ptr<QObject> closeWatcher_;
};

} // namespace kq
