// The monitor's toggle, start and stop.
#include "ide/monitor/MonitorControl.h"

#include "ide/monitor/MonitorMessages.h"
#include "ide/settings/OptionRules.h"

namespace kq::monitor {

void MonitorControl::SetRamMap() {
    Monitor::SetRamMap(c_.map(), c_.link.target.ModelName);
}

void MonitorControl::mnuMonitor_Click() {
    auto& link = c_.state();
    if (c_.link.target.UsesDebug && link.debugTerminalHoldsPort)
        c_.host.closeDebugTerminal();
    if (link.debugTerminalHoldsPort) {
        c_.host.showMessage(messages::portHeldByTerminal(c_.profile()));
        return;
    }
    if (c_.link.target.NotYetDownloaded) {
        c_.host.showMessage(messages::downloadFirst(c_.profile()));
        return;
    }
    SetRamMap();
    if (link.monitoring)
        StopMonitoring();
    else
        StartMonitoring();
}

void MonitorControl::StartMonitoring() {
    auto& link = c_.state();
    // A device command that is waiting for its module owns the port until it is done.
    if (link.busy) {
        c_.host.showMessage(link::messages::portRefusal(c_.profile(), false));
        return;
    }
    if (c_.rs.OpenPort() != 0)
        return;
    const unsigned mine = ++session_;
    link.PollBottom = c_.host.boardScaleHeight();
    link.ForcePopupPending = 0;
    c_.host.selectLadderTab();
    c_.host.setMonitorCaption(messages::monitorOffCaption(c_.profile()));
    auto& force = c_.image().ForceImage;
    for (std::size_t n = 0; n < force.size(); ++n) {
        const ReadResult r = reads_.readByte(ramAddress(c_.map().ForceMaskBase, static_cast<int>(n)));
        if (session_ != mine)
            return; // stopped or restarted while the read waited
        if (r == ReadResult::PortError)
            break; // nothing to read from: the first tick reports the port
        // A byte without an answer keeps its value; the others are still read.
        if (r == ReadResult::Ok)
            force[n] = link.ReplyLow;
    }
    link.monitoring = true;
    c_.host.redrawLadder();
    // The cursor stays in sight under the monitor: the arrows still move it.
    c_.host.drawCursor();
    c_.host.showMonitorToolbar(true);
    c_.host.startPollTimer(monitorIntervalMs(c_.monSpeed));
}

void MonitorControl::StopMonitoring() {
    auto& link = c_.state();
    ++session_;
    link.monitoring = false;
    c_.host.setMonitorCaption(messages::monitorStartCaption(c_.profile()));
    c_.host.stopPollTimer();
    c_.host.redrawLadder();
    c_.host.drawCursor();
    c_.host.showMonitorToolbar(false);
    c_.rs.SleepMs(100);
    c_.rs.closePort();
}

void MonitorControl::pollFailed() {
    StopMonitoring();
    c_.host.showMessage(messages::pollFailed(c_.profile()));
}

} // namespace kq::monitor
