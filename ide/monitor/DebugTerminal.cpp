// The debug terminal's menu command, its show and its unload.
#include "ide/monitor/DebugTerminal.h"

namespace kq::monitor {

namespace {

// Opens the debug terminal from its menu command and destroys it on Unload or together with this
// object. The command refuses while the port is marked as held or the ladder monitor runs. One
// window serves repeated shows until it is unloaded.
const char* const kTerminalHoldsPort =
    "You can't use Monitoring screen because another form use com port! : Time Chart Monitor";
const char* const kTerminalHoldsPortKo =
    "다른곳에서 COM포트를 사용중에 있습니다. 타임차트 모니터를 종료하십시요";
const char* const kMonitorRunning = "Can't use DEBUG terminal because Ladder Monitor is running";
const char* const kMonitorRunningKo = "레더 모니터링중에는 DEBUG 터미널을 사용할 수 없습니다.";

} // namespace

DebugTerminal::~DebugTerminal() {
    Unload();
}

void DebugTerminal::mnuBasicDebugTerminal_Click() {
    const bool korean = c_.profile.korean;
    if (c_.link.debugTerminalHoldsPort) {
        c_.host.messageBox(korean ? kTerminalHoldsPortKo : kTerminalHoldsPort, c_.profile.title + " Message",
                           link::MsgIcon::Information, link::MsgButtons::Ok);
        return;
    }
    if (c_.link.monitoring) {
        c_.host.messageBox(korean ? kMonitorRunningKo : kMonitorRunning, c_.profile.title + " Error !",
                           link::MsgIcon::Information, link::MsgButtons::Ok);
        return;
    }
    Show();
}

// The port checks sit in the menu command, so a direct call skips them.
void DebugTerminal::Show() {
    if (!window_)
        window_ = new frmDebug(c_, nullptr);
    window_->show();
    window_->raise();
}

void DebugTerminal::Unload() {
    // The window was made without a parent, so it has to be deleted here; a second Unload finds
    // null and does nothing.
    if (window_)
        delete window_.data();
    window_ = nullptr;
}

} // namespace kq::monitor
