// SELECT CASE: the selector kept as text and, for every CASE line, a condition built from it.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Room of the selector texts: select numbers 1 to 1000 in one compile.
inline constexpr int kSelectTextTableSize = 1001;

// Token is SELECT, LinePos after it; reads the block up to and including END SELECT.
std::int16_t SelectStatement(CompilerState& st);

} // namespace kq::Compile
