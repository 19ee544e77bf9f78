// OPENCOM and PUTSTR.
#include "ide/compiler/ChannelStatements.h"

#include "ide/compiler/Expression.h"
#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/ProcedureStatements.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"
#include "ide/compiler/StatementOperands.h"

namespace kq::Compile {

// Translates OPENCOM into one SET line and turns PUTSTR into a built-in statement. OPENCOM reads
// the channel, baud, mode and two queue sizes token by token and collects their operands in a
// string; queueSize checks each size, then ReserveChannelBuffer takes the memory from
// target.RamNext and enters a variable in the NameTable. The receive buffer's entry is also the
// record that the channel has been opened. PUTSTR writes no assembler line itself: it rewrites
// Token and leaves the rest to the generic path.
std::string ReserveChannelBuffer(CompilerState& st, const std::string& name, std::int32_t size) {
    const std::string address = LiteralOperand(st, NumberText::decimal(st.target.RamNext));
    const int slot = st.names.append(name);
    NameEntry& e = st.names[slot];
    e.NTSPELLING.clear(); // the compiler's own name: never listed as a user's word
    e.NTAREA.clear();
    e.NTKIND = kKindVariable;
    e.NTTYPE = kTypeString;
    e.NTINDEX = 0;
    e.NTLEN = static_cast<std::int16_t>(size);
    e.NTADR = st.target.RamNext;
    e.NTUSED = false;
    e.NTVALUE.clear();
    // With RamNext at 100 and a size of 64, the returned operand and NTADR both stand for 100 and
    // the next reservation starts at 164, so both have to be taken before this line.
    st.target.RamNext += size;
    return address;
}

namespace {

std::int16_t opencomExample(CompilerState& st) {
    return Fail(st, "Syntax Error at SET command. Example Opencom 1,19200,1,100,20",
                "문법에러입니다. 올바른 형식 : Opencom 1,19200,1,100,20");
}

// Baud and mode: the one token compiled as an expression, so a named constant or variable passes.
bool tokenOperand(CompilerState& st, std::string& line) {
    NextToken(st);
    // The copy keeps the token's text for the message, whatever compiling it does to st.Token.
    const std::string token = st.Token;
    const std::string operand = CompileExpression(st, token);
    if (operand == kOperandError) {
        FailInvalidConstant(st, token);
        return false;
    }
    line += operand + ",";
    return true;
}

struct QueueSize {
    std::string operand;
    std::int32_t bytes = 0;
};

// A buffer size: a literal from 30 to 1023. `zeroEnglish`/`zeroKorean` name the buffer.
bool queueSize(CompilerState& st, QueueSize& size, const char* zeroEnglish, const char* zeroKorean,
               const char* rangeKorean) {
    NextToken(st);
    const std::string token = st.Token;
    size.operand = LiteralOperand(st, token);
    if (size.operand == kOperandError) {
        FailInvalidConstant(st, token);
        return false;
    }
    const double value = TokenValue(token);
    // Zero has its own message naming the buffer, so it is tested before the range, which would
    // refuse it too. Below, 29 and 1024 fail while 30 and 1023 pass.
    if (value == 0) {
        Fail(st, zeroEnglish, zeroKorean);
        return false;
    }
    if (value < 30 || value > 1023) {
        Fail(st, "You can use RS232 QUEUE 30~1023 bytes", rangeKorean);
        return false;
    }
    size.bytes = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

std::int16_t OpencomStatement(CompilerState& st) {
    if (WrongArea(st))
        return -1;
    std::string line = "SET b02,";

    NextToken(st);
    const std::string channel = st.Token;
    const std::string K = LiteralOperand(st, channel);
    if (K == kOperandError)
        return FailInvalidConstant(st, channel);
    const double ch = TokenValue(channel);
    if (ch < 0 || ch > 3)
        return Fail(st, "You can use RS232 channel 0 to 3", "채널은 0~3만 사용할 수 있습니다.");
    line += K + ",";
    NextToken(st);
    if (st.Token != ",")
        return Fail(st, "Syntax Error at SET command. Can't find comma",
                    "문법에러입니다. 코머를 찾을 수 없습니다.");

    if (!tokenOperand(st, line))
        return -1;
    NextToken(st);
    if (st.Token != ",")
        return opencomExample(st);
    if (!tokenOperand(st, line))
        return -1;
    NextToken(st);
    if (st.Token != ",")
        return opencomExample(st);

    QueueSize receive;
    if (!queueSize(st, receive, "Invalid Recive Queue size", "수신 버퍼가 잘못되었습니다.",
                   "수신 버퍼는 30~ 1023바이트까지만 사용할 수 있습니다."))
        return -1;
    line += receive.operand + ",";
    // After OPENCOM 1 the name __RQ1 exists and a second OPENCOM 1 is refused, while channel 2
    // still passes. The test must come before the reservation, which enters that very name.
    if (FindName(st, "__RQ" + channel) >= 0)
        return Fail(st, "You can use just once OPENCOM command",
                    "OPENCOM은 단 한번만 사용할 수 있는 명령문입니다.");
    line += ReserveChannelBuffer(st, "__RQ" + channel, receive.bytes) + ",";

    NextToken(st);
    if (st.Token != ",")
        return Fail(st, "Syntax Error at SET command. Example SET RS232 1,19200,1,100,20",
                    "문법에러입니다. 올바른 형식 : SET RS232 1,19200,1,100,20");
    QueueSize transmit;
    if (!queueSize(st, transmit, "Invalid Transmit Queue size", "송신 버퍼가 잘못되었습니다.",
                   "송신 버퍼는 30부터 1023바이트까지만 사용할 수 있습니다."))
        return -1;
    line += transmit.operand + ",";
    line += ReserveChannelBuffer(st, "__TQ" + channel, transmit.bytes);
    // Opencom 1,19200,1,100,20 gives, after SET b02, the operands of 1, 19200, 1, 100, the receive
    // address, 20 and the transmit address. The line is written only when all of these have
    // passed, but before EndOfStatementCheck runs.
    WriteAsm(st, line);
    return EndOfStatementCheck(st);
}

std::int16_t PutstrStatement(CompilerState& st) {
    NextToken(st);
    const std::string channel = st.Token;
    // Compared as text because the digit becomes part of a name; a variable or named constant
    // cannot stand for the channel here.
    if (channel != "0" && channel != "1" && channel != "2" && channel != "3")
        return Fail(st, "Syntax Error! Example : PUTSTR ch,string (ch : 0 to 3)",
                    "문법에러입니다. PUTSTR ch,string 형식으로 써야합니다. 채널은 0~3까지 가능합니다.");
    NextToken(st);
    if (st.Token != ",")
        return Fail(st, "Syntax Error! Can't find comma", "문법에러입니다. 코머를 찾을 수 없습니다.");
    st.Token = "PUTS" + channel;
    return kTakeGenericPath;
}

} // namespace kq::Compile
