// CONST: named constants, constant tables and CONST DEVICE with the table of accepted models.
#include "ide/compiler/ConstStatement.h"

#include "ide/compiler/ConstArray.h"
#include "ide/compiler/ExpressionTokens.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/RelayAreas.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"

namespace kq::Compile {

// Compiles the three forms of CONST. ConstStatement looks at the first word: DEVICE goes to
// constDevice, which finds the model in this table and copies its settings into the target; a type
// word goes to CompileConstArray; anything else is the name of a single constant. For that form
// the value is taken as raw text, encoded once to learn its type, and then stored in the NameTable
// as written. A form that succeeds ends with EndOfStatementCheck.
const DeviceModel DeviceModelTable[kDeviceModelCount] = {
    {"QM510", "QM510", "510", 81920, 2300, false, false},
    {"QM520", "QM520", "520", 81920, 2300, false, false},
    {"QM580", "QM580", "580", 81920, 2300, false, false},
    {"QM620", "QM620", "620", 204800, 6320, false, false},
    {"QM680", "QM680", "680", 204800, 6320, false, false},
    {"QM700", "QM700", "700", 204800, 6320, false, false},
    {"QM590", "QM590", "590", 81920, 24575, false, false},
    {"QM705", "QM705", "705", 204800, 53248, false, false},
    {"QM705A", "QM705A", "705", 204800, 53248, false, false},
    {"QV2700", "QV2700", "2700", 81920, 24575, true, false},
    {"QV2720", "QV2700", "2720", 81920, 24575, true, false},
    {"QXP41A", "QXP41A", "41", 81920, 540, false, false},
    {"QXP42A", "QXP42A", "42", 204800, 2500, false, false},
    {"QXP43A", "QXP43A", "43", 204800, 2500, false, true},
    {"QXPGXX", "QRB864", "43", 204800, 6320, false, false},
    {"QRB864", "QRB864", "864", 204800, 6320, false, false},
    {"QV2820", "QV2820", "2820", 204800, 5970, true, false},
};

// The pointer leads into the static table, so it stays valid and the caller does not own it.
const DeviceModel* FindDeviceModel(const std::string& name) {
    for (const DeviceModel& m : DeviceModelTable)
        if (name == m.acceptedName)
            return &m;
    return nullptr;
}

namespace {

std::int16_t failFormat(CompilerState& st) {
    return Fail(st, "The constant name is in incorrect format.",
                "문법에러입니다. 상수정의가 잘못되었습니다.");
}

// The literal encoder reads a number as far as it goes ("1 + 2" as 1); a constant must be one
// literal, so a value that is more than one token (a sign aside) is refused.
bool singleLiteral(CompilerState& st, const std::string& value) {
    // Text in quotes may contain spaces and signs, so it is exempt from the one-token test. value
    // must not be empty here; ConstStatement checks that before the call.
    if (value[0] == '"')
        return true;
    // The minus is removed before the comparison, so "-5" is tested as "5". A minus on its own
    // leaves an empty body and is refused.
    std::string body = value[0] == '-' ? value.substr(1) : value;
    SetExpressionBuffer(st, body);
    // The first token must equal the whole body: "1 + 2" yields "1", which differs, so it is
    // refused.
    return !body.empty() && NextExpressionToken(st) == NumberText::upper(body);
}

std::int16_t constDevice(CompilerState& st) {
    NextToken(st);
    if (st.Token != "=")
        return Fail(st, "Syntax Error ! Wrong constant", "문법에러입니다. 상수정의가 잘못되었습니다.");
    NextToken(st);
    if (st.Token.empty())
        return Fail(st, "Syntax Error ! Write device name", "문법에러입니다. 디바이스종류를 적어주십시요");
    const DeviceModel* model = FindDeviceModel(st.Token);
    if (!model)
        return Fail(st, "Unknown devices : ", "알 수 없는 디바이스입니다. : ", st.Token);

    // The stored name can differ from the accepted one: two rows store the name of another model.
    st.target.ModelName = model->storedName;
    st.target.ProgramMemoryLimit = model->programMemory;
    st.target.DataMemorySize = model->dataMemory;
    // Both flags are switched on for some models and left as they are for the others; nothing here
    // clears them.
    if (model->setsDisplayType)
        st.DisplayType = 1;
    if (model->setsQxp43a)
        st.target.Qxp43aExpected = true;

    // A second CONST DEVICE is refused, but the target already holds its model (as it always has).
    if (FindName(st, "DEVICE") >= 0)
        return Fail(st, "Duplicate CONST DEVICE", "CONST DEVICE가 이미 있습니다.");

    // DEVICE becomes an ordinary INTEGER constant with the model number as its text. This entry is
    // also what the duplicate test above finds on a second CONST DEVICE.
    int slot = NewEntry(st, "DEVICE");
    NameEntry& e = st.names[slot];
    e.NTSPELLING = "Device";
    e.NTAREA.clear();
    e.NTKIND = kKindConstant;
    e.NTINDEX = 0;
    e.NTTYPE = kTypeInteger;
    e.NTLEN = 2;
    e.NTVALUE = model->deviceValue;
    e.NTUSED = false;

    DefineRelayAreas(st);
    return EndOfStatementCheck(st);
}

} // namespace

std::int16_t ConstStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    NextToken(st);
    const std::string name = st.Token;
    const std::string spelling = st.TokenSpelling;
    // DEVICE and the type words select a form of the statement, so they are handled before the
    // tests for a usable name.
    if (name == "DEVICE")
        return constDevice(st);
    if (name == "BYTE" || name == "WORD" || name == "INTEGER" || name == "LONG" || name == "SINGLE" ||
        name == "STRING") {
        if (CompileConstArray(st) == -1)
            return -1;
        // CompileConstArray returns with the closing bracket as the token, so what follows it on
        // the line is still to be checked.
        return EndOfStatementCheck(st);
    }

