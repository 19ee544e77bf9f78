// Text, string-list and map helpers of the framework.
#include "framework/FxStrings.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kq {

// Text helpers that work on byte strings and keep no state between calls: searching, trimming,
// number reading, splitting, joining, key and value lists, and folder paths. The decimal and
// hexadecimal readers share one digit loop, which asks the function below whether a character is a
// digit. The splitters feed the name-set and pair parsers, which then apply their own rules for
// empty fields. Case-insensitive work folds copies through the platform layer and compares the
// bytes of those. Text without digits reads as 0, and a search that fails gives -1.
int FxHexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

// A fixed set of six characters, independent of the locale; a byte of 0x80 or above is never white
// space, so double-byte text is not cut at a lead byte.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// For text that is all white space b reaches e in the first loop, the second does not run, and the
// result is empty.
std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Leading white space and a sign, then digits of the radix up to the first other character.
// Wraps in 32 bits, so only the low bits of an over-long number survive.
std::uint32_t parseDigits(const std::string& s, int radix) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    bool negative = false;
    // One sign at most is taken: "+-5" stops at the second sign and reads as 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::uint32_t v = 0;
    // The radix test ends the number as well as the -1 of a non-digit: with radix 10 an "a" has
    // the value 10 and stops the loop.
    for (; i < s.size() && FxHexDigit(s[i]) >= 0 && FxHexDigit(s[i]) < radix; ++i)
        v = v * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(FxHexDigit(s[i]));
    // Negation stays in unsigned arithmetic, where wrapping is defined: "-1" becomes 0xFFFFFFFF,
    // which FxAtoi turns back into -1.
    return negative ? 0u - v : v;
}

std::uint32_t parseHex(const std::string& s) {
    return parseDigits(s, 16);
}

} // namespace

std::string FxTrimText(const std::string& text) {
    return trimmed(text);
}

int FxAtoi(const std::string& text) {
    return static_cast<int>(parseDigits(text, 10));
}

int FxFind(bool noCase, const std::string& text, const std::string& sub, int start) {
    if (noCase)
        return FxFindNoCase(text, sub, start);
    // The test for a negative start must come before the conversion to an unsigned size. A start
    // equal to the length is allowed, so an empty sub is found at the very end.
    if (start < 0 || static_cast<std::size_t>(start) > text.size())
        return -1;
    const auto pos = text.find(sub, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int FxFindNoCase(const std::string& text, const std::string& sub, int start) {
    // Lower-casing keeps every byte where it was, so positions carry over to the given text.
    return FxFind(false, platform::lowerAnsi(text), platform::lowerAnsi(sub), start);
}

// prefixLength is set before the comparison, so the caller gets the length of the prefix even when
// the answer is false.
bool FxStartsWith(const std::string& text, const std::string& prefix, bool noCase, int* prefixLength) {
    if (prefixLength)
        *prefixLength = static_cast<int>(prefix.size());
    if (text.size() < prefix.size())
        return false;
    const std::string head = text.substr(0, prefix.size());
    return noCase ? platform::lowerAnsi(head) == platform::lowerAnsi(prefix) : head == prefix;
}

bool FxEndsWith(const std::string& text, const std::string& suffix, bool noCase) {
    if (text.size() < suffix.size())
        return false;
    const std::string tail = text.substr(text.size() - suffix.size());
    return noCase ? platform::lowerAnsi(tail) == platform::lowerAnsi(suffix) : tail == suffix;
}

std::string FxRepeatText(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

std::string FxReverseText(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

// Drops each "0x" wherever it stands, then reads the last four digits and those before them apart
// and puts them together as two 16-bit halves: "0x12345678" gives low 0x5678 and high 0x1234,
// hence 0x12345678. Only a lower-case "x" is taken out; an "X" stays in the text and ends the
// digits there.
int FxHexToInt(const std::string& text) {
    std::string t;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '0' && i + 1 < text.size() && text[i + 1] == 'x') {
            ++i;
            continue;
        }
        t += text[i];
    }
    if (t.size() <= 4)
        return static_cast<int>(parseHex(t));
    const std::uint32_t low = parseHex(t.substr(t.size() - 4));
    const std::uint32_t high = parseHex(t.substr(0, t.size() - 4));
    return static_cast<int>((high << 16) | low);
}

// Turns each pair of digits into one byte, "4142" into "AB". An odd length gives an empty text.
std::string FxHexToText(const std::string& hex) {
    if (hex.size() % 2 != 0)
        return {};
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const char c = static_cast<char>(FxHexToInt(hex.substr(i, 2)) & 0xFF);
        // A zero byte voids the whole result, not just the rest. A pair that does not begin with a
        // hexadecimal digit also reads as zero and ends here.
        if (c == 0)
            return {};
        out += c;
    }
    return out;
}

// An empty text yields no fields at all, yet a separator at the end yields one more empty field:
// "a," gives "a" and "". FxParsePairs counts on this to see "key=" as two fields.
void FxSplitByChar(const std::string& text, StringArray& out, char separator, bool skipEmpty,
                   const char* emptyText) {
    out.clear();
    if (text.empty())
        return;
    std::size_t p = 0;
    while (true) {
        const std::size_t q = text.find(separator, p);
        const std::string field = text.substr(p, q == std::string::npos ? std::string::npos : q - p);
        if (!field.empty())
            out.push_back(field);
        else if (!skipEmpty)
            out.push_back(emptyText ? emptyText : "");
        if (q == std::string::npos)
            break;
        p = q + 1;
    }
}

void FxSplitByString(StringArray& out, const std::string& text, const std::string& separator, bool skipEmpty,
                     bool noCase) {
    out.clear();
    std::size_t p = 0;
    // An empty separator would be found at every position without moving on; it splits nothing.
    while (!separator.empty()) {
        // With noCase the whole text is folded again for each separator found, so long lists cost
        // more that way.
        const int q = FxFind(noCase, text, separator, static_cast<int>(p));
        if (q < 0)
            break;
        const std::string field = text.substr(p, static_cast<std::size_t>(q) - p);
        if (!(field.empty() && skipEmpty))
            out.push_back(field);
        p = static_cast<std::size_t>(q) + separator.size();
    }
    const std::string rest = text.substr(std::min(p, text.size()));
    // The empty rest after a final separator is kept as a field unless skipEmpty is set, so "a,b,"
    // gives three. When nothing was split off before it, the text itself was empty and the list
    // stays empty.
    if (rest.empty() && (skipEmpty || out.empty()))
        return;
    out.push_back(rest);
}

// The separator goes between items only. An empty item still takes its place, as emptyText or as
// nothing, so positions survive a later split by the same character.
void FxJoinStrings(const StringArray& items, std::string& out, char separator, const char* emptyText) {
    out.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].empty())
            out += items[i];
        else if (emptyText)
            out += emptyText;
        if (i + 1 < items.size())
            out += separator;
    }
}

