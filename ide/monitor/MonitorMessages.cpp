// The monitoring windows' messages.
#include "ide/monitor/MonitorMessages.h"

namespace kq::monitor::messages {

namespace {

// Words the monitoring windows' boxes and captions in Korean or English, by the flag in the
// product texts each call receives. The box texts go through one helper that picks the wording and
// adds the title; captions are bare strings, and a failed poll borrows the link's own message.
// Nothing is kept between calls, so their order does not matter.
std::string titled(const ProductTexts& p) {
    return p.title + " Message";
}

// English comes before Korean, and since both are strings a swapped call would still compile.
LinkMessage box(const ProductTexts& p, const std::string& english, const std::string& korean) {
    return {p.korean ? korean : english, titled(p)};
}

} // namespace

LinkMessage portHeldByTerminal(const ProductTexts& p) {
    return box(p,
               "You can't use Monitoring screen because another form use com port! : Time Chart Monitor or "
               "Debug Terminal",
               "다른곳에서 COM포트를 사용중에 있습니다. 타임차트 모니터 또는 디버그 터미널을 종료하십시요");
}

LinkMessage downloadFirst(const ProductTexts& p) {
    return box(p, "Don't have information about device. You need to download first",
               "온라인 모니터링을 하기위해서는 최소한 한번은 다운로드하셔야합니다.");
}

// The ampersand makes M the menu's access key in both languages.
std::string monitorOffCaption(const ProductTexts& p) {
    return p.korean ? "Ladder 모니터링 중지(&M)" : "Ladder &Monitor off";
}

std::string monitorStartCaption(const ProductTexts& p) {
    return p.korean ? "Ladder 모니터링 시작(&M)" : "Ladder &Monitoring Start";
}

LinkMessage pollFailed(const ProductTexts& p) {
    return link::messages::commError(p);
}

LinkMessage forcePortError(const ProductTexts& p, ForceCommand command) {
    return box(p, "Communication Error! Can't open com port ",
               command == ForceCommand::On ? "Com포트 오픈에러입니다." : "통신에러입니다.");
}

LinkMessage forceAckError(const ProductTexts& p, ForceCommand command) {
    // Turning a relay on has its own ACK wording; Off and Release share the text below.
    if (command == ForceCommand::On)
        return box(p, "ACK Communication Error ", "통신에러입니다.응답을 받지 못했습니다.");
    return box(p, "Communication Error ", "통신에러입니다.");
}

LinkMessage wrongPosition(const ProductTexts& p) {
    return box(p, "Wrong position ", "강제I/O설정을 할 수 없는 지점입니다.");
}

LinkMessage dRegisterOnly(const ProductTexts& p) {
    return box(p, "You can modify D register only ", "수정할 수 없는 영역입니다. (D만 가능)");
}

LinkMessage noAck(const ProductTexts& p) {
    return box(p, "NOACK Communication Error ", "통신에러입니다.응답을 받지못했습니다.");
}

LinkMessage badValue(const ProductTexts& p) {
    return box(p,
               "Invalid value: enter a decimal number from -32768 to 32767 or up to four hexadecimal digits "
               "(0x1F, &H1F, 1FH) ",
               "잘못된 값입니다. -32768부터 32767까지의 10진수나 4자리 이내의 16진수(0x1F, &H1F, 1FH)를 "
               "입력하십시요.");
}

// The last register is one below the count: 256 gives D0 to D255. A count of 0, as in a map not
// yet filled, names D0 and not D-1.
LinkMessage registerOutOfRange(const ProductTexts& p, int dCount) {
    const std::string last = "D" + std::to_string(dCount > 0 ? dCount - 1 : 0);
    return box(p, "Wrong register number: this module has D0 to " + last + " ",
               "잘못된 레지스터 번호입니다. 이 모듈은 D0부터 " + last + "까지입니다.");
}

} // namespace kq::monitor::messages
