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
    // A message box with an OK button and no help context.
    virtual void messageBox(const std::string& text) = 0;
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
