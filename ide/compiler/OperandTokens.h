// Splitting one line of the intermediate assembly into its operand tokens.
#pragma once

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Next token of LineText at LinePos into Token (as written); the empty text at the end.
void NextOperandToken(CompilerState& st);

// The line-marker text "<line> " + five digits.
std::string LineMarker(int lineNo);

} // namespace kq::Compile
