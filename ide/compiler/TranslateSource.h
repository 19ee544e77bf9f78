// Passes 1 and 2 over the preprocessed program: procedure headers first, then every statement
// into vzcbpasm.txt; then the temporaries are placed and the data checked against the RAM.
#pragma once

#include <cstdint>
#include <filesystem>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// The preprocessed file of the project: its path without the 4-character extension + ".$$$".
std::filesystem::path PreprocessedSourcePath(const CompilerState& st);

// Both passes; 0, or -1 after the error has been shown.
std::int16_t TranslateSource(CompilerState& st);
// Pass 1 for one logical line: declares a SUB or FUNCTION header; 0, or -1 with the pair set.
std::int16_t DeclareProcedure(CompilerState& st);

// Reads the header of the open preprocessed file up to its "%pre" line and records the file keys
// of its alias section; false when the file has no such line.
bool SkipPreprocessedHeader(CompilerState& st);

// Shows the error of the line just handled and moves the editor there when the line is the user's.
void ShowLineError(CompilerState& st);

} // namespace kq::Compile
