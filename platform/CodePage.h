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
// Whether a byte can be the second byte of a double-byte character of the code page. None below
// 0x40 can in any of them (so never CR, LF, TAB, "/"), and in 949 neither 5B to 60 nor 7B to 80
// (so never "\"). A lead byte that is not followed by such a byte is a character of its own, and
// the byte after it keeps its own meaning: this is the one rule by which text is walked, split
// into lines and converted.
bool isTrailByte(int codePage, unsigned char c);

// Length in bytes of the character that starts at pos: 2 for a lead byte followed by a byte that
// can be its second byte, else 1; 0 at or past the end.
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

// Conversion through iconv. A character that does not convert becomes one '?' and the characters
// after it are kept; so does, from UTF-8, a character that the code page does not give back as
// itself (in 932 "¥" would come back as a backslash and "‾" as "~"; the tag characters would
// vanish). Invalid UTF-8 becomes '?' per broken sequence.
std::string toUtf8(std::string_view ansi);
std::string fromUtf8(std::string_view utf8);
std::string toUtf8(int codePage, std::string_view ansi);
std::string fromUtf8(int codePage, std::string_view utf8);

} // namespace kq::platform
