// Statements that begin with a name of the NameTable: built-in statement and graphic-display
// command calls, SUB calls, and (through Assignment) assignments.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// The statement whose first word (Token) is NameTable entry `index`, LinePos after it.
std::int16_t KnownNameStatement(CompilerState& st, int index);
std::int16_t BuiltinStatementCall(CompilerState& st, int index);
std::int16_t GraphicCommandCall(CompilerState& st, int index);
std::int16_t SubCall(CompilerState& st, int index);

} // namespace kq::Compile
