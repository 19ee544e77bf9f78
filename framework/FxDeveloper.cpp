// The developer switch and the developer message box.
#include "framework/FxDeveloper.h"

#include "framework/FxSystemUtil.h"
#include "platform/CodePage.h"

#include <cstdlib>
#include <filesystem>

namespace kq {

bool DebugMarker::present() {
    if (!answer_)
        answer_ = FxFileExists(path_);
    return *answer_;
}

std::string FxDebugMarkerPath() {
    // Looked up without creating the settings folder: a missing folder simply means no marker.
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        return {};
    return (base / "KeldarStudio" / "developer.marker").string();
}

bool FxIsDebugMarkerPresent() {
    static DebugMarker marker(FxDebugMarkerPath());
    return marker.present();
}

void FxMessageHost::messageBoxUtf8(const std::string& text) {
    messageBox(platform::fromUtf8(text));
}

void FxMessageBoxUnlessReleased(FxMessageHost& host, const char* text, CFxSharedVars& vars) {
    if (FxIsRealRelease(vars) != 0)
        return;
    host.messageBox(text ? text : "");
}

} // namespace kq
