// Reading the fields of an assembly line.
#include "tools/kqsingle/AsmText.h"

namespace kq::assembler {

namespace {

// Directives that may stand in the first column without being taken for a label.
bool isColumnOneDirective(std::string_view word) {
    // EQU, SET and MACRO are absent because they follow a name, and that name is what stands in
    // the first column.
    static const std::string_view kWords[] = {
        "NAME", "MODULE", "END",  "ENDMOD", "RSEG", "ORG",   "COL",   "PAGSIZ", "PAGE", "TITL", "STITL",
        "IF",   "ELSEIF", "ELSE", "ENDIF",  "ENDM", "EXITM", "LOCAL", "DB",     "DW",   "DS",   "EVEN"};
    // This check keeps the copy below inside buf. Table words have at most six letters; the extra
    // room admits longer LST controls such as LSTMAC+.
    if (word.size() > 8) {
        return false;
    }
    char buf[8];
    for (std::size_t i = 0; i < word.size(); ++i) {
        buf[i] = asciiUpper(word[i]);
    }
    const std::string_view up(buf, word.size());
    if (up.substr(0, 3) == "LST") {
        return true;
    }
    for (auto w : kWords) {
        if (w == up) {
            return true;
        }
    }
    return false;
}

} // namespace

// Returns a view into line, so the caller's text must outlive it. A double quote that is never
// closed protects the rest of the line, and any ";" there stays in the code.
std::string_view stripComment(std::string_view line) {
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"') {
            // An apostrophe counts as quoting only if another stands two characters on. A lone one
            // is plain text and cannot hide a later comment.
            quote = c;
        } else if (c == '\'' && i + 2 < line.size() && line[i + 2] == '\'') {
            i += 2; // a character constant such as ';'
        } else if (c == ';') {
            return line.substr(0, i);
        }
    }
    return line;
}

// The views put in out point into text. Blank text gives no operands, but an empty place between
// commas is kept: "a,,b" gives three operands, the middle one empty, so positions stay right.
void splitOperands(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    text = trim(text);
    if (text.empty()) {
        return;
    }
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"') {
            quote = c;
        } else if (c == '\'' && i + 2 < text.size() && text[i + 2] == '\'') {
            i += 2;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Only commas at depth 0 split, so "LOW(a,b),c" gives "LOW(a,b)" and "c".
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    out.push_back(trim(text.substr(start)));
}

bool isOperatorWord(std::string_view w) {
    // BYTE2 and BYTE3 are the longest operators and just fill buf; a longer word cannot match.
    if (w.size() > 5) {
        return false;
    }
    char buf[5];
    for (std::size_t i = 0; i < w.size(); ++i) {
        buf[i] = asciiUpper(w[i]);
    }
    const std::string_view up(buf, w.size());
    for (std::string_view op :
         {"LOW", "HIGH", "LWRD", "HWRD", "BYTE2", "BYTE3", "NOT", "AND", "OR", "XOR", "MOD", "SHL", "SHR"}) {
        if (up == op) {
            return true;
        }
    }
    return false;
}

// The comparison is exact, so the caller must pass the word already in upper case.
bool isDefinitionWord(const std::string& w) {
    return w == std::string_view("EQU") || w == std::string_view("VAR") || w == std::string_view("SET") ||
           w == std::string_view("=") || w == std::string_view("ASSIGN") || w == std::string_view("DEFINE");
}

// Works left to right with one shared position i: label, operation, then the rest as operands. The
// fields are views into code and are valid only as long as that text is.
Fields parseFields(std::string_view code) {
    Fields f;
    std::size_t i = 0;
    auto readWord = [&](bool stopAtColon) {
        const std::size_t start = i;
        // "=" is a word by itself and also ends the word before it, so "X=5" without blanks still
        // gives label "X", operation "=" and operands "5".
        if (i < code.size() && code[i] == '=') {
            return code.substr(i++, 1);
        }
        while (i < code.size() && !isBlank(code[i]) && code[i] != '\r' && !(stopAtColon && code[i] == ':') &&
               code[i] != '=') {
            ++i;
        }
        return code.substr(start, i - start);
    };
    auto skip = [&] {
        while (i < code.size() && (isBlank(code[i]) || code[i] == '\r')) {
            ++i;
        }
    };
    if (!code.empty() && !isBlank(code[0])) {
        std::string_view first = readWord(true);
        const bool colon = i < code.size() && code[i] == ':';
        if (colon) {
            ++i;
        }
        // A colon outranks the directive table: "END:" is a label, while "END" alone is the
        // operation.
        if (!colon && isColumnOneDirective(first)) {
            f.op = first;
            skip();
            f.operands = trim(code.substr(i));
            return f;
        }
        f.label = first;
    }
    skip();
    std::string_view op = readWord(true);
    // Only a line without a first-column label gets here, so "  loop: NOP" gives label "loop" and
    // operation "NOP".
    if (i < code.size() && code[i] == ':' && f.label.empty() && !op.empty()) {
        ++i; // an indented label written with its colon
        f.label = op;
        skip();
        op = readWord(false);
    }
    f.op = op;
    skip();
    f.operands = trim(code.substr(i));
    return f;
}

std::optional<int> parseRegister(std::string_view text) {
    text = trim(text);
    if (text.size() == 2) {
        const char a = (asciiUpper(text[0]));
        const char b = (asciiUpper(text[1]));
        if ((a == 'X' || a == 'Y' || a == 'Z') && (b == 'L' || b == 'H')) {
            // The pointer halves are the top six registers, low half first: XL is 26, YH is 26 + 2
            // + 1 = 29 and ZH is 31.
            return 26 + (a - 'X') * 2 + (b == 'H' ? 1 : 0);
        }
    }
    if (text.size() < 2 || text.size() > 3 || (text[0] != 'R' && text[0] != 'r')) {
        return std::nullopt;
    }
    int n = 0;
    for (std::size_t k = 1; k < text.size(); ++k) {
        if (!isAsciiDigit(text[k])) {
            return std::nullopt;
        }
        n = n * 10 + (text[k] - '0');
    }
    // A leading zero is refused, so "R05" is not a register although "R5" is.
    if (text.size() == 3 && text[1] == '0') {
        return std::nullopt;
    }
    // R32 to R99 are not registers either, which leaves them free as symbol names.
    return n <= 31 ? std::optional<int>(n) : std::nullopt;
}

} // namespace kq::assembler
