// Switching the ladder monitor on and off: the toggle of the menu and toolbars, the start that
// takes the port and reads the force mask, and the stop that gives the port back.
#pragma once

#include "ide/monitor/MonitorContext.h"
#include "ide/monitor/MonitorReads.h"

namespace kq::monitor {

class MonitorControl {
public:
    explicit MonitorControl(MonitorContext& ctx) : c_(ctx), reads_(ctx) {}

    // frmMain.mnuMonitor_Click.
    void mnuMonitor_Click();
    // SupportCode.StartMonitoring and SupportCode.StopMonitoring.
    void StartMonitoring();
    void StopMonitoring();
    // Monitor.SetRamMap for the target's model.
    void SetRamMap();

    // Changes at every start and stop: a reader that finds another session after a wait has lost
    // the port to whoever stopped the monitor meanwhile.
    unsigned session() const { return session_; }
    // A poll that failed: the monitor stops, which gives the port back, and says so once.
    void pollFailed();

    MonitorReads& reads() { return reads_; }
    MonitorContext& context() { return c_; }

private:
    MonitorContext& c_;
    MonitorReads reads_;
    unsigned session_ = 0;
};

} // namespace kq::monitor
