// CSimOptions: the simulator host's "GOPT." options, bound to the host dialog's combo boxes and
// kept in settings.bin.
#pragma once

#include "framework/qt/CFxAssignForm.h"

namespace kq {

class CSimOptions : public CFxAssignForm {
public:
    explicit CSimOptions(FxMessageBoxHost* messages = nullptr) : CFxAssignForm(messages) {}
    ~CSimOptions() override = default;

    // Defaults, then the settings file over them; a missing or unreadable file leaves the defaults.
    void LoadSettings();
    // On failure the old file stays and `reason` says why.
    bool SaveSettings(std::string& reason) const;
};

} // namespace kq
