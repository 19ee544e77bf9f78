// The command table: the vocabulary both ways, the trigonometric tables and the demo script.
#include "simulator/panel/CQlwCommandTable.h"

#include <gtest/gtest.h>

#include <set>

namespace kq {
namespace {

// Checks the command table in both directions, its sine and cosine tables, and the demo script,
// whose commands must all be names the table can look up. The fixture fills a table from empty
// inputs before each table test, while the script tests build their own from chosen languages,
// fonts and pictures. They compare scripts by counting pieces of text here; the search resumes one
// character after each hit, so overlapping matches count too.
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.InitTablesAndDemo({}); }
    CQlwCommandTable table;
};

TEST_F(CommandTableTest, NamesLookUpWithoutRegardToCase) {
    EXPECT_EQ(table.LookupCommandId("LINE"), 100);
    EXPECT_EQ(table.LookupCommandId("Line"), 100);
    EXPECT_EQ(table.LookupCommandId("line"), 100);
    EXPECT_EQ(table.LookupCommandId("set"), 351);
    EXPECT_EQ(table.LookupCommandId("SetVar"), 351);
    // 999 is the answer for a name the table lacks, the empty one included. "lines" shows that a
    // known name followed by more letters is no match.
    EXPECT_EQ(table.LookupCommandId(""), 999);
    EXPECT_EQ(table.LookupCommandId("lines"), 999);
    EXPECT_EQ(table.LookupCommandId("SetRtsDelay"), 505);
    // One more than the 98 ids found in the next test, because "set" and "SetVar" share id 351.
    EXPECT_EQ(table.NameCount(), 99);
}

TEST_F(CommandTableTest, IdsGiveTheirNames) {
    EXPECT_EQ(table.GetCommandName(101), "");
    EXPECT_EQ(table.GetCommandName(351), "set");
    EXPECT_EQ(table.GetCommandName(400), "getctrl");
    std::set<int> ids;
    // The round trip must hold for each id that has a name. For 351 the table gives "set", so the
    // alias "SetVar" can be looked up but is never given back.
    for (int id = 0; id < 1000; ++id) {
        const std::string name = table.GetCommandName(id);
        if (!name.empty()) {
            ids.insert(id);
            EXPECT_EQ(table.LookupCommandId(name), id) << name;
        }
    }
    EXPECT_EQ(ids.size(), 98u);
    for (int nameless : {101, 209, 299, 302, 316, 317, 349, 372, 399, 402, 500})
        EXPECT_EQ(ids.count(nameless), 0u) << nameless;
}

TEST_F(CommandTableTest, TrigTablesHoldTenthsOfADegreeScaledBy10000) {
    // Entry i stands for i tenths of a degree, so 451 entries run from 0.0 to 45.0 degrees with
    // both ends included.
    ASSERT_EQ(table.SineTable().size(), 451u);
    ASSERT_EQ(table.CosineTable().size(), 451u);
    EXPECT_EQ(table.SineTable()[450], 7071);
    EXPECT_EQ(table.CosineTable()[450], 7071);
    EXPECT_EQ(table.SineTable()[0], 0);
    EXPECT_EQ(table.CosineTable()[0], 10000);
    // Values are cut off, not rounded: the cosine of 0.1 degree times 10000 is about 9999.98 and
    // gives 9999. Entry 300, the sine of 30 degrees, gives 4999 because the floating-point result
    // falls just below one half.
    EXPECT_EQ(table.CosineTable()[1], 9999);
    EXPECT_EQ(table.SineTable()[300], 4999);
    // Building again must replace the entries, not append another 451.
    table.BuildTrigTables();
    EXPECT_EQ(table.SineTable().size(), 451u);
}

TEST(DemoScriptTest, PagesFollowTheFontsAndPictures) {
    const std::string plain = BuildDemoScript({});
    EXPECT_EQ(plain.rfind("Clear;", 0), 0u);
    EXPECT_GT(plain.size(), 80000u);
    EXPECT_EQ(countOf(plain, "DrawImage"), 0);
    EXPECT_EQ(countOf(plain, ";Print '"), countOf(BuildDemoScript({"eng", {}, {}}), ";Print '"));
    // Without fonts the font page holds only its clear line.
    EXPECT_EQ(countOf(plain, "TextFont 24,"), 0);

    // Forty faces are more than the font page takes: eleven size 24 lines come out.
    DemoScriptInputs many;
    for (int i = 0; i < 40; ++i)
        many.fontFaces.push_back("Face" + std::to_string(i));
    many.samplePictures = {"/flash/demo_sample1.bmp"};
    const std::string withFonts = BuildDemoScript(many);
    EXPECT_EQ(countOf(withFonts, "TextFont 24,"), 11);
    EXPECT_EQ(countOf(withFonts, "DrawImage '/flash/demo_sample1.bmp',0,60;"), 1);
    EXPECT_EQ(countOf(withFonts, "Delay;") - countOf(plain, "Delay;"), 60);

    const std::string korean = BuildDemoScript({"kor", {"Face"}, {}});
    EXPECT_GT(korean.size(), plain.size());
    EXPECT_EQ(countOf(korean, "Brandel Technology"), 0);
}

TEST(DemoScriptTest, EveryCommandOfTheScriptIsKnown) {
    CQlwCommandTable table;
    table.InitTablesAndDemo({"eng", {"Tahoma"}, {}});
    const std::string& script = table.DemoScript();
    std::size_t start = 0;
    // Cutting at each semicolon works only while no text printed by the script contains one. A new
    // command must also follow its predecessor directly, since a leading space would leave an
    // empty name.
    while (start < script.size()) {
        const std::size_t end = script.find(';', start);
        // The last command needs its semicolon too. Without this stop, npos + 1 would wrap to 0
        // and the loop would start over.
        ASSERT_NE(end, std::string::npos);
        const std::string command = script.substr(start, end - start);
        const std::string name = command.substr(0, command.find(' '));
        EXPECT_NE(table.LookupCommandId(name), 999) << command;
        start = end + 1;
    }
}

} // namespace
} // namespace kq
