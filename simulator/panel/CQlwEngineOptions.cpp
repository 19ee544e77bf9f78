// The engine option file's buffer levels.
#include "simulator/panel/CQlwEngineOptions.h"

#include "framework/FxStrings.h"
#include "platform/Profile.h"
#include "simulator/panel/CQlwPanelEngine.h"

#include <filesystem>

namespace kq {

std::string GetFlashDiskPath() {
    return FxGetSpecialFolderPath(kCsidlAppData) + "/Lumiscreen Simulator/Flash Disk";
}

std::string EngineOptionFileName() {
    return GetFlashDiskPath() + "/brandel_option.ini";
}

std::string ApplyEngineOptions(CQlwPanelEngine& engine, const std::string& optionFile) {
    // A missing file leaves the defaults; it is only read, never created.
    std::error_code ec;
    if (!std::filesystem::exists(optionFile, ec))
        return {};
    engine.overflowBytes =
        platform::getPrivateProfileInt("buffer", "overflow_bytes", engine.overflowBytes, optionFile);
    engine.warningBytes =
        platform::getPrivateProfileInt("buffer", "warning_bytes", engine.warningBytes, optionFile);
    if (engine.overflowBytes > CQlwPanelEngine::kMaxOverflowBytes) {
        engine.overflowBytes = CQlwPanelEngine::kMaxOverflowBytes;
        return "BufferOverflowBytes cannot be more than " +
               std::to_string(CQlwPanelEngine::kMaxOverflowBytes) + " bytes";
    }
    return {};
}

} // namespace kq
