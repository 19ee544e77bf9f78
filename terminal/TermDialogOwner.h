// What the terminal dialog asks of the window that owns it: the serial control, the settings, and
// where messages and Esc go. The window implements it, so the dialog never reaches back into it.
#pragma once

#include <string>

namespace kq {

class CMSComm;
class CQtrPreference;
class FxMessageBoxHost;

class TermDialogOwner {
public:
    virtual CMSComm* Comm() const = 0;
    virtual const std::string& PortSettingsFile() const = 0;
    virtual CQtrPreference& Preference() = 0;
    virtual FxMessageBoxHost& Messages() = 0;
    // Esc in the dialog: the owner tells its escape target.
    virtual void ReportEscape() = 0;

protected:
    ~TermDialogOwner() = default;
};

} // namespace kq
