// The IDE's serial protocol to a module: the port, the waits, the address frames, the boot
// monitor's commands, the program download and the firmware download.
#pragma once

#include "ide/compiler/TargetState.h"
#include "ide/link/LinkHost.h"
#include "ide/link/LinkMessages.h"
#include "ide/link/LinkState.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kq::link {

// Everything the link works on, owned by the main window and lent to the link.
struct LinkContext {
    platform::SerialLine& port;
    LinkHost& host;
    platform::Clock& clock;
    platform::MessagePump& pump;
    LinkState& link;
    TargetState& target; // the model to check and the QXP43A-firmware flag
    ProductTexts profile;
    LinkTimings timings;
    std::filesystem::path programFolder; // where the firmware images and utility programs lie
    bool autoRun = true;                 // [Setup] Autorun
    // The device object behind `port`, when the link chooses its device: every open that finds the
    // port closed (or its line hung up) takes the device that this settings file gives for PortNum
    // at that moment, so no command can open a device the user has since moved away from. Null
    // leaves the device as the port's owner set it.
    platform::SerialPort* device = nullptr;
    std::string portSettingsFile;
};

class Rs232 {
public:
    explicit Rs232(LinkContext& ctx) : c_(ctx) {}

    // Port and waits.
    int OpenPort();
    void closePort();
    int WaitForBytes(int n);
    int WaitForWordReply();
    int WaitForByteReply();
    void SleepMs(int ms);
    const std::string& receiveBuffer() const { return c_.link.receiveBuffer; }

    // Address frames.
    void AppendFrameByte(unsigned char b);
    void SendWriteWord(std::uint16_t address, std::uint16_t value);
    void SendAndBits(std::uint16_t address, unsigned char mask);
    void SendOrBits(std::uint16_t address, unsigned char mask);
    void SendReadWord(std::uint16_t address);
    void SendReadByte(std::uint16_t address);

    // Boot-monitor commands and identification.
    void ResetModule();
    void ResetToBootMonitor();
    int IdentifyModule();
    int ReadFirmwareChecksum();
    static bool modelAcceptsCode(std::string_view model, std::string_view code);
    // The four checksum bytes as a value: least significant first, bit 15 cleared.
    static std::int32_t checksumValue(const std::string& reply, std::size_t at = 0);

    // Program download: 0 failed, 1 written and verified, 2 firmware replaced instead.
    int DownloadProgram(const std::vector<unsigned char>& bytes, std::int32_t size);
    // The download as Download and Run makes it: a "firmware replaced" result is followed by one
    // more download after 510 ms; a second such result counts as a failure.
    int downloadProgramWithRepeat(const std::vector<unsigned char>& bytes, std::int32_t size);

    // Firmware download: true when the whole firmware went out and was acknowledged.
    bool DownloadFirmware();
    static std::int32_t ExpectedFirmwareChecksum(std::string_view model);
    // The image code for a reported model code, empty when the code is refused.
    static std::string firmwareImageCode(std::string_view reportedCode, bool qxp43aFirmware);

    // Write-enable fuse off: 1 when the module acknowledged it, else 0.
    int MakeRom();

    // Time spent in the protocol's fixed pauses since construction.
    std::int64_t pausedMs() const { return pausedMs_; }

private:
    int waitFor(std::size_t n, int limitMs);
    void send(std::string_view bytes);
    void startFrame(std::uint16_t address); // empties the frame and puts the address in
    void sendFrame(unsigned char command);
    void sendMaskFrame(std::uint16_t address, unsigned char mask, unsigned char command);
    void show(const LinkMessage& m, MsgIcon icon = MsgIcon::Information);
    void progress(int value, int max);
    bool firstUseReopen();

    LinkContext& c_;
    std::int64_t pausedMs_ = 0;
    int progressMax_ = 0;
};

} // namespace kq::link
