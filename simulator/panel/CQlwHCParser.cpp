// The byte-by-byte state machine of the panel command parser.
#include "simulator/panel/CQlwHCParser.h"

#include "platform/CodePage.h"

#include <cstdlib>

namespace kq {

namespace {

bool isBlank(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
bool isAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
int hexDigit(unsigned char c) {
    if (isAsciiDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A pair read as hexadecimal up to its first non-digit: "4G" is 4, "G4" is 0.
int pairValue(unsigned char first, unsigned char second) {
    const int a = hexDigit(first);
    if (a < 0)
        return 0;
    const int b = hexDigit(second);
    return b < 0 ? a : a * 16 + b;
}

// Writes one to four bytes by the size of the code: 0x20AC becomes E2 82 AC. It does not check for
// surrogates; the caller has already paired or replaced them.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 little-endian bytes to UTF-8, ending at the first zero unit as a wide C string does; a
// last odd byte is a unit of its own (high byte 0), a lone surrogate becomes "?".
std::string utf16leToUtf8(std::string bytes) {
    std::string out;
    if (bytes.size() % 2 != 0)
        bytes += '\0';
    const std::size_t units = bytes.size() / 2;
    // The bytes go through unsigned char because a plain char may be signed, and 0xAC would then
    // spread its sign over the high byte of the unit.
    auto unitAt = [&bytes](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[2 * i])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned u = unitAt(i);
        if (u == 0)
            break;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) <= 0xDFFF) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i skips the second half.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += '?';
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

} // namespace

std::string CQlwHCParam::Describe() const {
    const char* kind = kind_ == kBraced ? "Braced" : kind_ == kNaked ? "Naked" : "Feeble";
    return std::string(kind) + "[" + text_ + "]";
}

// "U::41004200" gives the bytes 41 00 42 00 and so "AB". The prefix alone, with nothing after it,
// stays as plain text.
std::string HCTokenToText(const std::string& token) {
    if (token.size() <= 3 || !(token[0] == 'U' || token[0] == 'u') || token[1] != ':' || token[2] != ':')
        return token;
    std::string bytes;
    int pending = -1; // the first character of a pair, while the second is awaited
    for (std::size_t i = 3; i < token.size(); ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        // Any letter takes a place in a pair, even one that is no hexadecimal digit, so a wrong
        // letter changes a value but does not shift the pairs after it.
        if (isAsciiLetter(c) || isAsciiDigit(c)) {
            if (pending < 0) {
                pending = c;
            } else {
                bytes += static_cast<char>(pairValue(static_cast<unsigned char>(pending), c) & 0xFF);
                pending = -1;
            }
        } else if (c == ' ' || c == ',') {
            // A blank or comma between pairs is skipped, but inside a pair it ends the text:
            // "U::4100 4 2" gives only "A". Other characters are passed over even inside a pair,
            // and a single character left at the end is dropped.
            if (pending >= 0)
                break;
        }
    }
    return platform::fromUtf8(utf16leToUtf8(bytes));
}

// Leaves the raw copy alone, so the bytes of an ended or abandoned command can still be read until
// the next name starts or a quiet gap clears them.
void CQlwHCParser::HCPInitialize() {
    name_.clear();
    token_.clear();
    checksum_ = 0;
    state_ = kIdle;
    RemoveAllParams();
}

// The byte after the 1024th abandons the whole command. The parser is then idle, so callers need
// not look at the result, but a letter in the rest of the long token starts a new name.
bool CQlwHCParser::appendToken(unsigned char c) {
    if (static_cast<int>(token_.size()) >= kMaxTokenBytes) {
        HCPInitialize();
        return false;
    }
    token_ += static_cast<char>(c);
    return true;
}

void CQlwHCParser::endCommand(int execute) {
    AsHCPFinish(1, execute);
}

// The token is emptied before the command ends, because endCommand runs the command and the parser
// must hold no leftover text by then.
void CQlwHCParser::finishParam(int kind, unsigned char c, int execute) {
    AddParam(kind, HCTokenToText(token_));
    token_.clear();
    if (IsCommandTerminator(static_cast<char>(c)))
        endCommand(execute);
    else
        state_ = kBetween;
}

bool CQlwHCParser::THCParseMBCS(unsigned char c, int execute) {
    // Blanks are left out while the sum is 0, so line breaks between commands do not count. The
    // sum keeps eight bits: 0xF0 + 0x20 gives 0x10.
    if (checksum_ != 0 || !isBlank(c))
        checksum_ = (checksum_ + c) & 0xFF;

    raw_.AppendByte(c);
    if (raw_.GetCount() > kRawBufferBytes)
        raw_.Remove(raw_.GetCount() - kRawBufferBytes, nullptr);

    const std::int64_t now = clock_.monotonicMs();
    // The first byte ever has no earlier tick to compare with, hence anyByteYet_. After a gap the
    // byte still goes through the switch below in the idle state, so it can begin a new name.
    if (anyByteYet_ && now - lastByteTick_ >= kGapResetMs) {
        HCPInitialize();
        raw_.Clear();
    }
    anyByteYet_ = true;
    lastByteTick_ = now;

    switch (state_) {
    case kIdle:
        // Everything before a letter or underscore is ignored. The raw copy restarts here so that
        // it begins with the name and holds no noise from between commands.
        if (isAsciiLetter(c) || c == '_') {
            name_.assign(1, static_cast<char>(c));
            raw_.Clear();
            raw_.AppendByte(c);
            state_ = kName;
        }
        break;
    case kName:
        if (c == ' ') {
            state_ = kBetween;
        } else if (IsCommandTerminator(static_cast<char>(c))) {
            token_.clear();
            endCommand(execute);
        } else if (isAsciiLetter(c) || isAsciiDigit(c) || c == '_') {
            // A 33rd character abandons the command; the name is never cut short, which could make
            // it match another command.
            if (static_cast<int>(name_.size()) < kMaxNameLength)
                name_ += static_cast<char>(c);
            else
                HCPInitialize();
        } else if (c == '\t' || c == '\n' || c == '\r') {
            // a line break inside a name does not end it
        } else {
            HCPInitialize();
        }
        break;
    case kBetween:
        if (c == '\'') {
            token_.clear();
            state_ = kString;
        } else if (isAsciiDigit(c) || c == '$' || c == '&' || c == '#' || c == '-') {
            token_.assign(1, static_cast<char>(c));
            state_ = kToken;
        } else if (c == ',') {
            // The comma after a parameter was already used up by finishParam, so one seen here
            // marks an empty place: "1,,3;" gives Naked 1, Feeble, Naked 3. A comma right before
            // the terminator adds nothing.
            AddParam(CQlwHCParam::kFeeble, "");
            token_.clear();
        } else if (IsCommandTerminator(static_cast<char>(c))) {
            token_.clear();
            endCommand(execute);
        } else if (!isBlank(c)) {
            HCPInitialize();
        }
        break;
    case kToken:
        if (c == ',' || IsCommandTerminator(static_cast<char>(c))) {
            if (token_.empty())
                return false;
            finishParam(CQlwHCParam::kNaked, c, execute);
        } else {
            // Blanks and line breaks are kept as part of a bare token, so "10 ;" yields "10 " with
            // its blank.
            appendToken(c);
        }
        break;
    case kString:
        // There is no escape for a quote, while ";", "/" and "," are ordinary text here and do not
        // end the command.
        if (c == '\'')
            state_ = kAfterString;
        else
            appendToken(c);
        break;
    case kAfterString:
        if (c == ',' || IsCommandTerminator(static_cast<char>(c)))
            finishParam(CQlwHCParam::kBraced, c, execute);
        else if (!isBlank(c))
            HCPInitialize();
        break;
    default:
        HCPInitialize();
        break;
    }
    return true;
}

// Built from the parsed parameters, so it must be called before HCPInitialize removes them.
// "1,,3;" gives "Naked[1]/Feeble[]/Naked[3]".
std::string CQlwHCParser::GetRawCommandText() const {
    std::string out;
    for (int i = 0; i < GetParamCount(); ++i) {
        if (i > 0)
            out += '/';
        out += GetParam(i).Describe();
    }
    return out;
}

} // namespace kq
