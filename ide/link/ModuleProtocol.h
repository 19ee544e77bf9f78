// The words, codes and transforms that the IDE's link and a module's boot monitor agree on.
// The simulated module includes this header too, so both sides can never drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kq::link::protocol {

inline constexpr char kEsc = 0x1B;

// Six-letter words of the boot monitor, sent behind ESC. The monitor decides on the first letter
// after ESC, so no word may start with a letter that another ESC command starts with ("C" of the
// flash checksum, "J" of the download start).
inline constexpr std::string_view kIdentifyWord = "Iqmwho";
inline constexpr std::string_view kFuseStateWord = "Fqmfus";
inline constexpr std::string_view kFuseOffWord = "Oqmrom";
inline constexpr std::string_view kFirmwareBlockLoadWord = "Bqmblk";
inline constexpr std::string_view kFirmwareByteLoadWord = "Yqmbyt";
inline constexpr std::string_view kSoftResetWord = "Rqmrst";
inline constexpr std::string_view kFlashChecksumWord = "C";
inline constexpr std::string_view kDownloadStartWord = "Jpjqymhn";

// Commands of the page handshakes, sent without ESC.
inline constexpr std::string_view kPageStart = "X";
inline constexpr std::string_view kPageWrite = "WritE";
inline constexpr std::string_view kImageChecksum = "C";
inline constexpr std::string_view kFirmwarePageEnd = "P";

inline constexpr unsigned char kAcceptReply = 'K';
inline constexpr unsigned char kFuseOffReply = 0xA2;
inline constexpr std::size_t kIdentifyReplyLength = 8;
inline constexpr std::size_t kPageSize = 256;
inline constexpr std::size_t kFirmwareBlockSize = 32;
inline constexpr std::size_t kFirmwareSecondAreaPages = 4;
// The flash address of the firmware checksum request: 0xC000, low byte first.
inline constexpr std::array<unsigned char, 2> kFlashChecksumAddress = {0x00, 0xC0};

inline std::string escCommand(std::string_view word) {
    return std::string(1, kEsc) + std::string(word);
}

inline constexpr std::array<std::string_view, 8> kEscWords = {
    kIdentifyWord,         kFuseStateWord, kFuseOffWord,       kFirmwareBlockLoadWord,
    kFirmwareByteLoadWord, kSoftResetWord, kFlashChecksumWord, kDownloadStartWord};

// No word may start like another command either, so a byte lost on the line can never turn one
// command into another.
constexpr bool escWordsStartApart() {
    for (std::size_t i = 0; i < kEscWords.size(); ++i) {
        for (std::size_t j = i + 1; j < kEscWords.size(); ++j)
            if (kEscWords[i].front() == kEscWords[j].front())
                return false;
        for (std::string_view plain : {kPageStart, kPageWrite, kFirmwarePageEnd})
            if (kEscWords[i].front() == plain.front())
                return false;
    }
    return true;
}
static_assert(escWordsStartApart(), "two ESC commands start with the same letter");

// Address frames: the command byte ends the frame and is never escaped.
enum FrameCommand : unsigned char {
    WriteWord = 0xA1,
    ReadWord = 0xA4,
    AndBits = 0xA6,
    ReadByte = 0xA9,
    OrBits = 0xAC,
};
inline constexpr unsigned char kFrameEscapeMark = 0xE0;

inline constexpr bool isFrameCommand(unsigned char b) {
    return b == WriteWord || b == ReadWord || b == AndBits || b == ReadByte || b == OrBits;
}
// The escape code that stands for a payload byte (sent before 0xE0), or 0 when it goes unchanged.
inline constexpr unsigned char frameEscapeCode(unsigned char b) {
    switch (b) {
    case 0xA1:
        return 0x11;
    case 0xA4:
        return 0x14;
    case 0xA6:
        return 0x16;
    case 0xA9:
        return 0x19;
    case 0xAC:
        return 0x1C;
    case 0xE0:
        return 0x1E;
    default:
        return 0;
    }
}
// The payload byte an escape code stands for, or -1 for a byte that is no escape code.
inline constexpr int frameUnescape(unsigned char code) {
    switch (code) {
    case 0x11:
        return 0xA1;
    case 0x14:
        return 0xA4;
    case 0x16:
        return 0xA6;
    case 0x19:
        return 0xA9;
    case 0x1C:
        return 0xAC;
    case 0x1E:
        return 0xE0;
    default:
        return -1;
    }
}

// Access test of the firmware download: the module sends a challenge and the answer it expects
// for it; the IDE computes the same answer and refuses a module whose answer differs.
inline constexpr std::uint16_t accessAnswer(std::uint16_t challenge) {
    std::uint16_t x = static_cast<std::uint16_t>(challenge ^ 0x5A3Cu);
    x = static_cast<std::uint16_t>((x << 5) | (x >> 11));
    return static_cast<std::uint16_t>(x + 0x1D2Bu);
}

// Every firmware data byte travels exclusive-or'ed with this value.
inline constexpr unsigned char kWireScramble = 0xA5;
inline constexpr unsigned char scrambleWire(unsigned char plain) {
    return static_cast<unsigned char>(plain ^ kWireScramble);
}

// Firmware image files store each data byte rotated left by 3 and exclusive-or'ed with 0x6D.
inline constexpr unsigned char encodeFirmwareFileByte(unsigned char plain) {
    unsigned char r = static_cast<unsigned char>((plain << 3) | (plain >> 5));
    return static_cast<unsigned char>(r ^ 0x6D);
}
inline constexpr unsigned char decodeFirmwareFileByte(unsigned char stored) {
    unsigned char r = static_cast<unsigned char>(stored ^ 0x6D);
    return static_cast<unsigned char>((r >> 3) | (r << 5));
}
static_assert(decodeFirmwareFileByte(encodeFirmwareFileByte(0x9C)) == 0x9C);

// The flash checksum a module reports with its firmware in place: the sum of the firmware's main
// area as written (whole pages) and of its second area, with bit 15 cleared as on the wire.
inline constexpr std::int32_t clearBit15(std::int64_t v) {
    return static_cast<std::int32_t>(v & ~static_cast<std::int64_t>(0x8000));
}

// The firmware release: the flash checksum each model reports once the firmware image delivered
// for it is in place. Values keep bit 15 clear, as the module reports them.
struct FirmwareRelease {
    std::string_view model;
    std::int32_t checksum;
};
inline constexpr std::array<FirmwareRelease, 15> kFirmwareReleases = {{
    {"QXP41A", 3104521},
    {"QM510", 3110917},
    {"QM520", 3088391},
    {"QM580", 3100933},
    {"QM590", 3111697},
    {"QV2700", 3150083},
    {"QXP43A", 3162897},
    {"QM705", 3171601},
    {"QM700", 3149571},
    {"QXP42A", 3157765},
    {"QM620", 3170567},
    {"QM680", 3212049},
    {"QXPGXX", 3220741},
    {"QRB864", 3220741}, // the same image as QXPGXX
    {"QV2820", 3236101},
}};

constexpr bool releasesKeepBit15Clear() {
    for (const auto& r : kFirmwareReleases)
        if (r.checksum & 0x8000)
            return false;
    return true;
}
static_assert(releasesKeepBit15Clear(), "a reported flash checksum never has bit 15 set");

} // namespace kq::link::protocol
