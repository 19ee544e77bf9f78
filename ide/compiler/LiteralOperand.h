// Literal tokens as typed operand texts of the intermediate assembly.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// A table index that no longer fits the four digits of its operand; the compile stops.
class OperandIndexTooLarge : public std::runtime_error {
public:
    explicit OperandIndexTooLarge(int index);
    int index() const { return index_; }
    std::string english() const;
    std::string korean() const; // UTF-8

private:
    int index_;
};

inline constexpr const char* kOperandError = "%ERROR%";

// "b"/"w"/"l"/"f" + hex digits, a string literal unchanged, the byte lists of CR, LOC and the
// debug control words; "%ERROR%" for a token that is no literal. Reads LineText and DisplayType.
std::string LiteralOperand(const CompilerState& st, const std::string& token);

// The width rule: "b" + 2, "w" + 4 or "l" + 8 digits of a hex text.
std::string WidthOperand(const std::string& hexText);

// Byte `n` (0 = most significant) of a 32-bit pattern.
std::uint8_t ExtractByte(std::int32_t value, int n);

// The "f" operand of a SINGLE: its 32-bit pattern as eight hex digits after "f".
std::string SingleOperand(float value);

// "@", "!", "#" or "t" + a four-digit table index. Throws OperandIndexTooLarge for an index
// that does not fit four digits, so that no operand ever names a wrong entry.
std::string IndexOperand(char prefix, int index);

} // namespace kq::Compile
