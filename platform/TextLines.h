// Lines of a text file, by the one rule every loader follows: CR LF or a lone LF ends a line, a
// lone CR stays a character of its line. Files written by other Linux programs end lines with LF;
// the system's own files keep CR LF. No code page can take CR or LF for the second byte of a
// double-byte character, so the rule holds for code-page text and UTF-8 alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kq::platform {

// One line: its text, and the end that followed it in the file ("\r\n", "\n", or "" for the last
// line). Joining every line's text and end gives the file back byte for byte.
struct TextLine {
    std::string_view text;
    std::string_view end;
};

// Always one line more than there are line ends: "a\r\nb\n" gives "a", "b" and a last, empty "".
std::vector<TextLine> splitTextLines(std::string_view text);
// The same, the texts alone.
std::vector<std::string> splitLineTexts(std::string_view text);
// Where the line that starts at `start` ends: its text is text[start, end), its end is
// text[end, next). Both are text.size() on the last line.
void findLineEnd(std::string_view text, std::size_t start, std::size_t& end, std::size_t& next);

} // namespace kq::platform
