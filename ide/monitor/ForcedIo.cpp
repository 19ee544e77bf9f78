// The force commands and the monitored cell's click.
#include "ide/monitor/ForcedIo.h"

#include "ide/link/DeviceCommands.h"

namespace kq::monitor {

using messages::ForceCommand;

const ladder::LadderCell& ForcedIo::cursorCell() const {
    return c_.grid.peek(c_.view.CursorRow, c_.view.CursorCol);
}

// The monitor is stopped before the popup or the dialog opens. For a P relay (area 6) the popup's
// items end in force(), which starts monitoring again once its writes are acknowledged.
void ForcedIo::MonitorCellClick() {
    if (!c_.state().monitoring)
        return;
    // Cleared on each click, so a register named by an earlier click cannot carry over to a cell
    // of another kind.
    c_.records.DataModifyRequest.clear();
    const ladder::LadderCell& cell = cursorCell();
    switch (cell.Area) {
    case 6:
        m_.StopMonitoring();
        c_.state().ForcePopupPending = -1;
        c_.host.popupForceMenu();
        break;
    case 15:
    case 18:
        c_.records.DataModifyRequest = "D" + std::to_string(cell.Address);
        m_.StopMonitoring();
        c_.host.showDataModify();
        break;
    default:
        break;
    }
}

// Writes one relay's force bits to the module and restarts the monitor. Each early return skips
// that restart.
void ForcedIo::force(ForceCommand command) {
    const ladder::LadderCell& cell = cursorCell();
    const int a = cell.Address, b = cell.Bit;
    // The port is this command's until it is done; a command already waiting keeps it.
    link::PortClaim claim(c_.link, link::PortClaim::Monitor::Stop);
    if (!claim)
        return;
    if (c_.rs.OpenPort() != 0) {
        c_.host.showMessage(messages::forcePortError(c_.profile(), command));
        return;
    }
    // Only P0..P127 have force bits: 16 bytes of eight.
    if (a < 0 || a >= 16 || b < 0 || b > 7) {
        c_.host.showMessage(messages::wrongPosition(c_.profile()));
        return;
    }
    // The bit's mask and its complement: b = 3 gives m = 8 and notM = 247, so an OR sets and an
    // AND clears that bit without touching the byte's other seven relays.
    const auto m = static_cast<unsigned char>(1u << b);
    const auto notM = static_cast<unsigned char>(255 - m);
    const MonitorRamMap& map = c_.map();
    auto& forceByte = c_.image().ForceImage[static_cast<std::size_t>(a)];
    auto acknowledged = [&](int pauseMs) {
        c_.rs.SleepMs(pauseMs);
        if (c_.rs.WaitForBytes(1) == 0)
            return true;
        c_.host.showMessage(messages::forceAckError(c_.profile(), command));
        return false;
    };
    const std::uint16_t maskAt = ramAddress(map.ForceMaskBase, a),
                        valueAt = ramAddress(map.ForceValueBase, a);
    // Release clears only the mask bit, here and in the module; the value bit keeps its last
    // state.
    if (command == ForceCommand::Release) {
        forceByte = static_cast<std::uint8_t>(forceByte & notM);
        c_.rs.SendAndBits(maskAt, notM);
        if (!acknowledged(1))
            return;
    } else {
        // On and off both set the mask bit and wait for its acknowledgement before the value bit
        // is sent. Each write must be answered before the next one goes out.
        c_.rs.SendOrBits(maskAt, m);
        forceByte = static_cast<std::uint8_t>(forceByte | m);
        if (!acknowledged(1))
            return;
        if (command == ForceCommand::On)
            c_.rs.SendOrBits(valueAt, m);
        else
            c_.rs.SendAndBits(valueAt, notM);
        if (!acknowledged(10))
            return;
    }
    c_.rs.SleepMs(10);
    // The claim is given up first, so that the restarted monitor finds the port free.
    claim.release();
    m_.StartMonitoring();
}

} // namespace kq::monitor
