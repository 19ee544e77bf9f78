// The wizard file: its bytes, reading them back, and the files a reader must refuse or still read.
#include "ide/wizard/WizardFile.h"
#include "controls/pinview/PinStateStore.h"
#include "ide/compiler/tests/lang3/CodePageGuard.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// Checks the wizard file as byte strings in memory, with nothing written to disk. The tests turn
// an image into bytes, patch or cut them at fixed offsets, and read them back into an image. Those
// offsets follow from the layout: 4 tag bytes, 17 two-byte values with the low byte first, the
// alias length at 38, the alias at 40, then the length and text of the pin state. le16 makes such
// a two-byte value.
std::string le16(int v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// Built by the store itself, so the result is a text the pin list accepts and a reader does not
// drop.
std::string pinState(int count) {
    PinStateStore store;
    store.SetInt("count", count);
    store.SetInt("use0", 1);
    store.SetString("io0", "In");
    std::string text;
    store.ToText(text);
    return text;
}

WizardImage sample() {
    WizardImage im;
    im.deviceIndex = 3;
    im.modbus1 = 1;
    im.protocolIndex = 7;
    // The highest index a reader accepts, as 13 is refused in a later test.
    im.baudIndex = 12;
    im.highCount1 = 1;
    im.highCount0 = -1;
    im.pwm012 = 0;
    im.pwm345 = 1;
    im.reserved = 0;
    // The first and last of the eight channels are set, so a shift by one in either direction
    // would show.
    im.ad[0] = 1;
    im.ad[7] = 1;
    im.aliasText = "M0 = SubRelay\r\nM1 = Pump";
    im.pinState = pinState(92);
    return im;
}

TEST(WizardFileTest, LayoutOfTheBytes) {
    const WizardImage im = sample();
    std::string bytes;
    ASSERT_TRUE(WizardFileBytes(im, bytes));
    std::string expected = "WIZ1";
    // The order is device, Modbus, protocol, baud, counter 1, counter 0, the two PWM groups, the
    // reserved value and the eight channels. The -1 becomes the bytes FF FF.
    for (int v : {3, 1, 7, 12, 1, -1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1})
        expected += le16(v);
    expected += le16(static_cast<int>(im.aliasText.size())) + im.aliasText;
    expected += le16(static_cast<int>(im.pinState.size())) + im.pinState;
    EXPECT_EQ(bytes, expected);

    WizardImage back;
    ASSERT_TRUE(ReadWizardFile(bytes, back));
    EXPECT_EQ(back, im);
    std::string again;
    ASSERT_TRUE(WizardFileBytes(back, again));
    EXPECT_EQ(again, bytes);
}

TEST(WizardFileTest, NoAliasAndNoPinsEndsWithTwoZeroLengths) {
    std::string bytes;
    ASSERT_TRUE(WizardFileBytes(WizardImage{}, bytes));
    // 4 tag bytes, 34 for the values and 2 for each of the two lengths make 42.
    ASSERT_EQ(bytes.size(), 42u);
    EXPECT_EQ(bytes.substr(38), std::string(4, '\0'));
}

TEST(WizardFileTest, LongAndDoubleByteAliasesComeBackWhole) {
    testing::CodePageGuard korean(949);
    WizardImage im = sample();
    // A length of 300 is 0x012C, stored as 2C 01, so it needs both bytes. The Korean alias has
    // more bytes than characters, and its length must be the count of bytes.
    for (const std::string& alias : {std::string(300, 'A'), platform::fromUtf8("M0 = 모터\r\nM1 = 경보등")}) {
        im.aliasText = alias;
        std::string bytes;
        ASSERT_TRUE(WizardFileBytes(im, bytes));
        EXPECT_EQ(bytes.substr(38, 2), le16(static_cast<int>(alias.size())));
        WizardImage back;
        ASSERT_TRUE(ReadWizardFile(bytes, back));
        EXPECT_EQ(back.aliasText, alias);
        EXPECT_EQ(back.pinState, im.pinState);
    }
}

TEST(WizardFileTest, FilesThatCountedAliasCharactersStillRead) {
    testing::CodePageGuard korean(949);
    WizardImage im = sample();
    im.aliasText = platform::fromUtf8("M0 = 모터");
    std::string bytes;
    ASSERT_TRUE(WizardFileBytes(im, bytes));
    // The length in characters, as such files were written: 7 rather than 9 bytes.
    ASSERT_EQ(platform::charCount(im.aliasText), 7u);
    // Five ASCII characters and two double-byte ones give 7 characters in 9 bytes. Taken as bytes,
    // 7 would cut the alias and look for the pin state 2 bytes too early.
    bytes.replace(38, 2, le16(7));
    WizardImage back;
    ASSERT_TRUE(ReadWizardFile(bytes, back));
    EXPECT_EQ(back.aliasText, im.aliasText);
    EXPECT_EQ(back.pinState, im.pinState);
}

TEST(WizardFileTest, EmptyTextsKeepTheRememberedOnes) {
    WizardImage remembered = sample();
    std::string bytes;
    WizardImage blank;
    blank.deviceIndex = 5;
    ASSERT_TRUE(WizardFileBytes(blank, bytes));
    // The reader fills an image that already holds settings. Numbers are always replaced, so
    // counter 0 goes from -1 to 0, but an empty text leaves the old one in place.
    ASSERT_TRUE(ReadWizardFile(bytes, remembered));
    EXPECT_EQ(remembered.deviceIndex, 5);
    EXPECT_EQ(remembered.highCount0, 0);
    EXPECT_EQ(remembered.aliasText, sample().aliasText);
    EXPECT_EQ(remembered.pinState, sample().pinState);
}

TEST(WizardFileTest, OnlyTheLowByteCountsAndOptionsReadAsTrue) {
    std::string bytes;
    WizardImage im;
    ASSERT_TRUE(WizardFileBytes(im, bytes));
    // Value n, counted from 0, lies at 4 + 2n: the device at 4, counter 0 at 14 and the first PWM
    // group at 16. Here the stored bytes are 02 01, which read as 2.
    bytes.replace(4, 2, le16(0x0102)); // device 2, high byte ignored
    bytes.replace(14, 2, le16(1));     // High Count0 written as 1
    bytes.replace(16, 2, le16(5));     // PWM 0,1,2 as 5
    ASSERT_TRUE(ReadWizardFile(bytes, im));
    EXPECT_EQ(im.deviceIndex, 2);
    EXPECT_EQ(im.highCount0, -1);
    EXPECT_EQ(im.pwm012, -1);
}

TEST(WizardFileTest, FilesThatAreNotWizardFilesChangeNothing) {
    std::string good;
    ASSERT_TRUE(WizardFileBytes(sample(), good));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"fourth tag byte", "WIZ2" + good.substr(4)},
        {"first tag byte", "wIZ1" + good.substr(4)},
        {"empty", ""},
        {"cut in the values", good.substr(0, 20)},
        {"cut in the state text", good.substr(0, good.size() - 3)},
        {"device beyond the list", good.substr(0, 4) + le16(10) + good.substr(6)},
        {"baud beyond the list", good.substr(0, 10) + le16(13) + good.substr(12)},
        {"alias cut short", good.substr(0, 38) + le16(30) + "M0 = Pump"},
    };
    for (const Case& c : cases) {
        WizardImage im = sample();
        // Differs from the 3 in the files, so a reader that stored the device before refusing the
        // rest would be caught.
        im.deviceIndex = 7;
        const WizardImage before = im;
        EXPECT_FALSE(ReadWizardFile(c.bytes, im)) << c.what;
        EXPECT_EQ(im, before) << c.what;
    }
}

