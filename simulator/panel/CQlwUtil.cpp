// The engine's text, random, path, file and INI helpers.
#include "simulator/panel/CQlwUtil.h"

#include "framework/FxFormatPaddedNumber.h"
#include "framework/FxSystemUtil.h"
#include "platform/Profile.h"
#include "platform/WholeFile.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace kq {

// Piece n starts just after the n-th separator. For "a;" index 1 succeeds with an empty piece,
// while index 2 fails, so only the result tells an empty piece from a missing one. The field is
// cleared first and so must not be the same string as the text.
bool CQlwTextUtil::FxGetField(const std::string& text, int index, char separator, std::string& field) {
    field.clear();
    if (index < 0)
        return false;
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos)
            return false;
        start = at + 1;
    }
    const std::size_t end = text.find(separator, start);
    field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

int CQlwTextUtil::FxCountChar(const std::string& text, char c) {
    int n = 0;
    for (char b : text)
        n += b == c ? 1 : 0;
    return n;
}

// Both arrays grow together, so equal indexes belong together. Order and duplicate keys are kept;
// "=x" gives an empty key and "a=" an empty value. Each field is looked up from the start of the
// text, so the cost grows quadratically with long lists.
void CQlwTextUtil::FxSplitPairs(const std::string& text, StringArray& keys, StringArray& values, char pair,
                                char list) {
    keys.clear();
    values.clear();
    const int fields = FxCountChar(text, list) + 1;
    for (int i = 0; i < fields; ++i) {
        std::string field;
        FxGetField(text, i, list, field);
        if (field.empty() || field.find(pair) == std::string::npos)
            continue;
        std::string key;
        std::string value;
        FxGetField(field, 0, pair, key);
        FxGetField(field, 1, pair, value);
        keys.push_back(key);
        values.push_back(value);
    }
}

// "name=5" cut at "=" becomes "name" and returns 4. An empty part is found at 0 and so empties the
// text.
int CQlwTextUtil::FxCutAt(std::string& text, const std::string& part) {
    const std::size_t at = text.find(part);
    if (at == std::string::npos)
        return -1;
    text.resize(at);
    return static_cast<int>(at);
}

void CQlwTextUtil::FxJoinTexts(const StringArray& items, std::string& out, const std::string& separator,
                               const char* emptyReplacement) {
    out.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator depends on the index, not on the content, so empty items keep their place:
        // "a", "" and "b" joined by "," without a replacement give "a,,b".
        if (i > 0)
            out += separator;
        if (!items[i].empty())
            out += items[i];
        else if (emptyReplacement)
            out += emptyReplacement;
    }
}

void CQlwTextUtil::FxBytesToHexSep(const unsigned char* bytes, int count, std::string& out,
                                   const std::string& separator) {
    out.clear();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += separator;
        out += kq::FxFormatPaddedNumber(bytes[i], 16, 2);
    }
}

// Width -1 means no padding. Otherwise the last width digits of the zero-padded magnitude are
// kept, so a narrow width cuts leading digits: 12345 at width 3 gives "345". The sign is set aside
// first and not counted: -42 at width 5 gives "-00042".
std::string CQlwTextUtil::FxFormatPaddedNumber(int value, int radix, int width) {
    const std::string digits = kq::FxFormatPaddedNumber(value, radix, -1);
    if (width == -1)
        return digits;
    const bool negative = !digits.empty() && digits[0] == '-';
    const std::string magnitude = negative ? digits.substr(1) : digits;
    const std::string padded = std::string(10, '0') + magnitude;
    const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
    // A width beyond the padded length takes it whole: 42 at width 15 yields twelve characters.
    const std::string kept = w >= padded.size() ? padded : padded.substr(padded.size() - w);
    return negative ? "-" + kept : kept;
}

std::string CQlwTextUtil::FxHexColorText(unsigned value) {
    // The mask drops everything above 24 bits, which keeps the cast to int non-negative and the
    // result at six digits.
    return "&H" + kq::FxFormatPaddedNumber(static_cast<int>(value & 0xFFFFFF), 16, 6);
}

