// The expression tokenizer and the readers of number literals.
#include "ide/compiler/ExpressionTokens.h"

#include <charconv>
#include <limits>

#include "ide/compiler/NumberText.h"
#include "platform/CodePage.h"

namespace kq::Compile {

// The buffer and its 1-based cursor live in the compiler state, so there is one current expression
// at a time: setting a new text drops the position reached in the previous one.
// NextExpressionToken then takes one token per call from here.
void SetExpressionBuffer(CompilerState& st, const std::string& text) {
    st.ExpressionBuffer = text;
    st.ExpressionPos = 1;
}

// Collects characters in token until a blank, an operator or the end of the text closes it. An
// operator that ends a token is put back by moving the cursor one step left, so the next call
// returns it: "ab+1" gives "AB", "+", "1" and then the empty text.
std::string NextExpressionToken(CompilerState& st) {
    const std::string& buf = st.ExpressionBuffer;
    const std::size_t len = buf.size();
    std::string token;
    auto at = [&](std::size_t pos1) -> unsigned char {
        return pos1 >= 1 && pos1 <= len ? static_cast<unsigned char>(buf[pos1 - 1]) : 0;
    };

    while (st.ExpressionPos >= 1 && static_cast<std::size_t>(st.ExpressionPos) <= len) {
        const std::size_t pos = static_cast<std::size_t>(st.ExpressionPos);
        const char c = buf[pos - 1];
        const std::size_t clen = platform::charLength(buf, pos - 1);

        if (c == '"') {
            // pos is 1-based, so as a 0-based index it already names the character after the
            // opening quote. For "AB"+C with its quotes, pos is 1 and close is 3: the token is the
            // first four characters and the cursor goes to 5, the plus sign.
            std::size_t close = buf.find('"', pos);
            if (close != std::string::npos) {
                st.ExpressionPos = static_cast<std::int16_t>(close + 2);
                return buf.substr(pos - 1, close - pos + 2);
            }
            // No closing quote: the rest of the text is read as ordinary tokens.
            st.ExpressionPos = static_cast<std::int16_t>(pos + 1);
            return token;
        }
        // A multi-byte character is stepped over whole, so its later bytes are never compared with
        // the operators below.
        st.ExpressionPos = static_cast<std::int16_t>(pos + clen);
        const bool reading = !token.empty();

        switch (c) {
        case '.':
            // A dot with no token before it becomes "@". In "B.X" the first call stops at the dot
            // and returns "B", the second returns "@", the third "X".
            if (!reading)
                return "@";
            // A "." before a digit (or at the very end) is a decimal point.
            if (pos == len || at(pos + 1) <= '9') {
                token += '.';
                continue;
            }
            --st.ExpressionPos;
            return NumberText::upper(token);
        case ' ':
        case '\t':
            if (reading)
                return NumberText::upper(token);
            continue;
        case '^':
        case '*':
        case '/':
        case '+':
        case '-':
        case '=':
        case '?':
        case '\'':
        case '[':
        case ']':
        case '(':
        case ')':
        case '{':
        case '}':
        case ':':
        case ',':
        case '~':
        case ';':
            if (reading) {
                --st.ExpressionPos;
                return NumberText::upper(token);
            }
            return std::string(1, c);
        case '<':
        case '>': {
            if (reading) {
                --st.ExpressionPos;
                return NumberText::upper(token);
            }
            // at gives 0 behind the end of the text, so an operator in the last position stays a
            // single character. Both "<>" and "><" come out as "<>", which leaves later code one
            // spelling to test.
            const unsigned char next = at(pos + 1);
            std::string op(1, c);
            if (c == '<' && next == '>')
                op = "<>";
            else if (c == '>' && next == '<')
                op = "<>";
            else if (next == '=')
                op += '=';
            else if (next == static_cast<unsigned char>(c))
                op += c;
            // The cursor is already past the first character, so only the second one remains to be
            // skipped.
            if (op.size() == 2)
                ++st.ExpressionPos;
            return op;
        }
        default:
            token.append(buf, pos - 1, clen);
            continue;
        }
    }
    return NumberText::upper(token);
}


std::int32_t HexDigitsValue(const std::string& text, std::size_t from) {
    std::uint32_t v = 0;
    std::size_t digits = 0;
    for (std::size_t i = from; i < text.size() && NumberText::hexDigit(text[i]) >= 0; ++i) {
        if (++digits > 8)
            return 0; // more than 32 bits: not a value a literal can carry
        v = (v << 4) | static_cast<std::uint32_t>(NumberText::hexDigit(text[i]));
    }
    // The number of digits written decides the width, leading zeros included: 8000 is
    // sign-extended to -32768, while 08000 has five digits and gives 32768.
    if (digits <= 4)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return static_cast<std::int32_t>(v);
}

// A character other than "1" adds nothing but still holds its place: 1010 gives 8 + 2 = 10. Bits 0
// to 30 together make 2147483647, exactly the upper limit.
std::int32_t BinaryDigitsValue(const std::string& text, std::size_t from) {
    const std::size_t n = text.size() > from ? text.size() - from : 0;
    long long sum = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (text[from + i - 1] != '1')
            continue;
        const std::size_t power = n - i;
        if (power >= 31)
            continue; // would leave the signed 32-bit range
        const long long add = 1LL << power;
        if (sum + add <= std::numeric_limits<std::int32_t>::max())
            sum += add;
    }
    return static_cast<std::int32_t>(sum);
}

// The prefixes are compared in capitals, which is how NextExpressionToken delivers them. The
// result 0 stands both for a literal zero and for a text that is not accepted, so a caller cannot
// tell the two apart from the value.
std::int32_t ParseNumberLiteral(std::string& text) {
    text = NumberText::leftTrim(text);
    if (text.empty() || text[0] == '"')
        return 0;
    if (text.rfind("&B", 0) == 0 || text.rfind("0B", 0) == 0)
        return BinaryDigitsValue(text, 2);
    if (text[0] == '$')
        return HexDigitsValue(text, 1);
    if (text.rfind("&H", 0) == 0 || text.rfind("0X", 0) == 0)
        return HexDigitsValue(text, 2);
    if (text.find('.') != std::string::npos)
        return 0;
    // Ten characters are enough for 2147483647. A sign is not accepted here, and a text for which
    // roundToInt32 has no result gives 0.
    if (text[0] < '0' || text[0] > '9' || text.size() > 10)
        return 0;
    return NumberText::roundToInt32(NumberText::val(text)).value_or(0);
}

float ParseSingle(const std::string& text) {
    // from_chars reads "." as the decimal point in every locale.
    float value = 0.0f;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars does not skip leading blanks itself. It reads the longest valid start of the
    // text, so "1.5X" gives 1.5, and a value outside the range of float gives 0.
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc())
        return 0.0f;
    return value;
}

} // namespace kq::Compile
