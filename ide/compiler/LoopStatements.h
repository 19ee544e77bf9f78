// FOR ... NEXT and DO ... LOOP with the test at the top, at the bottom or none.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Each takes LinePos after its keyword and reads its body up to and including the closing line;
// 0, or -1 with the message pair set.
std::int16_t ForStatement(CompilerState& st);
std::int16_t DoStatement(CompilerState& st);

} // namespace kq::Compile
