// Text routines of the ladder compiler.
#include "ide/ladder/LadderText.h"

#include "platform/CodePage.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kq::ladder {

namespace {
// Text helpers that split instruction lines into fields, turn comparison symbols into mnemonics,
// read and format numbers, convert Korean text and read files as lines. They keep no state between
// calls and work on bytes. GetField serves CompareMnemonic, and numberValue does the reading for
// roundedNumber. Input that cannot be read gives an empty text, zero, nullopt or false, so callers
// must test for these where the difference matters.
bool isSeparator(char c) {
    return c == ' ' || c == '.' || c == ',';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::string upperAnsi(std::string_view text) {
    return platform::upperAnsi(text);
}

// Fields count from 1: in "MOV D1,D2" field 3 is "D2". A number past the last field gives an empty
// text.
std::string GetField(std::string_view text, int n) {
    if (n <= 0 || text.empty()) {
        return {};
    }
    int field = 1;
    bool fresh = true; // the next character begins a field whatever it is
    std::string out;
    for (char c : text) {
        // A separator that comes first in a field belongs to it, so "A,,B" has the second field
        // ",B" and not an empty one.
        if (!fresh && isSeparator(c)) {
            if (field == n) {
                return out;
            }
            ++field;
            fresh = true;
            continue;
        }
        fresh = false;
        if (field == n) {
            out += c;
        }
    }
    return field == n ? out : std::string();
}

// Replaces the symbol and keeps the rest: ">= D1,5" becomes "GE D1,5". Text that starts with no
// known symbol comes back unchanged.
std::string CompareMnemonic(std::string_view text) {
    static const std::array<std::pair<std::string_view, std::string_view>, 22> kSymbols{{
        {"=", "EQ"},    {"<>", "NE"},   {"><", "NE"},   {"!=", "NE"},   {"=!", "NE"},  {">", "GT"},
        {"<", "LT"},    {">=", "GE"},   {"=>", "GE"},   {"<=", "LE"},   {"=<", "LE"},  {"D=", "DEQ"},
        {"D<>", "DNE"}, {"D><", "DNE"}, {"D!=", "DNE"}, {"D=!", "DNE"}, {"D>", "DGT"}, {"D<", "DLT"},
        {"D>=", "DGE"}, {"D=>", "DGE"}, {"D<=", "DLE"}, {"D=<", "DLE"},
    }};
    std::string first = GetField(text, 1);
    if (first.empty()) {
        return std::string(text);
    }
    for (const auto& [symbol, mnemonic] : kSymbols) {
        // The whole field is compared, so ">" cannot match the start of ">=" and the order of the
        // table does not matter.
        if (first == symbol) {
            return std::string(mnemonic) + std::string(text.substr(symbol.size()));
        }
    }
    return std::string(text);
}

// Counts bytes, so a Korean character in code page 949 counts as two.
int32_t AnsiLength(std::string_view text) {
    return static_cast<int32_t>(text.size());
}

int32_t BytesToWord(uint8_t low, uint8_t high) {
    return high * 256 + low;
}

// Reads the number at the start and ignores what follows: "12abc" gives 12. Without a digit the
// result is 0, the same as for a real zero; startsWithNumber tells the two apart.
double numberValue(std::string_view text) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
    };
    skipBlanks();
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        number += text[i++];
    }
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits) {
        return 0.0;
    }
    // D is accepted as an exponent mark as well, but strtod does not know it, so it is rewritten
    // as "e": "1D3" gives 1000. A mark without digits is dropped, and "25E" stays 25.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            exponent += text[j++];
        }
        bool expDigits = false;
        while (j < text.size() && isDigit(text[j])) {
            exponent += text[j++];
            expDigits = true;
        }
        if (expDigits) {
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

std::optional<int32_t> roundedNumber(std::string_view text) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    double v = std::nearbyint(numberValue(text));
    // The range is tested before the cast, which would be undefined for a value that does not fit,
    // such as the infinity that "1E999" gives.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
        return std::nullopt;
    }
    return static_cast<int32_t>(v);
}

bool startsWithNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    // A point counts only with a digit behind it: ".5" is a number, "." is not.
    return i < text.size() &&
           (isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1])));
}

// The whole text must be hex digits; one other character, even a blank, gives nullopt.
std::optional<int64_t> hexValue(std::string_view text) {
    if (text.empty() || text.size() > 16) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // Tested before the multiplication, so that value * 16 + 15 still fits. "8000000000000000"
        // is refused at its last digit.
        if (value > (INT64_MAX >> 4)) {
            return std::nullopt;
        }
        value = value * 16 + d;
    }
    return value;
}

// Keeps the low 16 bits: 10 gives "000A" and -1 gives "FFFF".
std::string hex4(int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return buffer;
}

// A blank takes the place of the minus sign, so 5 gives " 5" and -5 gives "-5".
std::string strNumber(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string trimRight(std::string_view text) {
    // Removes blanks only; a tab stays, here and in trimLeft.
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    return std::string(text.substr(0, end));
}

std::string trimLeft(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') {
        ++start;
    }
    return std::string(text.substr(start));
}

} // namespace kq::ladder

#include <fstream>
#include <iconv.h>
#include <iterator>

namespace kq::ladder {

bool isValidCellText(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

std::string cellPlace(int column, int row) {
    return " (column " + std::to_string(column) + ", row " + std::to_string(row) + ")";
}

std::string koreanAnsiFromUtf8(std::string_view utf8) {
    iconv_t cd = iconv_open("CP949", "UTF-8");
    // Without the converter the UTF-8 bytes are returned as they are.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::string(utf8);
    }
    std::string out;
    std::string in(utf8);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means that the buffer is full; the next turn goes on with an empty one. Other
        // errors consume at least one byte below, so the loop always ends.
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Skip one undecodable character (its UTF-8 lead byte and continuation bytes).
            out += '?';
            do {
                ++inPtr;
                --inLeft;
            } while (inLeft > 0 && (static_cast<unsigned char>(*inPtr) & 0xC0) == 0x80);
        }
    }
    iconv_close(cd);
    return out;
}

// CR LF, a single CR and a single LF each end one line, so "A\r\n\nB" gives "A", an empty line and
// "B". If the file cannot be opened, the caller's lines stay as they were.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lines.clear();
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no line end; a file that ends with one gets no extra empty line.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return true;
}

} // namespace kq::ladder
