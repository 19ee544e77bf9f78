// Cutting a text into lines at CR LF or a lone LF.
#include "platform/TextLines.h"

namespace kq::platform {

// Walks a text from LF to LF and hands out views into it, so the text must outlive the TextLine
// results; splitLineTexts copies instead.
void findLineEnd(std::string_view text, std::size_t start, std::size_t& end, std::size_t& next) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
        end = next = text.size();
        return;
    }
    next = lf + 1;
    // Looking back stops at start, so a CR before this line is never taken. For "a\r\n" from 0, lf
    // is 2, end 1 and next 3.
    end = (lf > start && text[lf - 1] == '\r') ? lf - 1 : lf;
}

std::vector<TextLine> splitTextLines(std::string_view text) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = 0;
        std::size_t next = 0;
        findLineEnd(text, start, end, next);
        lines.push_back({text.substr(start, end - start), text.substr(end, next - end)});
        // Only a line without LF ends at the text's size.
        if (end == text.size())
            return lines;
        start = next;
    }
}

std::vector<std::string> splitLineTexts(std::string_view text) {
    std::vector<std::string> texts;
    for (const TextLine& line : splitTextLines(text))
        texts.emplace_back(line.text);
    return texts;
}

} // namespace kq::platform
