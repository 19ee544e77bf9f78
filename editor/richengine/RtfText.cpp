// A small RTF reader that keeps the text and drops the formatting.
#include "editor/richengine/RtfText.h"

#include "framework/FxStrings.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kq::qnt {

namespace {

// A control word's number is a signed 32-bit value; longer digit runs stay at the bound.
constexpr long kMaxParam = 2147483647L;

// The match is exact and case-sensitive. One hit is enough to silence the group in which the word
// stands, including the groups nested in it afterwards.
bool isSkippedDestination(std::string_view word) {
    static const char* const kSkipped[] = {
        "fonttbl",  "colortbl",     "stylesheet",        "info",      "pict",      "object",
        "header",   "footer",       "listtable",         "themedata", "datastore", "generator",
        "xmlnstbl", "latentstyles", "listoverridetable", "rsidtbl"};
    for (const char* s : kSkipped)
        if (word == s)
            return true;
    return false;
}

// RTF writes units above 32767 as negative numbers, so -4064 stands for 61472. The caller admits
// nothing above 65535, which is why three UTF-8 bytes are enough: 12354 becomes E3 81 82 before it
// is converted to the ANSI code page.
void appendUnicode(std::string& out, long code) {
    if (code < 0)
        code += 65536;
    std::string utf8;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
        return;
    }
    if (code < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
    } else {
        utf8.push_back(static_cast<char>(0xE0 | (code >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    }
    utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    out += platform::fromUtf8(utf8);
}

} // namespace

// Walks the bytes once with a stack of group states. Braces push and pop a state, and everything
// else acts on the top one: plain bytes and escapes are copied unless the group is skipped, and
// control words either change the state or add text.
std::string RtfToPlainText(std::string_view rtf) {
    if (rtf.substr(0, 5) != "{\\rtf")
        return std::string(rtf);
    std::string out;
    struct Group {
        bool skip;
        int unicodeSkip;
    };
    // The bottom entry belongs to no brace and stays for the whole run, so groups.back() is valid
    // even after surplus closing braces.
    std::vector<Group> groups{{false, 1}};
    int pendingSkip = 0; // fallback bytes still to drop after a \uN
    std::size_t i = 0;
    const std::size_t n = rtf.size();
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            // A nested group starts with the skip flag and fallback count of its parent. Its own
            // changes vanish with the pop at its closing brace.
            groups.push_back(groups.back());
            ++i;
            // A group opening with \* is an optional destination. The two bytes are only peeked at
            // here; the control symbol branch consumes them later.
            if (i + 1 < n && rtf[i] == '\\' && rtf[i + 1] == '*')
                groups.back().skip = true;
            continue;
        }
        if (c == '}') {
            if (groups.size() > 1)
                groups.pop_back();
            ++i;
            continue;
        }
        // Raw line ends only wrap the RTF source. Breaks in the text come from \par and \line.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // Taken after the brace branches, since a push or pop would leave the reference dangling.
        Group& g = groups.back();
        if (c != '\\') {
            // Fallback bytes are used up before the skip flag is looked at, so each one counts
            // down whether or not the group shows text.
            if (pendingSkip > 0)
                --pendingSkip;
            else if (!g.skip)
                out.push_back(c);
            ++i;
            continue;
        }
        // A control word, a control symbol or an escape.
        ++i;
        if (i >= n)
            break;
        const char s = rtf[i];
        if (s == '\\' || s == '{' || s == '}') {
            if (pendingSkip > 0)
                --pendingSkip;
            else if (!g.skip)
                out.push_back(s);
            ++i;
            continue;
        }
        if (s == '\'') {
            const int hi = i + 1 < n ? FxHexDigit(rtf[i + 1]) : -1;
            const int lo = i + 2 < n ? FxHexDigit(rtf[i + 2]) : -1;
            // The escape's full width is passed even when its digits are bad or cut off. The index
            // may then lie beyond the end, which the loop condition catches.
            i += 3;
            if (hi < 0 || lo < 0)
                continue;
            if (pendingSkip > 0)
                --pendingSkip;
            else if (!g.skip)
                out.push_back(static_cast<char>(hi * 16 + lo));
            // Each escape yields one byte, so \'93\'fa builds a double-byte character from two
            // passes.
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(s))) {
            ++i; // \~, \-, \* and the like
            if (s == '~' && !g.skip)
                out.push_back(' ');
            continue;
        }
        std::size_t start = i;
        while (i < n && std::isalpha(static_cast<unsigned char>(rtf[i])))
            ++i;
        const std::string_view word = rtf.substr(start, i - start);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (i < n && rtf[i] == '-') {
            negative = true;
            ++i;
        }
        while (i < n && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
            hasParam = true;
            param = std::min(kMaxParam, param * 10 + (rtf[i] - '0'));
            ++i;
        }
        if (negative)
            param = -param;
        // One space ends a control word and belongs to it. A second space is text: "\tab  x" gives
        // a tab, a space and x.
        if (i < n && rtf[i] == ' ')
            ++i;
        // Tested ahead of the words that write text, so the flag is set before anything of the
        // destination can reach the output.
        if (isSkippedDestination(word)) {
            g.skip = true;
        } else if (g.skip) {
            continue;
        } else if (word == "par" || word == "line") {
            out += "\r\n";
        } else if (word == "tab") {
            out.push_back('\t');
        } else if (word == "uc" && hasParam) {
            g.unicodeSkip = static_cast<int>(param);
        } else if (word == "u" && hasParam && param >= -32768 && param <= 65535) {
            // Only a UTF-16 unit is a character; anything else is an unknown word.
            appendUnicode(out, param);
            pendingSkip = g.unicodeSkip;
        }
    }
    return out;
}

} // namespace kq::qnt
