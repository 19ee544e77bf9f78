// Identification, the program download and its failures against the simulated module.
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

namespace kq::link::test {
namespace {

// Drives DownloadProgram through identification, page transfer and checksum comparison against the
// simulated module. The good cases compare the whole byte transcript and the flash contents; the
// failing ones inject one fault each and expect a return of 0, one message and a closed port. The
// static helpers for model codes and checksums are tested on their own first, since the download
// cases rest on the same rules.
const char* const kLinkLost = "RS232C Communication Error !  Check Cable or Power";
const char* const kErrorTitle = "Keldar Studio  Error !";

// Adds up the bytes as the module stores them, with 0xFF filling the last page. Size 300 gives 2
// pages, so 212 filling bytes are counted; an exact multiple such as 512 gives a third page of
// nothing but 0xFF.
std::uint32_t pageSum(const std::vector<unsigned char>& image, std::int32_t size) {
    std::uint32_t sum = 0;
    const std::int32_t pages = size / 256 + 1;
    for (std::int32_t i = 0; i < pages * 256; ++i)
        sum += i < size ? image[static_cast<std::size_t>(i)] : 0xFFu;
    return sum;
}

// One module code can serve several project models and one model can accept several codes, so the
// relation is not plain equality. A model such as QZ999 is expected to accept even the code xyz.
TEST(ModelCodes, ProjectModelsAcceptTheirCodes) {
    struct Case {
        const char* model;
        const char* code;
        bool accepted;
    };
    const Case cases[] = {{"QM700", "43A", true},  {"QXP43A", "43A", true}, {"QXP42A", "43A", false},
                          {"QM590", "59B", true},  {"QM590", "590", true},  {"QRB864", "GXX", true},
                          {"QXPGXX", "864", true}, {"QM520", "510", false}, {"QZ999", "xyz", true}};
    for (const auto& c : cases)
        EXPECT_EQ(Rs232::modelAcceptsCode(c.model, c.code), c.accepted) << c.model << " " << c.code;
}

// The four bytes are read low byte first and bit 15 is then cleared. 10 FF 2F 00 is 0x2FFF10 =
// 3145488, and minus 32768 that is 3112720; 10 27 00 00 is 10000, where the bit was not set.
TEST(ModelCodes, ChecksumBytesDropBitFifteen) {
    EXPECT_EQ(Rs232::checksumValue(std::string("\x10\xFF\x2F\x00", 4)), 3112720);
    EXPECT_EQ(Rs232::checksumValue(std::string("\x10\x27\x00\x00", 4)), 10000);
    // An image sum of 115,525 (1C345) matches both with and without bit 15, and not without bit 16.
    EXPECT_EQ(Rs232::checksumValue(std::string("\x45\xC3\x01\x00", 4)), protocol::clearBit15(115525));
    EXPECT_EQ(Rs232::checksumValue(std::string("\x45\x43\x01\x00", 4)), protocol::clearBit15(115525));
    EXPECT_NE(Rs232::checksumValue(std::string("\x45\x43\x00\x00", 4)), protocol::clearBit15(115525));
}

// Runs the same download for two firmware versions, because the expected transcript depends on the
// version.
TEST(ProgramDownload, WholeTranscriptPagesAndChecksum) {
    for (const int version : {0x50, 73}) {
        testing::SimConfig cfg;
        cfg.firmwareVersion = version;
        Harness h(cfg);
        // Stale bytes of an earlier, longer image lie behind the new one in the buffer.
        std::vector<unsigned char> buffer = patternImage(0x1000, 7);
        const std::int32_t size = 300;
        ASSERT_EQ(h.rs.DownloadProgram(buffer, size), 1) << version;
        // The simulated module may still be taking in bytes when DownloadProgram returns, so the
        // test waits for the expected length before it compares.
        ASSERT_TRUE(h.sim.waitReceived(downloadTranscript(buffer, size, version, true).size(),
                                       std::chrono::seconds(2)));
        EXPECT_EQ(h.sim.received(), downloadTranscript(buffer, size, version, true)) << version;
        EXPECT_TRUE(h.host.boxes.empty());
        EXPECT_FALSE(h.port.isOpen());
        // A download also records the module's version and firmware checksum in the link state,
        // and the checksum as text in the target.
        EXPECT_EQ(h.link.firmwareVersion, version);
        EXPECT_EQ(h.link.firmwareId, Rs232::ExpectedFirmwareChecksum("QM520"));
        EXPECT_EQ(h.target.FirmwareId, std::to_string(h.link.firmwareId)); // for "F/W Id : "

        const auto program = h.sim.program();
        // 300 / 256 + 1 = 2 pages, or 512 bytes. From byte 300 on the flash must hold 0xFF and
        // none of the stale buffer bytes.
        ASSERT_EQ(program.size(), 512u);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + size, program.begin()));
        EXPECT_TRUE(
            std::all_of(program.begin() + size, program.end(), [](unsigned char b) { return b == 0xFF; }));

