// Code page choice, double-byte stepping, case mapping and UTF-8 conversion.
#include "platform/CodePage.h"
#include "platform/tests/ScopedEnv.h"

#include <gtest/gtest.h>

#include <random>

using namespace kq::platform;
using kq::platform::test::ScopedEnv;

// Byte sequences below are those of the standard code page tables (CP949 "한글" = C7 D1 B1 DB...).
namespace {
const std::string kHangulCp949 = "\xC7\xD1\xB1\xDB";        // 한글
const std::string kHangulUtf8 = "\xED\x95\x9C\xEA\xB8\x80"; // 한글
const std::string kGakkCp949 = "\x81\x41";                  // 갂: trail byte is 'A'
const std::string kKatakanaACp932 = "\x83\x41";             // ア: trail byte is 'A'
const std::string kHyoCp932 = "\x95\x5C";                   // 表: trail byte is '\'
} // namespace

TEST(CodePage, ChoiceFollowsOverrideThenKqCodepageThenLocale) {
    struct Case {
        const char* kq;
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        int expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "ko_KR.UTF-8", 949},
        {nullptr, nullptr, nullptr, "ja_JP.eucJP", 932},
        {nullptr, nullptr, nullptr, "zh_CN.GB18030", 936},
        {nullptr, nullptr, nullptr, "zh_SG", 936},
        {nullptr, nullptr, nullptr, "zh_TW.Big5", 950},
        {nullptr, nullptr, nullptr, "zh_HK.UTF-8", 950},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", 1252},
        {nullptr, nullptr, nullptr, "kok_IN", 1252}, // Konkani, not Korean
        {nullptr, nullptr, nullptr, "C", 1252},
        {nullptr, nullptr, nullptr, nullptr, 1252},
        {nullptr, "ja_JP.UTF-8", "zh_TW", "ko_KR", 932}, // LC_ALL wins
        {nullptr, "", "zh_TW", "ko_KR", 950},            // empty counts as unset
        {"949", "en_US.UTF-8", nullptr, nullptr, 949},   // the variable beats the locale
        {"1252", nullptr, nullptr, "ko_KR", 1252},
        {"437", nullptr, nullptr, "ko_KR", 949}, // not one of ours: the locale decides
        {"junk", nullptr, nullptr, "ja_JP", 932},
    };
    setAnsiCodePage(0);
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("KQ_CODEPAGE", c.kq);
        env.set("LC_ALL", c.lcAll);
        env.set("LC_CTYPE", c.lcCtype);
        env.set("LANG", c.lang);
        EXPECT_EQ(codePageFromEnvironment(), c.expected)
            << (c.kq ? c.kq : "-") << " " << (c.lang ? c.lang : "-");
    }

    // A setting beats the environment; 0 (or a code page we do not know) hands back to it.
    const int environment = ansiCodePage();
    EXPECT_EQ(environment, codePageFromEnvironment());
    setAnsiCodePage(932);
    EXPECT_EQ(ansiCodePage(), 932);
    setAnsiCodePage(949);
    EXPECT_EQ(ansiCodePage(), 949);
    setAnsiCodePage(437);
    EXPECT_EQ(ansiCodePage(), environment);
    setAnsiCodePage(0);
    EXPECT_EQ(ansiCodePage(), environment);
}

