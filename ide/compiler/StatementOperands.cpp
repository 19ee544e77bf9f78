// Operand checks that the block, channel, pin and SET statements share.
#include "ide/compiler/StatementOperands.h"

#include <cctype>
#include <cstring>

#include "ide/compiler/LangSupport.h"
#include "ide/compiler/NumberText.h"

namespace kq::Compile {

std::int16_t FailInvalidConstant(CompilerState& st, const std::string& token) {
    return FailTokenFirstInKorean(st, "Invalid Constant Value : ", token, "은 잘못된 상수표현입니다.");
}

std::int16_t FailTokenFirstInKorean(CompilerState& st, const std::string& english, const std::string& token,
                                    const std::string& koreanUtf8) {
    // Both languages are filled in, whichever is shown later. Only the fixed Korean text goes
    // through koreanText; the token is joined as it is. The constant -1 lets callers return the
    // call directly.
    st.ErrorTextEnglish = english + token;
    st.ErrorTextKorean = token + koreanText(koreanUtf8);
    return -1;
}

namespace {

// Nothing behind the prefix counts as a failure, so a bare "&H" is no number. The cast to unsigned
// char is needed because the character tests of the C library are undefined for negative values.
bool allOf(const std::string& s, std::size_t from, int (*pred)(int)) {
    if (from >= s.size())
        return false;
    for (std::size_t i = from; i < s.size(); ++i)
        if (!pred(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

int isOctal(int c) {
    return c >= '0' && c <= '7';
}

} // namespace

// The scan decides whether the whole text is a number, and only then does NumberText::val work out
// the value. "-1.5E3" gives -1500, while "12X" gives nothing because a character is left over.
std::optional<double> NumericToken(const std::string& raw) {
    const std::string text = NumberText::upper(NumberText::rightTrim(NumberText::leftTrim(raw)));
    if (text.empty())
        return std::nullopt;
    if (text.rfind("&H", 0) == 0)
        return allOf(text, 2, isxdigit) ? std::optional<double>(NumberText::val(text)) : std::nullopt;
    if (text.rfind("&O", 0) == 0)
        return allOf(text, 2, isOctal) ? std::optional<double>(NumberText::val(text)) : std::nullopt;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "." and "-" are not.
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // The text is already upper case, so small e and d are covered as well. An exponent mark needs
    // at least one digit: "1E" and "1E+" are refused.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'D')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    return NumberText::val(text);
}

std::optional<std::int16_t> TokenInteger(const std::string& text) {
    auto value = NumericToken(text);
    if (!value)
        return std::nullopt;
    return NumberText::roundToInt16(*value);
}

std::string LineTail(const CompilerState& st, std::size_t from) {
    return from < st.LineText.size() ? st.LineText.substr(from) : std::string();
}

std::size_t FindWordFromLinePos(const CompilerState& st, std::initializer_list<const char*> spellings,
                                std::size_t* length) {
    // A LinePos below 1 searches from the start of the line. The position returned counts from the
    // start of LineText, not from LinePos.
    const std::size_t from = st.LinePos >= 1 ? static_cast<std::size_t>(st.LinePos - 1) : 0;
    // The order of the list outranks the order in the line: for the spellings "TO" and "to", the
    // line "a to b TO c" gives the place of "TO". The search compares exact case and also finds a
    // spelling inside a longer word.
    for (const char* word : spellings) {
        std::size_t at = from <= st.LineText.size() ? st.LineText.find(word, from) : std::string::npos;
        if (at != std::string::npos) {
            // The length is set only when something is found; otherwise the caller's variable
            // keeps its old value.
            if (length)
                *length = std::strlen(word);
            return at;
        }
    }
    return std::string::npos;
}

} // namespace kq::Compile
