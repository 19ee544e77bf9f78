// What the build road shows and asks of the main window beyond the link's own host: the Run
// command's enable state, Save, the object-file dialogs, the editor and the debug terminal.
#pragma once

#include "ide/link/LinkHost.h"

#include <optional>
#include <string>

namespace kq::link {

class RoadHost : public LinkHost {
public:
    // Button 14 of the toolbar ("Download and Run") and the menu item Run together.
    virtual void setRunEnabled(bool on) = 0;
    // The File menu's Save: saves the project, or asks for a name for an untitled one (a
    // cancelled dialog sets the project's SaveCancelled flag).
    virtual void mnuSave_Click() = 0;
    // The common dialog: the chosen name, or nothing when cancelled. `filter` is "caption|pattern|..."
    // (UTF-8); the read-only check box is hidden.
    virtual std::optional<std::string> saveObjectDialog(const std::string& fileName,
                                                        const std::string& filter) = 0;
    virtual std::optional<std::string> openObjectDialog(const std::string& filter) = 0;
    // A question with the warning icon and the buttons Yes, No and Cancel.
    virtual MsgResult askYesNoCancel(const std::string& text, const std::string& title) = 0;
    // The source editor: focus back to it, and repaint its text.
    virtual void focusEditor() = 0;
    virtual void refreshEditor() = 0;
    // Shows the debug-terminal window (modeless); it takes the port for its terminal.
    virtual void showDebugTerminal() = 0;
};

} // namespace kq::link
