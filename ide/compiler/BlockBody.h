// The reading loop of block statements (IF, FOR, DO, SELECT): their body lines come from the
// preprocessed source one at a time and are translated by a recursive statement call.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Writes the line marker of the line read last, reads the next logical line and takes its first
// token into Token. False (nothing written) when the source is at its end.
bool NextBodyLine(CompilerState& st);

// Translates the body line just read as a statement of its own; 0 or -1 (message pair set).
std::int16_t TranslateBodyLine(CompilerState& st);

} // namespace kq::Compile
