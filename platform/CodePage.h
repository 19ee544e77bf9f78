// The ANSI code page: which one is in force, its lead bytes, and conversion to and from UTF-8.
// Text inside the system stays bytes of this code page; UTF-8 appears only where text meets Qt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kq::platform {

// 949 (Korean), 932 (Japanese), 936 (Simplified Chinese), 950 (Traditional Chinese) or 1252.
// Chosen from KQ_CODEPAGE when set, else from the locale (LC_ALL, LC_CTYPE, LANG), unless
// setAnsiCodePage() named one (the settings do that). The environment is read once, at the
// first call.
int ansiCodePage();
void setAnsiCodePage(int codePage); // 0 returns to the environment's choice
// The choice of KQ_CODEPAGE and the locale alone, as they are now, ignoring setAnsiCodePage().
int codePageFromEnvironment();
// The iconv name of a code page ("CP949", ...; "CP1252" for any other number).
const char* iconvName(int codePage);

// Lead-byte test of a double-byte code page; always false for 1252.
bool isLeadByte(int codePage, unsigned char c);
inline bool isLeadByte(unsigned char c) {
    return isLeadByte(ansiCodePage(), c);
}

// Length in bytes of the character that starts at pos (1 or 2; 1 for a lead byte at the very end;
// 0 at or past the end).
std::size_t charLength(std::string_view text, std::size_t pos);
// Number of characters: a double-byte character counts as one.
std::size_t charCount(std::string_view text);
// Byte offset of the character with index `chars` (clamped to the end).
std::size_t byteOffsetOfChar(std::string_view text, std::size_t chars);
// The same for a given code page rather than the one in force.
std::size_t charLength(int codePage, std::string_view text, std::size_t pos);
std::size_t charCount(int codePage, std::string_view text);
std::size_t byteOffsetOfChar(int codePage, std::string_view text, std::size_t chars);

// ASCII upper and lower case that never touches the trail byte of a double-byte character.
std::string upperAnsi(std::string_view text);
std::string lowerAnsi(std::string_view text);
std::string upperAnsi(int codePage, std::string_view text);
std::string lowerAnsi(int codePage, std::string_view text);

// Conversion through iconv; bytes that do not convert become '?'.
std::string toUtf8(std::string_view ansi);
std::string fromUtf8(std::string_view utf8);
std::string toUtf8(int codePage, std::string_view ansi);
std::string fromUtf8(int codePage, std::string_view utf8);

} // namespace kq::platform
