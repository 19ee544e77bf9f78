// Text helpers of the rich-text engine: lengths in rich-edit units, the last occurrence of a
// pattern, word and number tests. Byte strings of the ANSI code page in force.
#pragma once

#include <string>
#include <string_view>

namespace kq::qnt {

// Length as the rich edit counts it: a double-byte character and a CR LF pair count one each.
// Lead bytes are those of the code page (0 = the one in force), so a half-width katakana of 932
// counts as the single character it is.
int FxRichTextLength(std::string_view text, int codePage = 0);
// Byte offset of the unit `units` of the text (clamped to its end), by the same counting.
std::size_t FxRichTextByteOffset(std::string_view text, int units, int codePage = 0);
// Byte offset of the last non-overlapping occurrence, or -1; an empty pattern gives -1.
int FxReverseFindText(std::string_view text, std::string_view pattern, bool ignoreCase);
// Not empty, and every character a letter, a double-byte character or another byte with bit 7
// set, a blank or a digit where allowed.
int FxIsWordText(std::string_view text, bool allowBlank, bool allowDigits);
// Every byte a digit 0-9; an empty text counts as digits.
int FxIsAllDigits(std::string_view text);
// A letter, a digit or a byte with bit 7 set.
bool FxIsWordByte(unsigned char c);

// How a text's line breaks are rewritten where it passes between the control (CR alone), the
// document (LF) and other programs (CR LF, or LF alone).
enum class FxLineBreakMode {
    kCrToCrLf,     // each CR gets an LF after it; every LF stays as it is
    kLoneLfToCrLf, // each LF without a CR before it gets one; every CR stays as it is
    kToLf,         // CR LF and a lone CR become LF
};
std::string FxConvertLineBreaks(std::string_view text, FxLineBreakMode mode);

} // namespace kq::qnt
