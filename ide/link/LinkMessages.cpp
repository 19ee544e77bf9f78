// The message texts and titles of the module link, in English and Korean.
#include "ide/link/LinkMessages.h"

#include <cstdio>

namespace kq::link::messages {

namespace {
// This is a plain pointer, so a concatenation must already have a std::string on one side; that is
// why some texts below start with an explicit std::string.
const char* const kCrLf = "\r\n";

std::string errorTitle(const ProductTexts& p) {
    return p.title + " Error !";
}
// Used for notices about the port, where errorTitle would announce an error. The title's own
// trailing blank adds to the one here.
std::string messageTitle(const ProductTexts& p) {
    return p.title + " Message";
}

// Chooses text and title together, since the Korean boxes mostly have a fixed title while the
// English ones carry the product's. Both messages are fully built before the choice, so the
// arguments of both languages are evaluated on each call.
LinkMessage pick(const ProductTexts& p, LinkMessage korean, LinkMessage english) {
    return p.korean ? std::move(korean) : std::move(english);
}
} // namespace

// Shared by noReply and linkLost. Besides cable, power and port settings it suggests a firmware
// download, which fwLinkLost leaves out by spelling out just the first sentence.
std::string koreanCommError() {
    return std::string(
               "RS232C 통신 에러입니다. 케이블 상태나 전원상태, PC의 통신설정 상태를 점검해 보십시요. ") +
           kCrLf + kCrLf +
           " 펌웨어가 손상되었을 가능성도 있습니다. [설정메뉴]에 있는 펌웨어 다운로드를 해보십시오." + kCrLf +
           kCrLf + "도움말 메뉴에 있는 [통신에러시 해결방법 보기]를 참고하시어 문제를 해결하시기 바랍니다.";
}

// Writes no leading zeros: 10 gives "A", 0 gives "0". Eight digits and the terminator fit easily
// in the buffer.
std::string upperHex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

LinkMessage invalidPort(const ProductTexts& p) {
    return {p.korean ? "존재하지 않는 RS232C 포트입니다. " : "Invalid RS232C Port !!! ", messageTitle(p)};
}

// Only the English text ends with the byte count, so 2 received bytes show as "Power 2"; the
// Korean text is the same as for linkLost.
LinkMessage noReply(const ProductTexts& p, std::size_t receivedBytes) {
    return pick(p, {koreanCommError(), "ERROR !"},
                {"RS232C Communication Error !!  Check Cable or Power " + std::to_string(receivedBytes),
                 errorTitle(p)});
}

// The English text shows the three bytes unpadded: 0x0A, 0x00 and 0xFF appear as ":A 0 FF". The
// Korean text leaves them out.
LinkMessage badReply(const ProductTexts& p, unsigned char b0, unsigned char b1, unsigned char b2) {
    return pick(
        p, {"RS232통신선에 문제가 있습니다. 사용설명서에 있는 케이블연결도를 확인해 보십시오. ", "ERROR !"},
        {"Please check RS232 cable wire ! :" + upperHex(b0) + " " + upperHex(b1) + " " + upperHex(b2),
         errorTitle(p)});
}

LinkMessage otherModel(const ProductTexts& p) {
    return pick(
        p, {"DEVICE가 일치하지 않습니다. DEVICE SETUP과 다른 모듈이 연결되어 있습니다.", "ERROR !"},
        {"The device connected is different from device set by DEVICE SETUP, please double check your "
         "Device Settings.",
         errorTitle(p)});
}

// Also serves the firmware download through fwNoReply, so a change of wording here shows there
// too.
LinkMessage linkLost(const ProductTexts& p) {
    return pick(p, {koreanCommError(), "ERROR !"},
                {"RS232C Communication Error !  Check Cable or Power", errorTitle(p)});
}

// The way out named here, a firmware download from the setup menu, is the same one confirmMakeRom
// announces before the fuse is turned off.
LinkMessage fuseOff(const ProductTexts& p) {
    return pick(p,
                {"Write Enable Fuse가 Off 되어 있는 상태입니다. 이 상태에서 벗어나려면, 셋업메뉴에서 펌웨어 "
                 "다운로드를 하십시오.",
                 "ERROR !"},
                {"You can't download because It's Write enable fuse off. You can download after Firmware "
                 "Download at the Setup Menu",
                 errorTitle(p)});
}

// Announces a step and asks for OK, so the heading is the bare product title without "Error !".
LinkMessage newFirmware(const ProductTexts& p) {
    return {p.korean ? "펌웨어 업그레이드를 해야합니다. 확인 보턴을 누른뒤 잠시만 기다려 주세요!"
                     : "The new firmware released. Press OK and wait",
            p.title + " "};
}

LinkMessage noConnection(const ProductTexts& p) {
    return pick(p, {"RS232C 접속이 안되있거나, 전원연결이 안되어 있습니다.", "Error !"},
                {"An RS232C connection could not be established.  Please check that the KELDAR module is "
                 "properly powered",
                 "Error !"});
}

// shortName ends in a blank by default, and the English text adds its own, giving "KELDAR  could
// not be found".
LinkMessage notAModule(const ProductTexts& p) {
    return pick(p, {p.shortName + "모듈이 아닙니다. 확인하여 보시기 바랍니다.", "Error !"},
                {p.shortName + " could not be found", "Error !"});
}

// Both sums are shown in hexadecimal, so 4660 appears as 1234. The cast to unsigned prints a
// negative sum as its 32-bit pattern: -1 becomes FFFFFFFF.
LinkMessage checksumDiffers(const ProductTexts& p, std::int32_t studio, std::int32_t device) {
    std::string lines = std::string(kCrLf) + kCrLf +
                        "STUDIO CHECK SUM : " + upperHex(static_cast<std::uint32_t>(studio)) +
                        "         DEVICE FLASH CHECK SUM : " + upperHex(static_cast<std::uint32_t>(device));
    // The line with the two sums is common to both languages, and so is the title; only the
    // sentence before it changes.
    if (p.korean)
        return {"체크섬 불일치 발생: 플레쉬메모리의 일부가 손상되었습니다. " + lines, "ERROR !"};
    return {"Check Sum Unmatch ! Flash memory write error, " + lines, "ERROR !"};
}

// In Korean this gives the long text with the firmware advice, whereas fwLinkLost gives the short
// one.
LinkMessage fwNoReply(const ProductTexts& p) {
    return linkLost(p);
}

// Same Korean text as badReply; the English one has no reply bytes to show because none are passed
// in.
LinkMessage fwBadReply(const ProductTexts& p) {
    return pick(
        p, {"RS232통신선에 문제가 있습니다. 사용설명서에 있는 케이블연결도를 확인해 보십시오. ", "ERROR !"},
        {"Please check RS232 cable wire !", errorTitle(p)});
}

LinkMessage fwWrongAccessCode(const ProductTexts& p) {
    return pick(p, {"억세스 코드가 잘못되었습니다. ", "ERROR !"}, {"Wrong access code !", errorTitle(p)});
}

LinkMessage fwModelRefused(const ProductTexts& p) {
    return pick(p, {"지원하지 않는 모델입니다. 펌웨어 다운로드를 진행할 수 없습니다.", "ERROR !"},
                {"Unknown device !", errorTitle(p)});
}

// These three stay Korean in both languages.
LinkMessage fwNoConnection(const ProductTexts&) {
    // Same words as the Korean half of noConnection, so keep the two in step when rewording. The
    // parameter is unnamed because neither language nor product name matters here.
    return {"RS232C 접속이 안되있거나, 전원연결이 안되어 있습니다.", "Error !"};
}
LinkMessage fwNotAModule(const ProductTexts& p) {
    return {p.shortName + "모듈이 아닙니다. 확인하여 보시기 바랍니다.", "Error !"};
}
LinkMessage fwWriteFailed(const ProductTexts& p) {
    return {p.shortName + " 펌웨어를 라이팅하는 프로세서에서 문제가 발생되었습니다.", "Error !"};
}

LinkMessage fwLinkLost(const ProductTexts& p) {
    return pick(
        p,
        {"RS232C 통신 에러입니다. 케이블 상태나 전원상태, PC의 통신설정 상태를 점검해 보십시요. ", "ERROR !"},
        {"RS232C Communication Error !  Check Cable or Power", errorTitle(p)});
}

// runWithFirmware changes only the English text. Korean is tested first and has a single wording,
// which names the time chart monitor and the debug terminal, for both cases.
LinkMessage portRefusal(const ProductTexts& p, bool runWithFirmware) {
    if (p.korean)
        return {"다른곳에서 COM포트를 사용중에 있습니다. 타임차트 모니터 또는 디버그 터미널을 종료하십시요",
                messageTitle(p)};
    if (runWithFirmware)
        return {"You can't use Firmware download because another form use com port! ", messageTitle(p)};
    return {
        "You can't use Monitoring screen because another form use com port! : Time Chart Monitor or Debug "
        "Terminal",
        messageTitle(p)};
}

// The two languages differ in content: the Korean text has a second line saying that the stored
// user programs will be erased.
LinkMessage confirmFirmware(const ProductTexts& p) {
    if (p.korean)
        return {std::string("펌웨어 업그레이드를 진행하시겠습니까?") + kCrLf +
                    "기존에 저장되어 있던 유저 프로그램은 모두 지워집니다.",
                p.title + " "};
    return {"Ready to F/W download ?", p.title + " "};
}

// Both texts name the firmware download as the way to make the module writable again; the Korean
// one also says that no new program can be downloaded until then.
LinkMessage confirmMakeRom(const ProductTexts& p) {
    if (p.korean)
        return {std::string("플레쉬 메모리를 ROM (읽기전용 메모리)상태로 바꾸시겠습니까?") + kCrLf +
                    "이 기능을 실행시킨 후에는 새로운 프로그램을 다운로드하실 수 없습니다." + kCrLf +
                    "다시 다운로드가능한 상태를 만드시려면, Setup메뉴에 있는 펌웨어 다운로드를 실행시키시면 "
                    "됩니다.",
                p.title + " "};
    return {std::string("Do you want fuse off of Write Enable Fuse ?") + kCrLf +
                "If you want re-enable fuse then F/W download at Setup menu",
            p.title + " "};
}

// Takes no product texts, so the box reads the same in both languages.
LinkMessage makeRomDone() {
    return {"Write Enable Fuse Off complete ! ", "make a Rom"};
}

LinkMessage notSupported(const ProductTexts& p) {
    return pick(p, {"이 기능을 사용할 수 없는 모듈입니다. ", "ERROR !"},
                {"You can't use this function with this device ", errorTitle(p)});
}

// In Korean this and commError are identical; only the English text tells a port that did not open
// from a general failure.
LinkMessage cannotOpenPort(const ProductTexts& p) {
    return {p.korean ? "통신에러입니다." : "Communication Error! Can't open com port ", messageTitle(p)};
}

LinkMessage commError(const ProductTexts& p) {
    return {p.korean ? "통신에러입니다." : "Communication Error ", messageTitle(p)};
}

} // namespace kq::link::messages
