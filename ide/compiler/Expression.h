// The expression compiler: one BASIC expression to three-address lines and an operand text.
#pragma once

#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Most tokens one expression may hold.
inline constexpr int kExpressionTokens = 101;

// Writes the lines that compute `text` and returns the operand that names its value, or
// "%ERROR%" with the message pair set. Safe to call recursively.
std::string CompileExpression(CompilerState& st, const std::string& text);

// A new temporary of the running temporary area; returns its TempTable index.
int NewTemporary(CompilerState& st, int length, bool single, bool isString);

} // namespace kq::Compile
