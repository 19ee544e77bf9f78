// The alias table outside a compile: the scan the LADDER view asks for. The statements that compile
// aliases use the lookups of AliasLookup.h; this scan sits above the compile and uses it.
#pragma once

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Preprocesses the editor's text and, when that succeeds, rebuilds the user aliases from it.
// A failed preprocessing shows nothing and leaves the table as it was.
void RefreshAliases(CompilerState& st);
// Reads the preprocessed file and rebuilds the user aliases; false when it cannot be read.
bool ScanAliases(CompilerState& st);
// The alias declarations of the logical line just read (an ALIASON block reads on).
void CollectAlias(CompilerState& st);

} // namespace kq::Compile
