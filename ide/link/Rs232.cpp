// The IDE's serial protocol to a module.
#include "ide/link/Rs232.h"

#include "ide/link/ModuleProtocol.h"
#include "ide/link/FileLoaders.h"

#include <algorithm>
#include <array>

namespace kq::link {

namespace proto = protocol;

namespace {

// 115200 baud with no parity, eight data bits and one stop bit puts ten bits on the line for each
// byte, so a byte takes about 0.087 ms and a page of 256 bytes about 22 ms.
const char* const kLineSettings = "115200,N,8,1";

// One project model with the three-character codes that a module may report for it. A model with a
// single code leaves the second one empty, and modelAcceptsCode keeps that empty entry from
// matching.
struct ModelCodes {
    std::string_view model;
    std::array<std::string_view, 2> codes;
};
// Model codes the program download accepts for each project model.
constexpr std::array<ModelCodes, 16> kModelCodeTable = {{
    {"QM510", {"510", ""}},
    {"QM520", {"520", ""}},
    {"QM580", {"580", ""}},
    {"QM620", {"620", ""}},
    {"QM680", {"680", ""}},
    {"QM590", {"590", "59B"}},
    {"QV2700", {"V27", ""}},
    {"QV2820", {"V28", ""}},
    {"QXP41A", {"41A", ""}},
    {"QM705", {"705", ""}},
    {"QM705A", {"75A", ""}},
    {"QM700", {"43A", ""}},
    {"QXP42A", {"42A", ""}},
    {"QXP43A", {"43A", ""}},
    {"QRB864", {"864", "GXX"}},
    {"QXPGXX", {"864", "GXX"}},
}};

// Maps the code a module reports to the code of the image it is given. The two can differ: "GXX"
// and "864" both get the image "864".
struct FirmwareCode {
    std::string_view reported;
    std::string_view image;
};
// Codes the firmware download accepts and the image each one gets ("43A" depends on a flag).
constexpr std::array<FirmwareCode, 15> kFirmwareCodes = {{
    {"510", "510"},
    {"520", "520"},
    {"580", "580"},
    {"590", "590"},
    {"620", "620"},
    {"680", "680"},
    {"705", "705"},
    {"75A", "75A"},
    {"43A", "700"},
    {"41A", "41A"},
    {"42A", "42A"},
    {"GXX", "864"},
    {"864", "864"},
    {"V27", "V27"},
    {"V28", "V28"},
}};

// Reads a reply byte as 0 to 255. Where plain char is signed, a byte such as 0xA2 would otherwise
// be negative and compare unequal to the protocol's unsigned constants. The index is not checked,
// so callers first wait for enough bytes.
unsigned char at(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

} // namespace

// ---- port and waits ----

int Rs232::OpenPort() {
    // A port that is already open is used as it stands: it returns 0 without new settings and
    // without the pause below. This lets one command start another, as DownloadProgram does with
    // DownloadFirmware, on the same open port.
    auto& port = c_.port;
    // A port whose line hung up (the watch window left it open, say) is opened afresh.
    if (port.portOpen())
        return 0;
    // The device is chosen just before the open, so a changed port number or settings file takes
    // effect at the next open and does not disturb a port in use.
    if (c_.device)
        c_.device->setDevicePath(platform::serialDevicePath(c_.link.PortNum, c_.portSettingsFile));
    // DTR is the line that the resets pulse, so it is put in its resting state both before the
    // open and again once the settings are applied.
    port.setDtr(false);
    bool ok = port.open();
    ok = ok && port.setSettings(kLineSettings);
    if (ok)
        port.setDtr(false);
    if (!ok) {
        // A half-opened port would block the next user; give it back.
        port.close();
        show(messages::invalidPort(c_.profile));
        return -1;
    }
    SleepMs(100);
    return 0;
}

void Rs232::closePort() {
    c_.port.close();
}

int Rs232::WaitForBytes(int n) {
    return waitFor(static_cast<std::size_t>(std::max(n, 0)), c_.timings.longWaitMs);
}
int Rs232::WaitForWordReply() {
    return waitFor(2, c_.timings.shortWaitMs);
}
int Rs232::WaitForByteReply() {
    return waitFor(1, c_.timings.shortWaitMs);
}

// Waits until at least n bytes are there, then moves what the port hands over into receiveBuffer,
// which may be more than n. On -1 receiveBuffer keeps the earlier reply, so callers must look at
// the result before they read it. With n = 0 an open, working port succeeds at once.
int Rs232::waitFor(std::size_t n, int limitMs) {
    auto& port = c_.port;
    const std::int64_t deadline = c_.clock.monotonicMs() + limitMs;
    for (;;) {
        // A closed or failing port has no reply to give.
        if (!port.isOpen())
            return -1;
        const int waiting = port.inBufferCount();
        if (waiting < 0)
            return -1;
        if (static_cast<std::size_t>(waiting) >= n) {
            std::string in = port.input();
            if (in.size() < n)
                return -1;
            c_.link.receiveBuffer = std::move(in);
            return 0;
        }
        // The time is checked after the byte count, so a reply that has already arrived is
        // accepted even when the limit has just run out.
        const std::int64_t left = deadline - c_.clock.monotonicMs();
        if (left <= 0)
            return -1;
        c_.pump.pump();
        // Waiting in slices lets the message pump run between them, and taking the smaller value
        // keeps the last slice within the deadline. With 7 ms left and a slice of 20 ms it waits 7
        // ms.
        const auto slice = std::chrono::milliseconds(std::min<std::int64_t>(left, c_.timings.sliceMs));
        if (waiting == 0)
            port.waitReadable(slice);
        else
            c_.clock.sleepMs(1); // the rest of a reply is on its way; a byte takes under 0.1 ms
    }
}

// The protocol's fixed pauses go through here so that pausedMs can report them. The polling in
// waitFor uses the clock directly and is not counted.
void Rs232::SleepMs(int ms) {
    pausedMs_ += ms;
    c_.clock.sleepMs(ms);
}

// Counts calls, not bytes: a whole page raises sendCount by one, just as a single byte does.
void Rs232::send(std::string_view bytes) {
    ++c_.link.sendCount;
    c_.port.output(std::string(bytes));
}

// ---- address frames ----

void Rs232::AppendFrameByte(unsigned char b) {
    auto& l = c_.link;
    if (l.frameFill < 0 || l.frameFill > 18)
        return; // the longest frame has 8 payload bytes; never write past the buffer
    // A payload byte equal to a frame command or to the mark takes two places, code first and mark
    // second: 0xA4 goes out as 0x14 0xE0. A plain 0x14 goes unchanged, and what tells the two
    // apart is the 0xE0 that follows.
    if (const unsigned char code = proto::frameEscapeCode(b)) {
        l.frameBuffer[l.frameFill++] = code;
        l.frameBuffer[l.frameFill++] = proto::kFrameEscapeMark;
    } else {
        l.frameBuffer[l.frameFill++] = b;
    }
}

// Puts the command behind the payload and sends both. It bypasses AppendFrameByte because the raw
// command value is what ends the frame. frameFill does not count the command, hence the + 1 in the
// length.
void Rs232::sendFrame(unsigned char command) {
    auto& l = c_.link;
    l.frameBuffer[l.frameFill] = command;
    send(std::string_view(reinterpret_cast<const char*>(l.frameBuffer),
                          static_cast<std::size_t>(l.frameFill) + 1));
}

void Rs232::startFrame(std::uint16_t address) {
    c_.link.frameFill = 0;
    AppendFrameByte(static_cast<unsigned char>(address >> 8));
    AppendFrameByte(static_cast<unsigned char>(address));
}

// Address and value go out high byte first. Writing 0x1234 to 0xF0A1 sends F0 11 E0 12 34 A1: the
// address byte A1 is escaped, the closing A1 is the command. Input is discarded first so that
// older bytes are not taken for the answer.
void Rs232::SendWriteWord(std::uint16_t address, std::uint16_t value) {
    c_.port.discardInput();
    startFrame(address);
    AppendFrameByte(static_cast<unsigned char>(value >> 8));
    AppendFrameByte(static_cast<unsigned char>(value));
    sendFrame(proto::WriteWord);
}

void Rs232::sendMaskFrame(std::uint16_t address, unsigned char mask, unsigned char command) {
    c_.port.discardInput();
    startFrame(address);
    AppendFrameByte(mask);
    sendFrame(command);
}

void Rs232::SendAndBits(std::uint16_t address, unsigned char mask) {
    sendMaskFrame(address, mask, proto::AndBits);
}

void Rs232::SendOrBits(std::uint16_t address, unsigned char mask) {
    sendMaskFrame(address, mask, proto::OrBits);
}

// Unlike the write and mask frames, this leaves the input as it is, so bytes already waiting count
// towards the two that WaitForWordReply looks for.
void Rs232::SendReadWord(std::uint16_t address) {
    startFrame(address);
    sendFrame(proto::ReadWord);
}

void Rs232::SendReadByte(std::uint16_t address) {
    startFrame(address);
    sendFrame(proto::ReadByte);
}

// ---- commands and identification ----

void Rs232::show(const LinkMessage& m, MsgIcon icon) {
    c_.host.messageBox(m.text, m.title, icon, MsgButtons::Ok);
}

// A negative max keeps the range of the last call, so steps inside a transfer pass -1, and
// progress(0, -1) empties the bar without changing its range.
void Rs232::progress(int value, int max) {
    if (max >= 0)
        progressMax_ = max;
    c_.host.progress(value, progressMax_);
}

// Depends on the version from an earlier identification: above 75 the module is reset by command,
// otherwise by a DTR pulse of 30 ms. Input is discarded while DTR is still raised, so bytes from
// before the reset are gone when the module starts again.
void Rs232::ResetModule() {
    if (c_.link.firmwareVersion > 75) {
        send(proto::escCommand(proto::kSoftResetWord));
        SleepMs(80);
    } else {
        c_.port.setDtr(true);
        SleepMs(30);
        c_.port.discardInput();
        c_.port.setDtr(false);
    }
    SleepMs(80);
}

// Uses both the DTR pulse and the reset command, so it needs no known version and can run before
// the module is identified.
void Rs232::ResetToBootMonitor() {
    c_.port.setDtr(true);
    SleepMs(30);
    c_.port.discardInput();
    c_.port.setDtr(false);
    send(proto::escCommand(proto::kSoftResetWord));
    SleepMs(200);
}

// The test for an empty code is needed because most rows hold "" as their second entry, which an
// empty code would match. QM590 accepts "590" and "59B"; QM700 and QXP43A both accept "43A".
bool Rs232::modelAcceptsCode(std::string_view model, std::string_view code) {
    for (const auto& row : kModelCodeTable)
        if (row.model == model)
            return std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end() && !code.empty();
    return true; // a model the table does not list accepts every module
}

// Needs four bytes from index i on. The mask 0x7F on the second byte clears bit 15 of the value:
// 09 5F 2F 00 gives 0x2F5F09 = 3104521, and 09 DF 2F 00 gives the same.
std::int32_t Rs232::checksumValue(const std::string& reply, std::size_t i) {
    const std::uint32_t v = std::uint32_t{at(reply, i)} | (std::uint32_t{at(reply, i + 1)} & 0x7F) << 8 |
                            std::uint32_t{at(reply, i + 2)} << 16 | std::uint32_t{at(reply, i + 3)} << 24;
    return static_cast<std::int32_t>(v);
}

// In the eight-byte reply, bytes 0 to 2 are the model code and byte 3 is the version;
// DownloadFirmware also uses bytes 4 to 7. Version and target are stored once all checks have
// passed. Success leaves the port open for the next command, while each failure shows its message,
// closes the port and returns 0.
int Rs232::IdentifyModule() {
    c_.port.discardInput();
    send(proto::escCommand(proto::kIdentifyWord));
    if (WaitForBytes(static_cast<int>(proto::kIdentifyReplyLength)) != 0) {
        show(messages::noReply(c_.profile, c_.link.receiveBuffer.size()));
        closePort();
        return 0;
    }
    const std::string& r = c_.link.receiveBuffer;
    const int version = at(r, 3);
    if (version < 64 || version > 127) {
        show(messages::badReply(c_.profile, at(r, 0), at(r, 1), at(r, 2)));
        closePort();
        return 0;
    }
    if (!modelAcceptsCode(c_.target.ModelName, std::string_view(r).substr(0, 3))) {
        show(messages::otherModel(c_.profile));
        closePort();
        return 0;
    }
    c_.link.firmwareVersion = version;
    c_.target.FirmwareVersion = std::to_string(version);
    return 1;
}

int Rs232::ReadFirmwareChecksum() {
    auto fail = [this] {
        show(messages::linkLost(c_.profile));
        progress(0, -1);
        closePort();
        return 0;
    };
    send(proto::escCommand(proto::kFlashChecksumWord));
    if (WaitForBytes(1) != 0)
        return fail();
    // The address follows only after the module has answered the command with a byte; the checksum
    // is the four-byte reply to the address.
    send(std::string_view(reinterpret_cast<const char*>(proto::kFlashChecksumAddress.data()), 2));
    SleepMs(80);
    if (WaitForBytes(4) != 0)
        return fail();
    const std::int32_t value = checksumValue(c_.link.receiveBuffer);
    // A plausibility check against a garbled reply. The known releases lie between 3088391 and
    // 3236101, well inside these limits.
    if (value < 2000000 || value > 9000000)
        return fail();
    c_.link.firmwareId = value;
    c_.target.FirmwareId = std::to_string(value);
    return 1;
}

// ---- program download ----

bool Rs232::firstUseReopen() {
    // The flag lives in the shared link state, so one reopen serves both downloads. It is cleared
    // before the reopen, so a failed open does not cause a second one next time.
    if (!c_.link.firstUse)
        return true;
    c_.link.firstUse = false;
    closePort();
    if (OpenPort() != 0)
        return false;
    SleepMs(500);
    return true;
}

// Resets and identifies the module, checks fuse and firmware, then sends the image page by page
// and compares checksums. The order matters: ResetModule and the fuse question both depend on the
// version that IdentifyModule stores. The port is closed on every way out after a successful open.
int Rs232::DownloadProgram(const std::vector<unsigned char>& bytes, std::int32_t size) {
    auto stop = [this](const LinkMessage& m) {
        show(m);
        closePort();
        return 0;
    };
    if (OpenPort() != 0)
        return 0;
    if (!firstUseReopen())
        return 0;
    ResetToBootMonitor();
    if (IdentifyModule() == 0)
        return 0;
    // The fuse commands need version 74 or later, the same limit as in MakeRom; older modules skip
    // the question.
    if (c_.link.firmwareVersion > 73) {
        c_.port.discardInput();
        send(proto::escCommand(proto::kFuseStateWord));
        if (WaitForBytes(1) != 0)
            return stop(messages::linkLost(c_.profile));
        if (at(c_.link.receiveBuffer, 0) == proto::kFuseOffReply)
            return stop(messages::fuseOff(c_.profile));
    }
    ResetModule();
    if (ReadFirmwareChecksum() == 0)
        return 0;

    // A model without a known firmware release (QM705A) cannot be compared; it downloads as it is.
    const std::int32_t expected = ExpectedFirmwareChecksum(c_.target.ModelName);
    if (expected != 0 && c_.link.firmwareId != expected) {
        const LinkMessage m = messages::newFirmware(c_.profile);
        if (c_.host.messageBox(m.text, m.title, MsgIcon::Information, MsgButtons::Ok) != MsgResult::Ok) {
            closePort();
            return 0;
        }
        // The port is still open here, so DownloadFirmware goes on with it, and resets and
        // identifies the module anew.
        c_.host.setStatusPanel(2, "F/W Downloading...");
        // A firmware that did not go in is a failure, not a reason to repeat the download.
        return DownloadFirmware() ? 2 : 0;
    }

    c_.port.discardInput();
    send(proto::escCommand(proto::kDownloadStartWord));
    if (WaitForBytes(1) != 0)
        return stop(messages::noConnection(c_.profile));
    if (at(c_.link.receiveBuffer, 0) != proto::kAcceptReply)
        return stop(messages::notAModule(c_.profile));

    // A negative size becomes 0 and one beyond the buffer becomes the buffer's length, so the page
    // loop cannot read past bytes.
    const std::int32_t imageSize = std::clamp<std::int32_t>(size, 0, static_cast<std::int32_t>(bytes.size()));
    // There is one page more than the full ones, even when the size divides evenly: 1000 bytes
    // give 4 pages, 1024 bytes give 5, the last one all fill. The count goes out low byte first,
    // so 300 pages are sent as 2C 01.
    const std::uint32_t pages = static_cast<std::uint32_t>(imageSize) / proto::kPageSize + 1;
    const char count[2] = {static_cast<char>(pages & 0xFF), static_cast<char>((pages >> 8) & 0xFF)};
    send(std::string_view(count, 2));
    const int max = static_cast<int>(pages * 64 + 1);
    int value = 0;
    progress(value, max);
    // The handshakes below look for the arrival of a byte and not its value, so a leftover byte
    // would be taken for the first page's answer and put the exchange one step ahead.
    c_.port.discardInput();

    auto lost = [&] {
        progress(0, -1);
        return stop(messages::linkLost(c_.profile));
    };
    std::uint32_t sum = 0;
    std::string page(proto::kPageSize, '\0');
    std::size_t index = 0;
    // Each page is announced, answered, sent whole, ordered to be written and answered again. The
    // bar moves 64 per page: with 4 pages it ends at 256 of 257.
    for (std::uint32_t p = 0; p < pages; ++p) {
        send(proto::kPageStart);
        if (WaitForBytes(1) != 0)
            return lost();
        for (std::size_t k = 0; k < proto::kPageSize; ++k, ++index) {
            // Past the image the page is filled, never with what an earlier image left behind.
            const unsigned char b = index < static_cast<std::size_t>(imageSize) ? bytes[index] : kPageFill;
            // The fill bytes are summed as well, because the comparison is over whole pages as
            // sent and not just over the image.
            sum += b;
            page[k] = static_cast<char>(b);
        }
        send(page);
        value += 64;
        progress(value, -1);
        send(proto::kPageWrite);
        if (WaitForBytes(1) != 0)
            return lost();
    }
    SleepMs(c_.timings.checksumPauseMs);
    send(proto::kImageChecksum);
    if (WaitForBytes(4) != 0)
        return lost();
    const std::int32_t device = checksumValue(c_.link.receiveBuffer);
    // The module's value arrives with bit 15 cleared, so the own sum must lose it too: a sum of
    // 0x18000 is compared as 0x10000.
    const std::int32_t studio = proto::clearBit15(sum);
    if (device == studio) {
        if (c_.autoRun)
            ResetToBootMonitor();
        closePort();
        progress(0, -1);
        return 1;
    }
    progress(0, -1);
    return stop(messages::checksumDiffers(c_.profile, studio, device));
}

// DownloadFirmware closes the port when it succeeds, so the second DownloadProgram opens it again
// and reads the checksum of the new firmware.
int Rs232::downloadProgramWithRepeat(const std::vector<unsigned char>& bytes, std::int32_t size) {
    int result = DownloadProgram(bytes, size);
    if (result != 2)
        return result;
    SleepMs(510);
    c_.host.setStatusPanel(2, "Now Downloading...");
    result = DownloadProgram(bytes, size);
    // The firmware was replaced twice in a row: the program is still not in the module.
    return result == 2 ? 0 : result;
}

// ---- firmware download ----

std::int32_t Rs232::ExpectedFirmwareChecksum(std::string_view model) {
    // No release has the checksum 0, so 0 can stand for a model that is not listed, and
    // DownloadProgram then skips the comparison.
    for (const auto& r : proto::kFirmwareReleases)
        if (r.model == model)
            return r.checksum;
    return 0;
}

// The flag must be looked at before the table: "43A" gives "43A" with the flag set and "700" from
// the table without it.
std::string Rs232::firmwareImageCode(std::string_view reportedCode, bool qxp43aFirmware) {
    if (reportedCode == "43A" && qxp43aFirmware)
        return "43A";
    for (const auto& c : kFirmwareCodes)
        if (c.reported == reportedCode)
            return std::string(c.image);
    return {};
}

// Identifies the module, checks its access answer, picks and loads the image, then sends the main
// area and the second area, each step waiting for its reply. The image is loaded before the
// download command goes out, so a missing or bad file ends the run before the module is told to
// take new firmware.
bool Rs232::DownloadFirmware() {
    auto stop = [this](const LinkMessage& m) {
        show(m);
        closePort();
        return false;
    };
    if (OpenPort() != 0)
        return false;
    if (!firstUseReopen())
        return false;
    ResetToBootMonitor();
    c_.port.discardInput();
    send(proto::escCommand(proto::kIdentifyWord));
    if (WaitForBytes(static_cast<int>(proto::kIdentifyReplyLength)) != 0)
        return stop(messages::fwNoReply(c_.profile));
    const std::string reply = c_.link.receiveBuffer;
    c_.link.firmwareVersion = at(reply, 3);
    c_.target.FirmwareVersion = std::to_string(c_.link.firmwareVersion);
    if (c_.link.firmwareVersion < 64 || c_.link.firmwareVersion > 95)
        return stop(messages::fwBadReply(c_.profile));
    const auto challenge = static_cast<std::uint16_t>(at(reply, 4) | at(reply, 5) << 8);
    const auto answer = static_cast<std::uint16_t>(at(reply, 6) | at(reply, 7) << 8);
    // For the challenge 0 the steps give 0x5A3C, rotated left by five 0x478B, and after the
    // addition 0x64B6, so reply bytes 4 to 7 of 00 00 B6 64 pass.
    if (proto::accessAnswer(challenge) != answer)
        return stop(messages::fwWrongAccessCode(c_.profile));
    const std::string code =
        firmwareImageCode(std::string_view(reply).substr(0, 3), c_.target.Qxp43aExpected);
    if (code.empty())
        return stop(messages::fwModelRefused(c_.profile));

    FirmwareImage image;
    const LoaderTexts texts{c_.profile.title, c_.profile.korean};
    if (auto err = FileManage::LoadFirmwareImage(c_.programFolder, code, image, texts)) {
        c_.host.messageBox(err->text, err->title, MsgIcon::Information, MsgButtons::Ok);
        closePort();
        return false;
    }
    if (image.mainLength == 0) // a file without main records has nothing to install
        return stop({"System File Error", c_.profile.title + " Error !"});

    ResetModule();
    const bool blockMode = c_.link.firmwareVersion > 75;
    c_.port.discardInput();
    send(proto::escCommand(blockMode ? proto::kFirmwareBlockLoadWord : proto::kFirmwareByteLoadWord));
    if (WaitForBytes(2) != 0)
        return stop(messages::fwNoConnection(c_.profile));
    if (at(c_.link.receiveBuffer, 0) != proto::kAcceptReply)
        return stop(messages::fwNotAModule(c_.profile));

    // Counted as in the program download: a main area of 60000 bytes gives 234 full pages plus
    // one, 235 in all.
    const std::uint32_t pages = static_cast<std::uint32_t>(image.mainLength) / proto::kPageSize + 1;
    const char count[2] = {static_cast<char>(pages & 0xFF), static_cast<char>((pages >> 8) & 0xFF)};
    send(std::string_view(count, 2));
    if (WaitForBytes(1) != 0)
        return stop(messages::fwNoConnection(c_.profile));
    if (at(c_.link.receiveBuffer, 0) != proto::kAcceptReply)
        return stop(messages::fwWriteFailed(c_.profile));

    // Counting in quarters gives both modes the same scale: 256 bytes make 64 steps, and a block
    // of 32 bytes makes 8.
    int quarters = 0; // byte mode advances the bar by a quarter per byte
    progress(0, static_cast<int>(pages * 64 + 1));
    c_.port.discardInput();
    auto lost = [&] {
        progress(0, -1);
        return stop(messages::fwLinkLost(c_.profile));
    };
    // The limit is the size of the main buffer, not mainLength, so the rest of the last page comes
    // from the buffer as far as it reaches. Fill bytes are scrambled like data.
    auto mainByte = [&](std::size_t i) {
        // Past the main area's room the last page carries erased-flash bytes.
        return proto::scrambleWire(i < image.main.size() ? image.main[i] : kPageFill);
    };
    std::size_t index = 0;
    for (std::uint32_t p = 0; p < pages; ++p) {
        // Block mode waits for one reply per 32 bytes, 8 per page; byte mode waits after every
        // byte, 256 per page. Both then end the page with the same command and one more reply.
        if (blockMode) {
            std::string block(proto::kFirmwareBlockSize, '\0');
            for (std::size_t b = 0; b < proto::kPageSize / proto::kFirmwareBlockSize; ++b) {
                for (auto& ch : block)
                    ch = static_cast<char>(mainByte(index++));
                send(block);
                quarters += 32;
                progress(quarters / 4, -1);
                if (WaitForBytes(1) != 0)
                    return lost();
            }
        } else {
            for (std::size_t k = 0; k < proto::kPageSize; ++k) {
                const char ch = static_cast<char>(mainByte(index++));
                send(std::string_view(&ch, 1));
                ++quarters;
                progress(quarters / 4, -1);
                if (WaitForBytes(1) != 0)
                    return lost();
            }
        }
        send(proto::kFirmwarePageEnd);
        if (WaitForBytes(1) != 0)
            return lost();
    }

    // The second area has its own bar of four steps, one per page. Its 1024 bytes go out singly
    // even in block mode, and image.second must hold all of them.
    progress(0, 4);
    for (std::size_t p = 0; p < proto::kFirmwareSecondAreaPages; ++p) {
        for (std::size_t k = 0; k < proto::kPageSize; ++k) {
            const char ch = static_cast<char>(proto::scrambleWire(image.second[p * proto::kPageSize + k]));
            send(std::string_view(&ch, 1));
            if (WaitForBytes(1) != 0)
                return lost();
        }
        send(proto::kFirmwarePageEnd);
        if (WaitForBytes(1) != 0)
            return stop(messages::fwLinkLost(c_.profile));
        progress(static_cast<int>(p + 1), -1);
    }
    SleepMs(80);
    closePort();
    progress(0, -1);
    return true;
}

// ---- write protection ----

int Rs232::MakeRom() {
    // On success the port stays open and the caller has to close it; failures after the open close
    // it here. The version is checked from the reply alone and is not stored in the link state.
    if (OpenPort() != 0)
        return 0;
    c_.port.setDtr(true);
    SleepMs(50);
    c_.port.setDtr(false);
    SleepMs(10);
    c_.port.discardInput();
    send(proto::escCommand(proto::kIdentifyWord));
    if (WaitForBytes(static_cast<int>(proto::kIdentifyReplyLength)) != 0) {
        show(messages::linkLost(c_.profile));
        closePort();
        return 0;
    }
    if (at(c_.link.receiveBuffer, 3) < 74) {
        show(messages::notSupported(c_.profile));
        closePort();
        return 0;
    }
    c_.port.discardInput();
    send(proto::escCommand(proto::kFuseOffWord));
    if (WaitForBytes(1) != 0) {
        show(messages::linkLost(c_.profile));
        closePort();
        return 0;
    }
    return 1;
}

} // namespace kq::link
