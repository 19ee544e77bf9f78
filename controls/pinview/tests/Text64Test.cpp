// The radix-64 text of the pin state: groups, tails, rejected texts, and the store inside it.
#include "controls/pinview/Text64.h"
#include "controls/pinview/PinStateStore.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

using namespace std::string_literals;

TEST(Text64Test, EncodesGroupsAndTails) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"abc", "X9sO"},
        {"abcd", "X9sO$64"},
        {"abcde", "X9sO$6465"},
        {std::string("\x00\x00\x00", 3), "0000"},
        {"\xff\xff\xff", "@@@@"},
        {"\xfe", "$FE"},
    };
    for (const Case& c : cases) {
        std::string text, back;
        FxBytesToText64(c.bytes, text);
        EXPECT_EQ(text, c.text);
        ASSERT_EQ(FxText64ToBytes(text, back), 1) << c.text;
        EXPECT_EQ(back, c.bytes) << c.text;
    }
}

TEST(Text64Test, TailLengthFollowsTheImageLength) {
    std::string text;
    FxBytesToText64(std::string(10, 'x'), text);
    EXPECT_EQ(text.size(), 12u + 3u);
    EXPECT_EQ(text.substr(12), "$78");
    FxBytesToText64(std::string(11, 'x'), text);
    EXPECT_EQ(text.substr(12), "$7878");
}

TEST(Text64Test, EveryByteValueComesBack) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (std::size_t n = 250; n <= 256; ++n) {
        std::string text, back;
        FxBytesToText64(all.substr(0, n), text);
        EXPECT_EQ(text.find_first_not_of(std::string(kText64Alphabet) + "$"), std::string::npos);
        ASSERT_EQ(FxText64ToBytes(text, back), 1);
        EXPECT_EQ(back, all.substr(0, n));
    }
}

TEST(Text64Test, DecoderRulesForOddTexts) {
    struct Case {
        std::string text;
        int result;
        std::string bytes;
    } cases[] = {
        {"X9\r\nsO", 1, "abc"},                                 // line breaks are skipped anywhere
        {"X9sOX9", 1, "abc"},                                   // an incomplete group is dropped
        {"X9sOX$64", 1, "abcd"},                                // ... also before the tail
        {"X9sO$", 0, ""},                                       // "$" as the last character
        {"X9sO$6", 0, ""},                                      // a tail of odd length
        {"X9sO$646", 0, ""},        {"X9sO$z4", 1, "abc\x00"s}, // a pair without a leading digit gives 0
        {"X9sO$6z", 1, "abc\x06"s},                             // reading stops at the first non-digit
        {"X9sO$ff", 1, "abc\xff"},                              // digits of either case
    };
    for (const Case& c : cases) {
        std::string bytes = "old";
        EXPECT_EQ(FxText64ToBytes(c.text, bytes), c.result) << c.text;
        if (c.result) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

TEST(PinStateStoreTest, LongStringsTakeTheLongFlagAndFourByteLength) {
    PinStateStore store;
    store.SetString("alias0", std::string(300, 'A'));
    std::string text;
    ASSERT_EQ(store.ToText(text), 1);
    std::string image;
    ASSERT_EQ(FxText64ToBytes(text, image), 1);
    ASSERT_EQ(image.size(), 1u + 1u + 6u + 4u + 300u);
    EXPECT_EQ(static_cast<unsigned char>(image[0]), 0x0C);
    EXPECT_EQ(image.substr(1, 7), "\x06"
                                  "alias0");
    EXPECT_EQ(image.substr(8, 4), std::string("\x2c\x01\x00\x00", 4));

    PinStateStore back;
    ASSERT_EQ(back.FromText(text), 1);
    EXPECT_EQ(back.GetString("alias0"), std::string(300, 'A'));
}

TEST(PinStateStoreTest, RejectedOrBrokenTextsLeaveTheStoreEmpty) {
    PinStateStore store;
    store.SetInt("count", 3);
    EXPECT_EQ(store.FromText("X9sO$"), 0);
    EXPECT_EQ(store.GetCount(), 0);
    // A name-index record needs a table the pin list never has: the image cannot be read.
    std::string text;
    FxBytesToText64(std::string("\x63\x01\x00\x00\x00\x00\x00", 7), text);
    store.SetInt("count", 3);
    EXPECT_EQ(store.FromText(text), 0);
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(store.FromText(""), 1);
    EXPECT_EQ(store.GetCount(), 0);
}

} // namespace
} // namespace kq