std::string FxJoinStringsToText(char separator, const StringArray& items, const char* emptyText) {
    std::string out;
    FxJoinStrings(items, out, separator, emptyText);
    return out;
}

void FxSplitToNameSet(const std::string& text, NameSet& set, const std::string& separator, bool skipEmpty,
                      bool append) {
    if (!append)
        set.clear();
    StringArray items;
    // Splits with empty fields kept and filters them below. An empty text gives no items, so it
    // adds no empty name even when skipEmpty is off.
    FxSplitByString(items, text, separator, false, false);
    for (const auto& item : items)
        if (!(item.empty() && skipEmpty))
            set.insert(item);
}

// The names come out in the set's order, ascending by bytes, and replace what the array held.
void FxMapKeysToArray(const NameSet& set, StringArray& out) {
    out.assign(set.begin(), set.end());
}

void FxCopyStringMap(StringMap& target, const StringMap& source) {
    target = source;
}

// Cuts the text into items and each item into fields; exactly two fields make a pair, so "a=1;b=2"
// gives a to 1 and b to 2. Without a default key any other item is passed over, among them the
// empty one after a closing separator. When a key occurs twice the later entry wins.
void FxParsePairs(const std::string& text, StringMap& out, char pairSeparator, char itemSeparator, bool trim,
                  bool swap, bool lowerKey, bool lowerValue, const std::string& defaultKey, bool append) {
    if (!append)
        out.clear();
    StringArray items;
    FxSplitByChar(text, items, itemSeparator, false, "");
    for (const auto& item : items) {
        StringArray fields;
        FxSplitByChar(item, fields, pairSeparator, false, "");
        std::string key, value;
        if (fields.size() == 2) {
            key = fields[0];
            value = fields[1];
        } else if (defaultKey.empty()) {
            continue;
        } else if (fields.size() == 1) {
            key = defaultKey;
            // An item without a pair separator is taken whole as the value of the default key.
            value = item;
        }
        // An empty item or one with several pair separators and a default key: an entry with an
        // empty key and value, as callers of well-formed lists never see.
        if (lowerKey)
            key = platform::lowerAnsi(key);
        if (lowerValue)
            value = platform::lowerAnsi(value);
        if (trim) {
            key = trimmed(key);
            value = trimmed(value);
        }
        // Swapping comes last, so lowerKey still acts on the text left of the pair separator,
        // which then becomes the value.
        if (swap)
            out[value] = key;
        else
            out[key] = value;
    }
}

void FxFormatMap(const StringMap& map, std::string& out, char assign, char separator) {
    out.clear();
    for (const auto& [key, value] : map) {
        out += key;
        out += assign;
        out += value;
        out += separator;
    }
    // Each entry was followed by a separator, so one is taken off the end; a separator that closes
    // the last value itself remains.
    if (!out.empty() && out.back() == separator)
        out.pop_back();
}

std::string FxGetParentFolder(const std::string& path) {
    // Byte by byte: in a single-byte code page, and in UTF-8, no character holds the byte of "\".
    return FxGetParentFolder(1252, path);
}

// Remembers the latest separator and fixes it as the end of the parent only once another component
// begins after it. For "/a/b/" the end moves to 0 at "a" and to 2 at "b", while the last separator
// has nothing after it, so the result is "/a". A bare name, or one directly under the root, gives
// an empty text.
std::string FxGetParentFolder(int codePage, const std::string& path) {
    // A folder's own trailing separators do not make it its own parent.
    std::size_t lastSeparator = std::string::npos, parentEnd = std::string::npos;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t len = platform::charLength(codePage, path, i);
        if (len == 1 && (path[i] == '/' || path[i] == '\\'))
            lastSeparator = i;
        else if (lastSeparator != std::string::npos)
            parentEnd = lastSeparator; // a component follows this separator
        i += len;
    }
    return parentEnd == std::string::npos ? std::string() : path.substr(0, parentEnd);
}

// An exception from the folder lookup ends here as an empty text, the same answer as for an
// unknown identifier or an unset HOME.
std::string FxGetSpecialFolderPath(int folder) {
    try {
        switch (folder) {
        case kCsidlAppData:
        case kCsidlLocalAppData:
            return platform::appDataDir().string();
        case kCsidlPersonal:
            if (const char* home = std::getenv("HOME"))
                return home;
            return {};
        default:
            return {};
        }
    } catch (...) {
        return {};
    }
}

} // namespace kq
