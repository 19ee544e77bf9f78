// What the setup wizard knows of each module: its pins and locks, and the numbers its program uses;
// the baud rates and line protocols of the MODBUS channel.
#pragma once

#include <array>

namespace kq {

struct WizardDevice {
    const char* name;
    // Pin list set-up: lock lists (null: not sent), the pin count, and whether the use lock
    // follows the Start call.
    const char* inLock;
    const char* outLock;
    const char* useLock;
    int pins;
    bool useLockAfterStart;
    // The program: first "Low" pin of PWM 3,4,5 (-1: none of its own), the A/D input offset,
    // the inputs of the two high-speed counters (null: the model has no such counter).
    int pwm345Low;
    int adOffset;
    const char* highCount1Input;
    const char* highCount0Input;
};

inline constexpr int kWizardDeviceCount = 10;
extern const std::array<WizardDevice, kWizardDeviceCount> kWizardDevices;

extern const std::array<const char*, 13> kWizardBauds;

struct WizardProtocol {
    const char* text;
    int code; // the protocol code of the "Opencom" line
};
extern const std::array<WizardProtocol, 9> kWizardProtocols;

// Positions the form selects before the remembered settings are shown.
inline constexpr int kLoadDeviceIndex = 1;
inline constexpr int kLoadPinCount = 49;
inline constexpr int kLoadBaudIndex = 9;

} // namespace kq
