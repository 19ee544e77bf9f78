// The framework's text, string-list and map helpers, and the special-folder lookup. Texts are
// byte strings in the ANSI code page; case folding never touches a trail byte.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kq {

using StringArray = std::vector<std::string>;
using StringMap = std::map<std::string, std::string>;
// A set of names, used as an include or exclude filter; a null filter means no filtering.
using NameSet = std::set<std::string>;

// Text.
int FxFind(bool noCase, const std::string& text, const std::string& sub, int start);
int FxFindNoCase(const std::string& text, const std::string& sub, int start);
bool FxStartsWith(const std::string& text, const std::string& prefix, bool noCase = false,
                  int* prefixLength = nullptr);
bool FxEndsWith(const std::string& text, const std::string& suffix, bool noCase = false);
std::string FxRepeatText(const std::string& text, int n);
// White space removed at both ends.
std::string FxTrimText(const std::string& text);
// Leading white space, a sign, then decimal digits up to the first other character, as the C
// library's atoi reads them (0 when there are none); an over-long number wraps in 32 bits.
int FxAtoi(const std::string& text);
std::string FxReverseText(const std::string& text);
int FxHexToInt(const std::string& text);
// Value of one hexadecimal digit in either case; -1 for any other character.
int FxHexDigit(char c);
std::string FxHexToText(const std::string& hex);

// Lists and maps. Outputs are emptied first unless an append flag says otherwise.
void FxSplitByChar(const std::string& text, StringArray& out, char separator, bool skipEmpty = false,
                   const char* emptyText = nullptr);
void FxSplitByString(StringArray& out, const std::string& text, const std::string& separator,
                     bool skipEmpty = false, bool noCase = false);
void FxJoinStrings(const StringArray& items, std::string& out, char separator,
                   const char* emptyText = nullptr);
std::string FxJoinStringsToText(char separator, const StringArray& items, const char* emptyText = nullptr);
void FxSplitToNameSet(const std::string& text, NameSet& set, const std::string& separator,
                      bool skipEmpty = false, bool append = false);
void FxMapKeysToArray(const NameSet& set, StringArray& out);
void FxCopyStringMap(StringMap& target, const StringMap& source);
void FxParsePairs(const std::string& text, StringMap& out, char pairSeparator, char itemSeparator,
                  bool trim = false, bool swap = false, bool lowerKey = false, bool lowerValue = false,
                  const std::string& defaultKey = {}, bool append = false);
void FxFormatMap(const StringMap& map, std::string& out, char assign, char separator);

// Paths: the path without its last component and the separator before it ("\" or "/"); trailing
// separators are no component.
std::string FxGetParentFolder(const std::string& path);
// The same for a name held in a code page, read by characters: the second byte of a double-byte
// character may be the byte of "\" and parts nothing. (A disk name, UTF-8, needs no such care.)
std::string FxGetParentFolder(int codePage, const std::string& path);

// Shell special folders, by the identifiers the libraries pass. Linux places: the roaming and the
// local application-data folders are our application-data folder; personal is $HOME.
enum : int { kCsidlPersonal = 0x05, kCsidlAppData = 0x1A, kCsidlLocalAppData = 0x1C };
// Empty when the folder is unknown here.
std::string FxGetSpecialFolderPath(int folder);

} // namespace kq
