// The firmware download: block and byte mode on the wire, its refusals and failures, and the
// program download's road through it.
#include "LinkTestSupport.h"

#include "testing/simmodule/Fixtures.h"

#include <gtest/gtest.h>

namespace kq::link::test {
namespace {

using testing::FirmwareRecord;

// A firmware of main length `length` with distinct bytes, and a few second-area bytes.
struct SmallFirmware {
    std::vector<unsigned char> main; // plain bytes 0..length-1
    // Four pages of 256 bytes, all 0xFF until smallFirmware sets five of them.
    std::vector<unsigned char> second = std::vector<unsigned char>(1024, 0xFF);
    std::string file;
};

// The same values go into the plain arrays and into the file's records, so a test can compare what
// the module ends up holding with what the file said. The length must not exceed 0xFC00, or main
// records would run into the addresses of the second area.
SmallFirmware smallFirmware(int length) {
    SmallFirmware fw;
    std::vector<FirmwareRecord> records;
    for (int i = 0; i < length; ++i) {
        // The factor 31 is odd, so 256 neighbouring bytes all differ before the pattern repeats:
        // 7, 38, 69 and so on, with index 9 wrapping from 286 to 30. A byte that lands at the
        // wrong place within a page therefore shows up.
        fw.main.push_back(static_cast<unsigned char>(i * 31 + 7));
        records.push_back({static_cast<std::uint16_t>(i), fw.main.back()});
    }
    // The offsets take both ends of the first page, the start of the second, a place in the third
    // and the last byte but one of the area. In the file they count from 0xFC00, so 1022 becomes
    // address 0xFFFE.
    for (int i : {0, 255, 256, 700, 1022}) {
        fw.second[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i ^ 0x5C);
        records.push_back({static_cast<std::uint16_t>(0xFC00 + i), fw.second[static_cast<std::size_t>(i)]});
    }
    fw.file = testing::firmwareFileBytes(records);
    return fw;
}

// The bytes of a firmware download, step by step as the protocol has them.
std::string firmwareTranscript(const SmallFirmware& fw, int version) {
    // Version 0x4B is 75 and still gets byte mode; 0x4C is 76 and is the lowest that gets block
    // mode.
    const bool block = version > 75;
    std::string t = esc(protocol::kSoftResetWord) + esc(protocol::kIdentifyWord);
    // Block mode resets the module a second time before its load word; byte mode goes straight on
    // to its own.
    if (block)
        t += esc(protocol::kSoftResetWord);
    t += esc(block ? protocol::kFirmwareBlockLoadWord : protocol::kFirmwareByteLoadWord);
    // A length that is a whole number of pages still gains one more: 300 bytes make 2 pages, 512
    // make 3 and 50001 make 196.
    const std::size_t pages = fw.main.size() / 256 + 1;
    // The count goes low byte first, so 196 pages are sent as 0xC4 0x00. It covers the main area
    // only.
    t += static_cast<char>(pages % 256);
    t += static_cast<char>(pages / 256);
    for (std::size_t i = 0; i < pages * 256; ++i) {
        // The filler past the end of the firmware is scrambled just like the data.
        t += static_cast<char>(protocol::scrambleWire(i < fw.main.size() ? fw.main[i] : 0xFF));
        if (i % 256 == 255)
            t += "P";
    }
    // The second area has a fixed size of four pages, so no count precedes it.
    for (std::size_t i = 0; i < 1024; ++i) {
        t += static_cast<char>(protocol::scrambleWire(fw.second[i]));
        if (i % 256 == 255)
            t += "P";
    }
    return t;
}

TEST(FirmwareDownload, BlockAndByteModeOnTheWire) {
    struct Case {
        int version;
        int length;
        bool block;
    };
    // With the main area full to address 50000 the last page reaches past it: 0xFF fills it.
    for (const Case c :
         {Case{0x4C, 300, true}, Case{0x4B, 300, false}, Case{0x50, 512, true}, Case{0x50, 50001, true}}) {
        testing::SimConfig cfg;
        cfg.firmwareVersion = c.version;
        Harness h(cfg);
        const SmallFirmware fw = smallFirmware(c.length);
        h.folder.write("schus520.$$$", fw.file);
        ASSERT_TRUE(h.rs.DownloadFirmware()) << c.version;
        const std::string expected = firmwareTranscript(fw, c.version);
        // The comparison below needs the finished stream; one that stays too short ends the test
        // here.
        ASSERT_TRUE(h.sim.waitReceived(expected.size(), std::chrono::seconds(2)));
        EXPECT_EQ(h.sim.received(), expected) << c.version;
        EXPECT_EQ(h.sim.firmwareBlockMode(), c.block);
        EXPECT_EQ(h.sim.firmwareLoads(), 1);
        // What the module holds: the plain firmware, whole pages of it, the rest 0xFF.
        const auto main = h.sim.firmwareMain();
        // The module keeps whole pages: 512 bytes for a length of 300, and 768 for a length of
        // 512.
        ASSERT_EQ(main.size(), (static_cast<std::size_t>(c.length) / 256 + 1) * 256);
        EXPECT_TRUE(std::equal(fw.main.begin(), fw.main.end(), main.begin()));
        EXPECT_TRUE(
            std::all_of(main.begin() + c.length, main.end(), [](unsigned char b) { return b == 0xFF; }));
        EXPECT_EQ(h.sim.firmwareSecond(), fw.second);
        EXPECT_EQ(h.link.firmwareVersion, c.version);
        EXPECT_FALSE(h.port.isOpen());
        EXPECT_TRUE(h.host.boxes.empty());
        // The bar ends with the four second-area pages, then goes back to 0.
        const auto& bar = h.host.progressSteps;
        // Four second-area steps and the return to 0 make at least five entries, which also keeps
        // the index size - 2 in range.
        ASSERT_GE(bar.size(), 5u);
        EXPECT_EQ(bar[bar.size() - 2], std::make_pair(4, 4));
        EXPECT_EQ(bar.back().first, 0);
    }
}

TEST(FirmwareDownload, ImageCodes) {
    struct Case {
        const char* reported;
        bool qxp43a;
        const char* image;
    };
    // The reported code alone does not settle the image: 43A takes image 700 or 43A depending on
    // the flag, while GXX shares image 864. An empty result means that there is no image to load,
    // as for 59B, which the download refuses as an unknown device.
    const Case cases[] = {{"520", false, "520"}, {"GXX", false, "864"}, {"864", true, "864"},
                          {"43A", false, "700"}, {"43A", true, "43A"},  {"75A", false, "75A"},
                          {"59B", false, ""},    {"V28", false, "V28"}};
    for (const auto& c : cases)
        EXPECT_EQ(Rs232::firmwareImageCode(c.reported, c.qxp43a), c.image) << c.reported;
    for (const char* model : {"QM705A", "QV2720", ""})
        EXPECT_EQ(Rs232::ExpectedFirmwareChecksum(model), 0) << model;
    EXPECT_NE(Rs232::ExpectedFirmwareChecksum("QXPGXX"), 0);
}

TEST(FirmwareDownload, ModuleCodeGxxLoadsTheQrb864Image) {
    testing::SimConfig cfg;
    cfg.modelCode = "GXX";
    Harness h(cfg);
    const SmallFirmware fw = smallFirmware(40);
    // This is the only image in the folder, so choosing a file by the reported code GXX would end
    // in a missing file.
    h.folder.write("schus864.$$$", fw.file);
    EXPECT_TRUE(h.rs.DownloadFirmware());
    const auto main = h.sim.firmwareMain();
    EXPECT_TRUE(std::equal(fw.main.begin(), fw.main.end(), main.begin()));
}

TEST(FirmwareDownload, EveryFailureShowsItsMessageAndClosesThePort) {
    struct Case {
        const char* what;
        // Runs on a fresh configuration before the harness is built, because the simulated module
        // takes its configuration in its constructor.
        std::function<void(testing::SimConfig&)> setUp;
        std::string text;
        std::string title;
        bool withFile = true;
    };
    const std::string title = "Keldar Studio  Error !";
    // The cases follow the order of the download: identification, choice of the image, load word,
    // page count, data. The two cuts depend on the 300-byte firmware used below. It fills two
    // pages, or 512 bytes, so a cut after 100 falls in the first page and a cut after 600 falls 88
    // bytes into the second area.
    const Case cases[] = {
        {"silent", [](auto& c) { c.faults.silent = true; },
         "RS232C Communication Error !  Check Cable or Power", title},
        {"short identify", [](auto& c) { c.faults.identifyLength = 7; },
         "RS232C Communication Error !  Check Cable or Power", title},
        {"version 0x3F", [](auto& c) { c.firmwareVersion = 0x3F; }, "Please check RS232 cable wire !", title},
        {"version 0x60", [](auto& c) { c.firmwareVersion = 0x60; }, "Please check RS232 cable wire !", title},
        {"wrong access code", [](auto& c) { c.faults.wrongAccessAnswer = true; }, "Wrong access code !",
         title},
        {"59B is refused", [](auto& c) { c.modelCode = "59B"; }, "Unknown device !", title},
        {"missing image", [](auto&) {}, "F/W File not found  ", title, false},
        {"no answer to the load", [](auto& c) { c.faults.firmwareLoadReply = 0; },
         "RS232C 접속이 안되있거나, 전원연결이 안되어 있습니다.", "Error !"},
        {"not a module", [](auto& c) { c.faults.firmwareLoadReply = 'x'; },
         "KELDAR 모듈이 아닙니다. 확인하여 보시기 바랍니다.", "Error !"},
        {"write failed", [](auto& c) { c.faults.pageCountReply = 'N'; },
         "KELDAR  펌웨어를 라이팅하는 프로세서에서 문제가 발생되었습니다.", "Error !"},
        {"line cut in the main area", [](auto& c) { c.faults.cutAfterFirmwareBytes = 100; },
         "RS232C Communication Error !  Check Cable or Power", title},
        {"line cut in the second area", [](auto& c) { c.faults.cutAfterFirmwareBytes = 600; },
         "RS232C Communication Error !  Check Cable or Power", title},
    };
    for (const auto& c : cases) {
        testing::SimConfig cfg;
        c.setUp(cfg);
        Harness h(cfg);
        if (c.withFile)
            h.folder.write("schus520.$$$", smallFirmware(300).file);
        EXPECT_FALSE(h.rs.DownloadFirmware()) << c.what;
        // One failure shows exactly one box, even when it comes late in the transfer.
        ASSERT_EQ(h.host.boxes.size(), 1u) << c.what;
        EXPECT_EQ(h.host.boxes[0].text, c.text) << c.what;
        EXPECT_EQ(h.host.boxes[0].title, c.title) << c.what;
        EXPECT_FALSE(h.port.isOpen()) << c.what;
        // A load that was cut halfway does not count, so 0 holds for the cuts in the data as well.
        EXPECT_EQ(h.sim.firmwareLoads(), 0) << c.what;
    }
}

// The module's firmware differs from the release: the program download installs the release
// and asks for a repeat, which then writes the program.
TEST(ProgramDownload, NewFirmwareThenRepeat) {
    testing::SimConfig cfg;
    // Any value other than the checksum expected for QM520 makes the program download install
    // firmware first.
    cfg.flashChecksum = 2500000;
    Harness h(cfg);
    // This firmware is built to carry the expected checksum, so the module reports a match once it
    // is loaded.
    h.folder.write("schus520.$$$",
                   testing::releaseFirmware(Rs232::ExpectedFirmwareChecksum("QM520")).fileBytes);
    const auto image = patternImage(1000);
    // The result is 2 when firmware went in and the program must be sent again, 1 when the program
    // was written and 0 on failure.
    EXPECT_EQ(h.rs.DownloadProgram(image, 1000), 2);
    EXPECT_EQ(h.sim.pagesWritten(), 0);
    EXPECT_EQ(h.sim.firmwareLoads(), 1);
    // The link state still holds the checksum read before the load, not that of the new firmware.
    EXPECT_EQ(h.link.firmwareId, 2500000);
    ASSERT_EQ(h.host.boxes.size(), 1u);
    EXPECT_EQ(h.host.boxes[0].text, "The new firmware released. Press OK and wait");
    EXPECT_EQ(h.host.boxes[0].title, "Keldar Studio  ");
    EXPECT_EQ(h.host.panel2, std::vector<std::string>{"F/W Downloading..."});
    EXPECT_FALSE(h.port.isOpen());

    // Now the release is in: the repeat writes the program.
    EXPECT_EQ(h.sim.flashChecksum(), Rs232::ExpectedFirmwareChecksum("QM520"));
    EXPECT_EQ(h.rs.DownloadProgram(image, 1000), 1);
    // 1000 / 256 + 1 gives 4 pages.
    EXPECT_EQ(h.sim.pagesWritten(), 4);
}

TEST(ProgramDownload, RepeatRunsOnceAndASecondFirmwareResultFails) {
    struct Case {
        std::int32_t imageChecksum; // what the delivered firmware makes the module report
        int result;
    };
    // With the release checksum the first pass loads firmware and the repeat writes the one page
    // that 100 bytes need. With 2600000 the module still differs after the load, so the repeat
    // loads firmware again and the whole call returns 0 instead of trying a third time.
    for (const Case c : {Case{Rs232::ExpectedFirmwareChecksum("QM520"), 1}, Case{2600000, 0}}) {
        testing::SimConfig cfg;
        cfg.flashChecksum = 2500000;
        Harness h(cfg);
        h.folder.write("schus520.$$$", testing::releaseFirmware(c.imageChecksum).fileBytes);
        // The pause counter runs on over the life of the link, so only the difference belongs to
        // this call.
        const std::int64_t paused = h.rs.pausedMs();
        EXPECT_EQ(h.rs.downloadProgramWithRepeat(patternImage(100), 100), c.result);
        EXPECT_EQ(h.sim.firmwareLoads(), c.result == 1 ? 1 : 2);
        EXPECT_EQ(h.sim.pagesWritten(), c.result == 1 ? 1 : 0);
        EXPECT_GE(h.rs.pausedMs() - paused, 510);
        ASSERT_GE(h.host.panel2.size(), 2u);
        // The first pass leaves a single text in panel 2, so entry 1 is where the repeat begins.
        EXPECT_EQ(h.host.panel2[1], "Now Downloading...");
    }
}

TEST(ProgramDownload, AFirmwareThatDidNotGoInIsAFailure) {
    testing::SimConfig cfg;
    cfg.flashChecksum = 2500000;
    Harness h(cfg); // no firmware image in the program folder
    EXPECT_EQ(h.rs.DownloadProgram(patternImage(100), 100), 0);
    // The notice of new firmware comes first and the reason for the failure second. The result is
    // 0 and not 2, since nothing was installed that a repeat could build on.
    ASSERT_EQ(h.host.boxes.size(), 2u);
    EXPECT_EQ(h.host.boxes[1].text, "F/W File not found  ");
    EXPECT_FALSE(h.port.isOpen());
}

} // namespace
} // namespace kq::link::test
