// The framework's message box and its default caption.
#include "framework/FxMessageBox.h"

#include "framework/FxSystemUtil.h"

namespace kq {

std::string FxAppNameVariable() {
    return "wapp_name_" + std::to_string(FxGetModuleInstance());
}

void FxMessageBox(FxMessageBoxHost& host, const std::string& text, const std::string& caption, unsigned type,
                  CFxSharedVars& vars) {
    host.showMessage(
        text, caption.empty() ? FxReadSharedVariable(FxAppNameVariable(), nullptr, vars) : caption, type);
}

} // namespace kq
