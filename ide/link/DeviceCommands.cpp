// The main window's device commands.
#include "ide/link/DeviceCommands.h"

#include "ide/link/ModuleProtocol.h"

namespace kq::link {

// Every command that talks to the module first builds a PortClaim, which either shows the refusal
// and stays unclaimed or marks the shared link state busy until it is released or destroyed.
// Callers must therefore test the claim before touching the port, and any early return gives the
// port back. A command that starts the build road has to release its claim first.
PortClaim::PortClaim(LinkContext& ctx, Monitor monitor, bool runWithFirmware) : c_(ctx) {
    if (c_.link.busy || c_.link.debugTerminalHoldsPort) {
        const LinkMessage m = messages::portRefusal(c_.profile, runWithFirmware);
        c_.host.messageBox(m.text, m.title, MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    if (monitor == Monitor::Stop && c_.link.monitoring)
        c_.host.stopMonitoring();
    // The busy flag is shared by all users of the link, while claimed_ records that this object
    // set it. A refused claim thus never clears the flag of the command that holds the port.
    c_.link.busy = true;
    claimed_ = true;
}

PortClaim::~PortClaim() {
    release();
}

void PortClaim::release() {
    // A second call does nothing, so the destructor after an early release cannot clear a flag
    // that a later claim has set.
    if (claimed_)
        c_.link.busy = false;
    claimed_ = false;
}

void DeviceCommands::firmwareDownload() {
    // Claimed before the question, so the port stays taken while the box is open.
    PortClaim claim(c_, PortClaim::Monitor::Stop);
    if (!claim)
        return;
    const LinkMessage m = messages::confirmFirmware(c_.profile);
    if (c_.host.messageBox(m.text, m.title, MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    c_.host.setStatusPanel(2, "F/W Downloading...");
    // Only a firmware that went in is reported as installed; a failure has shown its message.
    c_.host.setStatusPanel(2, rs_.DownloadFirmware() ? "F/W installed" : "");
}

void DeviceCommands::mnuFirmwareDownload_Click() {
    firmwareDownload();
}

void DeviceCommands::mnuDeviceQxp43a_Click() {
    c_.target.Qxp43aExpected = true; // stays set even when the command is refused or declined
    firmwareDownload();
}

void DeviceCommands::mnuFrmdownRun_Click() {
    PortClaim claim(c_, PortClaim::Monitor::Stop, true);
    if (!claim)
        return;
    c_.host.setStatusPanel(2, "F/W Downloading...");
    if (!rs_.DownloadFirmware()) {
        c_.host.setStatusPanel(2, "");
        return; // no program goes into a module whose firmware did not go in
    }
    c_.host.setStatusPanel(2, "F/W installed");
    rs_.SleepMs(1000);
    // The download of the build road makes its own claim and would be refused while this one still
    // holds the busy flag.
    claim.release();
    c_.host.downloadAndRun();
}

void DeviceCommands::mnuMakeROM_Click() {
    PortClaim claim(c_, PortClaim::Monitor::Stop);
    if (!claim)
        return;
    const LinkMessage m = messages::confirmMakeRom(c_.profile);
    if (c_.host.messageBox(m.text, m.title, MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    if (rs_.MakeRom() == 1) {
        const LinkMessage done = messages::makeRomDone();
        c_.host.messageBox(done.text, done.title, MsgIcon::None, MsgButtons::Ok);
    }
}

void DeviceCommands::ladderStopBit(bool stop) {
    // The frame travels between the monitor's polls on the port the monitor keeps open.
    PortClaim claim(c_, PortClaim::Monitor::Share);
    if (!claim)
        return;
    if (rs_.OpenPort() != 0) {
        const LinkMessage m = messages::cannotOpenPort(c_.profile);
        c_.host.messageBox(m.text, m.title, MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    // With the default base of 48 this is address 63.
    const auto address = static_cast<std::uint16_t>(fAreaBase_ + 15);
    // OR with 0x80 sets bit 7 and AND with 0x7F clears it, leaving the other bits alone: 0x05
    // becomes 0x85, then 0x05 again.
    if (stop)
        rs_.SendOrBits(address, 0x80);
    else
        rs_.SendAndBits(address, 0x7F);
    rs_.SleepMs(1);
    if (rs_.WaitForBytes(1) != 0) {
        const LinkMessage m = messages::commError(c_.profile);
        c_.host.messageBox(m.text, m.title, MsgIcon::Information, MsgButtons::Ok);
        // A running monitor goes on using the same open port, so only a port without a monitor is
        // closed here.
        if (!c_.link.monitoring)
            rs_.closePort();
    }
}

void DeviceCommands::mnuLadderRun_Click() {
    ladderStopBit(false);
}
void DeviceCommands::mnuLadderStop_Click() {
    ladderStopBit(true);
}

void DeviceCommands::mnuReset_Click() {
    // Only busy refuses a reset. The claim below would also refuse for the debug terminal, which
    // is why the terminal is closed first.
    if (c_.link.busy) {
        const LinkMessage m = messages::portRefusal(c_.profile, false);
        c_.host.messageBox(m.text, m.title, MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    if (c_.link.monitoring)
        c_.host.stopMonitoring();
    // The terminal gives the port back before the reset opens it, not after.
    if (c_.link.debugTerminalHoldsPort)
        c_.host.closeDebugTerminal();
    PortClaim claim(c_, PortClaim::Monitor::Stop);
    if (!claim)
        return;
    if (rs_.OpenPort() != 0) {
        const LinkMessage m = messages::cannotOpenPort(c_.profile);
        c_.host.messageBox(m.text, m.title, MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    c_.port.setDtr(true);
    rs_.SleepMs(30);
    c_.port.discardInput();
    c_.port.setDtr(false);
    c_.port.output(protocol::escCommand(protocol::kSoftResetWord));
    rs_.SleepMs(80);
}

void DeviceCommands::mnuClearAllMemory_Click() {
    PortClaim claim(c_, PortClaim::Monitor::Stop);
    if (!claim)
        return;
    // A short buffer is filled up with zeros, so the writes to bytes 16 to 19 stay in range; a
    // longer one keeps its length.
    if (image_.bytes.size() < 32)
        image_.bytes.resize(32, 0);
    image_.bytes[16] = 0xF1;
    image_.bytes[17] = 0x10;
    image_.bytes[18] = 0xC0;
    image_.bytes[19] = 0x00;
    image_.size = 32;
    image_.ladderCodeMissing = false;
    rs_.DownloadProgram(image_.bytes, image_.size);
}

} // namespace kq::link
