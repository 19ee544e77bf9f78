// Pass 2: the instruction tokenizer and the check and rewrite of each instruction line.
#include "ide/ladder/LadderCompile.h"

#include "ide/ladder/LadderText.h"

#include <algorithm>
#include <initializer_list>

namespace kq::ladder {

namespace {

// Checks instruction lines one at a time and writes them, partly rewritten, to the output list.
// CheckInstructionLine drives the work: NextListToken moves ListReadPos through InstructionLine
// and leaves each token in ListToken, helpers test operands, mark used relays and note monitor
// data in the grid cell at CellRow and CellColumn, and writeList appends the text. The caller must
// set the line, the read position and the cell first, as nothing here resets them. A refusal
// travels up as -1, and by then part of a line may already be written.
const char* const kCrLf = "\r\n";
const std::string kSyntaxK = "문법에러입니다. 예) TON T1,25";
const std::string kPointerE = "Can not use Pointer here!";
const std::string kPointerK = "이곳에서는 포인터를 지정할 수 없습니다.";

// Characters that end a word and form a token of their own. '#' is not among them, so a pointer
// such as #D5 arrives as one token with its mark in front.
bool isTokenChar(char c) {
    switch (c) {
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
    case '"':
    case ':':
    case '*':
    case '^':
    case '~':
    case ';':
        return true;
    default:
        return false;
    }
}

bool oneOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

// Upper case is enough because the text tested here comes from ListToken, which is already
// upper-cased.
bool isHexDigitUpper(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Leading hexadecimal digits, as "&H" + text reads; nothing when they exceed 63 bits.
std::optional<int64_t> leadingHex(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isHexDigitUpper(text[n])) {
        ++n;
    }
    // No digits at all count as 0, whereas an empty result is kept for a number that is too large.
    if (n == 0) {
        return 0;
    }
    return hexValue(text.substr(0, n));
}

} // namespace

// Reads one token from ListReadPos: "TON T1,25" yields TON, T1, the comma and 25 in turn.
// ListTokenStart keeps where the token began, so a caller can copy the original text from there.
// At the end of the line the token is empty.
void LadderCompile::NextListToken() {
    const std::string& line = InstructionLine;
    std::size_t i = ListReadPos;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
        ++i;
    }
    ListTokenStart = i;
    std::string token;
    if (i < line.size() && isTokenChar(line[i])) {
        token = line[i++];
    } else {
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t') {
                // One blank after a word is consumed with it, but a separator is left in place for
                // the next call.
                ++i;
                break;
            }
            if (isTokenChar(c)) {
                break;
            }
            token += c;
            ++i;
        }
    }
    ListReadPos = i;
    // Only the token is upper-cased; InstructionLine keeps its spelling until a branch converts
    // it.
    ListToken = upperAnsi(token);
}

std::string LadderCompile::restOfLine() const {
    return ListReadPos < InstructionLine.size() ? InstructionLine.substr(ListReadPos) : std::string();
}

void LadderCompile::writeList(const std::string& text) {
    klout2_ << text;
}

// Flags relay n of an area as used. False means an unknown area letter or a number outside that
// area's table, and callers turn it into their range message, so this doubles as the range check.
bool LadderCompile::markUsage(char area, int n) {
    auto mark = [n](auto& flags) {
        if (n < 0 || static_cast<std::size_t>(n) >= flags.size()) {
            return false;
        }
        flags[static_cast<std::size_t>(n)] = -1;
        return true;
    };
    switch (area) {
    case 'P':
        return mark(usage_.P);
    case 'M':
        return mark(usage_.M);
    case 'F':
        return mark(usage_.F);
    case 'K':
        return mark(usage_.K);
    case 'T':
        return mark(usage_.T);
    case 'C':
        return mark(usage_.C);
    case 'S':
        return mark(usage_.S);
    case 'D':
        return mark(usage_.D);
    default:
        return false;
    }
}

void LadderCompile::setMonitor(int address, int bit, int area) {
    // A negative row means there is no cell to note anything in. The grid test must come before
    // at(), which is given the indices directly.
    if (CellRow < 0 || !LadderGrid::inGrid(CellRow, CellColumn)) {
        return;
    }
    LadderCell& here = grid_.at(CellRow, CellColumn);
    here.Address = static_cast<int16_t>(address);
    here.Bit = static_cast<int16_t>(bit);
    here.Area = static_cast<int16_t>(area);
}

