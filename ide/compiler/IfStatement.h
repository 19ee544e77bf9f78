// The IF statement in its single-line and block forms, with ELSEIF chains and ELSE.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Token is IF or ELSEIF, LinePos after it; 0, or -1 with the message pair set. The block form
// reads its body lines up to and including END IF or ENDIF.
std::int16_t IfStatement(CompilerState& st);

} // namespace kq::Compile