TEST(CodePage, LeadByteRangesAtTheirEdges) {
    struct Case {
        int cp;
        unsigned char c;
        bool lead;
    };
    const Case cases[] = {
        {949, 0x80, false}, {949, 0x81, true},   {949, 0xA0, true},   {949, 0xFE, true},  {949, 0xFF, false},
        {936, 0x80, false}, {936, 0x81, true},   {936, 0xFE, true},   {936, 0xFF, false}, {950, 0x80, false},
        {950, 0x81, true},  {950, 0xFE, true},   {950, 0xFF, false},  {932, 0x80, false}, {932, 0x81, true},
        {932, 0x9F, true},  {932, 0xA0, false},  {932, 0xDF, false},  {932, 0xE0, true},  {932, 0xFC, true},
        {932, 0xFD, false}, {1252, 0x81, false}, {1252, 0xE0, false}, {949, 'A', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLeadByte(c.cp, c.c), c.lead) << c.cp << " " << int(c.c);
}

// A lead byte pairs only with a byte that can be a second byte of the code page.
TEST(CodePage, ALeadBytePairsOnlyWithASecondByteOfItsCodePage) {
    struct Case {
        int cp;
        std::string text;
        std::size_t first; // length of the character at 0
    };
    const Case cases[] = {
        {949, "\xB0\xA1", 2}, {949, "\xB0\x41", 2}, {949, "\xB0\x5A", 2}, {949, "\xB0\x61", 2},
        {949, "\xB0\x7A", 2}, {949, "\xB0\x81", 2}, {949, "\xB0\xFE", 2}, {949, "\xB0\x40", 1},
        {949, "\xB0\x5B", 1}, {949, "\xB0\\", 1},   {949, "\xB0\x60", 1}, {949, "\xB0\x7B", 1},
        {949, "\xB0\x80", 1}, {949, "\xB0\xFF", 1}, {949, "\xB0\r", 1},   {949, "\xB0\n", 1},
        {949, "\xB0/", 1},    {949, "\xB0\t", 1},   {932, "\x95\\", 2},   {932, "\x83\x40", 2},
        {932, "\x83\x7E", 2}, {932, "\x83\x7F", 1}, {932, "\x83\x80", 2}, {932, "\x83\xFC", 2},
        {932, "\x83\xFD", 1}, {932, "\x83\n", 1},   {932, "\x83?", 1},    {936, "\xD6\x40", 2},
        {936, "\xD6\x7F", 1}, {936, "\xD6\x80", 2}, {936, "\xD6\xFE", 2}, {936, "\xD6\xFF", 1},
        {936, "\xD6/", 1},    {950, "\xA4\x40", 2}, {950, "\xA4\x7E", 2}, {950, "\xA4\x80", 1},
        {950, "\xA4\xA0", 1}, {950, "\xA4\xA1", 2}, {950, "\xA4\r", 1},   {1252, "\xB0\xA1", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(charLength(c.cp, c.text, 0), c.first)
            << c.cp << " " << int(static_cast<unsigned char>(c.text[1]));
}

// Stepping by characters and converting agree on where every character ends: the text converts
// as its characters do one by one, so a walk that finds a separator or a line end finds the one
// that the conversion keeps.
TEST(CodePage, WalksAndConversionAgreeOnEveryCharacter) {
    std::mt19937 random(1218);
    for (int cp : {932, 936, 949, 950, 1252}) {
        for (int round = 0; round < 200; ++round) {
            std::string text;
            const int length = static_cast<int>(random() % 24);
            for (int i = 0; i < length; ++i) {
                // Mostly high bytes, with separators and control bytes among them.
                const unsigned r = random() % 8;
                text += static_cast<char>(r == 0 ? "/\\\r\n\t\x01 A"[random() % 8] : 0x40 + random() % 0xC0);
            }
            std::string byCharacters;
            for (std::size_t i = 0; i < text.size(); i += charLength(cp, text, i)) {
                const std::string one = text.substr(i, charLength(cp, text, i));
                const std::string converted = toUtf8(cp, one);
                // A double-byte character never hides a separator or a line end that the
                // conversion would bring out.
                if (one.size() == 2) {
                    ASSERT_EQ(converted.find_first_of("/\\\r\n\t\x01"), std::string::npos)
                        << cp << " " << one;
                }
                byCharacters += converted;
            }
            ASSERT_EQ(toUtf8(cp, text), byCharacters) << cp << " round " << round;
        }
    }
}

TEST(CodePage, SteppingCountsADoubleByteCharacterOnce) {
    const std::string text = "A" + kHangulCp949 + "B"; // A 한 글 B
    EXPECT_EQ(charCount(949, text), 4u);
    EXPECT_EQ(charCount(1252, text), text.size());
    EXPECT_EQ(charLength(949, text, 0), 1u);
    EXPECT_EQ(charLength(949, text, 1), 2u);
    EXPECT_EQ(byteOffsetOfChar(949, text, 2), 3u);
    EXPECT_EQ(byteOffsetOfChar(949, text, 3), 5u);
    EXPECT_EQ(byteOffsetOfChar(949, text, 99), text.size());
    EXPECT_EQ(charLength(949, text, text.size()), 0u);

    // A lead byte with nothing after it is a character of its own.
    const std::string cut = "A\xC7";
    EXPECT_EQ(charLength(949, cut, 1), 1u);
    EXPECT_EQ(charCount(949, cut), 2u);

    // The environment's code page is used by the short forms.
    setAnsiCodePage(949);
    EXPECT_EQ(charCount(text), 4u);
    setAnsiCodePage(1252);
    EXPECT_EQ(charCount(text), text.size());
    setAnsiCodePage(0);
}

TEST(CodePage, CaseMappingNeverTouchesTrailBytes) {
    EXPECT_EQ(lowerAnsi(949, "AbC" + kGakkCp949 + "Z"), "abc" + kGakkCp949 + "z");
    EXPECT_EQ(lowerAnsi(932, "X" + kKatakanaACp932), "x" + kKatakanaACp932);
    const std::string lowTrail = "\x81\x61"; // a CP949 pair whose trail byte is 'a'
    EXPECT_EQ(upperAnsi(949, "q" + lowTrail + "q"), "Q" + lowTrail + "Q");
    // Under 1252 the same bytes are single characters; only ASCII letters change.
    EXPECT_EQ(lowerAnsi(1252, "\x81\x41\xC9"), "\x81\x61\xC9");
}

TEST(CodePage, ConvertsKoreanBothWays) {
    EXPECT_EQ(toUtf8(949, "ab " + kHangulCp949), "ab " + kHangulUtf8);
    EXPECT_EQ(fromUtf8(949, "ab " + kHangulUtf8), "ab " + kHangulCp949);
    EXPECT_EQ(toUtf8(936, "\xD6\xD0\xCE\xC4"), "\xE4\xB8\xAD\xE6\x96\x87"); // 中文
    EXPECT_EQ(toUtf8(950, "\xA4\xA4\xA4\xE5"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(toUtf8(1252, "caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(toUtf8(932, kHyoCp932), "\xE8\xA1\xA8"); // 表
    setAnsiCodePage(949);
    EXPECT_EQ(fromUtf8(toUtf8(kHangulCp949)), kHangulCp949);
    setAnsiCodePage(0);
}

// Where the converter is irregular, what it cannot give back is one '?' in place, and nothing else
// is lost.
TEST(CodePage, TheConvertersIrregularCasesBecomeOneQuestionMarkInPlace) {
    struct Case {
        int cp;
        bool fromUtf8; // else to UTF-8
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        // 949's converter reports A2 E8 bad only after it has stepped over it.
        {949, false, "\xA2\xE8/x", "?/x"},
        {949, false, "\xA2\xE8\xC7\xD1", "?\xED\x95\x9C"},
        // In 932 "¥" and "‾" would come back as a backslash, a folder separator, and as "~".
        {932, true,
         "a\xC2\xA5"
         "b",
         "a?b"},
        {932, true, "\xE2\x80\xBE/x", "?/x"},
        // A tag character would vanish without a word, and "a" U+E0001 "b" name another file.
        {949, true,
         "a\xF3\xA0\x80\x81"
         "b",
         "a?b"},
        {1252, true,
         "a\xF3\xA0\x81\xBF"
         "b",
         "a?b"},
        // A lead byte with no second byte after it: itself lost, the separators kept.
        {949, false, "\xB0/\xB0\\x", "?/?\\x"},
        {949, false, "\xB0\x01x", "?\x01x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fromUtf8 ? fromUtf8(c.cp, c.in) : toUtf8(c.cp, c.in), c.out) << c.cp << " " << c.in;
}

TEST(CodePage, WhatDoesNotConvertBecomesOneQuestionMark) {
    // A character CP949 lacks (U+1F642) is one '?', not one per UTF-8 byte.
    EXPECT_EQ(fromUtf8(949, "a\xF0\x9F\x99\x82"
                            "b"),
              "a?b");
    // Broken UTF-8 and a cut-off sequence.
    EXPECT_EQ(fromUtf8(949, "a\xFF"
                            "b"),
              "a?b");
    EXPECT_EQ(fromUtf8(949, "a\xED\x95"), "a?");
    // A lead byte before a line end loses itself, not the line end.
    EXPECT_EQ(toUtf8(949, "A\x81\nB"), "A?\nB");
    // A lead byte at the very end.
    EXPECT_EQ(toUtf8(949, "A\xC7"), "A?");
    EXPECT_EQ(toUtf8(949, ""), "");
    // Conversion of long text crosses the converter's internal buffer.
    std::string longText;
    for (int i = 0; i < 2000; ++i)
        longText += kHangulCp949;
    std::string longUtf8;
    for (int i = 0; i < 2000; ++i)
        longUtf8 += kHangulUtf8;
    EXPECT_EQ(toUtf8(949, longText), longUtf8);
    EXPECT_EQ(fromUtf8(949, longUtf8), longText);
    // Half-width katakana take three UTF-8 bytes for one; bytes that do not convert on the way,
    // far into the text, and at its very end.
    std::string kana, kanaUtf8, kanaBack;
    for (int i = 0; i < 3000; ++i) {
        kana += i % 1000 == 999 ? "\xB1\x81\x0A" : "\xB1";
        kanaUtf8 += i % 1000 == 999 ? "\xEF\xBD\xB1?\n" : "\xEF\xBD\xB1";
        kanaBack += i % 1000 == 999 ? "\xB1?\n" : "\xB1";
    }
    EXPECT_EQ(toUtf8(932, kana + "\x81"), kanaUtf8 + "?");
    EXPECT_EQ(fromUtf8(932, kanaUtf8 + "\xFF"), kanaBack + "?");
}
