// What the parts of the runtime core source share: the text with its CR LF lines and the
// assembler's spellings of numbers and device conditions.
#pragma once

#include <initializer_list>
#include <string>

namespace kq::MkCore::detail {

inline constexpr const char* kCrLf = "\r\n";

class Text {
public:
    Text& operator<<(const std::string& line) {
        text_ += line;
        text_ += kCrLf;
        return *this;
    }
    std::string& raw() { return text_; }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// Two hexadecimal digits with the assembler's H, and a leading 0 where the first digit is a letter.
std::string hex2(int v);

// The assembler condition that holds for the given device codes.
std::string condition(std::initializer_list<int> codes);

} // namespace kq::MkCore::detail
