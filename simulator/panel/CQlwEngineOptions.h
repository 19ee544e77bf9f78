// The engine's folders in the user's application-data folder, and the buffer levels that the
// engine option file in the simulated flash disk may set.
#pragma once

#include <string>

namespace kq {

struct CQlwStreamState;

// <application data>/Lumiscreen Simulator/Flash Disk
std::string GetFlashDiskPath();
// The flash disk's brandel_option.ini
std::string EngineOptionFileName();

// Reads [buffer] overflow_bytes and warning_bytes into the stream's levels. An overflow level above
// the largest the engine allows is clamped; the message for the user is returned, else "".
std::string ApplyEngineOptions(CQlwStreamState& stream, const std::string& optionFile);

} // namespace kq
