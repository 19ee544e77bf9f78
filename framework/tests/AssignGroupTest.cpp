// The named-variable store: lookups with alternatives, kinds that stick, the lock flag, copies.
#include "framework/CFxAssignGroup.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kq {
namespace {

// Exercises the in-memory store of named variables: reads by kind, alternative names, kinds that
// last until removal, filtered copies and string arrays spread over several entries. Values are
// read either directly, with a default for integers, or through an argument filled by a call that
// reports success; the tests fix what that argument holds after a failure. LockableStore opens the
// inherited m_lock to the test, and bytesOf builds the bytes values.
class LockableStore : public CFxAssignStore {
public:
    void lock(bool on) { m_lock = on ? 1 : 0; }
};

CRevolver bytesOf(const std::string& s) {
    CRevolver r;
    r.AppendText(s);
    return r;
}

TEST(CFxAssignGroup, ReadsByKind) {
    CFxAssignGroup g;
    g.SetString("t", "12abc");
    g.SetString("letters", "abc");
    g.SetInt("neg", -5);
    g.SetRevolver("b", bytesOf("xy"));

    int i = 99;
    EXPECT_TRUE(g.GetIntAt("t", i));
    EXPECT_EQ(i, 12);
    // Success means that the variable exists and is not bytes, not that it held a number: "abc"
    // overwrites i with 0.
    EXPECT_TRUE(g.GetIntAt("letters", i));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(g.GetString("neg"), "-5");
    EXPECT_EQ(g.GetInt("missing", 42), 42);

    i = 7;
    EXPECT_FALSE(g.GetIntAt("missing", i));
    EXPECT_FALSE(g.GetIntAt("b", i));
    EXPECT_EQ(i, 7);
    std::string s = "before";
    // Unlike GetIntAt, a failed GetStringAt clears its argument.
    EXPECT_FALSE(g.GetStringAt("b", s));
    EXPECT_EQ(s, "");

    CRevolver out = bytesOf("old");
    // Only a bytes variable can be read as bytes; texts and integers are not converted, and the
    // target keeps its content.
    EXPECT_FALSE(g.GetRevolverAt("t", out));
    EXPECT_FALSE(g.GetRevolverAt("neg", out));
    EXPECT_EQ(out.ToBytes(), "old");
    EXPECT_TRUE(g.GetRevolverAt("b", out));
    EXPECT_EQ(out.ToBytes(), "xy");
}

TEST(CFxAssignGroup, AlternativeNames) {
    CFxAssignGroup g;
    g.SetInt("b", 3);
    g.SetString("", "empty-named");
    EXPECT_EQ(g.GetInt("a|b", 0, '|'), 3);
    EXPECT_EQ(g.GetInt("x|y", 7, '|'), 7);
    // a||b tries a, the empty name, then b: the empty name answers first.
    EXPECT_EQ(g.GetString("a||b", '|'), "empty-named");

    std::string s = "untouched";
    // An empty list of names fails before the argument is touched, even though a variable with an
    // empty name exists.
    EXPECT_FALSE(g.GetStringAt("", s, '|')); // no pieces at all
    EXPECT_EQ(s, "untouched");
    EXPECT_FALSE(g.GetStringAt("x|y", s, '|'));
    EXPECT_EQ(s, "");
}

TEST(CFxAssignGroup, VariablesKeepTheirKindAndHonourTheLock) {
    LockableStore g;
    g.SetInt("x", 5);
    // The variable is already an integer, so the text is ignored and 5 stays; only removing it
    // first lets the name take another kind.
    g.SetString("x", "7");
    EXPECT_EQ(g.Find("x")->GetKind(), kAssignInt);
    EXPECT_EQ(g.GetString("x"), "5");
    g.Remove("x");
    g.SetString("x", "7");
    EXPECT_EQ(g.Find("x")->GetKind(), kAssignText);

    g.lock(true);
    // The lock protects existing values, while new names can still be added.
    g.SetString("x", "changed");
    g.SetString("new", "made");
    EXPECT_EQ(g.GetString("x"), "7");
    EXPECT_EQ(g.GetString("new"), "made");

    CFxAssignGroup other;
    other.SetString("x", "copied");
    g.CopyFrom(other);
    EXPECT_EQ(g.GetString("x"), "copied"); // copies replace whatever the lock says
}

TEST(CFxAssignGroup, CopyAssignAndRemoveMatching) {
    CFxAssignGroup src;
    src.SetString("keep", "k");
    src.SetInt("skip", 1);
    src.SetRevolver("bytes", bytesOf("b"));

    CFxAssignGroup dst;
    dst.SetString("stale", "s");
    const NameSet include{"keep", "bytes"};
    // Assign replaces the whole content, so "stale" goes, and only the included names are taken.
    dst.Assign(src, &include, nullptr);
    auto names = dst.GetNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bytes", "keep"}));

    // Deep copies: changing the source leaves the copy alone.
    src.SetRevolver("bytes", bytesOf("changed"));
    CRevolver out;
    ASSERT_TRUE(dst.GetRevolverAt("bytes", out));
    EXPECT_EQ(out.ToBytes(), "b");

    const NameSet exclude{"skip"};
    dst.CopyFrom(src, nullptr, &exclude);
    EXPECT_EQ(dst.GetCount(), 2);

    CFxAssignGroup g;
    for (const char* n : {"ab1", "ab2", "Ab3", "a", "xab"})
        g.SetInt(n, 1);
    // Removes names by prefix, with case respected: "Ab3" differs in case, "a" is too short and
    // "xab" has the prefix in the wrong place. An empty prefix matches every name.
    g.RemoveMatching("ab");
    names = g.GetNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ab3", "a", "xab"}));
    g.RemoveMatching("");
    EXPECT_EQ(g.GetCount(), 0);
}

TEST(CFxAssignGroup, StringArrays) {
    CFxAssignGroup g;
    // The array is stored under three names with the prefixes %SA:type:, %SA:delm: and %SA:data:.
    // The empty element shows up as "||", so splitting must keep empty pieces to return three
    // elements.
    g.SetStringArray("loslmnames", StringArray{"ABS", "", "MID"}, '|');
    EXPECT_EQ(g.GetInt("%SA:delm:loslmnames", 0), '|');
    EXPECT_EQ(g.GetString("%SA:data:loslmnames"), "ABS||MID");
    StringArray back{"stale"};
    ASSERT_TRUE(g.GetStringArray("loslmnames", back));
    EXPECT_EQ(back, (StringArray{"ABS", "", "MID"}));

    g.Remove("%SA:type:loslmnames"); // all three entries are needed
    EXPECT_FALSE(g.GetStringArray("loslmnames", back));
    EXPECT_EQ(back, (StringArray{"ABS", "", "MID"}));
}

} // namespace
} // namespace kq
