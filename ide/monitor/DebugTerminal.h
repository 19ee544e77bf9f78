// DebugTerminal: the main window's side of the debug terminal: the Run menu's command, the show
// after a download of a program that uses DEBUG, and the unload that the port's other users ask for.
#pragma once

#include "ide/monitor/frmDebug.h"

#include <QPointer>

namespace kq::monitor {

class DebugTerminal {
public:
    explicit DebugTerminal(DebugTerminalContext context) : c_(std::move(context)) {}
    ~DebugTerminal();

    // Refused while the terminal holds the port or while the ladder monitor runs.
    void mnuBasicDebugTerminal_Click();
    // Loads and shows the window (modeless); an open one comes to the front.
    void Show();
    // Unloads the window: the port is free and the flag cleared.
    void Unload();
    frmDebug* Window() const { return window_; }
    DebugTerminalContext& Context() { return c_; }

private:
    DebugTerminalContext c_;
    QPointer<frmDebug> window_;
};

} // namespace kq::monitor
