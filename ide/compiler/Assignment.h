// The assignment statement: a variable, array element or FUNCTION result, an optional modifier,
// "=" and an expression.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Token is the target's name, `index` its NameTable entry, LinePos after the name.
std::int16_t Assignment(CompilerState& st, int index);

} // namespace kq::Compile