        // The bar: 2 pages of 64 units out of 2 × 64 + 1, then back to 0.
        const std::vector<std::pair<int, int>> bar = {{0, 129}, {64, 129}, {128, 129}, {0, 129}};
        EXPECT_EQ(h.host.progressSteps, bar);
    }
}

// The page count is size / 256 + 1, so size 0 still sends one page, 512 sends three and 70000
// sends 273 + 1 = 274.
TEST(ProgramDownload, PageCountsAndAutoRunOff) {
    struct Case {
        std::int32_t size;
        int pages;
    };
    for (const Case c : {Case{0, 1}, Case{300, 2}, Case{512, 3}, Case{70000, 274}}) {
        Harness h;
        h.ctx.autoRun = false;
        // One byte more than the size keeps the buffer from being empty in the size 0 case.
        const auto image = patternImage(static_cast<std::size_t>(c.size) + 1, 3);
        ASSERT_EQ(h.rs.DownloadProgram(image, c.size), 1) << c.size;
        const std::string expected = downloadTranscript(image, c.size, 0x50, false);
        ASSERT_TRUE(h.sim.waitReceived(expected.size(), std::chrono::seconds(2)));
        const std::string wire = h.sim.received();
        EXPECT_EQ(wire, expected) << c.size;
        // The page count stands nine bytes after the start of the match, low byte first: 274 is
        // 0x0112 and travels as 12 01.
        const std::size_t at = wire.find(esc("Jpjqymhn")) + 9;
        EXPECT_EQ(static_cast<unsigned char>(wire[at]) | static_cast<unsigned char>(wire[at + 1]) << 8,
                  c.pages);
        EXPECT_EQ(h.sim.pagesWritten(), c.pages);
        EXPECT_EQ(h.sim.softResets(), 2); // the reset before identify and the one of ResetModule
    }
}

// 255 image bytes and one filling byte, all 0xFF, add up to 256 * 255 = 65280 = 0xFF00. The
// download must still succeed although the sum has bit 15 set.
TEST(ProgramDownload, BitFifteenOfTheSumIsIgnored) {
    Harness h;
    const std::vector<unsigned char> image(255, 0xFF); // one page of 0xFF: the sum 0xFF00 has bit 15 set
    ASSERT_EQ(pageSum(image, 255) & 0x8000u, 0x8000u);
    EXPECT_EQ(h.rs.DownloadProgram(image, 255), 1);
    EXPECT_TRUE(h.host.boxes.empty());
}

TEST(ProgramDownload, FirstUseReopensThePortAndPauses) {
    Harness h;
    h.link.firstUse = true;
    const auto image = patternImage(40);
    ASSERT_EQ(h.rs.DownloadProgram(image, 40), 1);
    EXPECT_FALSE(h.link.firstUse);
    const std::int64_t first = h.rs.pausedMs();
    ASSERT_EQ(h.rs.DownloadProgram(image, 40), 1);
    // pausedMs keeps growing, so the second download's share is the total minus first. The
    // difference between the two shares is what the first use costs extra.
    EXPECT_EQ(first - (h.rs.pausedMs() - first), 600); // the second open, 100 ms, and the 500 ms pause
}

// One row of the fault table. pagesSent tells whether the fault strikes only after pages were
// written, in which case the progress bar must also have returned to 0.
struct Failure {
    const char* what;
    std::function<void(testing::SimConfig&, Harness*)> setUp;
    std::string text;
    std::string title;
    bool pagesSent;
};

