// Literal tokens turned into the typed operand texts of the intermediate assembly.
#include "ide/compiler/LiteralOperand.h"

#include <bit>
#include <unordered_map>

#include "ide/compiler/ExpressionTokens.h"
#include "ide/compiler/NumberText.h"

namespace kq::Compile {

// Turns literal tokens of the source into operand texts whose first letter gives the kind or width
// of the value. LiteralOperand tries the forms of a token in a fixed order; integers of any base
// go through hex text into WidthOperand, and numbers with a point go through SingleOperand. A
// token that fits no form comes back as the text kOperandError, which callers must compare for.
// IndexOperand builds table references instead and reports its failure by throwing
// OperandIndexTooLarge.
OperandIndexTooLarge::OperandIndexTooLarge(int index)
    : std::runtime_error("table index " + std::to_string(index) + " does not fit its operand"),
      index_(index) {}

std::string OperandIndexTooLarge::english() const {
    return "Program too large : table index " + std::to_string(index_) + " exceeds 9999";
}

std::string OperandIndexTooLarge::korean() const {
    return "프로그램이 너무 큽니다 : 테이블 번호 " + std::to_string(index_) + " 이(가) 9999를 넘습니다";
}

// The number of digits picks the width, not the value: "5" gives "b05", "1F4" gives "w01F4" and
// "12345" gives "l00012345".
std::string WidthOperand(const std::string& hexText) {
    const std::size_t n = hexText.size();
    if (n <= 2)
        return "b" + NumberText::zeroFill(hexText, 2);
    if (n <= 4)
        return "w" + NumberText::zeroFill(hexText, 4);
    return "l" + NumberText::zeroFill(hexText, 8);
}

std::uint8_t ExtractByte(std::int32_t value, int n) {
    if (n < 0 || n > 3)
        return 0;
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    return static_cast<std::uint8_t>((bits >> (8 * (3 - n))) & 0xFF);
}

std::string SingleOperand(float value) {
    const std::int32_t pattern = std::bit_cast<std::int32_t>(value);
    std::string out = "f";
    // Each byte is filled to two digits, since hex16 drops leading zeros: 1.0 has the pattern
    // 3F800000 and must give "f3F800000".
    for (int n = 0; n < 4; ++n)
        out += NumberText::zeroFill(NumberText::hex16(ExtractByte(pattern, n)), 2);
    return out;
}

std::string IndexOperand(char prefix, int index) {
    // Without this check zeroFill would cut 10000 to "0000" and the operand would name entry 0.
    if (index < 0 || index > 9999)
        throw OperandIndexTooLarge(index);
    return prefix + NumberText::zeroFill(std::to_string(index), 4);
}

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

const std::unordered_map<std::string, std::string>& debugWords() {
    static const std::unordered_map<std::string, std::string> words = {
        {"CLR", "b00"},  {"HOME", "b01"}, {"GOXY", "b02"},  {"CSLE", "b03"},
        {"CSRI", "b04"}, {"CSUP", "b05"}, {"CSDN", "b06"},  {"BELL", "b07"},
        {"BKSP", "b08"}, {"LF", "b0a"},   {"CLRRI", "b0B"}, {"CLRDN", "b0C"}};
    return words;
}

} // namespace

std::string LiteralOperand(const CompilerState& st, const std::string& token) {
    if (token.empty())
        return kOperandError;
    if (token[0] == '"')
        return token;
    if (token == "CR")
        return "b0d,b0a";
    if (token == "LOC")
        return st.DisplayType == 1 ? "b1b,b4C,b4f" : "b1b,b4C";
    // The control words count only on a line that begins with DEBUG; elsewhere they fall through
    // to the digit test below and end as kOperandError.
    if (NumberText::upper(st.LineText).rfind("DEBUG", 0) == 0) {
        auto it = debugWords().find(token);
        if (it != debugWords().end())
            return it->second;
    }
    // Prefixed forms are tested before decimals, because val would read "0b101" as 0 and stop at
    // the letter.
    if (startsWith(token, "&B") || startsWith(token, "0B") || startsWith(token, "&b") ||
        startsWith(token, "0b"))
        return WidthOperand(NumberText::hex32(BinaryDigitsValue(token, 2)));
    if (token[0] == '$')
        return WidthOperand(NumberText::hex32(HexDigitsValue(token, 1)));
    if (startsWith(token, "&H") || startsWith(token, "0X") || startsWith(token, "0x") ||
        startsWith(token, "&h")) {
        const std::int32_t value = HexDigitsValue(token, 2);
        // Up to four digits after the prefix give at least a word: "&H5" becomes "w0005", while
        // "$5" above becomes "b05".
        if (token.size() - 2 <= 4)
            return WidthOperand(NumberText::zeroFill(NumberText::hex32(value), 4));
        return WidthOperand(NumberText::hex32(value));
    }
    if (token.find('.') != std::string::npos) {
        for (char c : token)
            if (c != '.' && (c < '0' || c > '9'))
                return kOperandError;
        return SingleOperand(ParseSingle(token));
    }
    if ((token[0] < '0' || token[0] > '9') && token[0] != '-')
        return kOperandError;
    if (token.size() > 10)
        return kOperandError;
    // A decimal beyond the signed 32-bit range has no operand form.
    auto value = NumberText::roundToInt32(NumberText::val(token));
    if (!value)
        return kOperandError;
    // Negative values take their 32-bit two's complement, so -1 gives "lFFFFFFFF", while 300 gives
    // "w012C".
    return WidthOperand(NumberText::hex32(*value));
}

} // namespace kq::Compile
