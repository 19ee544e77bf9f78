// Text helpers of the engine: identifiers, case folding and character counts of double-byte
// strings in the ANSI code page in force.
#pragma once

#include "editor/preprocessor/PreprocText.h"
#include "platform/CodePage.h"

#include <string>
#include <string_view>

namespace kq::edt {

inline bool IsIdentifierChar(unsigned char c, bool first) {
    return isIdentifierChar(c, first);
}
// Not empty, a letter or "_" first, then letters, digits or "_" (ASCII only).
inline int IsIdentifierText(std::string_view text) {
    return isPreprocIdentifier(text) ? 1 : 0;
}
// ASCII lower case that leaves the trail bytes of double-byte characters alone.
inline std::string LowerAscii(std::string_view text) {
    return lowerText(platform::ansiCodePage(), text);
}
inline std::string UpperAscii(std::string_view text) {
    return platform::upperAnsi(text);
}
// Characters of a double-byte string: a lead byte and the byte after it count as one.
inline int FxCountDbcsChars(std::string_view text) {
    return static_cast<int>(platform::charCount(text));
}
// Character index of the first occurrence of a single-byte character; double-byte characters are
// skipped whole, so a trail byte never matches. -1 when absent.
int FindCharIndexDbcs(std::string_view text, char c);
// Byte offset of the first single-byte c at or after `from`, skipping double-byte characters
// whole; npos if none.
std::size_t FindByteDbcs(std::string_view text, char c, std::size_t from = 0);

// A 256-entry lead-byte table of a code page, for loops that test every byte.
struct LeadByteTable {
    explicit LeadByteTable(int codePage);
    bool operator[](unsigned char c) const { return lead[c]; }
    bool lead[256] = {};
};

} // namespace kq::edt
