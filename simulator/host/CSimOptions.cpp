// Reading and writing the simulator host's settings file.
#include "simulator/host/CSimOptions.h"

#include "simulator/host/SimHostOptions.h"

namespace kq {

void CSimOptions::LoadSettings() {
    SetHostOptionDefaults(*this);
    // A damaged file must not leave half its variables behind: it is read whole first.
    CFxAssignGroup saved;
    if (saved.LoadFromFile(GetHostSettingsPath(), false))
        CopyFrom(saved);
}

bool CSimOptions::SaveSettings(std::string& reason) const {
    return SaveToFile(GetHostSettingsPath(), reason);
}

} // namespace kq
