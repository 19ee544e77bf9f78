// The assembler listing's error line, the HEX read-back, the Mnemonic view's text and blanking.
#include "LadderFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace kq::ladder::test {
namespace {

// Intel HEX record with the checksum that makes the record's bytes sum to 0 mod 256.
std::string record(int address, int type, const std::vector<int>& data) {
    // Holds only the nine header characters or one byte's two digits at a time, so the record's
    // length is not bound by it.
    char buffer[32];
    // The checksum covers the count, both address bytes, the type and the data. For address 0,
    // type 0 and data 1, 2 the sum is 2 + 3 = 5, so the record ends in FB.
    int sum = static_cast<int>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    std::snprintf(buffer, sizeof buffer, ":%02X%04X%02X", static_cast<int>(data.size()), address, type);
    std::string line = buffer;
    for (int b : data) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        line += buffer;
        sum += b;
    }
    // The outer modulo matters when the sum is a multiple of 256: 256 - 0 would otherwise print as
    // three digits.
    std::snprintf(buffer, sizeof buffer, "%02X", (256 - sum % 256) % 256);
    return line + buffer + "\r\n";
}

std::vector<int> iota(int from, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
        // Values wrap at a byte, so each fits the two digits record() prints.
        v.push_back((from + i) & 0xFF);
    }
    return v;
}

class HexReadBack : public ::testing::Test {
protected:
    // Writes the text as the HEX file and loads it. image and size are kept between calls, so a
    // test that loads more than once sets size again itself.
    int16_t load(const std::string& text) {
        b.folder.write(kLadderHexFile, text);
        return b.compile->LoadLadderHex(image, size);
    }
    LadderBench b;
    std::vector<uint8_t> image = std::vector<uint8_t>(kObjectImageCapacity);
    // Starting at 100 shows that loading appends after existing content and does not begin at 0.
    int32_t size = 100;
};

TEST_F(HexReadBack, AppendsDataInFileOrderWhateverTheAddresses) {
    // The first record has the higher address, yet its 16 bytes go to 100 to 115 and the second's
    // to 116 to 131, which leaves size at 132.
    ASSERT_EQ(load(record(0x0010, 0, iota(0x40, 16)) + record(0x0000, 0, iota(0x80, 16)) + ":00000001FF\r\n"),
              0);
    EXPECT_EQ(size, 132);
    EXPECT_EQ(image[100], 0x40);
    EXPECT_EQ(image[115], 0x4F);
    EXPECT_EQ(image[116], 0x80);
    EXPECT_EQ(image[131], 0x8F);
    EXPECT_TRUE(b.host.messages.empty());
}

TEST_F(HexReadBack, EndRecordStopsBeforeItsChecksum) {
    // The end record's checksum is not even hexadecimal and a garbage line follows, yet the load
    // succeeds: reading stops at the record type. Two data bytes take size from 100 to 102.
    EXPECT_EQ(load(record(0, 0, {1, 2}) + ":00000001ZZ\r\n:garbage\r\n"), 0);
    EXPECT_EQ(size, 102);
}

TEST_F(HexReadBack, RefusesDamagedFiles) {
    std::string badChecksum = record(0, 0, {1, 2, 3});
    // The third character from the end is the checksum's last digit, just before the line break.
    // The sum here is 9, so F7 becomes F6.
    badChecksum[badChecksum.size() - 3] ^= 1;
    struct Case {
        std::string text, message, title;
    };
    // In order: a wrong checksum, a blank line between records, a missing colon, and a type 2
    // record that is refused with the checksum message although its checksum is right. The last
    // two are explained beside them.
    const Case cases[] = {
        {badChecksum + ":00000001FF\r\n", "Hex File Format Error ! Check Sum Error !",
         "Keldar Studio  Error !"},
        {record(0, 0, {1}) + "\r\n:00000001FF\r\n", "Hex File Format Error !", "ERROR !"},
        {"01000000FF\r\n", "Hex File Format Error !", "ERROR !"},
        {record(0, 2, {0x10, 0x00}) + ":00000001FF\r\n", "Hex File Format Error ! Check Sum Error !",
         "Keldar Studio  Error !"},
        {":0400000001\r\n:00000001FF\r\n", "Hex File Format Error !", "ERROR !"}, // cut-off record
        {record(0, 0, {1, 2}), "Hex File Format Error !", "ERROR !"},             // no end record
    };
    for (const Case& c : cases) {
        // Messages and size are reset so that each case is judged alone, with exactly one message.
        b.host.messages.clear();
        size = 100;
        EXPECT_EQ(load(c.text), -1) << c.text;
        ASSERT_EQ(b.host.messages.size(), 1u) << c.text;
        EXPECT_EQ(b.host.messages[0].text, c.message) << c.text;
        EXPECT_EQ(b.host.messages[0].title, c.title) << c.text;
    }
}