std::string CQlwTextUtil::FxRandomHexColorText(const PanelRand& rand) {
    unsigned value = 0;
    // One draw per byte, the first ending up highest: draws of 1, 2 and 3 give "&H010203".
    for (int i = 0; i < 3; ++i)
        value = value << 8 | (static_cast<unsigned>(rand()) & 0xFF);
    return FxHexColorText(value);
}

int CQlwTextUtil::FxRandomBelow(const PanelRand& rand, int n) {
    // A draw of 16384 with n = 10 gives 5, and 32767 gives 9. A source returning more than 32767
    // would break the upper bound.
    return static_cast<int>(static_cast<double>(rand()) / 32768.0 * n);
}

std::string CQlwTextUtil::FxRandomText(const PanelRand& rand, int length, bool digitsOnly) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        // With digits only, the short circuit skips this choosing draw, so a character uses one
        // draw instead of two. Changing that would change the texts a repeatable source produces.
        if (digitsOnly || FxRandomBelow(rand, 10) > 4)
            text += static_cast<char>('0' + FxRandomBelow(rand, 10));
        else
            text += static_cast<char>('A' + FxRandomBelow(rand, 26));
    }
    return text;
}

std::string CQlwFileUtil::FxFileNameOfPath(const std::string& path) {
    const std::size_t at = path.rfind('\\');
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string CQlwFileUtil::FxSplitFileName(const std::string& path, bool titleWanted) {
    // The folder is removed first so that a dot in a folder name is not taken for the extension's.
    // "a.b.txt" splits into "a.b" and "txt"; without a dot even the title is empty.
    const std::string name = FxFileNameOfPath(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    return titleWanted ? name.substr(0, dot) : name.substr(dot + 1);
}

bool CQlwFileUtil::FxHasExtension(const std::string& path, const std::string& extension) {
    const std::string own = FxSplitFileName(path, false);
    // The extension is passed without its dot. Equal sizes are required because the search alone
    // would also accept "txtx" for "txt".
    return own.size() == extension.size() && FxFindNoCase(own, extension, 0) == 0;
}

bool CQlwFileUtil::FxReadFileText(const std::string& path, std::string& text, bool replaceZero,
                                  char replacement) {
    text.clear();
    if (!platform::readFile(path, text))
        return false;
    const std::size_t zero = text.find('\0');
    if (zero == std::string::npos)
        return true;
    if (!replaceZero) {
        text.resize(zero);
        return true;
    }
    for (char& c : text)
        if (c == '\0')
            c = replacement;
    return true;
}

bool CQlwFileUtil::FxWriteWholeFile(const std::string& path, const std::string& text) {
    return platform::writeFileAtomic(path, text);
}

bool CQlwFileUtil::FxWriteLinesFile(const StringArray& lines, const std::string& path) {
    std::string text;
    // Line ends go between lines only, so the last line has none and an empty list writes an empty
    // file.
    CQlwTextUtil::FxJoinTexts(lines, text, "\r\n", nullptr);
    return FxWriteWholeFile(path, text);
}

bool CQlwFileUtil::FxIsReadOnlyFile(const std::string& path, bool answerWhenMissing) {
    if (!FxFileExists(path))
        return answerWhenMissing;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return answerWhenMissing;
    // Looks at the permission bits of owner, group and others, not at what this process may do:
    // mode 0444 counts as read-only, 0644 does not.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string CQlwFileUtil::FxGetIniString(const std::string& file, const std::string& section,
                                         const std::string& key, const std::string& defaultValue) {
    if (!FxFileExists(file))
        return defaultValue;
    const std::string value = platform::getPrivateProfileString(section, key, defaultValue, 2000, file);
    // An empty result does not tell a missing key from an empty one, so both are written. A
    // missing file has already returned above, so this does not create one.
    if (value.empty() && defaultValue.empty()) {
        platform::writePrivateProfileString(section, key, "", file);
        return {};
    }
    return value;
}

} // namespace kq
