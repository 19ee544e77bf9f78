// The watch window's rows: their texts and one area drawn from the module.
#include "MonitorRig.h"

#include "ide/monitor/WatchLines.h"

#include <gtest/gtest.h>

#include <map>

namespace kq::monitor::test {
namespace {

// A picture `height` twips tall with rows 100 twips high, keeping the last text of each band.
struct Bands : WatchSurface {
    explicit Bands(int height) : height_(height) {}
    int rowHeight() const override { return 100; }
    int height() const override { return height_; }
    // Rows are 100 twips high, so y = 200 is key 2; a band that was not drawn has no key at all.
    void band(int y, const std::string& text) override { lines[y / 100] = text; }
    std::map<int, std::string> lines;
    int height_;
};

TEST(WatchLines, RowTexts) {
    EXPECT_EQ(watchRowText(3, 0, 0xFF, 0x00), "  WP0 =     00FF      00000000   11111111 ");
    // The low byte comes before the high byte: 0x34, 0x12 is 1234H, decimal 4660.
    EXPECT_EQ(watchRowText(0, 12, 0x34, 0x12), "  D12 =     1234      4660");
    EXPECT_EQ(watchRowText(5, 1, 0xFF, 0xFF), "  Y1 =     FFFF      65535");
    // Number 9 is bit 1 of its byte (9 % 8); 02H has just that bit set, FDH has every other one.
    EXPECT_EQ(watchStateText(9, 0x02), "ON");
    EXPECT_EQ(watchStateText(9, 0xFD), "OFF");
}

TEST(WatchLines, RowsAndAddressesFollowTheMap) {
    MonitorRamMap map;
    Monitor::SetRamMap(map, "QXP42A");
    EXPECT_EQ(watchRowCount(0, map), 256);
    EXPECT_EQ(watchRowCount(3, map), 8);
    // M relays are shown as words of 16, hence 256 rows.
    EXPECT_EQ(watchRowCount(4, map), 4096 / 16);
    EXPECT_EQ(watchRowCount(5, map), 100);
    // A row is a two-byte word, so row 3 lies 6 bytes past the base.
    EXPECT_EQ(watchRowAddress(5, map, 3), 3228 + 6);
    EXPECT_EQ(watchRowAddress(4, map, 2), 64 + 4);
    EXPECT_EQ(watchRowAddress(1, map, 1), 1872 + 2);
}

TEST(WatchLines, AnAreaFromItsTopRowUntilThePictureIsFull) {
    MonitorRig r;
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    const auto& map = r.records.map;
    r.ram.setWord(map.TValueBase, 10, 500);
    r.ram.setBit(map.TStateBase, 10, true);
    // The contact of T11 stays off although its bit shares a byte with that of T10, so the test
    // sees whether the right bit is picked.
    r.ram.setWord(map.TValueBase, 11, 7);
    WatchDrawer drawer(r.ctx, r.control.reads());
    Bands bands(250); // the row whose next line would start below 250 is the last
    EXPECT_EQ(drawer.drawArea(1, 10, bands), ReadResult::Ok);
    // The header is at 0, T10 at 100 and T11 at 200; the next row would start at 300.
    ASSERT_EQ(bands.lines.size(), 3u);
    EXPECT_EQ(bands.lines[0], "               HEX       DEC ");
    EXPECT_EQ(bands.lines[1], "  T10 =     01F4      500       ON");
    EXPECT_EQ(bands.lines[2], "  T11 =     0007      7       OFF");
    // Each timer reads its value and then the word of its contact bits.
    EXPECT_EQ(r.received(), readWordFrame(208 + 20) + readWordFrame(408 + 1) + readWordFrame(208 + 22) +
                                readWordFrame(408 + 1));
}

TEST(WatchLines, TheLastPRowAndAnEmptyYArea) {
    MonitorRig r;
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    r.ram.setWord(0, 7, 0x8001);
    WatchDrawer drawer(r.ctx, r.control.reads());
    // There is room for twenty bands, so it is the end of the area that stops the drawing after
    // WP7.
    Bands bands(2000);
    EXPECT_EQ(drawer.drawArea(3, 7, bands), ReadResult::Ok);
    ASSERT_EQ(bands.lines.size(), 2u);
    EXPECT_EQ(bands.lines[1], "  WP7 =     8001      10000000   00000001 ");

    Bands none(2000);
    EXPECT_EQ(drawer.drawArea(5, 0, none), ReadResult::Ok); // QM520 has no Y registers
    // An area without rows does not even get its header.
    EXPECT_TRUE(none.lines.empty());
}

TEST(WatchLines, AModuleThatStopsAnsweringLeavesTheRowsBelowAsTheyWere) {
    MonitorRig r;
    ASSERT_EQ(r.h.rs.OpenPort(), 0);
    WatchDrawer drawer(r.ctx, r.control.reads());
    Bands bands(500);
    bands.lines[3] = "old";
    // Silenced after the port is open, so the failure falls on the first register read.
    r.h.sim.setFaults({.silent = true});
    EXPECT_EQ(drawer.drawArea(0, 0, bands), ReadResult::NoReply);
    EXPECT_EQ(bands.lines[0], "               HEX       DEC ");
    EXPECT_EQ(bands.lines[3], "old");
    // The header is drawn before the first read, while a row whose read fails is not drawn.
    EXPECT_EQ(bands.lines.count(1), 0u);
}

} // namespace
} // namespace kq::monitor::test
