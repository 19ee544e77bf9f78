// The monitoring windows in the main window.
#include "ide/monitor/LadderMonitorWindows.h"

#include "ide/ladder/qt/LadderToolbar.h"
#include "ide/monitor/frmModify.h"
#include "ide/monitor/frmWatch.h"

#include <QCursor>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

namespace kq::monitor {

// Members are built in the order the class declares them, whatever the order here. That order must
// hold: ctx_ draws on parts_ and records_, control_ on ctx_, and monitor_ and forced_ on control_.
// This object passes itself as the host the monitor calls back.
LadderMonitorWindows::LadderMonitorWindows(MonitorWindowParts parts, MonitorWindowHooks hooks)
    : parts_(std::move(parts)),
      hooks_(std::move(hooks)), ctx_{parts_.link, parts_.rs,   records_,       *this,
                                     parts_.grid, parts_.view, parts_.monSpeed},
      control_(ctx_), canvas_(parts_.picBoard), monitor_(control_, canvas_), forced_(control_) {}

LadderMonitorWindows::~LadderMonitorWindows() = default;

// The monitor is stopped first, as the watch window needs the port. If the port does not open, no
// window appears; the monitor is not restarted here in either case.
void LadderMonitorWindows::mnuWatchwindow_Click() {
    if (parts_.link.link.monitoring)
        control_.StopMonitoring();
    if (parts_.rs.OpenPort() != 0)
        return;
    frmWatch form(control_, parts_.mainWindow);
    if (hooks_.runModal)
        hooks_.runModal(form);
}

void LadderMonitorWindows::tbrLadderMonitorButton(int button) {
    switch (button) {
    case 18:
        // The value printing tests for exactly -1, and the next tick repaints the values in the
        // chosen base.
        parts_.link.link.HexDisplay = -1;
        break;
    case 19:
        parts_.link.link.HexDisplay = 0;
        break;
    case 21:
        control_.StopMonitoring();
        // Opened from the toolbar the dialog gets no register, unlike a click on a D cell, which
        // stores one such as "D10" first.
        records_.DataModifyRequest.clear();
        showDataModify();
        break;
    case 23:
        if (hooks_.ladderRun)
            hooks_.ladderRun();
        break;
    case 24:
        if (hooks_.ladderStop)
            hooks_.ladderStop();
        break;
    case 26:
        control_.mnuMonitor_Click();
        break;
    default:
        break;
    }
}

ladder::ElementCounts LadderMonitorWindows::elementCounts() const {
    const MonitorRamMap& m = records_.map;
    // Filled by position: M, D, C, T. The order must match the fields of ElementCounts.
    return {m.MCount, m.DCount, m.CCount, m.TCount};
}

void LadderMonitorWindows::showMessage(const link::LinkMessage& message) {
    parts_.link.host.messageBox(message.text, message.title, link::MsgIcon::Information,
                                link::MsgButtons::Ok);
}

void LadderMonitorWindows::selectLadderTab() {
    parts_.tabMain.setCurrentIndex(1);
}

void LadderMonitorWindows::setMonitorCaption(const std::string& caption) {
    // Calling an empty std::function throws, so each hook is tested before use.
    if (hooks_.setMonitorCaption)
        hooks_.setMonitorCaption(caption);
}

void LadderMonitorWindows::redrawLadder() {
    // The drawing lights forced P relays from the monitor's copy of the mask while it runs.
    ladder::BoardMonitorState& s = parts_.boardState;
    // The board draws from its own copy of the monitor's state, so all three fields must be
    // refreshed before redraw().
    s.MonitoringOn = parts_.link.link.monitoring ? 1 : 0;
    s.PollBottom = parts_.link.link.PollBottom;
    s.ForceImage = records_.image.ForceImage;
    parts_.picBoard.redraw();
}

void LadderMonitorWindows::drawCursor() {
    parts_.picBoard.drawCursor();
}

int LadderMonitorWindows::boardScaleHeight() {
    return parts_.picBoard.boardHeight();
}

void LadderMonitorWindows::showMonitorToolbar(bool monitoring) {
    ladder::showLadderToolbarSet(parts_.tbrLadder, monitoring);
}

void LadderMonitorWindows::startPollTimer(int intervalMs) {
    parts_.tmrMon.setInterval(intervalMs);
    // start() on a running timer restarts it, so a repeated call changes the interval and adds no
    // second tick.
    parts_.tmrMon.start();
}

void LadderMonitorWindows::stopPollTimer() {
    parts_.tmrMon.stop();
}

void LadderMonitorWindows::closeDebugTerminal() {
    if (hooks_.closeDebugTerminal)
        hooks_.closeDebugTerminal();
}

void LadderMonitorWindows::popupForceMenu() {
    // popup() returns at once, unlike exec(), so the click handler is finished before the user
    // picks an item.
    parts_.mnuForceIO.popup(QCursor::pos());
}

void LadderMonitorWindows::showDataModify() {
    // The dialog lives only as long as this call, so runModal must not return before it is closed.
    frmModify form(control_, parts_.mainWindow);
    if (hooks_.runModal)
        hooks_.runModal(form);
}

} // namespace kq::monitor
