// Pass 4: labels, references, the image header and the link errors.
#include <gtest/gtest.h>

#include "ide/compiler/CompilerState.h"
#include "ide/compiler/Linker.h"
#include "ide/compiler/tests/RecordingHost.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Links small hex texts and checks the resulting image, labels and messages. A test writes the
// text to vzcbpobj.txt in its temporary folder, and LinkProgram reads it from there, fills
// st.image and st.linkLabels and returns 0, or reports to the host and returns -1. These two start
// lines make ten bytes of code that go in front of nearly all the texts. Several tests link more
// than once with one state, so results of an earlier link must not leak into the next.
const std::string kStart = "D0C1210000\r\nD0C5210000\r\n";

class LinkerTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    testing::RecordingHost host;
    CompilerState st{&host, dir.path()};

    int link(const std::string& hexText) {
        dir.write("vzcbpobj.txt", hexText);
        return Compile::LinkProgram(st);
    }
    // Positions count from the start of the image, so the 16 header bytes are included.
    std::vector<int> bytes(int from, int count) {
        return std::vector<int>(st.image.bytes.begin() + from, st.image.bytes.begin() + from + count);
    }
};

TEST_F(LinkerTest, TheStartLinesAloneGiveTheSmallestImage) {
    ASSERT_EQ(link(kStart), 0);
    // 16 header bytes and the 10 bytes of the start lines.
    EXPECT_EQ(st.image.size, 26);
    EXPECT_EQ(bytes(16, 10), (std::vector<int>{0xD0, 0xC1, 0x21, 0, 0, 0xD0, 0xC5, 0x21, 0, 0}));
    EXPECT_EQ(bytes(8, 8), (std::vector<int>{0, 'B', 'R', 'A', 'N', 'D', 'E', 'L'}));
    EXPECT_EQ(st.linkLabels.count(), 0);
}

TEST_F(LinkerTest, LabelsTakeTheAddressOfTheFollowingByteAndReferencesItsLowThreeBytes) {
    ASSERT_EQ(link("FIRST:\r\n" + kStart + "<line> 00003\r\nL1:\r\nF1\r\n;L1\r\n;FIRST\r\nab\r\n"), 0);
    // FIRST stands before the first code byte, at image offset 16, so the image itself begins at
    // 0x0100C000.
    EXPECT_EQ(st.linkLabels.address(Compile::FindLinkLabel(st, "FIRST")), 0x0100C010);
    EXPECT_EQ(st.linkLabels.address(Compile::FindLinkLabel(st, "L1")), 0x0100C010 + 10);
    // F1, then L1 as 1A C0 00, FIRST as 10 C0 00, then the byte AB of lower-case digits.
    EXPECT_EQ(bytes(26, 8), (std::vector<int>{0xF1, 0x1A, 0xC0, 0x00, 0x10, 0xC0, 0x00, 0xAB}));
    // 26 bytes come before F1; then follow 1 byte, two references of 3 bytes and 1 byte more.
    EXPECT_EQ(st.image.size, 34);
}

TEST_F(LinkerTest, OddSizeIsPaddedAndTheLadderHeaderJumpsBehindTheCode) {
    // 16 + 10 + 4071 = 4097 bytes of BASIC code.
    const std::string code = kStart + std::string(4071 * 2, '0') + "\r\n";
    // A filled buffer shows that the linker writes the bytes checked below and does not just find
    // zeros there.
    std::fill(st.image.bytes.begin(), st.image.bytes.end(), 0xAA);
    st.target.UsesLadder = true;
    ASSERT_EQ(link(code), 0);
    EXPECT_EQ(st.image.size, 4098);
    // The code ends at 0xC000 + 4098 = 0xD002, which is word address 0x6801, stored low byte first
    // as 01 68. The second jump goes two words further, to 0x6803.
    EXPECT_EQ(bytes(0, 8), (std::vector<int>{0x0C, 0x94, 0x01, 0x68, 0x0C, 0x94, 0x03, 0x68}));
    EXPECT_EQ(st.image.bytes[4097], 0); // the pad byte
    EXPECT_EQ(st.image.bytes[4098], 0); // the byte the object file carries behind the image

    // Without the ladder the jump of an earlier compile must not survive in the header.
    st.target.UsesLadder = false;
    ASSERT_EQ(link(kStart), 0);
    EXPECT_EQ(bytes(0, 9), (std::vector<int>(9, 0)));
    EXPECT_EQ(st.image.bytes[26], 0);
}

TEST_F(LinkerTest, UndefinedAndDuplicateLabelsStopTheLink) {
    EXPECT_EQ(link(kStart + "F1\r\n;_X\r\n"), -1);
    // The link stops at the first error, so there is exactly one message.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Link Error! Can't found ;_X");
    EXPECT_EQ(host.messages[0].title, "BASIC Compile Error !");
    EXPECT_TRUE(host.gotoLines.empty());

    EXPECT_EQ(link(kStart + "<line> 00012\r\nL1:\r\nF4\r\nL1:\r\n"), -1);
    EXPECT_EQ(host.messages.back().text, "Duplication Label name  : L1:");
    EXPECT_EQ(host.gotoLines, std::vector<int>{13});
    EXPECT_EQ(host.statusPanels.back(), std::make_pair(3, std::string("Line : 13")));

    st.korean = true;
    EXPECT_EQ(link(kStart + "L1:\r\nL1:\r\n"), -1);
    EXPECT_EQ(host.messages.back().text, koreanText("중복된 라벨명입니다. : ") + "L1:");
}

TEST_F(LinkerTest, RefusesHexTextThatIsNoHexAndImagesBeyondTheBuffer) {
    EXPECT_EQ(link(kStart + "<line> 00002\r\n%ERROR%\r\n"), -1);
    EXPECT_EQ(host.messages.back().text, "System Error : Invalid object line \"%ERROR%\"");
    EXPECT_EQ(host.gotoLines.back(), 3);

    // 0x40000 bytes fill the buffer up to its last cell, which the object file needs.
    std::string fits = kStart + std::string((0x40000 - 26) * 2, 'F') + "\r\n";
    ASSERT_EQ(link(fits), 0);
    EXPECT_EQ(st.image.size, 0x40000);
    // One byte more than the text above: 26 + 0x40000 - 25 is 0x40001.
    EXPECT_EQ(link(kStart + std::string((0x40000 - 25) * 2, 'F') + "\r\n"), -1);
    EXPECT_EQ(host.messages.back().text, "Program too large : the object image exceeds 262144 Bytes");
}

TEST_F(LinkerTest, MissingHexTextIsReported) {
    // The text file was not written in this test, so opening it fails.
    EXPECT_EQ(Compile::LinkProgram(st), -1);
    EXPECT_EQ(host.messages.back().text, "Open Error:" + (dir.path() / "vzcbpobj.txt").string());
}

} // namespace
} // namespace kq
