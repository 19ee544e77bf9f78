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
#include <vector>

namespace kq {

namespace platform {
class Clock;
}

class CSimHostDlg;
class FxMessageHost;
class FxQtMessageBoxHost;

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
    // Safe wherever the host's event loop runs, a box of the library's own included: it closes the
    // library's boxes and the port and ends the host at once, and frees the windows once no code of
    // the library waits on the stack for a box.
    int SimExit();

    // What the host dialog uses.
    CSimOptions& options() override { return options_; }
    FxMessageBoxHost& messages() override { return *messages_; }
    SimShellHost& shell() override { return *shell_; }
    platform::Clock* clock() const override { return clock_; }
    FxMessageHost* engineMessages() const override { return engineMessages_.get(); }
    QWidget* recordedWindow() const override { return recorded_; }
    void OnHostCreated(CSimHostDlg* host) override { currentHost_ = host; }
    void OnHostDestroyed(CSimHostDlg* host) override;
    void BeginModal() override;
    void EndModal() override;
    CSimHostDlg* currentHost() const { return currentHost_; }
    std::string TitleText() const;
    // The caller's window was closed: the simulator in it ends.
    void OnRecordedWindowClosed(QWidget* window);

private:
    void centre(QWidget* window);
    int end(bool closeCallersWindow);
    void endIn(QWidget* window, CSimHostDlg* host);
    void closeOwnDialogs();
    void retire(QWidget* window);
    void releaseRetired();

    std::unique_ptr<FxQtMessageBoxHost> qtBoxes_;
    std::unique_ptr<SimShellHost> ownShell_;
    // The services as the host dialog and the engine reach them: each box counts as a modal scope.
    std::unique_ptr<FxMessageBoxHost> messages_;
    std::unique_ptr<SimShellHost> shell_;
    platform::Clock* clock_;
    std::unique_ptr<FxMessageHost> engineMessages_;
    CSimOptions options_;
    CSimHostDlg* activeHost_ = nullptr;
    CSimHostDlg* currentHost_ = nullptr;
    QPointer<QWidget> recorded_;
    QPointer<QWidget> container_;
    std::unique_ptr<QObject> closeWatcher_;
    // Boxes and dialogs of the library now up, and the modal windows that were up before the first.
    int modalDepth_ = 0;
    std::vector<QPointer<QWidget>> modalBefore_;
    // Windows that SimExit ended while a box was up, freed once the last box has returned.
    std::vector<QPointer<QWidget>> retired_;
    int exits_ = 0;
};

} // namespace kq
