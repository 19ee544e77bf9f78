// The framework's message box: where boxes are shown (the GUI implements the host, tests record
// it), and the default caption a host program may publish as a shared variable.
#pragma once

#include "framework/SharedVariable.h"

#include <string>

namespace kq {

enum : unsigned { kMbOk = 0, kMbIconInformation = 0x40 };

class FxMessageBoxHost {
public:
    virtual ~FxMessageBoxHost() = default;
    // A box with an OK button only and no icon unless the type asks for one.
    virtual void showMessage(const std::string& text, const std::string& caption, unsigned type = kMbOk) = 0;
};

// The shared variable that holds a host program's name for this module's captions.
std::string FxAppNameVariable();
// An empty caption becomes the published application name (or stays empty when there is none).
void FxMessageBox(FxMessageBoxHost& host, const std::string& text, const std::string& caption, unsigned type,
                  CFxSharedVars& vars = FxModuleSharedVars());

} // namespace kq
