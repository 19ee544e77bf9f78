// Tokens of an expression and the values of number literals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Sets the expression buffer and puts its cursor on the first character.
void SetExpressionBuffer(CompilerState& st, const std::string& text);
// The next token of st.ExpressionBuffer at st.ExpressionPos (upper case except string literals,
// which keep their quotes); the empty text when only blanks are left.
std::string NextExpressionToken(CompilerState& st);

// Signed 32-bit value of a numeric literal (&H, 0X, $, &B, 0B or decimal), 0 for anything else.
// Removes the leading blanks of `text`.
std::int32_t ParseNumberLiteral(std::string& text);

// Signed value of the hex digits of `text` from byte `from`, read as far as they go: up to four
// digits a 16-bit value (8000 to FFFF negative), five to eight a 32-bit one, more gives 0.
std::int32_t HexDigitsValue(const std::string& text, std::size_t from);
// Sum of 2^(n-i) for every "1" at position i of the n characters from byte `from`; additions
// that would leave the signed 32-bit range are left out.
std::int32_t BinaryDigitsValue(const std::string& text, std::size_t from);

// SINGLE value of a decimal text written with "." whatever the locale.
float ParseSingle(const std::string& text);

} // namespace kq::Compile
