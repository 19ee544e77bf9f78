// CONST: named constants, constant tables and CONST DEVICE with the table of accepted models.
#pragma once

#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// One accepted model of CONST DEVICE and what it sets.
struct DeviceModel {
    const char* acceptedName;
    const char* storedName;
    const char* deviceValue; // NTVALUE of the constant DEVICE
    std::int32_t programMemory;
    std::int32_t dataMemory;
    bool setsDisplayType; // DisplayType := 1
    bool setsQxp43a;      // Qxp43aExpected := true
};

inline constexpr int kDeviceModelCount = 17;
extern const DeviceModel DeviceModelTable[kDeviceModelCount];

// The model accepted under `name` (exact, upper case), or null.
const DeviceModel* FindDeviceModel(const std::string& name);

// The CONST statement with LinePos after the word CONST; 0, or -1 with the message pair set.
std::int16_t ConstStatement(CompilerState& st);

} // namespace kq::Compile
