// What the link shows and asks of the IDE around it: message boxes, questions, the status bar,
// the progress bar and the other owners of the port. The main window implements it; tests record.
#pragma once

#include <string>

namespace kq::link {

enum class MsgIcon { None, Information, Warning };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No, Cancel };

class LinkHost {
public:
    virtual ~LinkHost() = default;
    // Texts are UTF-8.
    virtual MsgResult messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // Panel 2 is the activity text of the status bar.
    virtual void setStatusPanel(int panel, const std::string& text) = 0;
    // The status bar's progress bar: value out of max.
    virtual void progress(int value, int max) = 0;
    // Turns the ladder monitor off; it gives the port back (closes it).
    virtual void stopMonitoring() = 0;
    // Closes the debug-terminal window, which gives the port back.
    virtual void closeDebugTerminal() = 0;
    // Download and Run of the main window.
    virtual void downloadAndRun() = 0;
};

} // namespace kq::link
