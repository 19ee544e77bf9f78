// The ladder's relays and registers of the target model as array variables of the area "_PLC".
#pragma once

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Appends the relay areas of st.target.ModelName behind the current NameTable count.
void DefineRelayAreas(CompilerState& st);

} // namespace kq::Compile
