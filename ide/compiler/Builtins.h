// The built-in functions, statements and graphic-display commands of the BASIC dialect.
#pragma once

#include "ide/compiler/CompilerTables.h"

namespace kq::Compile {

inline constexpr int kBuiltinCount = 166;

// Appends the 166 built-ins behind the current NameTable count.
void DefineBuiltins(NameTable& names);

} // namespace kq::Compile
