// The compiler's one entry: preprocess, the two passes, the assembler and the linker, in order,
// stopping at the first error; then the editor's user words, the listing and the goto boxes.
#pragma once

#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// The file name of the system library in the resource folder.
inline constexpr const char* kSystemLibraryFile = "vzcbslib.bas";

// 0 when the program compiled and linked, -1 otherwise; every message has been shown.
std::int16_t CompileProgram(CompilerState& st);

// Has the editor's text preprocessed into the project's ".$$$" file; the empty text on success,
// else the editor control's message.
std::string PreprocessSource(CompilerState& st);

} // namespace kq::Compile
