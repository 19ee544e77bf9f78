// The SET family: one-time settings of the module's display, interrupts, channels, ladder, pad,
// MODBUS, I2C, RS232/RS485, SPI and panel, and the compiler switches SET DEBUG and SET QLCD.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Token is SET, LinePos after it; 0, or -1 with the message pair set.
std::int16_t SetStatement(CompilerState& st);

} // namespace kq::Compile
