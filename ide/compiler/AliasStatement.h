// ALIAS and ALIASON ... ALIASOFF: second names for ladder registers, checked and entered in pass 2.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// ALIAS register = name, with LinePos after ALIAS; 0, or -1 with the message pair set.
std::int16_t AliasStatement(CompilerState& st);
// An ALIASON block up to its ALIASOFF line (reads the block's lines itself).
std::int16_t AliasOnStatement(CompilerState& st);

} // namespace kq::Compile
