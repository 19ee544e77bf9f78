// The expression compiler: one BASIC expression to three-address lines and an operand text.
#pragma once

#include <string>
#include <vector>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Most tokens one expression may hold.
inline constexpr int kExpressionTokens = 101;

// A stretch of an expression: the user's text, cut into tokens, or an operand of the intermediate code
// that the compiler has made already. Only the latter is ever read as an operand form ("!0001",
// "@0002", ...): the same characters typed by the user are names or literals, or an error.
struct ExpressionPiece {
    std::string text;
    bool operand = false;
};

// Writes the lines that compute `text` and returns the operand that names its value, or
// "%ERROR%" with the message pair set. Safe to call recursively.
std::string CompileExpression(CompilerState& st, const std::string& text);
std::string CompileExpression(CompilerState& st, const std::vector<ExpressionPiece>& pieces);

// A new temporary of the running temporary area; returns its TempTable index.
int NewTemporary(CompilerState& st, int length, bool single, bool isString);

} // namespace kq::Compile
