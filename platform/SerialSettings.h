// The settings text of a serial line and its parts.
#pragma once

#include <string>

namespace kq::platform {

// The settings text parsed: "115200,N,8,1" is baud 115200, parity 'N', 8 data bits, 1 stop bit.
// Parity is one of N E O M S (either case), data bits 5 to 8, stop bits 1, 1.5 or 2.
struct SerialSettings {
    unsigned baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBitsTimesTwo = 2; // 2, 3 (1.5) or 4
};
bool parseSerialSettings(const std::string& text, SerialSettings& out);
// Plain decimal digits, at most nine: the numbers of the settings text and of device names.
bool parseSerialNumber(const std::string& digits, unsigned& out);

} // namespace kq::platform
