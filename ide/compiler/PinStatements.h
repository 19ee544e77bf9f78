// USEPIN, which declares a pin's direction and may name it as an alias of its relay, and FREEPIN.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Each takes LinePos after its keyword; 0, or -1 with the message pair set.
std::int16_t UsepinStatement(CompilerState& st);
std::int16_t FreepinStatement(CompilerState& st);

} // namespace kq::Compile
