// The lookups over the alias table and the parameter list.
#pragma once

#include "ide/compiler/CompilerState.h"

#include <cstdint>
#include <string>

namespace kq::Compile {

// Lowest alias index whose name equals `name` (upper-cased in place), else -1.
std::int16_t FindAlias(const CompilerState& st, std::string& name);
// Lowest alias index whose target equals `relay` exactly, else -1.
std::int16_t FindAliasTarget(const CompilerState& st, const std::string& relay);
// -1 when `word` (upper-cased in place) is one of the twelve compare mnemonics, else 0.
std::int16_t IsCompareMnemonic(std::string& word);
// Lowest ParameterList index whose name equals `name` exactly, else -1.
std::int16_t FindParameter(const CompilerState& st, const std::string& name);

} // namespace kq::Compile
