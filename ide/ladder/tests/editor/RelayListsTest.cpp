// The relay-usage text and the input line's relay list from the usage table and the aliases.
#include "EditorFixture.h"
#include "ide/ladder/LadderDraw.h"
#include "ide/ladder/LadderText.h"
#include "ide/ladder/RelayUsageText.h"

namespace kq::ladder::test {
namespace {

// The tests compare the usage text and the drop list as exact strings, built from a usage table
// where -1 marks a used relay and from an alias table. The first argument of relayUsageText picks
// the listing: 1 gives every area in turn, while 2, 3 and 8 give P, M and D alone. The drop list
// is one string of name and note pairs, each part ended by a bar.
TEST(RelayUsageText, EveryAreaShowsNoneBeforeACompile) {
    FakeAliasTable aliases;
    RelayUsageTable usage;
    const std::string all = relayUsageText(1, usage, aliases);
    EXPECT_EQ(all.rfind("P relay usage\r\n\r\nNone\r\n\r\n-------------\r\n\r\nM relay usage\r\n\r\nNone", 0),
              0u);
    std::size_t nones = 0;
    for (std::size_t at = all.find("None"); at != std::string::npos; at = all.find("None", at + 1))
        ++nones;
    EXPECT_EQ(nones, 7u);
    const std::string last = "------------\r\n\r\nD area usage\r\n\r\nNone\r\n\r\n";
    EXPECT_EQ(all.substr(all.size() - last.size()), last);
    // A number past the last listing gives an empty text, not an error.
    EXPECT_EQ(relayUsageText(9, usage, aliases), "");
}

TEST(RelayUsageText, UsedRelaysWithTheFirstAliasAndTheAreaRanges) {
    FakeAliasTable aliases;
    aliases.addUser("MOTOR", "P0");
    aliases.addUser("PUMP", "P0");
    RelayUsageTable usage;
    usage.P[0] = -1;
    // P128, M8192 and T256 are marked to show that relays past an area's listed range are left
    // out.
    usage.P[128] = -1;
    usage.M[12] = -1;
    usage.M[8192] = -1;
    usage.D[512] = -1;
    usage.D[513] = -1;
    usage.T[256] = -1;
    // MOTOR was added before PUMP, so it is the one shown for P0.
    EXPECT_EQ(relayUsageText(2, usage, aliases), "P relay usage\r\n\r\nP0   MOTOR\r\n");
    EXPECT_EQ(relayUsageText(3, usage, aliases), "M relay usage\r\n\r\nM12   \r\n");
    // D512 is marked used, yet the D listing alone shows none; the listing of all areas below
    // reaches D512 and stops there.
    EXPECT_EQ(relayUsageText(8, usage, aliases), "D area usage\r\n\r\nNone\r\n\r\n");
    const std::string all = relayUsageText(1, usage, aliases);
    EXPECT_NE(all.find("D area usage\r\n\r\nD512   \r\n"), std::string::npos);
    EXPECT_EQ(all.find("D513"), std::string::npos);
    EXPECT_EQ(all.find("T256"), std::string::npos);
    EXPECT_NE(all.find("T area usage\r\n\r\nNone\r\n\r\n------------\r\n\r\nC area usage"),
              std::string::npos);
}

TEST(RelayDropList, AliasesBothWaysUsedRelaysAndRangeEnds) {
    EditorBench b;
    b.aliases.addUser("MOTOR", "P3");
    b.usage.P[5] = -1;
    b.usage.P[3] = -1; // has an alias: not listed as used
    b.usage.M[10] = -1;
    const std::string items = b.editor.RelayDropList();
    // A user alias is listed from its target here and from its name further down, whereas the
    // system aliases appear only from their targets.
    std::string expected = "P3|MOTOR|";
    for (const SystemAlias& a : kSystemAliases)
        expected += std::string(a.target) + "|" + upperAnsi(a.name) + "|";
    expected += "MOTOR|P3|P5|used|M10|used|M511|EndOf_M|D99|EndOf_D|C49|EndOf_C|T99|EndOf_T|";
    EXPECT_EQ(items, expected);
}

TEST(RelayDropList, AFullAliasTableIsNeverReadPastItsEnd) {
    EditorBench b;
    // The loop fills indexes 0 to 1000; finding A1000 shows that the last one is still listed.
    for (int i = 0; i < 1001; ++i)
        b.aliases.addUser("A" + std::to_string(i), "M" + std::to_string(i));
    const std::string items = b.editor.RelayDropList();
    EXPECT_NE(items.find("M1000|A1000|"), std::string::npos);
    EXPECT_EQ(items.find("F_ON"), std::string::npos);
}

} // namespace
} // namespace kq::ladder::test
