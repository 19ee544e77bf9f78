// The text of an assembly line: blanks, words, comments, operands, the label/operation/operand fields
// and register names.
#pragma once

#include "tools/kqsingle/Ascii.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::assembler {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool isIdentStart(char c) {
    return isNameStart(c);
}
constexpr bool isIdentChar(char c) {
    return isNameChar(c);
}

inline std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

inline void upperInto(std::string_view s, std::string& out) {
    out.assign(s);
    for (char& c : out) {
        c = (asciiUpper(c));
    }
}

inline std::string upper(std::string_view s) {
    std::string out;
    upperInto(s, out);
    return out;
}

// Compares a word with an upper-case keyword, ignoring the word's case.
inline bool equalsUpper(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (asciiUpper(word[i]) != keyword[i]) {
            return false;
        }
    }
    return true;
}

// The code part of a line: everything before a ";" that is not inside quotes.
std::string_view stripComment(std::string_view line);

// Splits operands at commas that are outside parentheses and quotes.
void splitOperands(std::string_view text, std::vector<std::string_view>& out);

// Words that the expression parser takes as operators, so that a lone one is not a symbol.
bool isOperatorWord(std::string_view w);

// EQU, VAR, SET, =, ASSIGN, DEFINE: the label is a name given a value.
bool isDefinitionWord(const std::string& w);

struct Fields {
    std::string_view label;
    std::string_view op;
    std::string_view operands;
};

Fields parseFields(std::string_view code);

// R0..R31 and XL..ZH by number; nothing for any other text.
std::optional<int> parseRegister(std::string_view text);

} // namespace kq::assembler
