// Byte-string, path and file helpers of the preprocessor.
#include "editor/preprocessor/PreprocText.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kq::edt {

namespace fs = std::filesystem;

// Trims, compares, numbers and joins byte strings, and resolves, reads and writes files for the
// preprocessor. The functions keep no state between calls, so they have no required order. A run
// takes the library text in through readTextFile, numbers its records through formatPaddedNumber
// and sends the finished result out through writeTextFile. Failures come back as false or an empty
// string rather than as messages, and the caller chooses the error record.
bool isTrimSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string trimLeft(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && isTrimSpace(text[b]))
        ++b;
    return std::string(text.substr(b));
}

std::string trimRight(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && isTrimSpace(text[e - 1]))
        --e;
    return std::string(text.substr(0, e));
}

std::string trimBoth(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    // The end is trimmed first and then bounds the loop from the front, so a text of white space
    // alone leaves e at 0 and gives an empty string.
    while (e > 0 && isTrimSpace(text[e - 1]))
        --e;
    while (b < e && isTrimSpace(text[b]))
        ++b;
    return std::string(text.substr(b, e - b));
}

static char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerText(int codePage, std::string_view text) {
    return platform::lowerAnsi(codePage, text);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return prefix.size() <= text.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string formatPaddedNumber(long long value, int width) {
    std::string digits = std::to_string(value);
    if (width < 0)
        return digits;
    // The ten zeros limit the width to ten more than the number of digits. Value 1 at width 6
    // gives "000001", while 123 at width 2 gives "23": the leading digits are dropped without
    // notice.
    std::string padded = "0000000000" + digits;
    return padded.substr(padded.size() - static_cast<std::size_t>(width));
}

std::string joinStrings(const std::vector<std::string>& items, std::string_view separator) {
    std::size_t total = 0;
    for (const auto& item : items)
        total += item.size() + separator.size();
    std::string out;
    out.reserve(total);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The test is on the index, not on what has been written, so empty items still get their
        // separators.
        if (i > 0)
            out += separator;
        out += items[i];
    }
    return out;
}

bool isIdentifierChar(unsigned char c, bool first) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
        return true;
    return !first && c >= '0' && c <= '9';
}

bool isPreprocIdentifier(std::string_view text) {
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!isIdentifierChar(static_cast<unsigned char>(text[i]), i == 0))
            return false;
    return true;
}

bool isDecimalDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The characters are not checked here, so the caller must know they are digits. On false, value
// keeps what it held before.
bool decimalValue(std::string_view digits, long& value) {
    long long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        // Testing after every digit keeps v small enough that the next multiplication cannot
        // overflow, however long the text is. 2147483647 passes; 2147483648 fails at its last
        // digit.
        if (v > INT32_MAX)
            return false;
    }
    value = static_cast<long>(v);
    return true;
}

std::string parentFolder(std::string_view path) {
    const std::size_t at = path.find_last_of('/');
    if (at == std::string_view::npos)
        return std::string();
    if (at == 0)
        return "/"; // the parent of a name in the root is the root itself
    return std::string(path.substr(0, at));
}

bool fileExists(const std::string& path) {
    if (path.empty())
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode))
        return true;
    return ::access(path.c_str(), R_OK) == 0;
}

std::string fullPath(const std::string& path) {
    if (path.empty())
        return std::string();
    std::error_code ec;
    // A relative path is taken from the current working directory. The normal form then resolves
    // "." and ".." in the text alone, so the file need not exist and symbolic links are not
    // followed.
    const fs::path full = fs::absolute(fs::path(path), ec);
    if (ec)
        return std::string();
    std::string text = full.lexically_normal().string();
    // PATH_MAX counts the closing NUL, so a text of exactly that length is already too long.
    if (text.size() >= PATH_MAX)
        return std::string();
    return text;
}

bool readTextFile(const std::string& path, std::string& text) {
    text.clear();
    std::string bytes;
    if (!platform::readFile(path, bytes))
        return false;
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    text = std::move(bytes);
    return true;
}

bool writeTextFile(const std::string& path, const std::string& text) {
    if (path.empty())
        return false;
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        // Folders that already exist are no error. Those created here remain even if the write
        // after them fails.
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return false;
    }
    return platform::writeFileAtomic(target, text);
}

} // namespace kq::edt
