// Option sets and the settings file, the display style's derived values, colour names, and the
// completion candidates.
#include "editor/engine/EngineText.h"
#include "editor/engine/tests/EngineTestSupport.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace kq::edt::test {
namespace {

// Checks that option values kept under string keys survive a settings file, that the display style
// derived from them comes out right, and that completion offers the expected words. Keyed values
// and the derived m_ fields are separate: a change made by SetInt, LoadSettings or CopyFrom
// reaches sizes and colours when ApplyToStyle runs, while SetDefaults leaves them already derived.
// Loading works on top of a set that has its defaults, so keys absent from the file keep their
// values. The completion tests use an Editor, whose options supply the keywords and whose view
// supplies m_subs and the remembered choices.
TEST(Options, SettingsFileSavesAndReadsBack) {
    kq::testing::TempDir dir;
    const std::string path = (dir / "SrcEdit" / "Settings.bin").string();
    CEdtGOption saved;
    saved.SetDefaults(0, 1, 1);
    saved.SetInt(kOptFontSize, 12);
    saved.SetString(kOptMaxCandidates, "5");
    saved.SetInt(ClassColorKey(2), static_cast<int>(RGB(1, 2, 3)));
    // The engine has no constant for this key; it must still pass through the file untouched.
    saved.SetString("someone_else", "kept");
    ASSERT_TRUE(saved.SaveSettings(path)); // the folder is created

    CEdtGOption read;
    read.SetDefaults(0, 1, 1);
    ASSERT_TRUE(read.LoadSettings(path));
    read.ApplyToStyle();
    EXPECT_EQ(read.m_fontSize, 12);
    EXPECT_EQ(read.m_lineHeight, 21);
    EXPECT_EQ(read.GetString(kOptMaxCandidates), "5");
    EXPECT_EQ(read.m_classColors[2], RGB(1, 2, 3));
    EXPECT_EQ(read.GetString("someone_else"), "kept");
    // Both sets began with the same defaults, so equal counts mean that the round trip neither
    // dropped nor invented a key.
    EXPECT_EQ(read.GetCount(), saved.GetCount());
}

TEST(Options, PartialOrMissingFileKeepsTheDefaults) {
    kq::testing::TempDir dir;
    CEdtGOption some;
    // This set never gets defaults, so the file holds the tab size alone and the rest of main must
    // come from its own SetDefaults.
    some.SetInt(kOptTabSize, 8);
    ASSERT_TRUE(some.SaveSettings((dir / "part.bin").string()));
    CEdtGOption main;
    main.SetDefaults(0, 1, 1);
    ASSERT_TRUE(main.LoadSettings((dir / "part.bin").string()));
    main.ApplyToStyle();
    EXPECT_EQ(main.m_tabSize, 8);
    EXPECT_EQ(main.m_fontSize, 9);
    EXPECT_EQ(main.GetString(kOptFontFace), "Courier New");
    EXPECT_EQ(main.m_classBold[6], 1);
    // A failed load returns false and must leave the set as it was: the 8 from the earlier file is
    // still there.
    EXPECT_FALSE(main.LoadSettings((dir / "absent.bin").string()));
    EXPECT_EQ(main.GetInt(kOptTabSize, 0), 8);
}

TEST(Options, CopyTakesEffectAtTheNextApply) {
    CEdtGOption main, preview;
    main.SetDefaults(1, 1, 1);
    main.AddKeywords({"Print"}, 0);
    preview.SetDefaults(1, 1, 1);
    // Changed by key without an ApplyToStyle, so the copy carries font size 10 beside fields still
    // derived for size 9.
    main.SetInt(kOptFontSize, 10);
    preview.CopyFrom(main);
    // The height stays at 16, the value for size 9, until the apply below makes it 18. Keywords
    // need no apply; they are found under their lower-case spelling.
    EXPECT_EQ(preview.m_lineHeight, 16);
    EXPECT_EQ(preview.m_keywords.count("print"), 1u);
    preview.ApplyToStyle();
    EXPECT_EQ(preview.m_lineHeight, 18);
}

TEST(Options, SizesBelowOneAreClamped) {
    CEdtGOption o;
    o.SetDefaults(0, 1, 1);
    o.SetInt(kOptTabSize, 0);
    o.SetInt(kOptFontSize, 0);
    o.ApplyToStyle();
    EXPECT_GE(o.m_lineHeight, 1);
    EXPECT_GE(o.TabStop(), 1);
    // PixelsToLines divides by the line height, which is why a height of zero must not come out of
    // font size 0.
    EXPECT_EQ(o.PixelsToLines(50), 50 / o.m_lineHeight);
}

TEST(Options, ValuesReadFromTheSettingsFileAreKeptInRange) {
    struct Case {
        const char* name;
        int value;
        int expected;
    };
    // The limits show in the expected values: tab size 1 to 999, font size 4 to 144, flags 0 or 1.
    // Colours lose their top byte, so 0x7F123456 becomes 0x00123456 and -1 becomes white.
    const Case integers[] = {
        {kOptTabSize, 268435456, 999},
        {kOptTabSize, 0, 1},
        {kOptTabSize, 8, 8},
        {kOptFontSize, 0x4C000000, 144},
        {kOptFontSize, -5, 4},
        {kOptFontSize, 12, 12},
        {kOptBackColor, 0x7F123456, 0x00123456},
        {"rcolor:3", -1, 0x00FFFFFF},
        {"fntbold:2", 5, 1},
        {kOptAcceptKey, 7, 1},
    };
    // Text options have limits too: a negative candidate count turns into Unlimited, while the
    // letter count is pulled to the nearer end, 0 to 1 and 500 to 99.
    const std::pair<const char*, std::pair<const char*, const char*>> texts[] = {
        {kOptMaxCandidates, {"-3", "Unlimited"}},
        {kOptMaxCandidates, {"15", "15"}},
        {kOptMinLetters, {"0", "1"}},
        {kOptMinLetters, {"500", "99"}},
    };
    kq::testing::TempDir dir;
    const std::string path = (dir / "Settings.bin").string();
    for (const Case& c : integers) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        // A new set for the case puts just one key in the file, and saving replaces the file of
        // the case before.
        CEdtGOption file;
        file.SetInt(c.name, c.value);
        ASSERT_TRUE(file.SaveSettings(path));
        CEdtGOption main;
        main.SetDefaults(0, 1, 1);
        ASSERT_TRUE(main.LoadSettings(path));
        // Read before ApplyToStyle, so the stored value itself must be in range once LoadSettings
        // returns, not merely the field derived from it.
        EXPECT_EQ(main.GetInt(c.name, 0), c.expected);
        main.ApplyToStyle();
        // The editor stays usable: tabs and lines have room.
        EXPECT_GT(main.TabStop(), main.m_charWidths[32] - 1);
        EXPECT_GE(main.m_lineHeight, main.m_fontSize);
    }
    for (const auto& [name, value] : texts) {
        SCOPED_TRACE(std::string(name) + " " + value.first);
        CEdtGOption file;
        file.SetString(name, value.first);
        ASSERT_TRUE(file.SaveSettings(path));
        CEdtGOption main;
        main.SetDefaults(0, 1, 1);
        ASSERT_TRUE(main.LoadSettings(path));
        EXPECT_EQ(main.GetString(name), value.second);
    }
}

