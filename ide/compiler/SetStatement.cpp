// The SET family of statements.
#include "ide/compiler/SetStatement.h"

#include <cmath>
#include <optional>

#include "ide/compiler/ChannelStatements.h"
#include "ide/compiler/Expression.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"
#include "ide/compiler/StatementOperands.h"

namespace kq::Compile {

namespace {

constexpr const char* kOnOffEnglish = "Syntax Error ! Must be use ON or OFF";
constexpr const char* kOnOffKorean = "문법에러입니다. ON 또는 OFF가 와야 합니다";
constexpr const char* kOnIntKorean = "문법에러입니다. SET ONINT0 뒤에 ON 또는 OFF가 와야 합니다";
constexpr const char* kOnPadKorean = "문법에러입니다. SET ONPAD 뒤에 ON 또는 OFF가 와야 합니다";
constexpr const char* kCommaEnglish = "Syntax Error at SET command. Can't find comma";
constexpr const char* kCommaKorean = "문법에러입니다. 코머를 찾을 수 없습니다.";
constexpr const char* kBytesEnglish = "You can use 1~255 bytes";
constexpr const char* kBytesKorean = "255미만의 숫자만 사용할 수 있습니다.";
constexpr const char* kOpencomFirstEnglish = "You can use OPENCOM command first";
constexpr const char* kOpencomFirstKorean = "채널1을 먼저 OPEN해야 합니다. OPENCOM명령을 사용하십시오";

struct OnOffForm {
    const char* word;
    const char* code;
    const char* oneCharKorean;
};

constexpr OnOffForm kOnOffForms[] = {
    {"ONRECV0", "b11", kOnOffKorean},     {"ONRECV1", "b07", kOnOffKorean},
    {"ONRECV2", "b12", kOnOffKorean},     {"ONRECV3", "b13", kOnOffKorean},
    {"ONINT0", "b09", kOnIntKorean},      {"ONINT1", "b0A", kOnIntKorean},
    {"ONINT2", "b0B", kOnIntKorean},      {"ONINT3", "b0C", kOnIntKorean},
    {"ONTIMER", "b0D", kOnIntKorean},     {"ONGLOBAL", "b0E", kOnOffKorean},
    {"COUNT0", "b0F", kOnOffKorean},      {"ONRECVOVER0", "b12", kOnOffKorean},
    {"ONRECVOVER1", "b13", kOnOffKorean}, {"LADDER", "b15", kOnOffKorean},
    {"ONPAD", "b17", kOnPadKorean},       {"ONLADDERINT", "b18", kOnIntKorean},
};

// Models whose firmware has no MODBUS ASCII mode.
constexpr const char* kNoModbusAscii[] = {"QM705", "QM700", "QXP43A", "QRB864", "QXPGXX", "QV2820"};

// One SET line being built: the pieces are added as their operands pass their tests and the line
// is written once complete.
class SetLine {
public:
    explicit SetLine(CompilerState& st) : st_(st) {}

    std::string line;

    // The next token as a literal operand; nothing (message set) when it is no literal.
    std::optional<std::string> constant() {
        NextToken(st_);
        return constantOfToken();
    }
    std::optional<std::string> constantOfToken() {
        const std::string operand = LiteralOperand(st_, st_.Token);
        if (operand == kOperandError) {
            FailInvalidConstant(st_, st_.Token);
            return std::nullopt;
        }
        return operand;
    }
    double value() const { return TokenValue(st_.Token); }

    // The next token compiled alone as an expression; on failure the form's own pair names it.
    std::optional<std::string> tokenOperand(const char* english, const char* koreanUtf8) {
        NextToken(st_);
        const std::string token = st_.Token;
        const std::string operand = CompileExpression(st_, token);
        if (operand == kOperandError) {
            FailTokenFirstInKorean(st_, english, token, koreanUtf8);
            return std::nullopt;
        }
        return operand;
    }
    std::optional<std::string> variableOrConstant() {
        return tokenOperand("Invalid Variable/Constant Value : ", "은 잘못된 표현입니다.");
    }

