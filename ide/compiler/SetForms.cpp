// Every form of the SET statement, one row each.
#include "ide/compiler/SetForm.h"

#include <cmath>

#include "ide/compiler/ChannelStatements.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementOperands.h"

namespace kq::Compile {

namespace {

// Builds the table of SET forms that FindSetForm searches by keyword. The small predicates and the
// onOff, constant and expression helpers supply operand rows, which buildForms assembles with the
// register code and the hooks that reserve buffers or change compiler state. Checks and hooks
// reach earlier operands by index through SetOperands, so moving an operand within a row changes
// what they look at. The rows themselves hold no data of a single compile.
constexpr const char* kOnOffEnglish = "Syntax Error ! Must be use ON or OFF";
constexpr const char* kOnOffKorean = "문법에러입니다. ON 또는 OFF가 와야 합니다";
constexpr const char* kOnIntKorean = "문법에러입니다. SET ONINT0 뒤에 ON 또는 OFF가 와야 합니다";
constexpr const char* kOnPadKorean = "문법에러입니다. SET ONPAD 뒤에 ON 또는 OFF가 와야 합니다";
constexpr const char* kOutonlyKorean = "문법에러입니다. SET OUTONLY 뒤에 ON 또는 OFF가 와야 합니다";
constexpr const char* kBytesEnglish = "You can use 1~255 bytes";
constexpr const char* kBytesKorean = "255미만의 숫자만 사용할 수 있습니다.";
constexpr const char* kOpencomFirstEnglish = "You can use OPENCOM command first";
constexpr const char* kOpencomFirstKorean = "채널1을 먼저 OPEN해야 합니다. OPENCOM명령을 사용하십시오";
constexpr const char* kBufferSizeEnglish = "Invalid Buffer size";
constexpr const char* kBufferSizeKorean = "수신 버퍼크기가 잘못되었습니다.";
constexpr const char* kShortCommaEnglish = "Syntax Error at SET command";
// The English text ends where the token is added and the Korean texts below begin right after it,
// so neither reads as a full message alone.
constexpr const char* kInvalidConstantEnglish = "Invalid Constant Value : ";
constexpr const char* kInvalidConstantKorean = "은 잘못된 상수표현입니다.";
constexpr const char* kInvalidExpressionKorean = "은 잘못된 표현입니다.";

// Models whose firmware has no MODBUS ASCII mode.
constexpr const char* kNoModbusAscii[] = {"QM705", "QM700", "QXP43A", "QRB864", "QXPGXX", "QV2820"};

// Like the other predicates here, this looks at the latest operand, which must already be in the
// list.
bool isOneCharacter(const SetOperands& o) {
    return o.token.back().size() == 1;
}
bool isNotOnOrOff(const SetOperands& o) {
    return o.token.back() != "ON" && o.token.back() != "OFF";
}
// Serves the interrupt forms, where a number is wanted and ON or OFF is the mistake to catch.
bool isOnOrOff(const SetOperands& o) {
    return !isNotOnOrOff(o);
}
bool isAbove1(const SetOperands& o) {
    return o.last() > 1;
}
// The limit itself passes: 3 is accepted and 4 is refused, as channels run from 0 to 3.
bool isAbove3(const SetOperands& o) {
    return o.last() > 3;
}
bool isAbove255(const SetOperands& o) {
    return o.last() > 255;
}
bool isZero(const SetOperands& o) {
    return o.last() == 0;
}

// ON or OFF after the keyword; a single character has the form's own Korean text.
SetOperand onOff(const char* oneCharacterKorean, void (*note)(CompilerState&, const std::string&) = nullptr) {
    // The one-character test stands before the general one because a token such as 1 satisfies
    // both, and the order decides which Korean text is given. checkFirst lets these texts speak
    // before the operand is read.
    return {.read = SetRead::OnOff,
            .refusals = {{isOneCharacter, kOnOffEnglish, oneCharacterKorean},
                         {isNotOnOrOff, kOnOffEnglish, kOnOffKorean}},
            .checkFirst = true,
            .note = note};
}

// Leaves read and ends at their defaults: a literal operand that must be present after a comma.
SetOperand constant(std::vector<SetRefusal> refusals = {}, const char* commaEnglish = kSetCommaEnglish) {
    return {.refusals = std::move(refusals), .commaEnglish = commaEnglish};
}

// The first pair names a token that fails to compile; the comma pair is for a missing separator in
// front of it.
SetOperand expression(const char* english, const char* korean, const char* commaEnglish = kSetCommaEnglish,
                      const char* commaKorean = kSetCommaKorean) {
    return {.read = SetRead::Expression,
            .english = english,
            .korean = korean,
            .commaEnglish = commaEnglish,
            .commaKorean = commaKorean};
}

SetOperand variableOrConstant() {
    return expression("Invalid Variable/Constant Value : ", kInvalidExpressionKorean);
}

// When the token gives no integer, DisplayType keeps its earlier value and no error is raised
// here.
void noteDisplayType(CompilerState& st, const std::string& token) {
    if (auto kind = TokenInteger(token))
        st.DisplayType = *kind;
}

std::int16_t startDisplay(CompilerState& st) {
    if (st.DisplayDeclared)
        return Fail(st, "You can use only once SET DISPLAY command", "이미 display선언 문이 있습니다.");
    // Set before the operands are read, so a SET DISPLAY that fails later on still counts as the
    // one allowed.
    st.DisplayDeclared = true;
    return 0;
}

// The receive buffer of the display's channel, or (method 0) plain RAM at the next free address.
std::optional<std::string> reserveDisplayBuffer(SetOperands& o) {
    CompilerState& st = o.st;
    // Indexes follow the DISPLAY row: operand 1 is the method and operand 3 the buffer size, so
    // all four operands must have been read.
    const long method = std::lround(o.value[1]);
    const auto bytes = static_cast<std::int32_t>(std::lround(o.value[3]));
    // Methods 1 to 3 name a channel buffer, such as __RQ2 for method 2. An existing entry of that
    // name means the channel is taken, and nothing is reserved.
    if (method >= 1) {
        const std::string name = "__RQ" + NumberText::decimal(method);
        if (FindName(st, name) >= 0) {
            Fail(st, "Already open this channel", "이미 해당채널이 오픈되어 있습니다. ");
            return std::nullopt;
        }
        return ReserveChannelBuffer(st, name, bytes);
    }
    // The operand is made from RamNext before it is raised: with RamNext at 500 and 80 bytes, the
    // buffer starts at 500 and the next free address becomes 580.
    std::string address = LiteralOperand(st, NumberText::decimal(st.target.RamNext));
    st.target.RamNext += bytes;
    return address;
}

std::optional<std::string> reservePadBuffer(SetOperands& o) {
    // The name __RQSPI doubles as the mark that a pad buffer exists, which limits the statement to
    // one use.
    if (FindName(o.st, "__RQSPI") >= 0) {
        Fail(o.st, "You can use just once SET PAD command",
             "SET PAD는 단 한번만 사용할 수 있는 명령문입니다.");
        return std::nullopt;
    }
    // Index 2 is the buffer size, the third operand of the PAD row.
    return ReserveChannelBuffer(o.st, "__RQSPI", static_cast<std::int32_t>(std::lround(o.value[2])));
}

std::vector<SetForm> buildForms() {
    // The word check has to come first, so that ON or OFF gets the hint about 0, 1 and 2 and not a
    // complaint about a bad constant.
    const SetOperand interruptMode{
        .refusals = {{isOnOrOff, "Syntax Error ! Must be use numaric 0=falling, 1=rising, 2=both",
                      "문법에러입니다. SET INT0 뒤에 숫자가 와야 합니다. 0=falling, 1=rising, 2=both"}},
        .checkFirst = true};
    const SetOperand onOffSwitch = onOff(kOnOffKorean);
    // Differs from onOffSwitch just in the Korean text for a one-character token.
    const SetOperand onIntSwitch = onOff(kOnIntKorean);
    const SetOperand untilByte =
        constant({{isAbove1, "0=Until character check, 1=Not check",
                   "0 또는 1만 사용가능 : 0=종료문자 체크함, 1=종료문자 체크안함."}});
    // UNTIL may stop before its last two operands; each carries its own b00 to be written when the
    // line ends early.
    const SetOperand untilStop{
        .read = SetRead::ConstantOrQuoted, .ends = SetEnds::AtLineEnd, .absent = "b00"};
    SetOperand untilCheck = untilByte;
    untilCheck.ends = SetEnds::AtLineEnd;
    untilCheck.absent = "b00";
    // Here anything but a comma ends the operands, not just the line end, and b01 is written for
    // the missing interval.
    SetOperand modbusInterval = constant({{isAbove255, kBytesEnglish, kBytesKorean}});
    modbusInterval.ends = SetEnds::WithoutComma;
    modbusInterval.absent = "b01";

    // Keywords are unique but registers are not: ONRECV2 and ONRECVOVER0 both set b12, ONRECV3 and
    // ONRECVOVER1 both set b13. A null code means the row acts through its note alone and writes
    // no SET line.
    return {
        {"DISPLAY",
         "b01",
         {{.checkFirst = true, .note = noteDisplayType},
          constant(
              {{[](const SetOperands& o) { return std::lround(o.last()) >= 4; },
                "Must use 0 to 3 at methode field", "문법에러입니다. method에는 0~3까지 사용가능합니다."}}),
          {.refusals = {{[](const SetOperands& o) {
                             // The rate matters just when a channel is used. With method 1, 96 is
                             // refused for having two characters and 9600 passes; with method 0, a
                             // rate of 0 is accepted.
                             return std::lround(o.value[1]) > 0 &&
                                    (o.last() == 0 || o.token.back().size() < 3);
                         },
                         "Invalid Baudrate Value : ", "은 잘못된 보레이트 표현입니다.", true}},
           .checkFirst = true},
          {.refusals = {{[](const SetOperands& o) { return o.last() > 511; },
                         "Too many buffer size. You can use 50~128 bytes",
                         "50~512사이에서 버퍼 사이즈를 결정하십시오"},
                        // A negative size would move the next free RAM address back over buffers
                        // already placed.
                        {[](const SetOperands& o) { return o.last() < 0; }, kBufferSizeEnglish,
                         kBufferSizeKorean}},
           .checkFirst = true}},
         startDisplay,
         reserveDisplayBuffer},
        {"INT0", "b03", {interruptMode}},
        {"INT1", "b04", {interruptMode}},
        {"INT2", "b05", {interruptMode}},
        {"INT3", "b06", {interruptMode}},
        {"ONRECV0", "b11", {onOffSwitch}},
        {"ONRECV1", "b07", {onOffSwitch}},
        {"ONRECV2", "b12", {onOffSwitch}},
        {"ONRECV3", "b13", {onOffSwitch}},
        {"ONINT0", "b09", {onIntSwitch}},
        {"ONINT1", "b0A", {onIntSwitch}},
        {"ONINT2", "b0B", {onIntSwitch}},
        {"ONINT3", "b0C", {onIntSwitch}},
        {"ONTIMER", "b0D", {onIntSwitch}},
        {"ONGLOBAL", "b0E", {onOffSwitch}},
        {"COUNT0", "b0F", {onOffSwitch}},
        {"ONRECVOVER0", "b12", {onOffSwitch}},
        {"ONRECVOVER1", "b13", {onOffSwitch}},
        {"LADDER",
         "b15",
         {onOff(kOnOffKorean,
                [](CompilerState& st, const std::string& token) {
                    // ON sets the flag and OFF leaves it alone, so one LADDER ON holds for the
                    // rest of the compile even if OFF follows. The DEBUG row, by contrast, assigns
                    // both ways.
                    if (token == "ON")
                        st.target.UsesLadder = true;
                })}},
        {"ONPAD", "b17", {onOff(kOnPadKorean)}},
        {"ONLADDERINT", "b18", {onIntSwitch}},
        {"DEBUG",
         nullptr,
         {onOff(kOnOffKorean,
                [](CompilerState& st, const std::string& token) { st.DebugEnabled = token == "ON"; })}},
        {"SEROUT",
         "b10",
         {{.refusals = {{[](const SetOperands& o) {
                             const double port = o.last();
                             // The value is compared as a double against the listed ports, so 1.5
                             // is refused and not rounded to a port.
                             return port != 0 && port != 1 && port != 2 && port != 3 && port != 13 &&
                                    port != 16 && port != 17;
                         },
                         "Can't use this port", "사용할 수 없는 포트입니다."}},
           .checkFirst = true},
          constant({}, kShortCommaEnglish)}},
        {"UNTIL",
         "b14",
         {constant(
              {{isAbove3, "You can use RS232 channel 0 to 3", "채널은 0 부터 3까지만 사용할 수 있습니다."}}),
          constant(), untilStop, untilCheck}},
        {"PAD",
         "b16",
         {constant({{[](const SetOperands& o) { return o.last() > 63; }, "You can use 0 ~ &H3F only",
                     "0~&H3F까지 사용할 수 있습니다."}}),
          constant(
              {{isZero, "Invalid Valuse", "잘못된 수치입니다."}, {isAbove255, kBytesEnglish, kBytesKorean}}),
          constant(
              {{isZero, kBufferSizeEnglish, kBufferSizeKorean},
               {[](const SetOperands& o) { return o.last() < 30 || o.last() > 1023; },
                "You can use buffer 30~1023 bytes", "수신 버퍼는 30~ 1023바이트까지만 사용할 수 있습니다."},
               {[](const SetOperands& o) { return o.last() < o.value[1]; }, "Wrong number",
                "인터럽트 발생 수치< 버퍼사이즈이여야 합니다."}},
              kShortCommaEnglish)},
         nullptr,
         reservePadBuffer},
        {"MODBUS",
         "b19",
         {constant(
              {{[](const SetOperands& o) { return o.last() != 0 && o.last() != 1; },
                "You can use 0 OR 1 only (0=ASCII, 1=RTU)", "0 또는 1만 사용할 수 있습니다.(0=ASCII, 1=RTU)"},
               {[](const SetOperands& o) {
                    // The model list concerns mode 0 alone; mode 1 passes on all models. The model
                    // is read when the check runs, not when the table is built.
                    if (o.last() != 0)
                        return false;
                    for (const char* model : kNoModbusAscii)
                        if (o.st.target.ModelName == model)
                            return true;
                    return false;
                },
                "This device can not use Modbus Ascii mode",
                "모드버스 ASCII 모드를 지원하지 않는 디바이스입니다. "}}),
          [] {
              // The helper takes no refusals, so this one is added afterwards. It looks for
              // channel 1's entry, __RQ1, whatever the slave value is.
              SetOperand slave = expression("Invalid Value : ", kInvalidExpressionKorean);
              slave.refusals = {{[](const SetOperands& o) { return FindName(o.st, "__RQ1") < 0; },
                                 kOpencomFirstEnglish, kOpencomFirstKorean}};
              return slave;
          }(),
          modbusInterval}},
        {"I2C", "b1A", {variableOrConstant(), variableOrConstant()}},
        {"RS232",
         "b1B",
         {constant({{isAbove3, "You can use RS232 channel 0 to 3", "채널은 0~3만 사용할 수 있습니다."}}),
          expression(kInvalidConstantEnglish, kInvalidConstantKorean),
          expression(kInvalidConstantEnglish, kInvalidConstantKorean,
                     "Syntax Error at SET command. Example SET RS232 1,19200,1,100,20",
                     "문법에러입니다. 올바른 형식 : SET RS232 1,19200,1,100,20")}},
        {"OUTONLY",
         nullptr,
         {onOff(kOutonlyKorean,
                [](CompilerState& st, const std::string& token) {
                    // The pin level is the reverse of the word: ON writes LOW and OFF writes HIGH.
                    // The line is written from here because the row has no register code.
                    WriteAsm(st, token == "ON" ? "LOW b58" : "HIGH b58");
                })}},
        {"RS485",
         "b1C",
         {constant({{isAbove3, "You can use 0 to 3 ", "0 부터 3까지 사용할 수 있습니다."}}),
          constant({{isAbove255, kBytesEnglish, kBytesKorean}})},
         nullptr,
         nullptr,
         {{[](const SetOperands& o) { return FindName(o.st, "__RQ" + o.token[0]) < 0; }, kOpencomFirstEnglish,
           kOpencomFirstKorean}}},
        {"SPI",
         "b1D",
         {variableOrConstant(), variableOrConstant(), variableOrConstant(), variableOrConstant()}},
        {"QLCD",
         nullptr,
         {{.read = SetRead::NumberOnly,
           .note =
               [](CompilerState& st, const std::string& token) {
                   // A value for which roundToInt16 gives nothing selects channel 0 instead of
                   // failing the statement.
                   st.DisplayChannel = NumberText::roundToInt16(TokenValue(token)).value_or(0);
               }}}},
        {"UIF",
         "b1e",
         {{.note = noteDisplayType}, constant()},
         [](CompilerState& st) -> std::int16_t {
             // UIF sets the flag without testing it, so a SET DISPLAY that comes after it is
             // refused as a second declaration.
             st.DisplayDeclared = true;
             return 0;
         },
         nullptr,
         {{[](const SetOperands& o) { return o.value[1] == 0 || o.value[1] >= 4; },
           "Must use 1 to 3 at methode field", "문법에러입니다. method에는 1~3까지 사용가능합니다."}}},
    };
}

} // namespace

const SetForm* FindSetForm(const std::string& word) {
    // Built once, on the first call, and never changed, so returned pointers stay valid for the
    // rest of the run. This works across compiles because the hooks and checks capture nothing and
    // receive the state as an argument.
    static const std::vector<SetForm> forms = buildForms();
    // The match is exact, letter case included; callers must pass the keyword in capitals, as the
    // rows spell it.
    for (const SetForm& form : forms)
        if (word == form.word)
            return &form;
    return nullptr;
}

} // namespace kq::Compile
