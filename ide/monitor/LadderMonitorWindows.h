// The monitoring windows as the main window hosts them: the ladder monitor over the board with its
// poll timer, menu caption and toolbar set, the Force I/O popup, the data-modify dialog and the
// watch window. The main window lends its controls; this object keeps the monitor's records.
#pragma once

#include "ide/ladder/BoardDrawing.h"
#include "ide/ladder/qt/LadderBoard.h"
#include "ide/monitor/BoardMonitorCanvas.h"
#include "ide/monitor/ForcedIo.h"
#include "ide/monitor/LadderMonitor.h"

#include <functional>
#include <memory>

class QDialog;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;

namespace kq::monitor {

// The main window's controls and services the monitoring windows use.
struct MonitorWindowParts {
    link::LinkContext& link;
    link::Rs232& rs;
    const ladder::LadderGrid& grid;
    const ladder::LadderViewState& view;
    const int& monSpeed;
    ladder::BoardMonitorState& boardState; // what the board drawing reads of the monitor
    ladder::LadderBoard& picBoard;
    QTabBar& tabMain;
    QToolBar& tbrLadder;
    QTimer& tmrMon;
    QMenu& mnuForceIO;
    QWidget* mainWindow;
};

// What the main window does for the monitoring windows; unset hooks do nothing.
struct MonitorWindowHooks {
    std::function<void(const std::string& caption)> setMonitorCaption;
    std::function<void()> closeDebugTerminal;
    std::function<void()> ladderRun, ladderStop;
    // Shows a modal dialog (tests answer it).
    std::function<void(QDialog&)> runModal;
};

class LadderMonitorWindows : public MonitorHost {
public:
    LadderMonitorWindows(MonitorWindowParts parts, MonitorWindowHooks hooks);
    ~LadderMonitorWindows() override;

    // The main window's commands and events.
    void mnuMonitor_Click() { control_.mnuMonitor_Click(); }
    void mnuWatchwindow_Click();
    void tmrMon_Timer() { monitor_.tmrMon_Timer(); }
    void mnuForceOn_Click() { forced_.mnuForceOn_Click(); }
    void mnuForceOff_Click() { forced_.mnuForceOff_Click(); }
    void mnuForcerelease_Click() { forced_.mnuForcerelease_Click(); }
    void MonitorCellClick() { forced_.MonitorCellClick(); }
    // The ladder toolbar's monitoring set: 18 hexadecimal, 19 decimal, 21 data modify, 23 run,
    // 24 stop, 26 the monitor toggle.
    void tbrLadderMonitorButton(int button);
    void StartMonitoring() { control_.StartMonitoring(); }
    void StopMonitoring() { control_.StopMonitoring(); }
    void SetRamMap() { control_.SetRamMap(); }
    bool forcePopupPending() const { return parts_.link.link.ForcePopupPending == -1; }
    ladder::ElementCounts elementCounts() const;

    MonitorRecords& records() { return records_; }
    MonitorControl& control() { return control_; }

    // MonitorHost.
    void showMessage(const link::LinkMessage& message) override;
    void selectLadderTab() override;
    void setMonitorCaption(const std::string& caption) override;
    void redrawLadder() override;
    void drawCursor() override;
    int boardScaleHeight() override;
    void showMonitorToolbar(bool monitoring) override;
    void startPollTimer(int intervalMs) override;
    void stopPollTimer() override;
    void closeDebugTerminal() override;
    void popupForceMenu() override;
    void showDataModify() override;

private:
    MonitorWindowParts parts_;
    MonitorWindowHooks hooks_;
    MonitorRecords records_;
    MonitorContext ctx_;
    MonitorControl control_;
    BoardMonitorCanvas canvas_;
    LadderMonitor monitor_;
    ForcedIo forced_;
};

} // namespace kq::monitor
