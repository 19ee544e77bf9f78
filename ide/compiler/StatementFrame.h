// Pass 2 for one logical line: dispatch on the first word, the area rule, labels, the VAR and CON
// short forms, the "@" display line and the check that nothing is left after a statement.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Translates the logical line in the line state; 0, or -1 with the message pair set.
// Re-entrant: block statements call it for the lines of their bodies.
std::int16_t TranslateStatement(CompilerState& st);

// True (with the pair set) when a statement stands after the main program's END outside any
// SUB or FUNCTION.
bool WrongArea(CompilerState& st);

// Nothing but blanks or a comment may follow a complete statement; 0 or -1.
std::int16_t EndOfStatementCheck(CompilerState& st);

} // namespace kq::Compile