// Changes the address alone and leaves the cell's bit and area as they were.
void LadderCompile::setMonitorAddress(int address) {
    if (CellRow >= 0 && LadderGrid::inGrid(CellRow, CellColumn)) {
        grid_.at(CellRow, CellColumn).Address = static_cast<int16_t>(address);
    }
}

void LadderCompile::setMonitorArea(int area) {
    if (CellRow >= 0 && LadderGrid::inGrid(CellRow, CellColumn)) {
        grid_.at(CellRow, CellColumn).Area = static_cast<int16_t>(area);
    }
}

// Hands out the next X bit from one pool shared by DF, DFN, TMON and TAMON; saveBuffer only
// selects the message. With XBitCount at 13 the text is "X1,5" and the count becomes 14. The limit
// is tested after counting, so exactly XBitLimit bits can be given out, and x is filled even on
// failure.
int16_t LadderCompile::takeXBit(std::string& x, bool saveBuffer) {
    x = "X" + std::to_string(XBitCount / 8) + "," + std::to_string(XBitCount % 8);
    XBitCount += 1;
    if (XBitCount > XBitLimit) {
        return saveBuffer
                   ? failHere("Out of number for Save Buffer",
                              "상태저장버퍼의 사용갯수가 허용치를 초과하였습니다. ")
                   : failHere("Out of number for DF, DFN", "DF, DFN의 사용갯수가 허용치를 초과하였습니다. ");
    }
    return 0;
}

// Refuses an operand marked as a pointer by a leading '#'. An empty operand passes and is left to
// other checks.
int16_t LadderCompile::notPointer(const std::string& operand) {
    if (!operand.empty() && operand[0] == '#') {
        return failHere(kPointerE, kPointerK);
    }
    return 0;
}

// Timer ('T') or counter ('C') operand in ListToken; RSTCNT does not look at its second character.
int16_t LadderCompile::checkTimerOperand(char letter, bool digitCheck) {
    // The pointer test comes first, so #T1 gets the pointer message instead of the one about a
    // wrong timer number.
    if (notPointer(ListToken) == -1) {
        return -1;
    }
    if (ListToken.empty() || ListToken[0] != letter) {
        return letter == 'T' ? failHere("Invalid number on Timer", "타이머번호 지정이 잘못되었습니다.")
                             : failHere("Wrong counter number", "카운터번호 지정이 잘못되었습니다.");
    }
    if (ListToken.size() < 2) {
        return failHere("Invalid Operand !", "잘못된 형식의 릴레이표현 입니다.");
    }
    // Looks at the first character after the letter only; the number as a whole is tested later,
    // when the caller marks it as used.
    if (digitCheck && !isHexDigitUpper(ListToken[1])) {
        return failHere("Invalid Operand !", "릴레이표현에 알 수 없는 문자가 포함되어 있습니다.");
    }
    return 0;
}

// Checks the size of a constant operand. Anything not starting with a digit, such as a register,
// passes untouched. Constants may be written with a trailing H, a leading 0X or in decimal:
// 7FFEFFFFH equals 2147418111 and passes, 7FFF0000H is one more and is refused.
int16_t LadderCompile::doubleWordConstant(const std::string& operand) {
    if (operand.empty() || operand[0] < '0' || operand[0] > '9') {
        return 0;
    }
    std::optional<int64_t> value;
    if (operand.back() == 'H') {
        value = leadingHex(std::string_view(operand).substr(0, operand.size() - 1));
    } else if (operand.size() >= 2 && operand.compare(0, 2, "0X") == 0) {
        value = leadingHex(std::string_view(operand).substr(2));
    } else {
        double v = numberValue(operand);
        // The bound is tested before the cast, because converting a double that does not fit into
        // int64_t is undefined.
        value = v > 9.0e18 ? std::nullopt : std::optional<int64_t>(static_cast<int64_t>(v));
    }
    // A number too long for any register is over the limit too.
    if (!value || *value > 2147418111) {
        return failHere(
            "Double word limit is 2,147,418,111 (hex 7FFEFFFF)",
            "상한치를 초과하였습니다. 더블워드수치는 최대 2,147,418,111까지만 사용가능합니다. (16진수로는 "
            "7FFEFFFFH 까지)");
    }
    return 0;
}

