// Constant arrays: tables of values in program memory beside the code, read by index.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Token holds the type word after CONST (BYTE, WORD, INTEGER, LONG, SINGLE or STRING), LinePos
// after it. The list may run on over further source lines after "(" and after each ",".
// 0, or -1 with the message pair set (the NameTable count then stays as it was).
std::int16_t CompileConstArray(CompilerState& st);

} // namespace kq::Compile
