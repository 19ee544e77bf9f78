// The ladder runtime core "klcore1.s90": scan entry, time base, I/O refresh, forcing and subroutines.
#pragma once

#include <filesystem>
#include <string>

namespace kq::MkCore {

inline constexpr const char* kCoreSourceName = "klcore1.s90";

// The ladder's relays lie at AVR data address = module RAM address (as the serial frames and the
// monitor's RAM map give it) + this offset; the table includes in the data folder are built on it.
inline constexpr unsigned kLadderRamOffset = 0x200;

// The whole core source: CR LF line ends, blanks only, the same for every program and model; the
// model is chosen when it is assembled, by DEVICEMODEL from "VRLDREN.$$$".
const std::string& LadderCoreText();

// Writes the core into the folder, overwriting it. Writing stops silently at the first error: the
// assembler and linker results show a missing or short core.
void WriteLadderCore(const std::filesystem::path& programFolder);

} // namespace kq::MkCore