// Registers the operand an instruction writes to: marks it as used and gives the cell its monitor
// address and area. For C, T and D the double-word area code is three above the word one, so D5
// gives address 5 with area 15 as a word and 18 as a double word. An empty operand passes.
int16_t LadderCompile::wordDestination(const std::string& operand, bool doubleWord) {
    if (operand.empty()) {
        return 0;
    }
    const auto n = roundedNumber(std::string_view(operand).substr(1));
    const char letter = operand[0];
    int area = 0;
    switch (letter) {
    case 'C':
        area = doubleWord ? 16 : 13;
        break;
    case 'T':
        area = doubleWord ? 17 : 14;
        break;
    case 'D':
        area = doubleWord ? 18 : 15;
        break;
    case 'Y':
        area = 21;
        break;
    default:
        break;
    }
    // Only these three letters are marked and range-checked; for others a missing number is no
    // error.
    if (letter == 'C' || letter == 'T' || letter == 'D') {
        if (!n || !markUsage(letter, *n)) {
            return failHere("Out of range ", std::string(1, letter) + (letter == 'D' ? "을" : "를") +
                                                 " 사용할 수 있는 영역이 아닙니다.");
        }
    }
    // The cell stores its address in 16 bits, so a number that would not fit is not noted.
    if (n && *n >= -32768 && *n <= 32767) {
        setMonitorAddress(*n);
        if (area != 0) {
            setMonitorArea(area);
        }
    }
    return 0;
}

