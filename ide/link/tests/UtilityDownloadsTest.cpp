// The utility-program downloads and the clock they carry.
#include "LinkTestSupport.h"

#include "ide/link/FileLoaders.h"
#include "testing/simmodule/Fixtures.h"

#include <gtest/gtest.h>

namespace kq::link::test {
namespace {

// The year counts from 1900 and the month from 0. With tm_isdst at -1, mktime works out daylight
// saving itself, so the same wall time comes back in the local zone.
std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute,
                                                int second) {
    std::tm tm{};
    tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
    tm.tm_hour = hour, tm.tm_min = minute, tm.tm_sec = second, tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Collects the seven clock bytes, which lie 12 apart at offsets 36, 48 and so on up to 108:
// second, minute, hour, weekday, day, month, year.
std::vector<unsigned char> clockBytes(const std::vector<unsigned char>& image) {
    std::vector<unsigned char> v;
    for (int i = 36; i <= 108; i += 12)
        v.push_back(image[static_cast<std::size_t>(i)]);
    return v;
}

TEST(UtilityDownloads, ClockGoesInAsPackedBcd) {
    // The filler 0xEE differs from every clock value used here, so a byte that was not patched
    // stands out.
    std::vector<unsigned char> image(300, 0xEE);
    UtilityDownloads::patchClock(image, localTime(2026, 3, 5, 9, 7, 45)); // a Thursday
    // Each value reads in hex as it does in decimal, so 45 seconds become 0x45. The weekday counts
    // from Sunday as 1, which makes Thursday 0x05.
    EXPECT_EQ(clockBytes(image), (std::vector<unsigned char>{0x45, 0x07, 0x09, 0x05, 0x05, 0x03, 0x26}));
    EXPECT_EQ(image[37], 0xEE);
    UtilityDownloads::patchClock(image, localTime(2000, 12, 31, 23, 59, 58)); // a Sunday
    EXPECT_EQ(clockBytes(image), (std::vector<unsigned char>{0x58, 0x59, 0x23, 0x01, 0x31, 0x12, 0x00}));
}

TEST(UtilityDownloads, EachCommandSendsItsFile) {
    struct Case {
        const char* file;
        void (UtilityDownloads::*command)();
        const char* code;
        const char* model;
        bool clock;
    };
    const Case cases[] = {
        {"bmpdown.obj", &UtilityDownloads::mnuBmpDown_Click, "V27", "QV2700", false},
        {"touchadjust.obj", &UtilityDownloads::mnuTouchCal_Click, "V27", "QV2700", false},
        {"bmpdown28.obj", &UtilityDownloads::mnuBmpDown2820_Click, "V28", "QV2820", false},
        {"touchadjust28.obj", &UtilityDownloads::mnuTouchCal2820_Click, "V28", "QV2820", true},
        {"Rtcset2820.obj", &UtilityDownloads::mnuRTCset28_Click, "V28", "QV2820", true},
    };
    for (const auto& c : cases) {
        testing::SimConfig cfg;
        cfg.modelCode = c.code;
        Harness h(cfg);
        // A fixed time lets the test patch its own copy of the file with the very bytes the
        // download must send.
        h.clock.wall = localTime(2026, 3, 5, 9, 7, 45);
        testing::writeProgramFolderFixtures(h.folder.path());
        ObjectImage image;
        image.ladderCodeMissing = true; // as Check Syntax of a ladder program leaves it
        UtilityDownloads u(h.ctx, h.rs, image);
        (u.*c.command)();
        EXPECT_FALSE(image.ladderCodeMissing) << c.file; // Save Object stores the utility program

        std::vector<unsigned char> file(0x40001, 0);
        std::int32_t fileSize = 0;
        std::string model;
        // The loader returns false on success. The test loads the file a second time by itself to
        // have something independent to compare with.
        ASSERT_FALSE(
            FileManage::LoadUtilityObject(h.folder.path(), c.file, file, fileSize, model, {}));
        if (c.clock)
            UtilityDownloads::patchClock(file, *h.clock.wall);
        EXPECT_EQ(image.size, fileSize) << c.file;
        EXPECT_EQ(h.target.ModelName, c.model) << c.file;
        const auto program = h.sim.program();
        ASSERT_GE(program.size(), static_cast<std::size_t>(fileSize)) << c.file;
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + fileSize, program.begin())) << c.file;
        // Version 0x50 is 80, so the transcript holds both the fuse query and the second reset,
        // and the last argument adds the reset that starts the program.
        const std::string wire = downloadTranscript(file, fileSize, 0x50, true);
        ASSERT_TRUE(h.sim.waitReceived(wire.size(), std::chrono::seconds(1)));
        EXPECT_EQ(h.sim.received(), wire) << c.file;
        EXPECT_EQ(clockBytes(program) == clockBytes(file), true) << c.file;
        // The fixed time has 45 seconds, so 0x45 in the first clock byte tells a patched program
        // from one sent as it was in the file.
        EXPECT_EQ(clockBytes(program)[0] == 0x45, c.clock) << c.file;
        EXPECT_EQ(h.host.panel2, (std::vector<std::string>{"Now Downloading...", "Size :  299 Bytes (DEC)"}));
        EXPECT_TRUE(h.host.boxes.empty()) << c.file;
    }
}

TEST(UtilityDownloads, AMissingFileSendsNothingAndAFailedDownloadStillShowsTheSize) {
    {
        // The folder is left empty, so loading fails before the link is used.
        Harness h;
        ObjectImage image;
        UtilityDownloads u(h.ctx, h.rs, image);
        u.mnuBmpDown_Click();
        ASSERT_EQ(h.host.boxes.size(), 1u);
        EXPECT_EQ(h.host.boxes[0].text, "File Open Error :" + (h.folder / "bmpdown.obj").string());
        EXPECT_TRUE(h.host.panel2.empty());
        // Nothing may arrive within 50 ms, which shows that not even the opening reset was sent.
        EXPECT_FALSE(h.sim.waitReceived(1, std::chrono::milliseconds(50)));
    }
    testing::SimConfig cfg;
    cfg.faults.silent = true;
    Harness h(cfg);
    testing::writeProgramFolderFixtures(h.folder.path());
    ObjectImage image;
    UtilityDownloads u(h.ctx, h.rs, image);
    u.mnuRTCset28_Click();
    // The size comes from the loaded file, so it is shown although the silent module took nothing.
    EXPECT_EQ(h.host.panel2.back(), "Size :  299 Bytes (DEC)");
    EXPECT_EQ(h.host.boxes.size(), 1u);
}

} // namespace
} // namespace kq::link::test
