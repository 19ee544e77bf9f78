// Line speeds that have no termios constant (28800, 76800, ...), set through termios2.
#pragma once

namespace kq::platform {

// Sets input and output speed of an open terminal to any rate; false with errno on failure.
bool setArbitrarySpeed(int fd, unsigned baud);
// The output speed the driver reports, or 0 when it cannot be read.
unsigned readSpeed(int fd);

} // namespace kq::platform