TEST(DisplayStyle, DerivedValues) {
    CEdtGOption o;
    o.SetDefaults(0, 1, 1);
    // These heights agree with 1.8 times the font size, fraction dropped: 11 gives 19.8 and so 19,
    // 12 gives 21.6 and so 21.
    for (auto [size, height] : {std::pair{9, 16}, {10, 18}, {11, 19}, {12, 21}}) {
        o.SetInt(kOptFontSize, size);
        o.ApplyToStyle();
        EXPECT_EQ(o.m_lineHeight, height) << size;
    }
    // The bar and selection colours follow the background channel by channel. The expected numbers
    // are 60 % of it (250 to 150, 255 to 153), and the selection is its complement (255 - 250 = 5,
    // 255 - 255 = 0).
    o.SetInt(kOptBackColor, static_cast<int>(RGB(250, 255, 250)));
    o.ApplyToStyle();
    EXPECT_EQ(o.m_barBack, RGB(234, 238, 234));
    EXPECT_EQ(o.m_barNumber, RGB(150, 153, 150));
    EXPECT_EQ(o.m_barBorder, RGB(229, 234, 229));
    EXPECT_EQ(o.m_divider, RGB(163, 166, 163));
    EXPECT_EQ(o.m_selectionBack, RGB(5, 0, 5));
    EXPECT_EQ(o.m_barWidth, 6 * 6 + 5);
    EXPECT_EQ(o.GetSelectKeyHint(), "<TAB> key to select");
    // Tabs reach the next stop of tab size x space width.
    EXPECT_EQ(o.GetCellWidth({0, 9, 0}, 0), 24);
    // Stops lie 24 apart, three spaces of 8. From x 5 the tab takes the remaining 19; standing on
    // a stop it takes a full 24, never zero.
    EXPECT_EQ(o.GetCellWidth({0, 9, 0}, 5), 19);
    EXPECT_EQ(o.GetCellWidth({0, 9, 0}, 24), 24);
    EXPECT_EQ(o.GetCellWidth({0xB0, 0xA1, 0}, 3), 16);
}

