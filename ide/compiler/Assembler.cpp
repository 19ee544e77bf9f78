// Pass 3: every intermediate assembly line becomes its opcode and operand bytes as hex text.
#include "ide/compiler/Assembler.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

#include "ide/compiler/NumberText.h"
#include "ide/compiler/OperandTokens.h"
#include "ide/compiler/SourceReader.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"

namespace kq::Compile {

namespace {

std::string byteHex(int value) {
    // The mask comes before the conversion, so any int gives exactly two digits: 5 becomes "05"
    // and -1 becomes "FF".
    return NumberText::zeroFill(NumberText::hex16(static_cast<std::int16_t>(value & 0xFF)), 2);
}

// A 16-bit value as two bytes, low byte first.
std::string wordHex(std::int32_t value) {
    // 0x1234 becomes "3412". Bits above the low 16 are dropped without an error.
    return byteHex(value & 0xFF) + byteHex((value >> 8) & 0xFF);
}

// Characters `from` to `from + count - 1` (1-based) of a token, empty where it is too short.
std::string mid(const std::string& s, std::size_t from, std::size_t count) {
    // The range test comes first because substr throws when the start lies past the end. A count
    // that runs beyond the end is merely cut short, so "w12" asked for two characters from 4 gives
    // an empty string.
    if (from < 1 || from > s.size())
        return {};
    return s.substr(from - 1, count);
}

std::string right(const std::string& s, std::size_t count) {
    return s.size() <= count ? s : s.substr(s.size() - count);
}

int indexOf(const std::string& digits) {
    // Text that starts with digits gives its table index, and a negative value becomes -1.
    // EncodeOperand uses the result as a subscript without testing it; AssembleProgram catches the
    // out_of_range exception for an entry outside its table.
    double v = NumberText::val(digits);
    return v < 0 ? -1 : static_cast<int>(v);
}

std::int16_t lineNoOf(const std::string& line) {
    // The number takes up to five characters from column 8 of the marker. It is capped at 32767
    // because a larger value does not fit the 16-bit LineNo.
    double v = NumberText::val(mid(line, 8, 5));
    return static_cast<std::int16_t>(v > 32767 ? 32767 : v);
}

// Operator mnemonics with a string/number check of 2 or 3 operands.
const std::unordered_map<std::string, int>& checkedOperators() {
    // Keyed by the mnemonic exactly as it stands in the assembly line. "=" is not listed because
    // its check compares other operand slots, so EncodeInstruction handles it separately.
    static const std::unordered_map<std::string, int> ops = {
        {"^", 0xD1},  {"*", 0xD3},  {"/", 0xD4},  {"\\", 0xD5},  {"MOD", 0xD6}, {"+", 0xD7},
        {"-", 0xD8},  {"<<", 0xD9}, {">>", 0xDA}, {"<", 0xDB},   {">", 0xDC},   {"<=", 0xDD},
        {">=", 0xDE}, {"==", 0xDF}, {"<>", 0xE0}, {"AND", 0xE2}, {"XOR", 0xE3}, {"OR", 0xE4}};
    return ops;
}

void setClass(CompilerState& st, int slot, int cls) {
    // With a count of 99 or 255 the operand number can run past 50; classes beyond that are
    // dropped instead of being written outside the slots.
    if (slot >= 0 && slot <= 50)
        st.OperandClasses[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(cls);
}

// The operand list failed: the pair is set for the line.
void missingOperand(CompilerState& st) {
    st.setError("Syntax Error! Operand is missing", "문법에러입니다. 오퍼랜드가 부족합니다.");
}

void invalidOperand(CompilerState& st, const std::string& token) {
    st.setError("Syntax Error! Invalid operand \"" + token + "\"",
                "문법에러입니다. 잘못된 오퍼랜드 \"" + token + "\" 입니다.");
}

bool encodeSubOperands(CompilerState& st, int n) {
    // The nested EncodeOperand call presets slots 1 to 4 and then records the subscripts from slot
    // 1 up. Without this save and restore of the first six slots, the type check of the outer
    // instruction would see the subscripts' classes in place of its own operands.
    std::array<std::uint8_t, 6> saved;
    std::copy_n(st.OperandClasses.begin(), 6, saved.begin());
    bool ok = EncodeOperand(st, n);
    std::copy_n(saved.begin(), 6, st.OperandClasses.begin());
    return ok;
}

} // namespace

std::int16_t OperandTypeByte(const CompilerState& st, int index) {
    // The byte is a sum of separate parts: the low four bits for the data type, then 0x80 or 0x40
    // for the area, 0x20 for a constant and 0x10 for an array. An integer array in a named area
    // other than _PLC gives 0x01 + 0x40 + 0x10 = 0x51. Types not listed in the switch keep 0 in
    // the low bits.
    const NameEntry& e = st.names[index];
    std::int16_t type = 0;
    switch (e.NTTYPE) {
    case kTypeWord:
    case kTypeInteger:
        type = 0x01;
        break;
    case kTypeLong:
        type = 0x03;
        break;
    case kTypeSingle:
        type = 0x07;
        break;
    case kTypeString:
        type = 0x08;
        break;
    default:
        break;
    }
    if (e.NTAREA == "_PLC")
        type += 0x80;
    else if (!e.NTAREA.empty())
        type += 0x40;
    if (e.NTKIND == kKindConstant)
        type += 0x20;
    // The kind is tested too because NTINDEX is not a dimension count for every entry: for a
    // command, EncodeInstruction writes it out as the opcode.
    if (e.NTINDEX > 0 && (e.NTKIND == kKindVariable || e.NTKIND == kKindConstant))
        type += 0x10;
    return type;
}

std::int16_t OperandTypesMismatch(const CompilerState& st, int n) {
    // Only class 5 against any other class is a mismatch, so 3 against 1 passes. With n = 2 the
    // target in slot 1 is compared with slot 2; otherwise slots 2 and 3 are compared and slot 1 is
    // not looked at.
    const auto& c = st.OperandClasses;
    if (n == 2) {
        // Class 99 is set by the "&" operand, which is accepted as a target for any source.
        if (c[1] == 99)
            return 0;
        return ((c[1] == 5) != (c[2] == 5)) ? -1 : 0;
    }
    return ((c[2] == 5) != (c[3] == 5)) ? -1 : 0;
}

bool EncodeOperand(CompilerState& st, int n) {
    // Clears what the previous instruction left behind. It also gives an omitted operand class 3,
    // so the type check of a short form compares against a known value.
    for (int slot = 1; slot <= 4; ++slot)
        setClass(st, slot, 3);
    LineWriter& out = st.objOut;

    for (int i = 1; i <= n; ++i) {
        NextOperandToken(st);
        const std::string token = st.Token;
        // An empty token means the line is used up. With n = 3, two operands are accepted and one
        // is refused; with 99 the list may stop anywhere, and with 255 it is closed by C9.
        if (token.empty()) {
            if (n == 255) {
                out.write("C9");
                return true;
            }
            if (n == 99)
                return true;
            // One operand fewer than counted is the short form of the instruction.
            if (i != n) {
                missingOperand(st);
                return false;
            }
            return true;
        }

        switch (token[0]) {
        case '(':
            if (token.size() > 1 && token[1] == '1')
                out.write("C3");
            else if (token.size() > 1 && token[1] == '2')
                out.write("C4");
            break;
        case '@': {
            const int x = indexOf(right(token, 4));
            // The last four characters are the name table index, so "@0012" means entry 12. The
            // output is the type byte, a length byte for strings only, and the address low byte
            // first.
            const std::int16_t type = OperandTypeByte(st, x);
            const NameEntry& e = st.names[x];
            out.write(byteHex(type));
            if (type & 0x08)
                out.write(byteHex(e.NTLEN - 1));
            out.write(wordHex(e.NTADR));
            setClass(st, i, e.NTTYPE);
            break;
        }
        case '!': {
            // Temporaries have no name entry, so their type bytes are written out directly. They
            // equal the 0x40 area flag plus the codes of OperandTypeByte: 48 for a string, 47 for
            // a single and 43 for a long.
            const TempEntry& t = st.temps[indexOf(right(token, 4))];
            if (t.TempVSTR) {
                out.write("48" + byteHex(t.TempVLEN - 1));
                setClass(st, i, kTypeString);
            } else if (t.F) {
                out.write("47");
                setClass(st, i, kTypeSingle);
            } else {
                out.write("43");
                setClass(st, i, kTypeLong);
            }
            out.write(wordHex(t.TempVadr));
            break;
        }
        case '#': {
            // The index is read from position 2, directly after the "#".
            const int x = indexOf(mid(token, 2, 4));
            const std::int16_t type = OperandTypeByte(st, x);
            const NameEntry& e = st.names[x];
            out.write(byteHex(type));
            if (type & 0x08)
                out.write(byteHex(e.NTLEN - 1));
            out.write(wordHex(e.NTADR));
            // The dimension count is followed by two operands per dimension, the subscript and its
            // factor, in the order Assignment appends them. A two-dimensional element therefore
            // reads four more operands from the line, all of which count as one operand of this
            // instruction.
            out.write(byteHex(e.NTINDEX));
            if (!encodeSubOperands(st, 2 * e.NTINDEX))
                return false;
            setClass(st, i, e.NTTYPE);
            break;
        }
        case 't': {
            const int x = indexOf(mid(token, 2, 4));
            const std::int16_t type = OperandTypeByte(st, x);
            const NameEntry& e = st.names[x];
            out.write(byteHex(type));
            if (type & 0x08)
                out.write(byteHex(e.NTLEN + 1));
            // The name goes out as text in place of an address. The current line is ended first so
            // that the ";" entry stands on a line of its own, and the single subscript follows it.
            out.endLine();
            out.writeLine(";" + st.names.name(x));
            if (!encodeSubOperands(st, 1))
                return false;
            setClass(st, i, e.NTTYPE);
            break;
        }
        case 'b':
            // Literal tokens already hold hex digits, so they are copied and not converted: "b05"
            // gives "2005".
            out.write("20" + mid(token, 2, 2));
            setClass(st, i, kTypeByte);
            break;
        case 'w':
            // The token has its high byte first and the output its low byte first: "w1234" gives
            // "213412".
            out.write("21" + mid(token, 4, 2) + mid(token, 2, 2));
            setClass(st, i, kTypeInteger);
            break;
        case 'l':
        case 'f':
            // Four bytes are reversed in the same way: "l12345678" gives "2378563412". An "f"
            // token differs only in its prefix, 27.
            out.write((token[0] == 'l' ? "23" : "27") + mid(token, 8, 2) + mid(token, 6, 2) +
                      mid(token, 4, 2) + mid(token, 2, 2));
            setClass(st, i, token[0] == 'l' ? kTypeLong : kTypeSingle);
            break;
        case '"': {
            out.write("28");
            // Every byte of the text in the code page, a double-byte character lead byte first.
            for (std::size_t k = 1; k + 1 < token.size(); ++k)
                out.write(byteHex(static_cast<unsigned char>(token[k])));
            out.write("00");
            setClass(st, i, kTypeString);
            break;
        }
        case '_':
            // A label has no address at this point, so its name is written on a separate line
            // after the prefix 22. That line stays open and is ended by whatever is written next
            // or by EncodeInstruction.
            out.write("22");
            out.endLine();
            out.write(";" + token);
            setClass(st, i, kTypeLong);
            break;
        case '$':
            if (token == "$PC")
                out.write("C0");
            else if (token == "$SEG")
                out.write("C1");
            setClass(st, i, kTypeLong);
            break;
        case '&': {
            // This operand spans several tokens: the temporary that gives the base address, then a
            // token that selects the form. The extra tokens are read here so that they do not
            // count as operands of their own.
            const std::int32_t base = st.temps[indexOf(right(token, 4))].TempVadr;
            NextOperandToken(st);
            const std::string sub = st.Token;
            if (!sub.empty() && sub[0] == 'a') {
                // The address itself becomes a 16-bit constant, with the same prefix 21 as a "w"
                // literal.
                out.write("21" + wordHex(base));
            } else if (!sub.empty() && sub[0] == '@') {
                const int v = indexOf(right(sub, 4));
                // The entry's address is used as an offset from the base. Only the low three type
                // bits are kept, so the entry's own area, constant and array flags do not reach
                // the byte.
                out.write(byteHex(0x40 + (OperandTypeByte(st, v) & 7)));
                out.write(wordHex(base + st.names[v].NTADR));
            } else if (!sub.empty() && sub[0] == 'b') {
                const int d = static_cast<int>(NumberText::val(mid(sub, 2, 2)));
                NextOperandToken(st);
                const int k = static_cast<int>(NumberText::val(st.Token));
                // The count less one gives the type code: 1 gives 40, 2 gives 41 and 4 gives 43,
                // the last two being the codes for an integer and a long in the 0x40 area.
                out.write(byteHex(0x40 + (k - 1)));
                out.write(wordHex(base + d));
            }
            setClass(st, i, 99);
            break;
        }
        default: {
            setClass(st, i, kTypeLong);
            const std::int16_t code = GetModifierCode(token);
            if (code < 0) {
                // A word that is no modifier would silently cut the list; refuse the line.
                invalidOperand(st, token);
                return false;
            }
            out.write("C2" + byteHex(code));
            break;
        }
        }
    }
    return true;
}

std::int16_t EncodeInstruction(CompilerState& st) {
    const std::string& line = st.LineText;
    LineWriter& out = st.objOut;
    if (!line.empty() && line[0] == '\'')
        return 0;
    if (line.rfind("<line", 0) == 0) {
        // Remembered for error reports, and the marker is also passed on to the object text so
        // that line positions survive this pass.
        st.LineNo = lineNoOf(line);
        out.writeLine(line);
        return 0;
    }
    if (!line.empty() && line.back() == ':') {
        out.writeLine(line);
        return 0;
    }

    NextOperandToken(st);
    // A copy is needed because EncodeOperand and the token reads below overwrite Token.
    const std::string mnemonic = st.Token;
    bool ok = true;

    if (mnemonic == "TBL") {
        for (;;) {
            NextOperandToken(st);
            const std::string& t = st.Token;
            if (t.empty())
                break;
            // Table data is written bare, without the type prefix that EncodeOperand puts before a
            // literal, but with the same byte reversal: "w1234" gives "3412".
            if (t[0] == 'b')
                out.write(right(t, 2));
            else if (t[0] == 'w')
                out.write(right(t, 2) + mid(t, 2, 2));
            else if (t[0] == 'l')
                out.write(right(t, 2) + mid(t, 6, 2) + mid(t, 4, 2) + mid(t, 2, 2));
        }
    } else if (mnemonic == "STR") {
        // Every byte of the text: constant arrays pad and cut their elements by bytes, so a
        // double-byte character keeps its lead byte. Only a single-byte "\" escapes.
        std::size_t k = static_cast<std::size_t>(st.LinePos - 1);
        while (k < line.size()) {
            const std::size_t len = platform::charLength(line, k);
            if (line[k] == '\\') {
                if (k + 1 < line.size() && line[k + 1] == '0')
                    out.write("00");
                // Steps over the backslash and the whole character after it, so a double-byte
                // character is not split. The text A\0 gives 41 and 00.
                k += 1 + (k + 1 < line.size() ? platform::charLength(line, k + 1) : 0);
                continue;
            }
            for (std::size_t i = 0; i < len; ++i)
                out.write(byteHex(static_cast<unsigned char>(line[k + i])));
            k += len;
        }
    } else if (mnemonic == "SET") {
        out.write("F5");
        ok = EncodeOperand(st, 99);
    } else if (mnemonic == "=") {
        out.write("D0");
        // Target and source are two operands; the third place is for the optional modifier that
        // Assignment puts after the target. EncodeOperand accepts the list without it.
        ok = EncodeOperand(st, 3);
        if (ok && OperandTypesMismatch(st, 2) == -1) {
            st.setError("Type mismatch !", "변수형이 서로 일치하지 않습니다.");
            return -1;
        }
    } else if (auto op = checkedOperators().find(mnemonic); op != checkedOperators().end()) {
        out.write(byteHex(op->second));
        // The count of three also admits a two-operand form, whose slot 3 keeps the preset class 3
        // in the check below.
        ok = EncodeOperand(st, 3);
        if (ok && OperandTypesMismatch(st, 3) == -1) {
            st.setError("Type mismatch !", "변수형이 서로 일치하지 않습니다.");
            return -1;
        }
    } else if (mnemonic == "@" || mnemonic == "&") {
        out.write(mnemonic == "@" ? "E5" : "F9");
        ok = EncodeOperand(st, 3);
    } else if (mnemonic == "CHECK") {
        out.write("F0");
        ok = EncodeOperand(st, 1);
        if (ok) {
            // The two words after the operand are references, not values. Each goes on its own ";"
            // line, and the second is ended by the common endLine below.
            NextOperandToken(st);
            out.endLine();
            out.writeLine(";" + st.Token);
            NextOperandToken(st);
            out.write(";" + st.Token);
        }
    } else if (mnemonic == "GOTO" || mnemonic == "GOSUB") {
        out.writeLine(mnemonic == "GOTO" ? "F1" : "F3");
        NextOperandToken(st);
        out.write(";" + st.Token);
    } else if (mnemonic == "RETURN") {
        out.write("F2");
    } else if (mnemonic == "GOSUBRETURN") {
        out.write("F4");
    } else if (mnemonic == "ON") {
        out.write("F6");
        NextOperandToken(st);
        const int event = static_cast<int>(NumberText::val(st.Token));
        out.writeLine(byteHex(event));
        // Event 7 has an interval between its number and its label. It must be read here, or the
        // label read below would pick up the interval instead. An interval of 100 is written as
        // "0064".
        if (event == 7) {
            NextOperandToken(st);
            const int interval = static_cast<int>(NumberText::val(st.Token));
            out.writeLine(NumberText::zeroFill(NumberText::hex32(interval), 4));
        }
        NextOperandToken(st);
        out.write(";" + st.Token);
    } else if (mnemonic == "USEPIN" || mnemonic == "STRCPY" || mnemonic == "FREEPIN") {
        out.write(mnemonic == "USEPIN" ? "F7" : mnemonic == "STRCPY" ? "F8" : "FA");
        ok = EncodeOperand(st, 2);
    } else {
        // Every other mnemonic is a command from the name table. Its entry supplies both the
        // opcode, in NTINDEX, and the operand count, in NTARGN.
        const int x = FindName(st, mnemonic);
        if (x < 0) {
            st.setError("System Error : Can't compile Command",
                        "System Error : 컴파일 할 수 없는 코멘드입니다. ");
            return -1;
        }
        const std::string& name = st.names.name(x);
        // The usage flags are set only when such a command is encoded, so they are complete only
        // after the whole program has passed through here.
        if (name == "DEBUG")
            st.target.UsesDebug = true;
        if (name == "LADDERSCAN")
            st.target.UsesLadder = true;
        out.write(NumberText::hex16(st.names[x].NTINDEX));
        ok = EncodeOperand(st, st.names[x].NTARGN);
        // These two commands need a further byte, which must follow their operands.
        if (ok && name == "UDELAY")
            out.write("3E");
        if (ok && name == "WAIT")
            out.write("4C");
    }
    if (!ok)
        return -1;
    out.endLine();
    return 0;
}

std::int16_t AssembleProgram(CompilerState& st) {
    const auto asmPath = st.intermediateFile(kIntermediateAsmFile);
    const auto objPath = st.intermediateFile(kHexObjectTextFile);
    if (!st.asmIn.open(asmPath)) {
        st.message("Object File Open Error:" + platform::fromDiskName(asmPath.string()), kCompileErrorTitle);
        st.asmIn.close();
        return -1;
    }
    if (!st.objOut.open(objPath)) {
        st.message("Open Error:" + platform::fromDiskName(objPath.string()), kCompileErrorTitle);
        st.asmIn.close();
        st.objOut.close();
        return -1;
    }

    // The program starts by loading the sizes of the variable and temporary areas.
    const auto sizeHex = [](std::int32_t v) {
        // Swaps the two bytes of a four-digit value: 300 is "012C" and comes out as "2C01". The
        // slicing holds for sizes up to FFFF.
        const std::string h = NumberText::zeroFill(NumberText::hex32(v), 4);
        return h.substr(2, 2) + h.substr(0, 2);
    };
    // Written in the encoding used below: D0 is the "=" opcode, C1 the code of $SEG and 21 the
    // prefix of a 16-bit constant.
    st.objOut.writeLine("D0C121" + sizeHex(st.target.RamNext));
    st.objOut.writeLine("D0C521" + sizeHex(st.target.TempAreaSize));

    st.resetBeforePass3();
    st.LineNo = 1;
    while (!st.asmIn.atEnd()) {
        st.LineText = st.asmIn.readLine();
        st.LinePos = 1;
        // One more than the text length, since LinePos counts from 1 and stands at LineLen + 1 or
        // less while characters remain or the end is being read.
        st.LineLen = static_cast<std::int32_t>(st.LineText.size()) + 1;
        // Starts as a failure so that an exception, which skips the assignment, still reaches the
        // error branch.
        std::int16_t result = -1;
        try {
            result = EncodeInstruction(st);
        } catch (const std::out_of_range&) {
            // An operand naming an entry outside its table.
            invalidOperand(st, st.Token);
        }
        if (result == -1) {
            // LineNo holds the number from the last marker, which was written before its source
            // line was read, hence the added one. The first error ends the pass with both files
            // closed, and the object text keeps what was written up to then.
            st.LineNo = static_cast<std::int16_t>(st.LineNo + 1);
            const std::string number = std::to_string(st.LineNo);
            st.host().gotoLine(st.LineNo);
            st.host().setStatusPanel(3, "Line : " + number);
            st.message(st.errorText() + " At Line " + number, kCompileErrorTitle);
            st.asmIn.close();
            st.objOut.close();
            return -1;
        }
    }
    st.asmIn.close();
    st.objOut.close();
    return 0;
}

} // namespace kq::Compile
