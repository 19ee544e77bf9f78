// Byte-string helpers of the preprocessor: trimming, case-blind tests, numbering, paths and files.
// Texts are bytes of an ANSI code page; case folding touches ASCII letters only and never the
// trail byte of a double-byte character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kq::edt {

// The white space that trimming removes: space, tab, LF, VT, FF, CR.
bool isTrimSpace(char c);
std::string trimBoth(std::string_view text);
std::string trimRight(std::string_view text);
std::string trimLeft(std::string_view text);

// ASCII lower case, double-byte aware for the given code page.
std::string lowerText(int codePage, std::string_view text);
// ASCII letters compare equal in either case; every other byte must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// The value's decimal digits, zero-filled to `width` and cut to its last `width` characters.
std::string formatPaddedNumber(long long value, int width);

std::string joinStrings(const std::vector<std::string>& items, std::string_view separator);

// Identifier characters: an ASCII letter or "_" first, later also an ASCII digit.
bool isIdentifierChar(unsigned char c, bool first);
bool isPreprocIdentifier(std::string_view text);
// Every character a decimal digit; true for the empty text.
bool isDecimalDigits(std::string_view text);
// The value of a digit string when it fits a 32-bit signed integer (the empty text is 0).
bool decimalValue(std::string_view digits, long& value);

// The path without its last component and the separator before it.
std::string parentFolder(std::string_view path);
// False for the empty text; true for an existing folder or a file that opens for reading.
bool fileExists(const std::string& path);
// Absolute, lexically normal form of a path; empty when none can be formed or it is too long.
std::string fullPath(const std::string& path);
// Whole file; the text ends at the first NUL byte. False (empty text) when it cannot be read.
bool readTextFile(const std::string& path, std::string& text);
// Creates the missing folders, then replaces the file in one step so that a failed write leaves
// whatever was there before.
bool writeTextFile(const std::string& path, const std::string& text);

} // namespace kq::edt
