// DIM: variables and arrays, their NameTable entries and their addresses.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// The DIM statement with LinePos after the word DIM; 0, or -1 with the message pair set.
std::int16_t DimStatement(CompilerState& st);

} // namespace kq::Compile
