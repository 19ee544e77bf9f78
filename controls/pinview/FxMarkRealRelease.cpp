// The released-product mark of the pin list control.
#include "controls/pinview/FxMarkRealRelease.h"

#include "framework/SharedVariable.h"

namespace kq {

void FxMarkRealRelease() {
    if (!FxIsRealRelease())
        FxWriteSharedVariableByKey(FxModuleSharedVars(), "realrelease", "1");
}

} // namespace kq
