// Text routines of the ladder compiler: fields, compare symbols, numbers, case, ANSI lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::ladder {

// ASCII upper case that leaves double-byte characters of the ANSI code page alone.
std::string upperAnsi(std::string_view text);

// The n-th field (1-based) of text. Fields are separated by one blank, "." or ","; the character
// after a separator always begins the next field, even when it is a separator itself.
std::string GetField(std::string_view text, int n);

// A leading compare symbol ("=", "<>", "D>=", ...) replaced by its mnemonic ("EQ", "NE", "DGE", ...).
std::string CompareMnemonic(std::string_view text);

// Byte length of a text in the ANSI code page; texts are held as those bytes already.
int32_t AnsiLength(std::string_view text);

// high * 256 + low, read as the four-digit hexadecimal text it is formed from (never negative).
int32_t BytesToWord(uint8_t low, uint8_t high);

// The leading number of text in the way the form runtime's Val reads it: blanks skipped, an
// optional sign, digits, a fraction and an exponent; reading stops at the first character that
// cannot continue the number. Nothing read gives 0.
double numberValue(std::string_view text);

// numberValue rounded to an integer (half to even); nothing when it does not fit in 32 bits.
std::optional<int32_t> roundedNumber(std::string_view text);

// True when text holds a number at its start (digits after an optional sign and blanks).
bool startsWithNumber(std::string_view text);

// Hexadecimal digits as the runtime reads "&H" + text: empty or bad digits give nothing.
std::optional<int64_t> hexValue(std::string_view text);

// Four upper-case hexadecimal digits with leading zeros (the low 16 bits).
std::string hex4(int value);

// Decimal as the runtime's Str writes it: a leading blank for a number that is not negative.
std::string strNumber(long long value);

// A cell's text becomes part of one line of the instruction list, so it never holds a line break.
// Where cell texts come in (a file read or imported, a text typed in) one with a break is refused
// with these texts, completed by the cell's place.
bool isValidCellText(std::string_view text);
inline constexpr const char* kCellLineBreakEnglish = "A cell text can not hold a line break";
inline constexpr const char* kCellLineBreakKorean = "셀의 문자열에는 줄바꿈 문자를 넣을 수 없습니다.";
// " (column C, row R)", the place that follows those texts.
std::string cellPlace(int column, int row);

std::string trimRight(std::string_view text);
std::string trimLeft(std::string_view text);

} // namespace kq::ladder

namespace kq::ladder {
// UTF-8 text (our Korean literals) in the Korean ANSI code page, for files that hold it;
// characters that do not convert become '?'.
std::string koreanAnsiFromUtf8(std::string_view utf8);
// Reads a text file's lines as the runtime's Line Input does: CR LF, CR or LF end a line.
bool readLines(const std::string& path, std::vector<std::string>& lines);
} // namespace kq::ladder
