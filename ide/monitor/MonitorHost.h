// What the monitoring windows ask of the main window: its boxes, the board and its timer, the
// monitor's menu caption and toolbar, the tab strip and the debug terminal. Tests record it.
#pragma once

#include "ide/link/LinkMessages.h"

#include <string>

namespace kq::monitor {

class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    // A message box with the information icon and an OK button; texts are UTF-8.
    virtual void showMessage(const link::LinkMessage& message) = 0;
    virtual void selectLadderTab() = 0;
    virtual void setMonitorCaption(const std::string& caption) = 0;
    // The board drawn whole (forced P relays lit while monitoring), and the cursor over it.
    virtual void redrawLadder() = 0;
    virtual void drawCursor() = 0;
    // The board's inner height in twips.
    virtual int boardScaleHeight() = 0;
    // The ladder toolbar: the monitoring set (search, radix, data modify, run, stop, monitor) or
    // the editing set.
    virtual void showMonitorToolbar(bool monitoring) = 0;
    // tmrMon: enabled with an interval, or disabled.
    virtual void startPollTimer(int intervalMs) = 0;
    virtual void stopPollTimer() = 0;
    virtual void closeDebugTerminal() = 0;
    // The Force I/O popup menu at the mouse, and the data-modify dialog (modal).
    virtual void popupForceMenu() = 0;
    virtual void showDataModify() = 0;
};

} // namespace kq::monitor