TEST(DisplayStyle, MeasuresThroughTheViewsMeasurer) {
    CEdtFixedMeasurer wide(10, 20, 128);
    CEdtGOption o;
    // The measurer has to be set before SetDefaults, which is where the widths are taken from it.
    o.SetMeasurer(&wide);
    o.SetDefaults(1, 1, 1);
    EXPECT_EQ(o.m_charWidths['a'], 10);
    // The tab gets -1 instead of the measured 10, since its width depends on where it starts;
    // GetCellWidth works that out from x.
    EXPECT_EQ(o.m_charWidths[9], -1);
    EXPECT_EQ(o.m_dbcsWidth, 20);
    EXPECT_EQ(o.m_displayCharset, 128);
}

TEST(Options, ColourNames) {
    EXPECT_EQ(ColorNameToRgb("Green"), RGB(0, 200, 0));
    EXPECT_EQ(ColorNameToRgb("SCARLET"), RGB(200, 50, 0));
    EXPECT_EQ(ColorNameToRgb("#00FF00"), RGB(0, 255, 0));
    EXPECT_EQ(ColorNameToRgb("#00ff0a"), RGB(0, 255, 10));
    // Only # with six hex digits is read. Shorter forms and unknown names give black, so a caller
    // cannot tell them from a real black.
    EXPECT_EQ(ColorNameToRgb("#0F0"), RGB(0, 0, 0));
    EXPECT_EQ(ColorNameToRgb("#12345"), RGB(0, 0, 0));
    EXPECT_EQ(ColorNameToRgb("orange"), RGB(0, 0, 0));
    ScopedCodePage korean(949);
    // Under 949 the four leading bytes are two characters, and with "abc" that makes 5; the count
    // depends on the code page set just above.
    EXPECT_EQ(FxCountDbcsChars("\xC7\xD1\xB1\xDB"
                               "abc"),
              5);
}

