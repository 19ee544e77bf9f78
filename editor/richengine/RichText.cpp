// Counting and searching byte strings the way the rich edit sees them.
#include "editor/richengine/RichText.h"

#include "platform/CodePage.h"

namespace kq::qnt {

namespace {

// Measures, searches and rewrites byte strings by character rather than by byte, so positions
// agree with the rich edit's units. The length count and the byte offset are inverse walks with
// one rule: an LF takes no unit, a lead byte and its trail byte share one. The search and the word
// test step by whole characters of the ANSI code page in force, which resolve() also supplies for
// code page 0. No state is kept between calls.
int resolve(int codePage) {
    return codePage != 0 ? codePage : platform::ansiCodePage();
}

bool isAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int FxRichTextLength(std::string_view text, int codePage) {
    const int cp = resolve(codePage);
    int units = 0;
    bool trail = false;
    for (unsigned char c : text) {
        if (trail) {
            trail = false;
            continue;
        }
        // Only the CR of a CR LF pair is counted, so "a\r\nb" gives 3 units.
        if (c == '\n')
            continue;
        ++units;
        trail = platform::isLeadByte(cp, c);
    }
    return units;
}

// An LF is stepped over before the unit count is tested, so the offset after a CR lands behind its
// LF: unit 2 of "a\r\nb" is byte 3, not 2.
std::size_t FxRichTextByteOffset(std::string_view text, int units, int codePage) {
    const int cp = resolve(codePage);
    std::size_t i = 0;
    int counted = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++i;
            continue;
        }
        if (counted == units)
            break;
        ++counted;
        // A lead byte that ends the text has no partner, so it advances by one byte and the offset
        // stays within the text.
        i += (platform::isLeadByte(cp, c) && i + 1 < text.size()) ? 2 : 1;
    }
    return i;
}

int FxReverseFindText(std::string_view text, std::string_view pattern, bool ignoreCase) {
    if (pattern.empty() || pattern.size() > text.size())
        return -1;
    std::string hay(text), needle(pattern);
    if (ignoreCase) {
        hay = platform::lowerAnsi(hay);
        needle = platform::lowerAnsi(needle);
    }
    // A hit must start on a character boundary, so a trail byte never begins one.
    const int cp = platform::ansiCodePage();
    int last = -1;
    std::size_t i = 0;
    while (i + needle.size() <= hay.size()) {
        if (hay.compare(i, needle.size(), needle) == 0) {
            last = static_cast<int>(i);
            // Hits do not overlap because the scan goes on behind each one: "aa" in "aaa" is found
            // at 0 only.
            i += needle.size();
            continue;
        }
        i += platform::charLength(cp, hay, i);
    }
    return last;
}

int FxIsWordText(std::string_view text, bool allowBlank, bool allowDigits) {
    if (text.empty())
        return 0;
    // By characters: the trail byte of a double-byte character may be any byte from 0x40 up.
    const int cp = platform::ansiCodePage();
    for (std::size_t i = 0; i < text.size(); i += platform::charLength(cp, text, i)) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || isAsciiLetter(c) || (allowBlank && c == ' ') || (allowDigits && isDigit(c)))
            continue;
        return 0;
    }
    return 1;
}

int FxIsAllDigits(std::string_view text) {
    for (unsigned char c : text)
        if (!isDigit(c))
            return 0;
    return 1;
}

bool FxIsWordByte(unsigned char c) {
    return c >= 0x80 || isAsciiLetter(c) || isDigit(c);
}

std::string FxConvertLineBreaks(std::string_view text, FxLineBreakMode mode) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (mode) {
        case FxLineBreakMode::kCrToCrLf:
            out.push_back(c);
            // The next input byte is not looked at, so a CR LF pair comes out as CR LF LF in this
            // mode.
            if (c == '\r')
                out.push_back('\n');
            break;
        case FxLineBreakMode::kLoneLfToCrLf:
            if (c == '\n' && (i == 0 || text[i - 1] != '\r'))
                out.push_back('\r');
            out.push_back(c);
            break;
        case FxLineBreakMode::kToLf:
            if (c == '\r') {
                out.push_back('\n');
                // The LF of a pair is consumed together with its CR, otherwise "\r\n" would become
                // two line breaks.
                if (i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                out.push_back(c);
            }
            break;
        }
    }
    return out;
}

} // namespace kq::qnt
