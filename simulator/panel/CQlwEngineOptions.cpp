// The engine option file's buffer levels.
#include "simulator/panel/CQlwEngineOptions.h"

#include "framework/FxStrings.h"
#include "platform/Profile.h"
#include "simulator/panel/CQlwEngineState.h"

#include <filesystem>

namespace kq {

std::string GetFlashDiskPath() {
    return FxGetSpecialFolderPath(kCsidlAppData) + "/Lumiscreen Simulator/Flash Disk";
}

std::string EngineOptionFileName() {
    return GetFlashDiskPath() + "/brandel_option.ini";
}

std::string ApplyEngineOptions(CQlwStreamState& stream, const std::string& optionFile) {
    // A missing file leaves the defaults; it is only read, never created.
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so it counts
    // as a missing file.
    if (!std::filesystem::exists(optionFile, ec))
        return {};
    // The current level is passed as the fallback, so a key absent from the file leaves that level
    // as it was.
    stream.overflowBytes =
        platform::getPrivateProfileInt("buffer", "overflow_bytes", stream.overflowBytes, optionFile);
    stream.warningBytes =
        platform::getPrivateProfileInt("buffer", "warning_bytes", stream.warningBytes, optionFile);
    // For example, overflow_bytes=2000000 is cut to 1048576 and yields the message, while 1048576
    // itself passes silently.
    if (stream.overflowBytes > CQlwStreamState::kMaxOverflowBytes) {
        stream.overflowBytes = CQlwStreamState::kMaxOverflowBytes;
        return "BufferOverflowBytes cannot be more than " +
               std::to_string(CQlwStreamState::kMaxOverflowBytes) + " bytes";
    }
    return {};
}

} // namespace kq
