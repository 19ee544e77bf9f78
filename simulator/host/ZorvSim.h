// The exports of the simulator host library ZorvSim: a host program shows the panel simulation in
// a window of its own and links it to a serial port. Every call belongs on the host's
// user-interface thread, which keeps running its event loop (the simulator window is modeless).
#pragma once

class QWidget;

#define ZORVSIM_API __attribute__((visibility("default")))

extern "C" {

// Shows the simulator inside parent, or, for a null parent, in a top-level window of its own; with
// virtualMode nonzero it starts on the virtual link. 1 when shown, 0 when not (one simulator per
// process; parent must be a window of this process).
ZORVSIM_API int CreateSimulator(QWidget* parent, int virtualMode);
// 1 while the simulator's window exists, else 0.
ZORVSIM_API int IsSimulatorActive();
// Opens the serial port: port n (COMn) at the baud rate, or, for a port of 0 or less, the port and
// rate last chosen. A port that cannot be opened is reported in a message box.
ZORVSIM_API void SimOpenPort(int port, int baudRate);
ZORVSIM_API void SimClosePort();
// Ends the simulator and its window; 1 when there was one to end.
ZORVSIM_API int SimExit();
}
