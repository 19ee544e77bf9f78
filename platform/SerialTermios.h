// The termios form of a line's settings, kept apart so that it can be checked without a UART.
#pragma once

#include "platform/SerialSettings.h"

#include <termios.h>

namespace kq::platform {

// Raw mode with the settings' data bits, parity and stop bits, no flow control, reads that
// never block; the speed when termios has a constant for it. Returns false when it has none
// (the caller then sets the speed through termios2).
bool makeLineTermios(const SerialSettings& settings, termios& t);

} // namespace kq::platform