TEST(Completion, CandidatesRememberedFirstThenSorted) {
    Editor e;
    e.options.AddKeywords({"Print", "PrintF", "Pause", "Len("}, 0);
    e.view.m_subs["priority"] = "Priority";
    std::vector<std::string> out;
    e.view.CollectCandidates("pr", out);
    EXPECT_EQ(out, (std::vector<std::string>{"Print", "PrintF", "Priority"}));
    // Print sorts before PrintF, so PrintF can come first below only because it was remembered.
    e.view.RememberCandidate("PrintF");
    e.view.CollectCandidates("pr", out);
    EXPECT_EQ(out, (std::vector<std::string>{"PrintF", "Print", "Priority"}));
    e.view.CollectCandidates("PRINT", out); // the typed word itself is never offered
    EXPECT_EQ(out, (std::vector<std::string>{"PrintF"}));
    e.view.CollectCandidates("le", out);
    EXPECT_EQ(out, (std::vector<std::string>{"Len("}));
}

TEST(Completion, AcceptedCandidateCompletesTheWordInOneUndo) {
    Editor e;
    e.options.AddKeywords({"PrintF"}, 0);
    e.load("x = ");
    e.caret(0, 4);
    e.type("pr");
    // The prefix is set by hand, as no pop-up is open here. In "x = pr" the caret is at 6, so
    // index 5 is the last typed letter.
    e.view.m_completionPrefix = e.view.XJCIndexToXJChar_(0)->GetZSPString(e.view.m_caret.m_char - 1, e.view);
    ASSERT_EQ(e.view.m_completionPrefix, "pr");
    e.view.AcceptCandidate("PrintF");
    EXPECT_EQ(e.text(), "x = PrintF"); // the keyword takes its listed case
    // The choice is stored under every leading part of the typed prefix, here "p" and "pr".
    EXPECT_EQ(e.view.m_memory.at("p"), "PrintF");
    EXPECT_EQ(e.view.m_memory.at("pr"), "PrintF");
    // One undo has to take back the typed "pr" together with the completion.
    e.view.YUndo(1, 1);
    EXPECT_EQ(e.text(), "x = ");
}

TEST(Completion, MemoryThatDoesNotMatchStopsTheLookUp) {
    Editor e;
    e.options.AddKeywords({"Print", "Pause", "Pin"}, 0);
    e.view.RememberCandidate("Pause"); // under "p" and "pa"
    std::vector<std::string> out;
    // Nothing is stored under "pr", and the entry under "p" names Pause, which does not begin with
    // "pr" and so must not be offered.
    e.view.CollectCandidates("pr", out);
    EXPECT_EQ(out, (std::vector<std::string>{"Print"}));
}

TEST(Completion, LimitIsTestedAfterAdding) {
    // A limit of 0 still yields one candidate, because the count is compared after the first has
    // been added; 3 yields exactly 3.
    for (auto [limit, count] : {std::pair<const char*, std::size_t>{"3", 3}, {"Unlimited", 5}, {"0", 1}}) {
        Editor e;
        e.options.AddKeywords({"pa", "pb", "pc", "pd", "pe"}, 0);
        e.options.SetString(kOptMaxCandidates, limit);
        std::vector<std::string> out;
        e.view.CollectCandidates("p", out);
        EXPECT_EQ(out.size(), count) << limit;
    }
}

TEST(Completion, HintShowsForThirtySecondsAfterApplying) {
    CEdtSuggestHint hint;
    CEdtGOption o;
    o.SetSuggestHint(&hint);
    // Before Start no period is running and the hint shows at any time. Started at 5000 it ends at
    // 35000, that moment excluded.
    EXPECT_TRUE(hint.IsSuggestHintShown(5000));
    hint.Start(5000);
    EXPECT_TRUE(hint.IsSuggestHintShown(34999));
    EXPECT_FALSE(hint.IsSuggestHintShown(35000));
    // SetDefaults resets the attached hint, so it shows again even at 90000, long after the old
    // period ended.
    o.SetDefaults(1, 1, 1);
    EXPECT_TRUE(hint.IsSuggestHintShown(90000));
}

} // namespace
} // namespace kq::edt::test