TEST_F(HexReadBack, MissingFileAndFullImage) {
    // Nothing has been written yet, so the file is missing.
    EXPECT_EQ(b.compile->LoadLadderHex(image, size), -1);
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].text,
              "Ladder logic compile error! Invalid charactor found at Ladder logic.");
    EXPECT_EQ(b.host.messages[0].title, "Ladder logic Error !");

    // Leaves room for one byte: 7 is stored in the last place, 8 no longer fits, and the load
    // fails with size at the capacity.
    size = static_cast<int32_t>(kObjectImageCapacity) - 1;
    EXPECT_EQ(load(record(0, 0, {7, 8}) + ":00000001FF\r\n"), -1);
    EXPECT_EQ(size, static_cast<int32_t>(kObjectImageCapacity));
    EXPECT_EQ(image[kObjectImageCapacity - 1], 7);
}

TEST(AssemblerListing, MarkerLineMapsToItsCell) {
    LadderBench b;
    ComputeCellMetrics(b.view, 19170);
    // The marker's numbers are hexadecimal, column then row: 0003 000C is column 3, row 12. The
    // view is expected to put row 10 at the top and the cursor on row 12.
    b.folder.write(kListingFile, "   12  0000  STARTLD\r\n"
                                 "   13  0004   LOAD  P9,9 ; __Pos 0003 000C\r\n"
                                 "  Error[40]: Bad operand\r\n"
                                 "      P9,9\r\n"
                                 "   14 more\r\n");
    EXPECT_EQ(b.compile->CheckAssemblerListing(), 1);
    EXPECT_EQ(b.compile->CellColumn, 3);
    EXPECT_EQ(b.compile->CellRow, 12);
    EXPECT_EQ(b.view.TopRow, 10);
    EXPECT_EQ(b.view.CursorRow, 12);
    EXPECT_EQ(b.host.ladderTabSelected, 1);
    ASSERT_EQ(b.host.messages.size(), 1u);
    // The message joins the marked line, cut before its semicolon, with the two lines after it,
    // all without leading blanks; the line numbered 14 is left out.
    EXPECT_EQ(b.host.messages[0].text,
              "Ladder compile Error \r\n\r\n13  0004   LOAD  P9,9 \r\nError[40]: Bad operand\r\nP9,9");
    EXPECT_EQ(b.host.messages[0].title, "Keldar Studio  COMPILE ERROR !");
}

TEST(AssemblerListing, UpperCaseMarkerAndShortTail) {
    LadderBench b;
    // Only one line follows the marker, so the message ends with a line break and an empty last
    // part.
    b.folder.write("KLCORE1.lst", "  9   WMOV D1,D2 ; __POS 0002 0001\r\n  Error: x\r\n");
    EXPECT_EQ(b.compile->CheckAssemblerListing(), 1);
    EXPECT_EQ(b.compile->CellRow, 1);
    EXPECT_EQ(b.view.TopRow, 0);
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].text, "Ladder compile Error \r\n\r\n9   WMOV D1,D2 \r\nError: x\r\n");
}

TEST(AssemblerListing, CleanOrMissingListing) {
    LadderBench b;
    // A missing listing returns 0 just as one without errors does; only the message tells them
    // apart.
    EXPECT_EQ(b.compile->CheckAssemblerListing(), 0);
    ASSERT_EQ(b.host.messages.size(), 1u);
    // rfind from position 0 tests for a prefix, so the path after it is not checked.
    EXPECT_EQ(b.host.messages[0].text.rfind("File not found : ", 0), 0u);

    b.host.messages.clear();
    b.folder.write(kListingFile, "  1  STARTLD\r\n  2  RET\r\n");
    EXPECT_EQ(b.compile->CheckAssemblerListing(), 0);
    EXPECT_TRUE(b.host.messages.empty());
    EXPECT_EQ(b.host.ladderTabSelected, 0);
}

TEST(MnemonicView, ShowsTheListWholeOrNothing) {
    LadderBench b;
    // Bytes above 0x7F check that the text reaches the view byte for byte, without conversion.
    const std::string korean = "' \xB0\xA1\xB3\xAA comment\r\n STARTLD \r\n";
    b.folder.write(kKlout3, korean);
    b.compile->ShowListingText(b.folder / kKlout3);
    EXPECT_EQ(b.host.mnemonicText, korean);
    // A missing file must clear the text shown before, not leave it standing.
    b.compile->ShowListingText(b.folder / "missing.$$$");
    EXPECT_EQ(b.host.mnemonicText, "");
}

TEST(MnemonicView, FailedCompileShowsTheBlankedList) {
    LadderBench b;
    b.draw("|P0| - . (M0)\n[END]");
    b.compile->CompileLadder();
    // Written after the compile, so the blank text expected below can only come from
    // BlankBuildFile.
    b.folder.write(kKlout3, "stale");
    for (const char* name : {kKlout1, kKlout2, kKlout3}) {
        LadderCompile::BlankBuildFile(b.folder / name);
    }
    b.compile->ShowListingText(b.folder / kKlout3);
    EXPECT_EQ(b.host.mnemonicText, " \r\n");
    EXPECT_EQ(b.file(kKlout1), " \r\n");
    EXPECT_FALSE(b.folder.exists(kKlout2)); // pass 1 failed: blanking creates nothing
    // The same rule for a name outside the three lists: a file that does not exist is not created.
    LadderCompile::BlankBuildFile(b.folder / "QX4MAC.INC");
    EXPECT_FALSE(b.folder.exists("QX4MAC.INC"));
}

} // namespace
} // namespace kq::ladder::test
