// The compiler listing vzcnametable.txt: tables and image dump for inspecting a compile.
#pragma once

#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

void WriteNameListing(CompilerState& st);
std::string NameListingText(const CompilerState& st);

} // namespace kq::Compile
