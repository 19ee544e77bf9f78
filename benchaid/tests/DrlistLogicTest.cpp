// The input line's lists, key table, typed text and instruction keys, without windows.
#include "benchaid/CDrlistSpec.h"
#include "benchaid/DrlistInput.h"
#include "benchaid/DrlistRegistry.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// With n columns every nth item, counted from the first, is a candidate and the items between are
// its companions.
struct SplitCase {
    int columns;
    std::string items;
    StringArray candidates;
};

TEST(DrlistSpecTest, SplitsItemsIntoCandidatesExactlyAtEveryBar) {
    // For two columns "M0|used|M1||M2|used" gives six items, and those at 0, 2 and 4 are the
    // candidates; the empty one belongs to M1. An empty text has no items at all, while a bar at
    // the end adds one empty item, so "A|" gives two candidates.
    const SplitCase cases[] = {
        {1, "CTU|CTD|KCTU|KCTD", {"CTU", "CTD", "KCTU", "KCTD"}},
        {1, "", {}},
        {1, "A|", {"A", ""}},
        {1, "A||B", {"A", "", "B"}},
        {1, " A | B", {" A ", " B"}},
        {2, "M0|used|M1||M2|used", {"M0", "M1", "M2"}},
        {2, "P3|MOTOR|F1|", {"P3", "F1"}},
        {0, "X|Y", {"X", "Y"}}, // a column count below 1 counts as one column
    };
    for (const SplitCase& c : cases) {
        const CDrlistSpec spec(c.columns, 0, c.items);
        EXPECT_EQ(spec.candidates(), c.candidates) << c.items;
        // There is one flag for each candidate from construction on, before any filter has run.
        EXPECT_EQ(spec.matchFlags().size(), c.candidates.size()) << c.items;
    }
}

TEST(DrlistSpecTest, CompanionTextsBelongToTheCandidateBeforeThem) {
    // The first argument is the candidate's index from 0, the second the column from 1. Column 1
    // is the candidate itself, so companions start at column 2.
    const CDrlistSpec two(2, 0, "M0|used|M1||M2|used");
    EXPECT_EQ(two.Companion(0, 2), "used");
    EXPECT_EQ(two.Companion(1, 2), "");
    EXPECT_EQ(two.Companion(2, 2), "used");

    // The last group ran out of items: the missing companions read empty.
    const CDrlistSpec three(3, 0, "A|a1|a2|B|b1");
    ASSERT_EQ(three.candidates(), (StringArray{"A", "B"}));
    EXPECT_EQ(three.Companion(0, 3), "a2");
    EXPECT_EQ(three.Companion(1, 2), "b1");
    EXPECT_EQ(three.Companion(1, 3), "");
}

