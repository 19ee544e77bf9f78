// Text, list and map helpers: the splitting and joining rules callers depend on, hex parsing,
// and case folding that leaves double-byte characters alone.
#include "framework/FxStrings.h"

#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace kq {
namespace {

using A = StringArray;

TEST(FxStrings, HexParsing) {
    EXPECT_EQ(FxHexToInt("1A"), 26);
    EXPECT_EQ(FxHexToInt("0x1A"), 26);
    // The last four digits and those before them are read as two halves, 1234 and 5678, and put
    // together.
    EXPECT_EQ(FxHexToInt("12345678"), 0x12345678);
    EXPECT_EQ(FxHexToInt("123456"), 0x123456);                        // high part 12, low part 3456
    // The high half 1FFFF is cut to FFFF, so the result is negative as an int.
    EXPECT_EQ(FxHexToInt("1FFFF0000"), static_cast<int>(0xFFFF0000)); // only 16 bits of the high part
    EXPECT_EQ(FxHexToInt("zz"), 0);
    EXPECT_EQ(FxHexToText("414243"), "ABC");
    // Digits are taken in pairs, so an odd number of them gives an empty text and not a partial
    // one.
    EXPECT_EQ(FxHexToText("41424"), "");
    // The pair 00 empties the whole result here, although 41 before it is a valid A.
    EXPECT_EQ(FxHexToText("4100"), "");
    EXPECT_EQ(FxHexToText(""), "");
}

TEST(FxStrings, SplitByChar) {
    // The old item shows that a split clears the list, even for an empty text.
    A out{"stale"};
    FxSplitByChar("", out, '|', false, "-");
    EXPECT_TRUE(out.empty());
    FxSplitByChar("abc", out, '|');
    EXPECT_EQ(out, A{"abc"});
    // A separator at the end yields one more, empty item, which the last argument replaces with
    // "-".
    FxSplitByChar("a|", out, '|', false, "-");
    EXPECT_EQ(out, (A{"a", "-"}));
    FxSplitByChar("a,,b", out, ',');
    EXPECT_EQ(out, (A{"a", "", "b"}));
    // true drops empty items, so the positions of later items shift.
    FxSplitByChar("a,,b", out, ',', true);
    EXPECT_EQ(out, (A{"a", "b"}));
}

TEST(FxStrings, SplitByString) {
    A out{"stale"};
    FxSplitByString(out, "a,,b", ",");
    EXPECT_EQ(out, (A{"a", "", "b"}));
    FxSplitByString(out, "a,,b", ",", true);
    EXPECT_EQ(out, (A{"a", "b"}));
    FxSplitByString(out, "a,", ",");
    EXPECT_EQ(out, (A{"a", ""}));
    FxSplitByString(out, "", ",");
    EXPECT_TRUE(out.empty());
    FxSplitByString(out, "l1\r\nl2\r\n\r\nl4", "\r\n");
    EXPECT_EQ(out, (A{"l1", "l2", "", "l4"}));
    // The last flag ignores case when looking for the separator, so X parts the text as x does.
    FxSplitByString(out, "aXbxc", "x", false, true);
    EXPECT_EQ(out, (A{"a", "b", "c"}));
    FxSplitByString(out, "abc", ""); // an empty separator splits nothing and does not hang
    EXPECT_EQ(out, A{"abc"});
}

TEST(FxStrings, JoinAndNameSets) {
    const A items{"a", "", "b"};
    EXPECT_EQ(FxJoinStringsToText('|', items, "-"), "a|-|b");
    // A null replacement leaves empty items empty but keeps their separators, so the number of
    // items can be read back.
    EXPECT_EQ(FxJoinStringsToText('|', items, nullptr), "a||b");
    EXPECT_EQ(FxJoinStringsToText('|', A{}, "-"), "");

    NameSet set{"old"};
    FxSplitToNameSet("x;;y", set, ";", true);
    EXPECT_EQ(set, (NameSet{"x", "y"}));
    // The last flag adds to the set instead of clearing it first.
    FxSplitToNameSet("z", set, ";", false, true);
    EXPECT_EQ(set, (NameSet{"x", "y", "z"}));
    A keys{"stale"};
    FxMapKeysToArray(set, keys);
    // Three keys show that the stale item is gone; with it there would be four.
    EXPECT_EQ(keys.size(), 3u);
}

TEST(FxStrings, PairsAndMaps) {
    StringMap m{{"old", "1"}};
    FxParsePairs("U=256&T=256&C=100", m, '=', '&');
    EXPECT_EQ(m, (StringMap{{"U", "256"}, {"T", "256"}, {"C", "100"}}));

    // A piece without '=' is dropped, unless a key for such pieces is given as in the next call,
    // where b is stored under x.
    FxParsePairs("a=1&b", m, '=', '&');
    EXPECT_EQ(m, (StringMap{{"a", "1"}}));
    FxParsePairs("a=1&b", m, '=', '&', false, false, false, false, "x");
    EXPECT_EQ(m, (StringMap{{"a", "1"}, {"x", "b"}}));
    // Key and value are trimmed, the key is lowered to k and V keeps its case. The pair is also
    // turned round, so the value becomes the key of the map.
    FxParsePairs(" K = V ;k2=v2", m, '=', ';', true, true, true, false);
    EXPECT_EQ(m, (StringMap{{"V", "k"}, {"v2", "k2"}}));

    std::string text;
    FxFormatMap(StringMap{{"C", "100"}, {"T", "256"}}, text, '=', '&');
    StringMap back;
    FxParsePairs(text, back, '=', '&');
    // The text is checked by parsing it back, so the test does not depend on the order in which
    // the pairs are written.
    EXPECT_EQ(back, (StringMap{{"C", "100"}, {"T", "256"}}));
    FxFormatMap(StringMap{}, text, '=', '&');
    EXPECT_EQ(text, "");
}

TEST(FxStrings, FindStartsWithAndSmallTexts) {
    int length = -1;
    // The prefix length is reported even when the match fails, so it must not be taken as a sign
    // of success.
    EXPECT_FALSE(FxStartsWith("abc", "AB", false, &length));
    EXPECT_EQ(length, 2);
    length = -1;
    EXPECT_TRUE(FxStartsWith("abc", "AB", true, &length));
    EXPECT_EQ(length, 2);
    EXPECT_FALSE(FxStartsWith("a", "ab", true));
    EXPECT_TRUE(FxStartsWith("", ""));
    EXPECT_TRUE(FxEndsWith("file.KQB", ".kqb", true));
    EXPECT_FALSE(FxEndsWith("b", "ab"));

    // The search begins at index 3, but the result 5 counts from the start of the text.
    EXPECT_EQ(FxFind(false, "abcabc", "c", 3), 5);
    // A start beyond the end, 4 in a text of 3, finds nothing.
    EXPECT_EQ(FxFind(false, "abc", "c", 4), -1);
    EXPECT_EQ(FxFind(true, "xxABc", "bC", 0), 3);
    EXPECT_EQ(FxFindNoCase("abc", "z", 0), -1);

    EXPECT_EQ(FxRepeatText("ab", 3), "ababab");
    EXPECT_EQ(FxRepeatText("ab", 0), "");
    EXPECT_EQ(FxReverseText("abc"), "cba");
    EXPECT_EQ(FxGetParentFolder("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(FxGetParentFolder("C:\\lib\\x.bas"), "C:\\lib");
    // Held in a code page: the second byte of 表 (95 5C) and of ソ (83 5C) in 932 parts nothing.
    const struct {
        int codePage;
        // 5C is also the backslash. In 932 it belongs to the lead byte before it, but in 1252 the
        // byte 95 is a character of its own, so the 5C after it does part the path. Separators at
        // the end are dropped first: /a/b// gives /a.
        std::string path, parent;
    } held[] = {
        {932, "dir\\\x95\x5C.txt", "dir"},
        {932, "\x95\x5C\\\x83\x5C\\", "\x95\x5C"},
        {932, "\x95\x5C", ""},
        {1252, "a\\\x95\\b", "a\\\x95"},
        {949, "/a/b//", "/a"},
    };
    for (const auto& c : held)
        EXPECT_EQ(FxGetParentFolder(c.codePage, c.path), c.parent) << c.path;
}

TEST(FxStrings, CaseFoldingLeavesTrailBytesAlone) {
    // In code page 949 the trail byte of a Hangul character can be an ASCII letter (0x41..0x5A);
    // a case-insensitive search must not see it as a letter.
    platform::setAnsiCodePage(949);
    const std::string hangulWithTrailA = "\x81\x41";
    EXPECT_EQ(FxFindNoCase(hangulWithTrailA, "a", 0), -1);
    // The index counts bytes: the double-byte character takes 0 and 1, so the real A is at 2.
    EXPECT_EQ(FxFindNoCase(hangulWithTrailA + "A", "a", 0), 2);
    // 61 and 41 look like a and A but are trail bytes of two different characters, so ignoring
    // case must not make them equal.
    EXPECT_FALSE(FxStartsWith("\x81\x61", "\x81\x41", true));
    // Undoes the setting, which would otherwise reach tests that run later.
    platform::setAnsiCodePage(0);
}

TEST(FxStrings, SpecialFolders) {
    // Must exist before the lookup, because the expected path is built from the XDG_DATA_HOME it
    // provides.
    testing::ScopedXdgHome home;
    const std::string appData = FxGetSpecialFolderPath(kCsidlAppData);
    EXPECT_EQ(appData, std::string(std::getenv("XDG_DATA_HOME")) + "/KeldarStudio");
    // An unknown folder id gives an empty path.
    EXPECT_EQ(FxGetSpecialFolderPath(0x7777), "");
}

} // namespace
} // namespace kq
