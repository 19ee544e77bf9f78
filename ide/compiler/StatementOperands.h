// Operand checks that the block, channel, pin and SET statements share: constant operands,
// token values and the messages that name the offending token.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// "Invalid Constant Value : " + token, with the token in front of the Korean text.
std::int16_t FailInvalidConstant(CompilerState& st, const std::string& token);

// English text + token and token + Korean text (the Korean given in UTF-8).
std::int16_t FailTokenFirstInKorean(CompilerState& st, const std::string& english, const std::string& token,
                                    const std::string& koreanUtf8);

// The value of a whole token when it is a number (decimal with sign, fraction and exponent, or
// &H / &O digits); nothing for any other text.
std::optional<double> NumericToken(const std::string& text);

// The 16-bit whole number of a numeric token, rounded; nothing when it is no number or too large.
std::optional<std::int16_t> TokenInteger(const std::string& text);

// The text of LineText from the 0-based byte `from` to the end (empty past the end).
std::string LineTail(const CompilerState& st, std::size_t from);

// Byte position (0-based) of the first of `spellings` that occurs in LineText from LinePos on;
// a later spelling is only looked for when no earlier one occurs at all.
std::size_t FindWordFromLinePos(const CompilerState& st, std::initializer_list<const char*> spellings,
                                std::size_t* length = nullptr);

} // namespace kq::Compile
