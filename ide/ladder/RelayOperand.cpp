// Relay operands of contacts and outputs: aliases, ranges, the byte-and-bit form, usage and monitor fields.
#include "ide/ladder/LadderCompile.h"

#include "ide/ladder/LadderText.h"

namespace kq::ladder {

namespace {

// Turns the current list token into the operand text of an instruction. ParseRelayOperand resolves
// an alias, passes comparisons through, and otherwise picks the area by the first letter, checks
// the number and splits it into byte and bit. On the way it marks the relay as used and sets the
// monitor fields for the areas that have them. A failure is reported through failHere and gives
// "ERR". Comparisons and S operands take further tokens, so the list position moves with them.
bool isCompareWord(const std::string& token) {
    for (const char* w : {"EQ", "NE", "GT", "LT", "GE", "LE", "DEQ", "DNE", "DGT", "DLT", "DGE", "DLE"}) {
        if (token == w) {
            return true;
        }
    }
    return false;
}

// Eight relays share a byte: number 10 of area P becomes "P1,2".
std::string byteBit(char letter, int n) {
    return std::string(1, letter) + std::to_string(n / 8) + "," + std::to_string(n % 8);
}

} // namespace

std::string LadderCompile::ParseRelayOperand() {
    const std::string err = "ERR";
    std::string token = ListToken;
    if (auto target = aliases_.FindAlias(token)) {
        token = upperAnsi(*target);
    }
    if (isCompareWord(token)) {
        std::string result = token;
        // The four tokens after the mnemonic are joined without separators, and the list reader is
        // left on the last of them.
        for (int i = 0; i < 4; ++i) {
            NextListToken();
            result += ListToken;
        }
        return result;
    }
    if (token.empty()) {
        failHere("Invalid Operand !", "잘못된 형식의 릴레이표현 입니다.");
        return err;
    }
    const char letter = token[0];
    // O and H skip this test of the second character; a lone "O" or "H" gets through as well.
    if (letter != 'O' && letter != 'H') {
        if (token.size() < 2) {
            failHere("Invalid Operand !", "잘못된 형식의 릴레이표현 입니다.");
            return err;
        }
        const char second = token[1];
        if (!((second >= '0' && second <= '9') || (second >= 'A' && second <= 'F'))) {
            failHere("Invalid Operand !", "릴레이표현에 알 수 없는 문자가 포함되어 있습니다.");
            return err;
        }
    }
    // Numbers beyond any area are out of range whatever the area's own limit.
    const std::optional<int32_t> parsed =
        roundedNumber(std::string_view(token).substr(token.size() > 1 ? 1 : token.size()));
    // INT32_MAX fails the upper limits tested below. G and O have no such limit, so they test
    // parsed itself.
    const int n = parsed.value_or(INT32_MAX);
    const auto outOfRange = [&](const std::string& english, const std::string& korean) {
        failHere(english, korean);
        return err;
    };

    switch (letter) {
    case 'P':
        // The limit is the table's own capacity, whose array has one entry more, so P1024 still
        // has a flag. Usage is marked only after the range test.
        if (n < 0 || n > RelayUsageTable::kP) {
            return outOfRange("Out of range (P0~P1024)", "P를 사용할 수 있는 영역이 아닙니다.(P0~P1024)");
        }
        markUsage('P', n);
        setMonitor(n / 8, n % 8, 6);
        return byteBit('P', n);
    case 'G':
        if (!parsed) {
            return outOfRange("Invalid Operand !", "잘못된 형식의 릴레이표현 입니다.");
        }
        setMonitor(n / 8, n % 8, 26);
        return byteBit('G', n);
    case 'M':
        if (n > 8191) {
            return outOfRange("Out of range (~8191)", "M을 사용할 수 있는 영역이 아닙니다.(~8191)");
        }
        markUsage('M', n);
        setMonitor(n / 8, n % 8, 7);
        return byteBit('M', n);
    // A D operand names a register and a bit, as in D10.2, so n is not used. No usage is marked
    // here.
    case 'D': {
        if (token.find('.') == std::string::npos) {
            return outOfRange("Invalid Operand ! ex)D10.2", "D영역의 비트표현이 잘못되었습니다. 예)D10.2");
        }
        const std::string fields = token.substr(1);
        const auto g = roundedNumber(GetField(fields, 1));
        const auto b = roundedNumber(GetField(fields, 2));
        if (!g || *g > 1024 || !b) {
            return outOfRange("Out of range ", "D을 사용할 수 있는 영역이 아닙니다.");
        }
        setMonitor(*g, *b, 2);
        // Bits from 8 up lie in the register's second byte: D10.2 gives "D10,2" and D10.12 gives
        // "D10+1,4". The monitor fields keep the undivided bit number.
        return *b < 8 ? "D" + std::to_string(*g) + "," + std::to_string(*b)
                      : "D" + std::to_string(*g) + "+1," + std::to_string(*b - 8);
    }
    case 'O':
        if (!parsed) {
            return outOfRange("Invalid Operand !", "잘못된 형식의 릴레이표현 입니다.");
        }
        return byteBit('O', n);
    case 'K':
        if (n > 2047) {
            return outOfRange("Out of range (~2047)", "K를 사용할 수 있는 영역이 아닙니다.(~2047)");
        }
        markUsage('K', n);
        setMonitor(n / 8, n % 8, 12);
        return byteBit('K', n);
    case 'H':
        // The rest of the token is passed on unread: H3 gives "H0,3".
        return "H0," + token.substr(1);
    case 'F':
        if (n > 127) {
            return outOfRange("Out of range (F0~F127)", "F을 사용할 수 있는 영역이 아닙니다.");
        }
        markUsage('F', n);
        setMonitor(n / 8, n % 8, 8);
        return byteBit('F', n);
    // An S operand spans three tokens: "S2", ":" and "5" give "S2,5". Usage is marked for the
    // group number alone, and group and step go to the monitor without the split by eight.
    case 'S': {
        if (n >= 16) {
            return outOfRange("Out of range", "S을 사용할 수 있는 영역이 아닙니다.");
        }
        NextListToken();
        if (ListToken != ":") {
            return outOfRange("Use Colon !", "S표현의 가운데에는 콜론을 사용해야 합니다.");
        }
        NextListToken();
        const std::string step = ListToken;
        const auto stepNumber = roundedNumber(step);
        if (!stepNumber || *stepNumber > 255) {
            return outOfRange("Invalid Operand !", "S을 사용할 수 있는 영역이 아닙니다.");
        }
        markUsage('S', n);
        setMonitor(n, *stepNumber, 11);
        return "S" + std::to_string(n) + "," + step;
    }
    case 'T':
        if (n > 255) {
            return outOfRange("Out of range (T0~T255)", "T를 사용할 수 있는 영역이 아닙니다.(T0~T255)");
        }
        markUsage('T', n);
        setMonitor(n / 8, n % 8, 9);
        // T operands are written with the letter U, so T10 gives "U1,2", while usage stays under
        // T.
        return byteBit('U', n);
    case 'C':
        if (n > 255) {
            return outOfRange("Out of range (C0~C255)", "C를 사용할 수 있는 영역이 아닙니다.(C0~C255)");
        }
        markUsage('C', n);
        setMonitor(n / 8, n % 8, 10);
        // The letter is doubled for this area: C10 gives "CC1,2".
        return "C" + byteBit('C', n);
    default:
        return outOfRange("Invalid Operand !", "잘못된 형식의 명령또는 릴레이표현 입니다.");
    }
}

} // namespace kq::ladder