TEST(DrlistSpecTest, FilterKeepsCandidatesThatBeginWithTheTypedTextIgnoringCase) {
    CDrlistSpec spec(1, 0, "CTU|CTD|KCTU|KCTD|FN GETHCNT|FN COUNTRESET");
    // The stale entry shows that a filter run replaces the map's contents instead of adding to
    // them.
    DrlistMatchMap matches{{"stale", 9}};

    // The result is the number of matches. The map pairs each matching candidate, in lower case,
    // with the length of the typed text, here 2. KCTU contains "ct" but does not begin with it, so
    // its flag stays 0.
    EXPECT_EQ(spec.Filter("ct", matches), 2);
    EXPECT_EQ(spec.matchFlags(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(matches, (DrlistMatchMap{{"ctu", 2}, {"ctd", 2}}));

    // The blank is part of the typed text, so it narrows a list of names with blanks.
    EXPECT_EQ(spec.Filter("fn g", matches), 1);
    EXPECT_EQ(matches, (DrlistMatchMap{{"fn gethcnt", 4}}));

    // An empty text matches nothing, not everything, and still resets the flags and the map left
    // by the run before.
    EXPECT_EQ(spec.Filter("", matches), 0);
    EXPECT_TRUE(matches.empty());
    EXPECT_EQ(spec.matchFlags(), (std::vector<int>(6, 0)));
}

TEST(DrlistRegistryTest, InputWidthIsTakenWhenAListIsRegistered) {
    DrlistRegistry registry;
    EXPECT_EQ(registry.defaultInputWidth(), 330);
    // This list is registered before the width changes, so it keeps 330 while list 3, registered
    // afterwards, gets 150.
    registry.SetList(1, 1, "A");
    EXPECT_EQ(registry.SetEditboxWidth(150), 150);
    registry.SetList(3, 1, "CTU|CTD|KCTU|KCTD");
    registry.SetList(2, 1, "");
    EXPECT_EQ(registry.List(1)->inputWidth(), 330);
    EXPECT_EQ(registry.List(3)->inputWidth(), 150);
    EXPECT_EQ(registry.List(2)->inputWidth(), 0); // runs to the host's right edge
    // An id that was never registered gives null, so a caller must test the pointer before using
    // it.
    EXPECT_EQ(registry.List(0), nullptr);

    // Registering an id again replaces the list as a whole. With two columns "x" is now the
    // companion of "X", which leaves one candidate.
    EXPECT_EQ(registry.SetList(3, 2, "X|x"), 1);
    EXPECT_EQ(registry.List(3)->candidates(), (StringArray{"X"}));
}

TEST(DrlistRegistryTest, ATooltipKeyOfAnyCaseReplacesTextAndSpelling) {
    DrlistRegistry registry;
    registry.SetTooltip("CTU", "one");
    EXPECT_EQ(registry.RegisteredKey("ctu"), "CTU");
    EXPECT_EQ(registry.TooltipText("ctu"), "one");
    // Keys that differ only in case share one entry, so this call overwrites both the text and the
    // spelling that `RegisteredKey` returns.
    registry.SetTooltip("Ctu", "two");
    EXPECT_EQ(registry.RegisteredKey("ctu"), "Ctu");
    EXPECT_EQ(registry.TooltipText("ctu"), "two");
    EXPECT_FALSE(registry.RegisteredKey("ctd").has_value());
}

TEST(DrlistKeyTest, KeyTableInItsOrder) {
    using A = DrlistKeyAction;
    struct Case {
        int key;
        bool ctrl;
        bool box;
        A action;
        bool handled;
    };
    // The same key can lead to different actions. C with Ctrl copies, C alone refreshes; Tab takes
    // a candidate only while the box is open, and the arrows go to the list only then. 0x61 and
    // 0x7A are also the codes of 'a' and 'z', the ends of the lower-case range, so these rows hold
    // both edges of that range.
    const Case cases[] = {
        {'C', true, false, A::CopySelection, true},
        {'V', true, true, A::PasteClipboard, true},
        {'C', false, true, A::RefreshLater, false},
        {'A', true, false, A::RefreshLater, false},
        {'7', false, false, A::RefreshLater, false},
        {0x61, false, true, A::RefreshLater, false}, // numeric pad 1 reads as a letter
        {0x7A, false, true, A::RefreshLater, false}, // F11 too
        {kVkSpace, false, true, A::RefreshLater, false},
        {kVkBack, false, false, A::RefreshLater, false},
        {kVkDelete, false, true, A::RefreshLater, false},
        {kVkReturn, false, true, A::Accept, true},
        {kVkReturn, false, false, A::Accept, true},
        {kVkEscape, false, false, A::Cancel, true},
        {kVkTab, false, true, A::AcceptCandidate, true},
        {kVkTab, false, false, A::Nothing, false},
        {kVkShift, false, true, A::Nothing, false},
        {kVkUp, false, true, A::PassToList, true},
        {kVkDown, false, true, A::PassToList, true},
        {kVkDown, false, false, A::Nothing, false},
        {37, false, true, A::CloseBox, false}, // Left
        {17, true, true, A::CloseBox, false},  // Ctrl itself
        {190, false, true, A::CloseBox, false},
        {190, false, false, A::Nothing, false},
    };
    for (const Case& c : cases) {
        const DrlistKeyDecision d = DrlistDecideKey(c.key, c.ctrl, c.box);
        EXPECT_EQ(d.action, c.action) << "key " << c.key << " ctrl " << c.ctrl << " box " << c.box;
        EXPECT_EQ(d.handled, c.handled) << "key " << c.key;
    }
}

TEST(DrlistTypedTextTest, TheWholeTextBeforeTheCaretWhenItIsLettersDigitsAndBlanks) {
    EXPECT_EQ(DrlistTypedText("ct", 2), "ct");
    EXPECT_EQ(DrlistTypedText("FN G", 4), "FN G");
    // An empty text is a value, not a missing one. It goes on to the filter, where it matches
    // nothing and closes the box; no value would leave the box as it is.
    EXPECT_EQ(DrlistTypedText("", 0), "");
    // A point before the caret, a selection, or a Korean character: the box is left alone.
    EXPECT_FALSE(DrlistTypedText("ct.", 3).has_value());
    EXPECT_FALSE(DrlistTypedText("a.ct", 4).has_value());
    // A caret position past the end, 4 for a text of two characters, gives no value instead of
    // being clamped to the text.
    EXPECT_FALSE(DrlistTypedText("ct", 4).has_value());
    // The caret counts bytes: the two bytes of the Korean character and the letter make 3. The
    // literal is split because an A directly after \xA1 would be read as another digit of the
    // escape.
    EXPECT_FALSE(DrlistTypedText("\xB0\xA1"
                                 "A",
                                 3)
                     .has_value());
}

TEST(DrlistTooltipKeyTest, FirstWordIsLookedUpAndSpelledAsRegistered) {
    DrlistRegistry registry;
    registry.SetTooltip("CTU", "Count up");

    // The blank ends the first word. The word is looked up in lower case, and the line comes back
    // with the registered spelling and the rest, here the blank, unchanged.
    const auto typed = DrlistFindTooltipKey("ctu ", registry);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->lowerKey, "ctu");
    EXPECT_EQ(typed->line, "CTU ");
    EXPECT_TRUE(typed->respelled);

    // The word already has the registered spelling, so `respelled` is false and the line needs no
    // rewriting.
    const auto same = DrlistFindTooltipKey("CTU C0 10", registry);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->line, "CTU C0 10");
    EXPECT_FALSE(same->respelled);

    EXPECT_FALSE(DrlistFindTooltipKey("ctu", registry).has_value()); // no blank yet
    EXPECT_FALSE(DrlistFindTooltipKey("ctd ", registry).has_value());
    EXPECT_FALSE(DrlistFindTooltipKey(" ctu", registry).has_value());
}

} // namespace
} // namespace kq
