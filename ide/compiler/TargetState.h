// The target module and the results of the last compile that the rest of the IDE reads.
#pragma once

#include <cstdint>
#include <string>

namespace kq {

struct TargetState {
    std::string ModelName = "QM520";
    // The code of the starting model, so that a ladder saved before any build reads back as QM520.
    std::int16_t DeviceCode = 0;
    std::int32_t ProgramMemoryLimit = 81920;
    std::int32_t DataMemorySize = 2048;
    bool Qxp43aExpected = false;
    bool UsesLadder = false;
    bool UsesDebug = false;
    std::int32_t RamNext = 0;
    std::int16_t TempAreaSize = 0;
    bool NotYetDownloaded = true;
    std::string FirmwareId;
    std::string FirmwareVersion;
};

} // namespace kq
