// Constant arrays: tables of values in program memory beside the code, read by index.
#include "ide/compiler/ConstArray.h"

#include <bit>
#include <cmath>
#include <optional>

#include "ide/compiler/ExpressionTokens.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"
#include "ide/compiler/StatementOperands.h"
#include "platform/CodePage.h"

namespace kq::Compile {

namespace {

// Running data size of a whole-number table at which it no longer fits.
constexpr std::int32_t kMaxTableBytes = 65536;

std::int16_t dataSyntax(CompilerState& st) {
    return Fail(st, "Syntax Error in Const Array Data", "상수배열 선언문안에 문자열 표현이 잘못되었습니다.");
}

// One byte as an operand of two hex digits and a separating space: 5 becomes "b05 ".
std::string byteOperand(unsigned char b) {
    return "b" + NumberText::zeroFill(NumberText::hex16(b), 2) + " ";
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool hasPrefix(const std::string& t, const char* p) {
    return t.rfind(p, 0) == 0;
}

// The next token of the list; an empty line end or a comment moves on to the next source line.
bool nextListToken(CompilerState& st) {
    // The end of the source is tested before another line is read, so a list without its ")" ends
    // with false instead of looping on.
    NextToken(st);
    while (st.Token.empty() || st.Token == "'") {
        if (st.sourceFile.atEnd())
            return false;
        ReadSourceLine(st);
        NextToken(st);
    }
    return true;
}

// The bytes of a quoted text up to its closing quote (or the line end); LinePos moves behind it.
// With `limit` set, the text keeps at most that many bytes and never half a double-byte character.
std::string quotedBytes(CompilerState& st, std::optional<std::size_t> limit = std::nullopt) {
    std::string text;
    bool full = false;
    // LinePos counts from 1 and k from 0.
    std::size_t k = static_cast<std::size_t>(st.LinePos - 1);
    while (k < st.LineText.size() && st.LineText[k] != '"') {
        // A step of at least one byte keeps the loop moving; a double-byte character is taken
        // whole, so its second byte is not tested as a quote.
        const std::size_t len = std::max<std::size_t>(1, platform::charLength(st.LineText, k));
        // Once a character does not fit, nothing later is added, even if it is shorter. With a
        // limit of 3 and 2 bytes kept, a double-byte character sets full and the text stays at 2
        // bytes. The loop still runs on to find the closing quote.
        if (limit && text.size() + len > *limit)
            full = true;
        if (!full)
            text.append(st.LineText, k, len);
        k += len;
    }
    // With the quote at k = 7, its position is 8 in LinePos terms and reading goes on at 9.
    // Without a quote, LinePos ends one past the line.
    st.LinePos = static_cast<std::int32_t>(k < st.LineText.size() ? k + 2 : k + 1);
    return text;
}

// Value of a whole-number element; nothing when the token holds no value.
std::optional<std::int64_t> wholeNumber(const CompilerState& st, const std::string& token) {
    std::string t = token;
    // Prefixed literals must be caught first: "$" and "&" would be taken for the start of a name
    // below, and "0X" for a decimal number.
    if (hasPrefix(t, "$") || hasPrefix(t, "0X") || hasPrefix(t, "&H") || hasPrefix(t, "&B") ||
        hasPrefix(t, "0B"))
        return ParseNumberLiteral(t);
    std::string text = token;
    // A named constant stands for its value.
    if (!text.empty() && (text[0] < '0' || text[0] > '9') && text[0] != '-' && text[0] != '+') {
        const int entry = FindName(st, token);
        // An NTINDEX other than 0 marks a constant table, which has no single value to stand for.
        if (entry < 0 || st.names[entry].NTKIND != kKindConstant || st.names[entry].NTINDEX != 0)
            return std::nullopt;
        text = st.names[entry].NTVALUE;
        std::string literal = text;
        if (hasPrefix(literal, "&H") || hasPrefix(literal, "0X") || hasPrefix(literal, "$") ||
            hasPrefix(literal, "&B") || hasPrefix(literal, "0B"))
            return ParseNumberLiteral(literal);
        // A constant that holds text is refused here instead of being read as a number.
        if (!NumericToken(text))
            return std::nullopt;
    }
    // Halves round away from zero, so 2.5 becomes 3.
    const double value = std::round(NumberText::val(text));
    // The range covers signed and unsigned 32-bit values together, which is why the result is 64
    // bits wide; the narrower limits of BYTE and WORD are left to the caller.
    if (value < -2147483648.0 || value > 4294967295.0)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

} // namespace

// Reads the type, the name and the bracketed list, collects the elements in one data line and
// writes it between a label with the table's name and an end label. The NameTable entry is
// appended last, so an error in the list leaves no entry behind, and the table's own name is not
// yet known while its elements are read.
std::int16_t CompileConstArray(CompilerState& st) {
    const std::string type = st.Token;
    // BYTE is what remains when no other type word matches; ConstStatement calls this for the six
    // type words alone.
    std::uint8_t ntType = kTypeByte;
    std::int16_t ntLen = 1;
    if (type == "WORD") {
        ntType = kTypeWord;
        ntLen = 2;
    } else if (type == "INTEGER") {
        ntType = kTypeInteger;
        ntLen = 2;
    } else if (type == "LONG") {
        ntType = kTypeLong;
        ntLen = 4;
    } else if (type == "SINGLE") {
        ntType = kTypeSingle;
        ntLen = 4;
    } else if (type == "STRING") {
        ntType = kTypeString;
        NextToken(st);
        if (st.Token != "*")
            return Fail(st, "Expected String Max Size. Ex: CONST STRING * 12 ConstName = ...",
                        "상수배열 선언이 잘못되었습니다. 문자열의 최대크기를 지정해 주어야 합니다.");
        NextToken(st);
        const double n = NumberText::val(st.Token);
        if (!(n >= 1 && n <= 255))
            return Fail(st, "Wrong String Max Size. 1~255",
                        "상수배열 선언이 잘못되었습니다. 문자열의 크기는 1~255 사이 값이어야 합니다.");
        ntLen = static_cast<std::int16_t>(n);
    }

    NextToken(st);
    const std::string name = st.Token;
    const std::string spelling = st.TokenSpelling;
    if (IsBadNameStart(name))
        return Fail(st, "Invalid Constant Name !",
                    "상수명이 잘못되었습니다.영문자로 시작되는 이름을 사용하세요!");
    if (IsNotKeyword(name) == 0)
        return FailReservedWord(st, name);
    if (FindName(st, name) >= 0)
        return Fail(st, "Duplicate Name !", "중복된 명칭입니다. 다른이름을 사용하세요!");

    NextToken(st);
    if (st.Token != "=")
        return Fail(st, "Syntax Error on CONST Array",
                    "문법에러 : = 기호를 찾을 수 없습니다. 올바른 예 : CONST BYTE A1 = (123,123)");
    NextToken(st);
    if (st.Token != "(")
        return Fail(st, "Syntax Error on CONST Array",
                    "문법에러 : 괄호를 찾을 수 없습니다. 올바른 예 : CONST BYTE A1 = (123,123)");

    // The counter makes the end label unique: the third table jumps to _ConstArrayEnd3.
    st.ConstArrayCounter = static_cast<std::int16_t>(st.ConstArrayCounter + 1);
    const std::string k = NumberText::decimal(st.ConstArrayCounter);
    // The data lies in the path of the code, so the program has to jump over it.
    WriteAsm(st, "GOTO _ConstArrayEnd" + k);
    WriteAsm(st, name + ":");
    std::string data = ntType == kTypeString ? "STR " : "TBL ";

    std::int32_t running = 0;
    for (;;) {
        if (!nextListToken(st))
            return Fail(st, "Syntax Error on CONST Array : Can not find )",
                        "문법에러 : 상수배열의 닫는 괄호를 찾을 수 없습니다.");
        const std::string token = st.Token;
        if (ntType == kTypeString) {
            // The quote arrives as a token of its own, with LinePos at the first byte of the text,
            // where quotedBytes starts.
            if (token != "\"")
                return dataSyntax(st);
            // Each element is exactly n bytes and its 0: cut or padded by bytes, whole characters only.
            std::string text = quotedBytes(st, static_cast<std::size_t>(ntLen));
            // The limit given to quotedBytes keeps text.size() at or below ntLen, so the
            // subtraction cannot wrap. With STRING * 5, "AB" gets three spaces; the 0 is written
            // as a backslash and a digit.
            text.append(static_cast<std::size_t>(ntLen) - text.size(), ' ');
            data += text + "\\0";
        } else if (ntType == kTypeSingle) {
            // A SINGLE comes as three tokens: 1.5 is "1", "." and "5". An element without a point
            // is therefore refused, and so is one whose first token starts with a minus.
            NextToken(st);
            if (st.Token != "." || token.empty() || token[0] == '-')
                return dataSyntax(st);
            NextToken(st);
            const float value = ParseSingle(token + "." + st.Token);
            // The bits are kept as they are, not converted to a whole number: 1.5 has the pattern
            // 3FC00000, written as four bytes from ExtractByte 0 to 3.
            const std::int32_t pattern = std::bit_cast<std::int32_t>(value);
            data += "l";
            for (int n = 0; n < 4; ++n)
                data += NumberText::zeroFill(NumberText::hex16(ExtractByte(pattern, n)), 2);
            data += " ";
        } else if (token == "\"") {
            // Quoted text in a whole-number table becomes one byte operand for each of its bytes,
            // so "AB" gives b41 and b42.
            for (unsigned char b : quotedBytes(st))
                data += byteOperand(b);
        } else {
            const auto value = wholeNumber(st, token);
            if (!value)
                return FailInvalidConstant(st, token);
            // Narrowing keeps the low 32 bits, so 4294967295 and -1 give the same pattern in a
            // LONG table.
            const std::string hex = NumberText::hex32(static_cast<std::int32_t>(*value));
            if (ntLen == 1) {
                // Judged by the value itself: a hex text read back as signed would pass 65535 or -1.
                if (*value < 0 || *value > 255)
                    return Fail(st, "Const Array Data Oversize ! Must be 0~255",
                                "사이즈를 초과한 데이터가 있습니다. 0~255사이의 숫자를 써주세요");
                data += "b" + NumberText::zeroFill(hex, 2) + " ";
            } else if (ntLen == 2) {
                // Negative INTEGER values keep their 16-bit pattern; nothing may lose its high bits.
                if (*value < -32768 || *value > 65535)
                    return Fail(st, "Const Array Data Oversize ! Must be 0~65535",
                                "사이즈를 초과한 데이터가 있습니다. 0~65535사이의 숫자를 써주세요");
                data += "w" + NumberText::zeroFill(hex, 4) + " ";
            } else {
                data += "l" + NumberText::zeroFill(hex, 8) + " ";
            }
        }

        NextToken(st);
        if (st.Token == ")")
            break;
        if (st.Token != ",")
            return Fail(st, "Expected Comma !", "코머를 찾을 수 없습니다.");
        if (ntType != kTypeString && ntType != kTypeSingle) {
            // The sum grows at the comma, before the next element is read. A LONG table of 16384
            // numbers has 16383 commas and reaches 65532; one more comma makes 65536 and is
            // refused.
            running += ntLen;
            if (running >= kMaxTableBytes)
                return Fail(st, "Out of size : ", "Const Array의 사이즈가 너무 큽니다. :", name);
        }
    }
    WriteAsm(st, data);
    WriteAsm(st, "_ConstArrayEnd" + k + ":");

    // append leaves the other columns as an earlier compile left them, so the ones used for a
    // constant are set here. A full table leaves this function by the TableFull exception, not by
    // -1.
    const int slot = st.names.append(name);
    NameEntry& e = st.names[slot];
    e.NTSPELLING = spelling;
    e.NTAREA.clear();
    e.NTKIND = kKindConstant;
    // This 1 tells a table from a single constant, which ConstStatement enters with 0.
    e.NTINDEX = 1;
    e.NTTYPE = ntType;
    e.NTLEN = ntLen;
    e.NTADR = 0;
    e.NTUSED = false;
    e.NTVALUE.clear();
    return 0;
}

} // namespace kq::Compile
