// Pass 2 of the control structure: SUB and FUNCTION headers, the END forms, GOTO, GOSUB,
// RETURN, the EXIT forms and the ON event handlers.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// OnStatement's answer when the word after ON is no event: the line is another statement that
// begins with that word (Token), and the frame's generic path takes it.
inline constexpr std::int16_t kTakeGenericPath = 1;

// Each takes LinePos after its keyword (in Token); 0, or -1 with the message pair set.
std::int16_t ProcedureHeader(CompilerState& st); // Token is FUNCTION or SUB
std::int16_t EndStatement(CompilerState& st);
std::int16_t JumpStatement(CompilerState& st); // Token is GOTO or GOSUB
std::int16_t ReturnStatement(CompilerState& st);
std::int16_t ExitStatement(CompilerState& st);
std::int16_t OnStatement(CompilerState& st); // or kTakeGenericPath

} // namespace kq::Compile