    bool comma(const char* english = kCommaEnglish, const char* koreanUtf8 = kCommaKorean) {
        NextToken(st_);
        if (st_.Token == ",")
            return true;
        Fail(st_, english, koreanUtf8);
        return false;
    }

    void write() { WriteAsm(st_, line); }

private:
    CompilerState& st_;
};

std::int16_t onOffForm(CompilerState& st, const OnOffForm& form) {
    NextToken(st);
    if (st.Token.size() == 1)
        return Fail(st, kOnOffEnglish, form.oneCharKorean);
    if (st.Token != "ON" && st.Token != "OFF")
        return Fail(st, kOnOffEnglish, kOnOffKorean);
    const bool on = st.Token == "ON";
    WriteAsm(st, std::string("SET ") + form.code + "," + (on ? "b01" : "b00"));
    if (on && std::string(form.word) == "LADDER")
        st.target.UsesLadder = true;
    return EndOfStatementCheck(st);
}

std::int16_t setInterruptMode(CompilerState& st, const std::string& word) {
    SetLine s(st);
    s.line = "SET b0" + std::string(1, static_cast<char>('3' + (word[3] - '0'))) + ",";
    NextToken(st);
    if (st.Token == "ON" || st.Token == "OFF")
        return Fail(st, "Syntax Error ! Must be use numaric 0=falling, 1=rising, 2=both",
                    "문법에러입니다. SET INT0 뒤에 숫자가 와야 합니다. 0=falling, 1=rising, 2=both");
    auto mode = s.constantOfToken();
    if (!mode)
        return -1;
    s.line += *mode;
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setDebug(CompilerState& st) {
    NextToken(st);
    if (st.Token.size() == 1 || (st.Token != "ON" && st.Token != "OFF"))
        return Fail(st, kOnOffEnglish, kOnOffKorean);
    st.DebugEnabled = st.Token == "ON";
    return EndOfStatementCheck(st);
}

std::int16_t setSerout(CompilerState& st) {
    SetLine s(st);
    s.line = "SET b10,";
    NextToken(st);
    const double port = s.value();
    if (port != 0 && port != 1 && port != 2 && port != 3 && port != 13 && port != 16 && port != 17)
        return Fail(st, "Can't use this port", "사용할 수 없는 포트입니다.");
    auto portOperand = s.constantOfToken();
    if (!portOperand)
        return -1;
    s.line += *portOperand + ",";
    if (!s.comma("Syntax Error at SET command", kCommaKorean))
        return -1;
    auto value = s.constant();
    if (!value)
        return -1;
    s.line += *value;
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setUntil(CompilerState& st) {
    SetLine s(st);
    s.line = "SET b14,";
    auto channel = s.constant();
    if (!channel)
        return -1;
    if (s.value() > 3)
        return Fail(st, "You can use RS232 channel 0 to 3", "채널은 0 부터 3까지만 사용할 수 있습니다.");
    s.line += *channel + ",";
    if (!s.comma())
        return -1;
    auto length = s.constant();
    if (!length)
        return -1;
    s.line += *length;

    NextToken(st);
    if (st.Token.empty()) {
        s.line += ",b00";
        s.write();
        return 0;
    }
    if (st.Token != ",")
        return Fail(st, kCommaEnglish, kCommaKorean);
    NextToken(st);
    if (st.Token == "\"") {
        const std::size_t at = static_cast<std::size_t>(st.LinePos - 1);
        if (at < st.LineText.size() && st.LineText[at] == '"')
            return Fail(st, "Syntax Error at SET UNTIL command",
                        "문법에러입니다. 따옴표 안에 문자를 찾을 수 없습니다.");
        // A quote at the end of the line has no character and no closing quote.
        if (at + 1 >= st.LineText.size() || st.LineText[at + 1] != '"')
            return Fail(st, "Syntax Error at SET UNTIL command",
                        "문법에러입니다. 닫힌 따옴표를 찾을 수 없습니다.");
        const unsigned char code = static_cast<unsigned char>(st.LineText[at]);
        const std::string stop = LiteralOperand(st, NumberText::decimal(code));
        if (stop == kOperandError)
            return FailInvalidConstant(st, st.Token);
        s.line += "," + stop;
        st.LinePos += 2;
    } else {
        auto stop = s.constantOfToken();
        if (!stop)
            return -1;
        s.line += "," + *stop;
    }

    NextToken(st);
    if (st.Token.empty()) {
        s.line += ",b00";
        s.write();
        return 0;
    }
    if (st.Token != ",")
        return Fail(st, kCommaEnglish, kCommaKorean);
    auto check = s.constant();
    if (!check)
        return -1;
    if (s.value() > 1)
        return Fail(st, "0=Until character check, 1=Not check",
                    "0 또는 1만 사용가능 : 0=종료문자 체크함, 1=종료문자 체크안함.");
    s.line += "," + *check;
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setDisplay(CompilerState& st) {
    if (st.DisplayDeclared)
        return Fail(st, "You can use only once SET DISPLAY command", "이미 display선언 문이 있습니다.");
    st.DisplayDeclared = true;
    SetLine s(st);
    s.line = "SET b01,";

    NextToken(st);
    if (auto kind = TokenInteger(st.Token))
        st.DisplayType = *kind;
    auto kind = s.constantOfToken();
    if (!kind)
        return -1;
    s.line += *kind + ",";

    if (!s.comma())
        return -1;
    auto method = s.constant();
    if (!method)
        return -1;
    s.line += *method + ",";
    const long m = std::lround(s.value());
    if (m >= 4)
        return Fail(st, "Must use 0 to 3 at methode field",
                    "문법에러입니다. method에는 0~3까지 사용가능합니다.");

    if (!s.comma())
        return -1;
    NextToken(st);
    if (m > 0 && (s.value() == 0 || st.Token.size() < 3))
        return FailTokenFirstInKorean(st, "Invalid Baudrate Value : ", st.Token,
                                      "은 잘못된 보레이트 표현입니다.");
    auto baud = s.constantOfToken();
    if (!baud)
        return -1;
    s.line += *baud + ",";

    if (!s.comma())
        return -1;
    NextToken(st);
    const double sizeValue = s.value();
    if (sizeValue > 511)
        return Fail(st, "Too many buffer size. You can use 50~128 bytes",
                    "50~512사이에서 버퍼 사이즈를 결정하십시오");
    // A negative size would move the next free RAM address back over buffers already placed.
    if (sizeValue < 0)
        return Fail(st, "Invalid Buffer size", "수신 버퍼크기가 잘못되었습니다.");
    auto size = s.constantOfToken();
    if (!size)
        return -1;
    s.line += *size + ",";
    const auto bytes = static_cast<std::int32_t>(std::lround(sizeValue));

    if (m >= 1) {
        const std::string name = "__RQ" + NumberText::decimal(m);
        if (FindName(st, name) >= 0)
            return Fail(st, "Already open this channel", "이미 해당채널이 오픈되어 있습니다. ");
        s.line += ReserveChannelBuffer(st, name, bytes);
    } else {
        s.line += LiteralOperand(st, NumberText::decimal(st.target.RamNext));
        st.target.RamNext += bytes;
    }
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setPad(CompilerState& st) {
    SetLine s(st);
    s.line = "SET b16,";
    auto mode = s.constant();
    if (!mode)
        return -1;
    if (s.value() > 63)
        return Fail(st, "You can use 0 ~ &H3F only", "0~&H3F까지 사용할 수 있습니다.");
    s.line += *mode + ",";

    if (!s.comma())
        return -1;
    auto packet = s.constant();
    if (!packet)
        return -1;
    const double packetValue = s.value();
    if (packetValue == 0)
        return Fail(st, "Invalid Valuse", "잘못된 수치입니다.");
    if (packetValue > 255)
        return Fail(st, kBytesEnglish, kBytesKorean);
    s.line += *packet + ",";

    if (!s.comma("Syntax Error at SET command", kCommaKorean))
        return -1;
    auto size = s.constant();
    if (!size)
        return -1;
    const double sizeValue = s.value();
    if (sizeValue == 0)
        return Fail(st, "Invalid Buffer size", "수신 버퍼크기가 잘못되었습니다.");
    if (sizeValue < 30 || sizeValue > 1023)
        return Fail(st, "You can use buffer 30~1023 bytes",
                    "수신 버퍼는 30~ 1023바이트까지만 사용할 수 있습니다.");
    if (sizeValue < packetValue)
        return Fail(st, "Wrong number", "인터럽트 발생 수치< 버퍼사이즈이여야 합니다.");
    s.line += *size + ",";

    if (FindName(st, "__RQSPI") >= 0)
        return Fail(st, "You can use just once SET PAD command",
                    "SET PAD는 단 한번만 사용할 수 있는 명령문입니다.");
    s.line += ReserveChannelBuffer(st, "__RQSPI", static_cast<std::int32_t>(std::lround(sizeValue)));
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setModbus(CompilerState& st) {
    SetLine s(st);
    s.line = "SET b19,";
    auto mode = s.constant();
    if (!mode)
        return -1;
    const double modeValue = s.value();
    if (modeValue != 0 && modeValue != 1)
        return Fail(st, "You can use 0 OR 1 only (0=ASCII, 1=RTU)",
                    "0 또는 1만 사용할 수 있습니다.(0=ASCII, 1=RTU)");
    if (modeValue == 0)
        for (const char* model : kNoModbusAscii)
            if (st.target.ModelName == model)
                return Fail(st, "This device can not use Modbus Ascii mode",
                            "모드버스 ASCII 모드를 지원하지 않는 디바이스입니다. ");
    s.line += *mode + ",";

    if (!s.comma())
        return -1;
    auto slave = s.tokenOperand("Invalid Value : ", "은 잘못된 표현입니다.");
    if (!slave)
        return -1;
    s.line += *slave + ",";
    if (FindName(st, "__RQ1") < 0)
        return Fail(st, kOpencomFirstEnglish, kOpencomFirstKorean);

    NextToken(st);
    if (st.Token != ",") {
        s.line += "b01";
        s.write();
        return EndOfStatementCheck(st);
    }
    auto interval = s.constant();
    if (!interval)
        return -1;
    if (s.value() > 255)
        return Fail(st, kBytesEnglish, kBytesKorean);
    s.line += *interval;
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setI2c(CompilerState& st) {
    SetLine s(st);
    s.line = "SET b1A,";
    auto data = s.variableOrConstant();
    if (!data)
        return -1;
    s.line += *data + ",";
    if (!s.comma())
        return -1;
    auto clock = s.variableOrConstant();
    if (!clock)
        return -1;
    s.line += *clock;
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setRs232(CompilerState& st) {
    SetLine s(st);
    s.line = "SET b1B,";
    auto channel = s.constant();
    if (!channel)
        return -1;
    if (s.value() > 3)
        return Fail(st, "You can use RS232 channel 0 to 3", "채널은 0~3만 사용할 수 있습니다.");
    s.line += *channel + ",";
    if (!s.comma())
        return -1;
    auto baud = s.tokenOperand("Invalid Constant Value : ", "은 잘못된 상수표현입니다.");
    if (!baud)
        return -1;
    s.line += *baud + ",";
    if (!s.comma("Syntax Error at SET command. Example SET RS232 1,19200,1,100,20",
                 "문법에러입니다. 올바른 형식 : SET RS232 1,19200,1,100,20"))
        return -1;
    auto protocol = s.tokenOperand("Invalid Constant Value : ", "은 잘못된 상수표현입니다.");
    if (!protocol)
        return -1;
    s.line += *protocol;
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setOutonly(CompilerState& st) {
    NextToken(st);
    if (st.Token.size() == 1)
        return Fail(st, kOnOffEnglish, "문법에러입니다. SET OUTONLY 뒤에 ON 또는 OFF가 와야 합니다");
    if (st.Token != "ON" && st.Token != "OFF")
        return Fail(st, kOnOffEnglish, kOnOffKorean);
    WriteAsm(st, st.Token == "ON" ? "LOW b58" : "HIGH b58");
    return EndOfStatementCheck(st);
}

std::int16_t setRs485(CompilerState& st) {
    SetLine s(st);
    s.line = "SET b1C,";
    auto channel = s.constant();
    if (!channel)
        return -1;
    const std::string channelToken = st.Token;
    if (s.value() > 3)
        return Fail(st, "You can use 0 to 3 ", "0 부터 3까지 사용할 수 있습니다.");
    s.line += *channel + ",";
    if (!s.comma())
        return -1;
    auto port = s.constant();
    if (!port)
        return -1;
    if (s.value() > 255)
        return Fail(st, kBytesEnglish, kBytesKorean);
    s.line += *port;
    s.write();
    if (FindName(st, "__RQ" + channelToken) < 0)
        return Fail(st, kOpencomFirstEnglish, kOpencomFirstKorean);
    return EndOfStatementCheck(st);
}

std::int16_t setSpi(CompilerState& st) {
    SetLine s(st);
    s.line = "SET b1D,";
    for (int k = 0; k < 4; ++k) {
        if (k > 0) {
            if (!s.comma())
                return -1;
            s.line += ",";
        }
        auto pin = s.variableOrConstant();
        if (!pin)
            return -1;
        s.line += *pin;
    }
    s.write();
    return EndOfStatementCheck(st);
}

std::int16_t setQlcd(CompilerState& st) {
    NextToken(st);
    st.DisplayChannel = NumberText::roundToInt16(TokenValue(st.Token)).value_or(0);
    return EndOfStatementCheck(st);
}

std::int16_t setUif(CompilerState& st) {
    st.DisplayDeclared = true;
    SetLine s(st);
    s.line = "SET b1e,";
    auto kind = s.constant();
    if (!kind)
        return -1;
    if (auto type = TokenInteger(st.Token))
        st.DisplayType = *type;
    s.line += *kind + ",";
    if (!s.comma())
        return -1;
    auto method = s.constant();
    if (!method)
        return -1;
    s.line += *method;
    s.write();
    const double m = s.value();
    if (m == 0 || m >= 4)
        return Fail(st, "Must use 1 to 3 at methode field",
                    "문법에러입니다. method에는 1~3까지 사용가능합니다.");
    return EndOfStatementCheck(st);
}

} // namespace

std::int16_t SetStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const std::string word = st.Token;
    if (word == "DISPLAY")
        return setDisplay(st);
    if (word == "INT0" || word == "INT1" || word == "INT2" || word == "INT3")
        return setInterruptMode(st, word);
    for (const OnOffForm& form : kOnOffForms)
        if (word == form.word)
            return onOffForm(st, form);
    if (word == "DEBUG")
        return setDebug(st);
    if (word == "SEROUT")
        return setSerout(st);
    if (word == "UNTIL")
        return setUntil(st);
    if (word == "PAD")
        return setPad(st);
    if (word == "MODBUS")
        return setModbus(st);
    if (word == "I2C")
        return setI2c(st);
    if (word == "RS232")
        return setRs232(st);
    if (word == "OUTONLY")
        return setOutonly(st);
    if (word == "RS485")
        return setRs485(st);
    if (word == "SPI")
        return setSpi(st);
    if (word == "QLCD")
        return setQlcd(st);
    if (word == "UIF")
        return setUif(st);
    return Fail(st, "Syntax Error at SET command : ",
                "문법에러입니다. SET명령에 번역할 수 없는 문자가 있습니다. : ", word);
}

} // namespace kq::Compile