// Reads the mnemonic and hands the line to the first branch that knows it. Returns 0 when the line
// is accepted and -1 when it is refused.
int16_t LadderCompile::CheckInstructionLine() {
    NextListToken();
    const std::string m = ListToken;

    if (oneOf(m, {"LOAD", "LOADN", "AN", "ANN", "IOR", "IORN", "OT", "STEPSET", "STEPOUT", "SETOUT",
                  "RSTOUT"})) {
        NextListToken();
        const std::string op = ParseRelayOperand();
        if (op == "ERR") {
            return -1;
        }
        // Contacts on an S relay need their own mnemonic, so LOAD becomes SLOAD. Outputs such as
        // OT keep theirs whatever the operand.
        const bool contact = oneOf(m, {"LOAD", "LOADN", "AN", "ANN", "IOR", "IORN"});
        const std::string mnemonic = contact && !op.empty() && op[0] == 'S' ? "S" + m : m;
        writeList(" " + mnemonic + "  " + op + " " + restOfLine() + kCrLf);
        return 0;
    }
    if (oneOf(m, {"DF", "DFN"})) {
        NextListToken();
        // These take no operand, so the next token has to be the semicolon.
        if (ListToken != ";") {
            return failHere("You can't use relay on DF,DFN !",
                            "DF, DFN에는 릴레이번호를 사용할 수 없습니다.");
        }
        std::string x;
        if (takeXBit(x, false) == -1) {
            return -1;
        }
        // Copies from the semicolon onward, placing the allotted X bit between the mnemonic and
        // the rest of the original line.
        writeList(" " + m + "  " + x + " " + InstructionLine.substr(ListTokenStart) + kCrLf);
        return 0;
    }
    if (oneOf(m, {"MCS", "OUTOFF", "RET", "ENDMAIN", "GOTO", "LABEL", "CALLS", "SBRT", "TND"})) {
        writeList(InstructionLine + kCrLf);
        return 0;
    }
    // Accepted, but nothing is written for it.
    if (m == "MCSCLR") {
        return 0;
    }
    if (m == "NT") {
        NextListToken();
        if (ListToken != ";") {
            return failHere("You can't write any text for NOT symbol !",
                            "NOT에는 릴레이번호를 사용할 수 없습니다.");
        }
        writeList(std::string(" NT") + kCrLf);
        return 0;
    }
    if (oneOf(m, {"SAVES", "RDS", "ANDLOAD", "ORLOAD"})) {
        NextListToken();
        // Here the line must end after the mnemonic; even a semicolon is refused, unlike for DF
        // and NT.
        if (!ListToken.empty()) {
            return failHere("It's not nessory argument", "단일 명령어이므로 인수를 적을 필요가 없습니다.");
        }
        writeList(" " + m + kCrLf);
        return 0;
    }

    // TMON and TAMON share the timer syntax but also take one X bit as a save buffer, so their
    // output has one more argument.
    const bool saveTimer = oneOf(m, {"TMON", "TAMON"});
    if (saveTimer || oneOf(m, {"TON", "TAON", "TOFF", "TAOFF", "KTON", "KTAON"})) {
        NextListToken();
        if (checkTimerOperand('T') == -1) {
            return -1;
        }
        const std::string timer = ListToken;
        const auto n = roundedNumber(std::string_view(timer).substr(1));
        writeList(" " + m + " " + timer + ",");
        NextListToken();
        if (ListToken != ",") {
            return saveTimer ? failHere("Syntax Error! ex) TMON T1,25", "문법에러입니다. 예) TMON T1,25")
                             : failHere("Syntax Error! ex) TON T1,25", kSyntaxK);
        }
        NextListToken();
        const std::string preset = ListToken;
        if (notPointer(preset) == -1) {
            return -1;
        }
        // Has to come before the arithmetic below, which reads *n and relies on it being present.
        if (!n || !markUsage('T', *n)) {
            return failHere("Out of range ", "T를 사용할 수 있는 영역이 아닙니다.");
        }
        // Timer n owns bit n % 8 of U byte n / 8. "TON T13,25" is written as " TON T13,25,U1,5",
        // and TMON with XBitCount at 20 adds ",X2,4".
        std::string line = preset + ",U" + std::to_string(*n / 8) + "," + std::to_string(*n % 8);
        if (saveTimer) {
            std::string x;
            if (takeXBit(x, true) == -1) {
                return -1;
            }
            line += "," + x;
        }
        writeList(line + " " + restOfLine() + kCrLf);
        setMonitorAddress(*n);
        setMonitorArea(3);
        return 0;
    }

    // RSTCNT shares the counter operand and control bytes with the counting instructions but has
    // no preset, so it finishes early.
    const bool reset = m == "RSTCNT";
    if (reset || oneOf(m, {"CTU", "CTD", "KCTU", "KCTD"})) {
        NextListToken();
        if (checkTimerOperand('C', !reset) == -1) {
            return -1;
        }
        const std::string counter = ListToken;
        const auto n = roundedNumber(std::string_view(counter).substr(1));
        if (!n || !markUsage('C', *n)) {
            return failHere("Out of range ", "C를 사용할 수 있는 영역이 아닙니다.");
        }
        writeList(" " + m + " " + counter + ",");
        // Names the counter's CC and CB bytes and its bit as a mask, not a bit number. For C13
        // that is "CC1,CB1,32", since 13 / 8 is 1 and 1 << 5 is 32.
        const std::string control = "CC" + std::to_string(*n / 8) + ",CB" + std::to_string(*n / 8) + "," +
                                    std::to_string(1 << (*n % 8));
        if (reset) {
            writeList(control + " " + restOfLine() + kCrLf);
            setMonitorAddress(*n);
            // The reset is monitored with the area code that wordDestination uses for a counter
            // word, while the counting instructions use 5.
            setMonitorArea(13);
            return 0;
        }
        NextListToken();
        if (ListToken != ",") {
            return failHere("Syntax Error!", kSyntaxK);
        }
        NextListToken();
        const std::string preset = ListToken;
        if (notPointer(preset) == -1) {
            return -1;
        }
        writeList(preset + "," + control + " " + restOfLine() + kCrLf);
        setMonitorAddress(*n);
        setMonitorArea(5);
        return 0;
    }

    const bool wordOne = oneOf(m, {"WINC", "WDEC", "WROL", "WROR", "DEBUG", "WRCL", "WRCR", "WINV", "WNEG"});
    const bool dwordOne =
        oneOf(m, {"DWINC", "DWDEC", "DWROL", "DWROR", "DEBUGD", "DWRCL", "DWRCR", "DWINV", "DWNEG"});
    if (wordOne || dwordOne) {
        // The line goes out whole instead of being rebuilt from tokens, so it is upper-cased
        // itself to match them.
        InstructionLine = upperAnsi(InstructionLine);
        NextListToken();
        const std::string operand = ListToken;
        if (wordOne && notPointer(operand) == -1) {
            return -1;
        }
        if (wordDestination(operand, dwordOne) == -1) {
            return -1;
        }
        writeList(InstructionLine + kCrLf);
        return 0;
    }
    // The only move here that accepts pointers. The '#' marks are removed and the mnemonic carries
    // their meaning instead: "WMOV #D1,D20" is written as " ISWMOV D1,D20".
    if (m == "WMOV") {
        InstructionLine = upperAnsi(InstructionLine);
        NextListToken();
        std::string source = ListToken;
        NextListToken();
        if (ListToken != ",") {
            return failHere("Syntax Error!", kSyntaxK);
        }
        NextListToken();
        std::string destination = ListToken;
        const bool sourcePointer = !source.empty() && source[0] == '#';
        const bool destinationPointer = !destination.empty() && destination[0] == '#';
        if (sourcePointer) {
            source.erase(0, 1);
        }
        // A pointer destination skips wordDestination, so the register holding the pointer is
        // neither marked as used nor noted for monitoring.
        if (destinationPointer) {
            destination.erase(0, 1);
        } else if (wordDestination(destination, false) == -1) {
            return -1;
        }
        const char* mnemonic = sourcePointer ? (destinationPointer ? " IXWMOV " : " ISWMOV ")
                                             : (destinationPointer ? " IDWMOV " : " WMOV ");
        writeList(mnemonic + source + "," + destination + " " + restOfLine() + kCrLf);
        return 0;
    }
    if (oneOf(m, {"WCMP", "DWCMP"}) ||
        oneOf(m, {"FMOV", "GMOV", "INTON", "MOVE", "WXCHG", "WBCD", "WBIN", "WBCNT"})) {
        const bool compare = oneOf(m, {"WCMP", "DWCMP"});
        InstructionLine = upperAnsi(InstructionLine);
        NextListToken();
        const std::string first = ListToken;
        if (notPointer(first) == -1) {
            return -1;
        }
        NextListToken();
        if (ListToken != ",") {
            return failHere("Syntax Error!", kSyntaxK);
        }
        NextListToken();
        const std::string second = ListToken;
        if (notPointer(second) == -1) {
            return -1;
        }
        // The compare instructions write no result into their second operand, so it is not
        // registered as a destination.
        if (!compare && wordDestination(second, false) == -1) {
            return -1;
        }
        writeList(InstructionLine + kCrLf);
        return 0;
    }
    if (oneOf(m, {"DWMOV", "DWXCHG", "DWBCNT"})) {
        InstructionLine = upperAnsi(InstructionLine);
        NextListToken();
        const std::string source = ListToken;
        // This token is the separator between the operands; it is read only to step past it.
        NextListToken();
        NextListToken();
        const std::string destination = ListToken;
        // Evaluation stops at the first refusal, so one message appears, and the destination is
        // marked only after the pointer and constant tests have passed.
        if (notPointer(source) == -1 || notPointer(destination) == -1 || doubleWordConstant(source) == -1 ||
            doubleWordConstant(destination) == -1 || wordDestination(destination, true) == -1) {
            return -1;
        }
        writeList(InstructionLine + kCrLf);
        return 0;
    }
    // Two sources and a destination. The separators are stepped over, and the flag dwordThree
    // later selects the area code: D4 as destination gives 15 for WADD and 18 for DWADD.
    const bool wordThree = oneOf(m, {"WADD", "WSUB", "WAND", "WOR", "WXOR", "WDIV", "WMUL"});
    const bool dwordThree = oneOf(m, {"DWADD", "DWSUB", "DWAND", "DWOR", "DWXOR", "DWMUL", "DWDIV"});
    if (wordThree || dwordThree) {
        InstructionLine = upperAnsi(InstructionLine);
        NextListToken();
        const std::string first = ListToken;
        NextListToken();
        NextListToken();
        const std::string second = ListToken;
        NextListToken();
        NextListToken();
        const std::string destination = ListToken;
        if (dwordThree &&
            (notPointer(first) == -1 || notPointer(second) == -1 || notPointer(destination) == -1 ||
             doubleWordConstant(first) == -1 || doubleWordConstant(second) == -1)) {
            return -1;
        }
        if (wordDestination(destination, dwordThree) == -1) {
            return -1;
        }
        writeList(InstructionLine + kCrLf);
        return 0;
    }
    if (oneOf(m, {"FUNC", "FN"})) {
        return failHere("You can't use FUNC command with KELDAR", "KELDAR에서는 사용할 수 없는 명령입니다.");
    }
    // Recognised by mnemonic alone and copied unchanged: their operands are not examined, marked
    // as used or noted for monitoring.
    if (oneOf(m, {"BSHL", "BSHR", "DBSHL", "DBSHR", "WSHL", "WSHR", "SEG", "DIST", "UNIT", "ENCO", "DECO",
                  "PUSHS", "READS", "POPS", "DEFCON", "NOP", "LOOP", "STARTLD", "SAVECNT"})) {
        writeList(InstructionLine + kCrLf);
        return 0;
    }
    // Reached only when no branch above took the mnemonic, which is passed along with the message.
    return failHere("Invalid Command ! :", "알 수 없는 명령이거나 처리할 수 없는 명령입니다. :", m);
}

} // namespace kq::ladder
