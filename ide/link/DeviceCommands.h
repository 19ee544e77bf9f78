// The main window's commands that act on the module directly: the firmware downloads, Make
// R.O.M., Ladder Logic Run and Stop, Reset and Clear All Memory.
#pragma once

#include "ide/compiler/ObjectImage.h"
#include "ide/link/Rs232.h"

namespace kq::link {

// Claims the port for one command, or shows the refusal when another user holds it. A running
// ladder monitor is stopped first where the command frees the port.
class PortClaim {
public:
    enum class Monitor { Stop, Share };
    PortClaim(LinkContext& ctx, Monitor monitor, bool runWithFirmware = false);
    ~PortClaim();
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;
    explicit operator bool() const { return claimed_; }
    void release();

private:
    LinkContext& c_;
    bool claimed_ = false;
};

class DeviceCommands {
public:
    DeviceCommands(LinkContext& ctx, Rs232& rs232, ObjectImage& image) : c_(ctx), rs_(rs232), image_(image) {}

    void mnuFirmwareDownload_Click();
    void mnuFrmdownRun_Click();
    void mnuDeviceQxp43a_Click();
    void mnuMakeROM_Click();
    void mnuLadderRun_Click();
    void mnuLadderStop_Click();
    void mnuReset_Click();
    void mnuClearAllMemory_Click();

    // MonitorRamMap: the F area starts here in every model group; the ladder stop bit is bit 7
    // of the byte at base + 15.
    void setFAreaBase(std::uint16_t base) { fAreaBase_ = base; }

private:
    void firmwareDownload();
    void ladderStopBit(bool stop);

    LinkContext& c_;
    Rs232& rs_;
    ObjectImage& image_; // the compiled image, which the command replaces
    std::uint16_t fAreaBase_ = 48;
};

} // namespace kq::link
