// Pass 3: the intermediate assembly to the hex object text.
#pragma once

#include <cstdint>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Reads vzcbpasm.txt and writes vzcbpobj.txt in the build folder; 0, or -1 after a message.
std::int16_t AssembleProgram(CompilerState& st);
// Encodes LineText (LinePos 1, LineLen set) onto st.objOut; 0, or -1 with the error pair set.
std::int16_t EncodeInstruction(CompilerState& st);
// Encodes the next `n` operands (99: to the end of the line; 255: then the end marker C9).
// Returns false when the list is short or cut by a word that is no modifier.
bool EncodeOperand(CompilerState& st, int n);
std::int16_t OperandTypeByte(const CompilerState& st, int index);
std::int16_t OperandTypesMismatch(const CompilerState& st, int n);

} // namespace kq::Compile
