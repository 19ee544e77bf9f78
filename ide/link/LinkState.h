// The link's share of the IDE's state: the serial link itself, the target module as the link
// sees it, the product texts of its messages and the time limits of its waits.
#pragma once

#include <cstdint>
#include <string>

namespace kq::link {

struct LinkState {
    int PortNum = 0;
    bool debugTerminalHoldsPort = false;
    bool monitoring = false; // MonitoringOn: the ladder monitor owns the port
    // The ladder monitor's share: a scroll the next tick redraws for, a Force I/O popup that
    // stopped the monitor, the bytes of the last reply, the board height when monitoring started
    // and the radix of the values shown (-1 hexadecimal, 0 decimal).
    std::int16_t RedrawPending = 0;
    std::int16_t ForcePopupPending = 0;
    unsigned char ReplyLow = 0, ReplyHigh = 0;
    int PollBottom = 0;
    std::int16_t HexDisplay = 0;
    // Counts what went out on the port, so that a reader whose wait let another command send can
    // tell that the bytes waiting may be that command's answer rather than its own.
    std::uint32_t sendCount = 0;
    // A link command is running; its waits let the message loop run, so a second command could
    // otherwise start on the same port in the middle of it.
    bool busy = false;
    std::string receiveBuffer;
    unsigned char frameBuffer[21] = {};
    std::int16_t frameFill = 0;
    bool firstUse = true;
    // The last identify and firmware checksum: the version decides reset and firmware modes.
    // They are mirrored as text into the TargetState for the status bar.
    int firmwareVersion = 0;
    std::int32_t firmwareId = 0;
};

struct ProductTexts {
    std::string title = "Keldar Studio ";
    std::string shortName = "KELDAR ";
    bool korean = false;
};

// The original counted polls; these are the times those counts stand for. Waits block on the
// port in slices and let the message loop run between them.
struct LinkTimings {
    int longWaitMs = 5000;    // Rs232.WaitForBytes
    int shortWaitMs = 500;    // the word and byte replies of the address frames
    int sliceMs = 20;         // longest block on the port before the message loop runs again
    int checksumPauseMs = 10; // the pause before the image checksum is asked for
};

// Past the end of an image or a firmware area the pages carry erased-flash bytes.
inline constexpr unsigned char kPageFill = 0xFF;

} // namespace kq::link