    if (FindName(st, name) >= 0)
        return Fail(st, "Duplicate CONST or Reserved word", "상수명이 중복정의되었거나 예약어입니다.",
                    Quoted(name));
    if (IsBadNameStart(name))
        return Fail(st, "The constant name is in incorrect format.  Please start with a character!",
                    "상수명이 잘못되었습니다.영문자로 시작되는 이름을 사용하세요!");
    if (IsNotKeyword(name) == 0)
        return FailReservedWord(st, name);
    if (!name.empty() && name.back() == '_')
        return Fail(st, "You can not use underbar at the end of name",
                    "밑줄로 끝나는 명칭은 사용할 수 없습니다.");

    NextToken(st);
    // The type after AS is checked but not kept; the encoding of the value decides the type below.
    if (st.Token == "AS") {
        NextToken(st);
        const std::string& t = st.Token;
        if (t != "BYTE" && t != "WORD" && t != "INTEGER" && t != "LONG" && t != "SINGLE" && t != "STRING")
            return Fail(st, "Unknown CONST Type ! ", "잘못된 상수형입니다.");
        NextToken(st);
    }
    if (st.Token != "=" && st.Token != "CON")
        return failFormat(st);

    std::string value = NumberText::rightTrim(NumberText::leftTrim(RestOfLine(st)));
    // The value took the whole rest of the line, so LinePos moves to the end before
    // EndOfStatementCheck looks there.
    st.LinePos = st.LineLen;
    if (value.empty())
        return failFormat(st);
    std::string encoded = LiteralOperand(st, value);
    // An empty encoding has to be refused here because the switch below reads its first letter.
    if (encoded == kOperandError || encoded.empty() || !singleLiteral(st, value))
        return Fail(st, "The constant name is in incorrect format.",
                    "문법에러입니다. 상수표현이 잘못되었습니다. : ", value);

    int slot = NewEntry(st, name);
    NameEntry& e = st.names[slot];
    e.NTSPELLING = spelling;
    e.NTAREA.clear();
    e.NTKIND = kKindConstant;
    e.NTINDEX = 0;
    e.NTUSED = false;
    // The first letter of the operand gives type and length: a value encoded with "w" becomes a
    // WORD of 2 bytes. Whatever has none of the four letters counts as a string.
    switch (encoded[0]) {
    case 'b':
        e.NTTYPE = kTypeByte;
        e.NTLEN = 1;
        break;
    case 'w':
        e.NTTYPE = kTypeWord;
        e.NTLEN = 2;
        break;
    case 'l':
        e.NTTYPE = kTypeLong;
        e.NTLEN = 4;
        break;
    case 'f':
        e.NTTYPE = kTypeSingle;
        e.NTLEN = 4;
        break;
    default:
        e.NTTYPE = kTypeString;
        e.NTLEN = 0;
        break; // no stale length from a last compile
    }
    // The source text is kept, not the encoding, because later users read it again: after CONST N
    // = 10, DIM A(N) takes its size from the text "10".
    e.NTVALUE = value;
    return EndOfStatementCheck(st);
}

} // namespace kq::Compile