TEST(ProgramDownload, EveryInjectedFaultEndsInItsMessageWithThePortClosed) {
    const auto image = patternImage(700, 5);
    // Bit 15 is cleared here too, because the checksum message shows both sums without it.
    const std::uint32_t sum = pageSum(image, 700) & ~0x8000u;
    // The two version cases lie just outside the accepted range, at 0x3F and 0x80. Their message
    // lists the three bytes of the model code in hex without leading zeros: "520" appears as 35 32
    // 30, and the bytes 31 0A 00 as 31 A 0.
    const Failure cases[] = {
        {"silent module", [](auto& c, auto) { c.faults.silent = true; },
         "RS232C Communication Error !!  Check Cable or Power 0", kErrorTitle, false},
        {"late answers", [](auto& c, auto) { c.faults.replyDelayMs = 700; },
         "RS232C Communication Error !!  Check Cable or Power 0", kErrorTitle, false},
        {"short identify reply", [](auto& c, auto) { c.faults.identifyLength = 5; },
         "RS232C Communication Error !!  Check Cable or Power 0", kErrorTitle, false},
        {"version below range", [](auto& c, auto) { c.firmwareVersion = 0x3F; },
         "Please check RS232 cable wire ! :35 32 30", kErrorTitle, false},
        {"version above range",
         [](auto& c, auto) { c.firmwareVersion = 0x80, c.modelCode = std::string("1\x0A\x00", 3); },
         "Please check RS232 cable wire ! :31 A 0", kErrorTitle, false},
        {"other model", [](auto& c, auto) { c.modelCode = "43A"; },
         "The device connected is different from device set by DEVICE SETUP, please double check your Device "
         "Settings.",
         kErrorTitle, false},
        {"fuse off", [](auto& c, auto) { c.firmwareVersion = 74, c.writeEnabled = false; },
         "You can't download because It's Write enable fuse off. You can download after Firmware Download at "
         "the "
         "Setup Menu",
         kErrorTitle, false},
        {"firmware checksum out of range", [](auto& c, auto) { c.flashChecksum = 10000; }, kLinkLost,
         kErrorTitle, false},
        {"no answer to the download start", [](auto& c, auto) { c.faults.downloadStartReply = 0; },
         "An RS232C connection could not be established.  Please check that the KELDAR module is properly "
         "powered",
         "Error !", false},
        {"not a module", [](auto& c, auto) { c.faults.downloadStartReply = 'k'; },
         "KELDAR  could not be found", "Error !", false},
        {"line cut after two pages", [](auto& c, auto) { c.faults.cutAfterPages = 2; }, kLinkLost,
         kErrorTitle, true},
        {"wrong image checksum", [](auto& c, auto) { c.faults.imageChecksumDelta = 1; },
         "Check Sum Unmatch ! Flash memory write error, \r\n\r\nSTUDIO CHECK SUM : " +
             messages::upperHex(sum) +
             "         DEVICE FLASH CHECK SUM : " + messages::upperHex((sum + 1) & ~0x8000u),
         "ERROR !", true},
    };
    for (const auto& c : cases) {
        testing::SimConfig cfg;
        // The fault must be in the configuration before the harness is built from it on the next
        // line.
        c.setUp(cfg, nullptr);
        Harness h(cfg);
        EXPECT_EQ(h.rs.DownloadProgram(image, 700), 0) << c.what;
        // Exactly one box: a failure deep in the download must not be reported again by the steps
        // around it.
        ASSERT_EQ(h.host.boxes.size(), 1u) << c.what;
        EXPECT_EQ(h.host.boxes[0].text, c.text) << c.what;
        EXPECT_EQ(h.host.boxes[0].title, c.title) << c.what;
        EXPECT_EQ(h.host.boxes[0].icon, MsgIcon::Information) << c.what;
        EXPECT_FALSE(h.port.isOpen()) << c.what;
        EXPECT_EQ(h.sim.pagesWritten() > 0, c.pagesSent) << c.what;
        if (c.pagesSent) {
            EXPECT_EQ(h.host.progressSteps.back().first, 0) << c.what;
        }
    }
}

// The Korean profile changes both the text and the title of the same silent-module failure.
TEST(ProgramDownload, KoreanTextsOfTheCommunicationError) {
    testing::SimConfig cfg;
    cfg.faults.silent = true;
    Harness h(cfg);
    h.ctx.profile.korean = true;
    EXPECT_EQ(h.rs.DownloadProgram(patternImage(10), 10), 0);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_EQ(h.host.boxes[0].title, "ERROR !");
    EXPECT_EQ(h.host.boxes[0].text, messages::koreanCommError());
    // The line above compares with the message function; this fragment pins part of the actual
    // wording and its line breaks.
    EXPECT_NE(h.host.boxes[0].text.find("\r\n\r\n 펌웨어가 손상되었을"), std::string::npos);
}

// A module with code 43A must be accepted for either project model, provided its flash checksum is
// the one expected for that model.
TEST(ProgramDownload, OtherModelCheckFollowsTheProjectModel) {
    for (const char* model : {"QM700", "QXP43A"}) {
        testing::SimConfig cfg;
        cfg.modelCode = "43A";
        Harness h(cfg);
        h.target.ModelName = model;
        // The checksum depends on the model in the loop, so it is set on the simulated module for
        // each pass.
        h.sim.setFlashChecksum(Rs232::ExpectedFirmwareChecksum(model));
        EXPECT_EQ(h.rs.DownloadProgram(patternImage(20), 20), 1) << model;
    }
}

} // namespace
} // namespace kq::link::test
