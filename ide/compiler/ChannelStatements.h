// OPENCOM, which reserves a serial channel's buffers and sets the channel up, and PUTSTR, which
// becomes the channel's own PUTS statement.
#pragma once

#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Token is OPENCOM, LinePos after it; 0, or -1 with the message pair set.
std::int16_t OpencomStatement(CompilerState& st);

// Token is PUTSTR, LinePos after it. On success Token becomes PUTS0..PUTS3 with LinePos after
// the comma and the answer is kTakeGenericPath (the frame's generic path translates the rest as
// that built-in statement); else -1 with the message pair set.
std::int16_t PutstrStatement(CompilerState& st);

// Enters a receive or transmit buffer of `size` bytes at RamNext under `name` and moves RamNext
// on; returns the literal operand of its address.
std::string ReserveChannelBuffer(CompilerState& st, const std::string& name, std::int32_t size);

} // namespace kq::Compile
