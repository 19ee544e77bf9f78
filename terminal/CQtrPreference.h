// CQtrPreference: the terminal's settings (port, speed, parity, data bits, the splitter's place)
// in a named-variable store, applied to the serial control and shown in the terminal dialog.
#pragma once

#include "framework/CFxAssignGroup.h"

#include <string>

namespace kq {

class CMSComm;
class TermLineBoxes;

class CQtrPreference : public CFxAssignStore {
public:
    CQtrPreference() = default;
    ~CQtrPreference() override = default;

    void SetDefaults();
    // Port and line settings onto the control: the empty text on success, else the reason. A
    // reason about a port that cannot be opened names the device behind it.
    // Ports are found through the [Ports] section of portSettings (empty: the IDE's settings file).
    std::string ToCommCtrl(CMSComm* comm, int checkSame, int noOpen, const std::string& portSettings = {});
    // Between the settings and the dialog's four boxes; 0 without a dialog.
    int ToDialog(TermLineBoxes* dialog);
    int FromDialog(TermLineBoxes* dialog);

    // "115200,N,8,1" from "speed", "parity" and "data_bits".
    std::string LineSettingsText() const;
};

} // namespace kq
