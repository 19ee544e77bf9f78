// Logical lines of the preprocessed program and the statement tokenizer.
#include "ide/compiler/SourceReader.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ide/compiler/NumberText.h"
#include "platform/CodePage.h"

namespace kq::Compile {

namespace {

// Columns 4 to 9 of a record hold the line number in its own file. Numbers above what the
// 16-bit line state holds are kept at its maximum rather than overflowing.
std::int16_t recordLineNo(const std::string& record) {
    double v = record.size() > 3 ? NumberText::val(record.substr(3, 6)) : 0.0;
    if (v > 32767.0)
        return 32767;
    if (v < 0.0)
        return 0;
    return static_cast<std::int16_t>(v);
}

// The text starts behind the nine characters of the prefix. A record with no more than those is a
// blank line.
std::string recordText(const std::string& record) {
    return record.size() > 9 ? record.substr(9) : std::string();
}

// These characters are tokens on their own and also end the word before them. A character that is
// not listed stays inside a word: "&HFF" and "A-1" are one token each, while "1.5" comes as three.
bool isTokenPunctuation(char c) {
    switch (c) {
    case '.':
    case '=':
    case '\'':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '+':
    case '/':
    case ',':
    case ':':
    case '*':
    case '^':
    case '~':
    case ';':
    case '"':
        return true;
    default:
        return false;
    }
}

} // namespace

void ReadSourceLine(CompilerState& st) {
    std::string line = st.sourceFile.readLine();
    // One empty or "%" record is passed over; the record after it is taken as it stands.
    if (line.empty() || line[0] == '%')
        line = st.sourceFile.readLine();

    st.LineNo = recordLineNo(line);
    st.LineFileNumber = line.size() >= 3 ? line.substr(1, 2) : std::string();
    // Only "00" marks the main program. A record too short for a file number has an empty one and
    // counts as text from another file.
    st.LineFromOtherFile = st.LineFileNumber != "00";
    std::string text = recordText(line);

    for (;;) {
        // Blanks behind the underscore are trimmed first, so they do not hide a continuation.
        std::string trimmed = NumberText::rightTrim(text);
        if (trimmed.empty() || trimmed.back() != '_')
            break;
        // Blanks in front of the underscore stay, while leading blanks of the next record are
        // dropped. "A = 1 + _" followed by "   2" becomes "A = 1 + 2".
        text = trimmed.substr(0, trimmed.size() - 1);
        // A continuation on the last line of the file ends the logical line there.
        if (st.sourceFile.atEnd())
            break;
        std::string next = st.sourceFile.readLine();
        // The number moves on with each joined record, so an error in a continued line is reported
        // at its last record. The file number stays that of the first.
        st.LineNo = recordLineNo(next);
        text += NumberText::leftTrim(recordText(next));
    }

    st.LineText = NumberText::rightTrim(text);
    st.LinePos = 1;
    // LineLen is the 1-based position just behind the text, 4 for "END", and LinePos >= LineLen
    // means that the line is used up. Code that changes LineText has to set LineLen again.
    st.LineLen = static_cast<std::int32_t>(st.LineText.size()) + 1;
}

// Skips blanks, then takes either one punctuation character or a run of other characters. For
// "A,1" three calls give "A", "," and "1". At the end of the line the token is empty.
void NextToken(CompilerState& st) {
    std::string token;
    bool collecting = false;
    const std::string& text = st.LineText;
    for (;;) {
        std::size_t at = static_cast<std::size_t>(st.LinePos - 1);
        // A position outside the text reads as a blank, so calls past the end are harmless and
        // give the empty token, though LinePos still moves on by one.
        bool pastEnd = st.LinePos < 1 || at >= text.size();
        char c = pastEnd ? ' ' : text[at];
        // A multi-byte character is taken whole. Its later bytes can have the value of a
        // punctuation character and would otherwise split the word.
        std::size_t len = pastEnd ? 1 : platform::charLength(text, at);
        st.LinePos += static_cast<std::int32_t>(len);

        if (c == ' ' || c == '\t') {
            if (collecting)
                break;
        } else if (c == '\r') {
            if (collecting) {
                // LinePos is already behind the CR; this also steps over the character that
                // follows it.
                ++st.LinePos;
                break;
            }
        } else if (isTokenPunctuation(c) && len == 1) {
            if (collecting) {
                // Puts the punctuation character back, so that the next call returns it as a token
                // of its own.
                --st.LinePos;
            } else {
                token = c;
            }
            break;
        } else {
            token.append(text, at, len);
            collecting = true;
        }
        if (st.LinePos >= st.LineLen)
            break;
    }
    // The source spelling is kept for the lists shown to the user; comparisons use the upper-case
    // Token.
    st.TokenSpelling = token;
    st.Token = NumberText::upper(token);
}

void PeekToken(CompilerState& st) {
    // Only the position is restored. Token and TokenSpelling hold the peeked token afterwards, and
    // the token that was current before is lost.
    std::int32_t saved = st.LinePos;
    NextToken(st);
    st.LinePos = saved;
}

std::int16_t IsBadNameStart(const std::string& name) {
    if (name.empty())
        return -1;
    // The unsigned type keeps bytes above 127 from turning negative, so names that begin with such
    // a byte pass. Digits lie below "A" and fail.
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    return c < 'A' ? -1 : 0;
}

std::int16_t IsNotKeyword(const std::string& word) {
    static const std::unordered_set<std::string_view> reserved = {
        "IF",    "THEN",  "ELSEIF", "ELSE",    "FUNCTION", "SUB",    "END",  "AS",
        "EXIT",  "BYTE",  "WORD",   "INTEGER", "SINGLE",   "STRING", "GOTO", "FOR",
        "NEXT",  "TO",    "STEP",   "SELECT",  "CASE",     "DO",     "LOOP", "WHILE",
        "UNTIL", "GOSUB", "RETURN", "DIM",     "CONST",    "ALIAS",  "VAR",  "CON"};
    return reserved.count(word) ? 0 : -1;
}

std::int16_t GetModifierCode(const std::string& word) {
    // The table is built once, at the first call. Bits take 0 to 31, nibbles 32 to 39, bytes 40 to
    // 43 and words 44 and 45, so NIB3 is 35. The LOW words share the code of the lowest part of
    // their size.
    static const std::unordered_map<std::string, std::int16_t> codes = [] {
        std::unordered_map<std::string, std::int16_t> m;
        for (int i = 0; i < 32; ++i)
            m["BIT" + std::to_string(i)] = static_cast<std::int16_t>(i);
        for (int i = 0; i < 8; ++i)
            m["NIB" + std::to_string(i)] = static_cast<std::int16_t>(32 + i);
        for (int i = 0; i < 4; ++i)
            m["BYTE" + std::to_string(i)] = static_cast<std::int16_t>(40 + i);
        m["WORD0"] = 44;
        m["WORD1"] = 45;
        m["LOWBIT"] = 0;
        m["LOWNIB"] = 32;
        m["LOWBYTE"] = 40;
        m["LOWWORD"] = 44;
        return m;
    }();
    std::string head = word.substr(0, 3);
    if (head != "WOR" && head != "BYT" && head != "NIB" && head != "BIT" && head != "LOW")
        return -1;
    auto it = codes.find(word);
    return it == codes.end() ? -1 : it->second;
}

std::int16_t FindName(const CompilerState& st, const std::string& name) {
    return static_cast<std::int16_t>(st.names.find(name));
}

} // namespace kq::Compile
