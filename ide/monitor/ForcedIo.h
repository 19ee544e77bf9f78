// Forced I/O: a click on a monitored P relay offers to force it on or off in the running module or
// to release it; a click on a D operand opens the data-modify dialog for that register.
#pragma once

#include "ide/monitor/MonitorControl.h"
#include "ide/monitor/MonitorMessages.h"

namespace kq::monitor {

class ForcedIo {
public:
    explicit ForcedIo(MonitorControl& control) : m_(control), c_(control.context()) {}

    // frmMain.MonitorCellClick: acts on the cursor cell while monitoring.
    void MonitorCellClick();
    // The popup's three items; each acts on the cursor cell.
    void mnuForceOn_Click() { force(messages::ForceCommand::On); }
    void mnuForceOff_Click() { force(messages::ForceCommand::Off); }
    void mnuForcerelease_Click() { force(messages::ForceCommand::Release); }

private:
    void force(messages::ForceCommand command);
    const ladder::LadderCell& cursorCell() const;

    MonitorControl& m_;
    MonitorContext& c_;
};

} // namespace kq::monitor
