// The setup wizard's remembered settings: one record that the main window keeps for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kq {

struct WizardImage {
    std::int16_t deviceIndex = 0;      // position in the device list
    std::int16_t modbus1 = 0;          // "use MODBUS on CH1": 0 or 1
    std::int16_t protocolIndex = 0;    // position in the protocol list
    std::int16_t baudIndex = 0;        // position in the baud list
    std::int16_t highCount1 = 0;       // check box: 0 or 1
    std::int16_t highCount0 = 0;       // option: -1 selected, 0 not
    std::int16_t pwm012 = 0;           // option: -1 selected, 0 not
    std::int16_t pwm345 = 0;           // check box: 0 or 1
    std::int16_t reserved = 0;         // only carried through the wizard file
    std::array<std::int16_t, 16> ad{}; // A/D channels; 0 to 7 are used
    std::string aliasText;             // code-page bytes, lines ended by CR LF
    std::string pinState;              // the pin list's state text

    bool operator==(const WizardImage&) const = default;
};

} // namespace kq
