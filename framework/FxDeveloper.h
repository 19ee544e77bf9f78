// The developer switch that turns the framework's developer diagnostics on, and the developer
// message box that stays silent in a released product.
#pragma once

#include "framework/SharedVariable.h"

#include <optional>
#include <string>

namespace kq {

// What the framework shows the user; the GUI implements it, tests record it.
class FxMessageHost {
public:
    virtual ~FxMessageHost() = default;
    // A message box with an OK button and no help context; the text is in the ANSI code page.
    virtual void messageBox(const std::string& text) = 0;
    // The same for a text the library holds in UTF-8 (its own Korean texts), which a host that shows
    // Unicode shows as it is in every locale; this fallback gives the code page what it can hold.
    virtual void messageBoxUtf8(const std::string& text);
};

// The developer marker: a file whose presence turns the diagnostics on. It is tested once and
// the answer kept for the life of the object, so creating the marker later changes nothing.
class DebugMarker {
public:
    explicit DebugMarker(std::string markerPath) : path_(std::move(markerPath)) {}
    bool present();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::optional<bool> answer_;
};

// "developer.marker" in the settings folder ($XDG_CONFIG_HOME/KeldarStudio); absent by default.
std::string FxDebugMarkerPath();
// The switch of this copy of the framework, tested at the first call only.
bool FxIsDebugMarkerPresent();

// Shows the text unless the module has been marked a released product.
void FxMessageBoxUnlessReleased(FxMessageHost& host, const char* text,
                                CFxSharedVars& vars = FxModuleSharedVars());

} // namespace kq