// A pin state the pin list refuses is left out; the file's other settings are read all the same.
TEST(WizardFileTest, AStateThePinListRefusesIsIgnoredAlone) {
    testing::CodePageGuard korean(949);
    WizardImage saved = sample();
    saved.deviceIndex = 2;
    saved.aliasText = platform::fromUtf8("M0 = 모터");
    std::string bytes;
    ASSERT_TRUE(WizardFileBytes(saved, bytes));
    // Where the length of the pin state begins: 40 bytes up to the alias, then the alias itself.
    const std::size_t stateAt = 40 + saved.aliasText.size();
    const std::string refused = "X9sO$";
    for (const int aliasLength : {9, 7}) { // in bytes, and in characters as older writers counted it
        std::string file = bytes.substr(0, stateAt) + le16(5) + refused;
        // Both ways of counting must give the whole 9-byte alias, even though the state after it
        // is one the pin list refuses.
        file.replace(38, 2, le16(aliasLength));
        WizardImage im = sample();
        const std::string remembered = im.pinState;
        ASSERT_TRUE(ReadWizardFile(file, im)) << aliasLength;
        EXPECT_EQ(im.deviceIndex, 2) << aliasLength;
        EXPECT_EQ(im.baudIndex, saved.baudIndex) << aliasLength;
        EXPECT_EQ(im.aliasText, saved.aliasText) << aliasLength;
        EXPECT_EQ(im.pinState, remembered) << aliasLength;
    }
}

TEST(WizardFileTest, BytesAfterTheStateAreIgnored) {
    std::string bytes;
    ASSERT_TRUE(WizardFileBytes(sample(), bytes));
    WizardImage back;
    ASSERT_TRUE(ReadWizardFile(bytes + "trailing", back));
    EXPECT_EQ(back, sample());
}

TEST(WizardFileTest, TextsTooLongForTheirLengthAreRefused) {
    WizardImage im;
    // Two bytes can hold a length of 65535 at most, and 70000 would wrap to 4464.
    im.aliasText = std::string(70000, 'x');
    std::string bytes;
    EXPECT_FALSE(WizardFileBytes(im, bytes));
}

} // namespace
} // namespace kq
