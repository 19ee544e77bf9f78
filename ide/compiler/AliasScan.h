// The alias table outside a compile (the scan the LADDER view asks for) and the lookups over the
// alias table and the parameter list.
#pragma once

#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Preprocesses the editor's text and, when that succeeds, rebuilds the user aliases from it.
// A failed preprocessing shows nothing and leaves the table as it was.
void RefreshAliases(CompilerState& st);
// Reads the preprocessed file and rebuilds the user aliases; false when it cannot be read.
bool ScanAliases(CompilerState& st);
// The alias declarations of the logical line just read (an ALIASON block reads on).
void CollectAlias(CompilerState& st);

// Lowest alias index whose name equals `name` (upper-cased in place), else -1.
std::int16_t FindAlias(const CompilerState& st, std::string& name);
// Lowest alias index whose target equals `relay` exactly, else -1.
std::int16_t FindAliasTarget(const CompilerState& st, const std::string& relay);
// -1 when `word` (upper-cased in place) is one of the twelve compare mnemonics, else 0.
std::int16_t IsCompareMnemonic(std::string& word);
// Lowest ParameterList index whose name equals `name` exactly, else -1.
std::int16_t FindParameter(const CompilerState& st, const std::string& name);

} // namespace kq::Compile
