// The ladder side resolving and adding aliases through the compiler's own table.
#include "ide/ladder/CompilerAliasAdapter.h"
#include "ide/ladder/LadderDraw.h"

#include <gtest/gtest.h>

namespace kq::ladder {
namespace {

// Looks names up in both directions through the adapter, then adds the system aliases behind the
// two user entries.
TEST(CompilerAliasAdapter, LooksUpAndAppendsBehindTheUserAliases) {
    kq::AliasTable table;
    table.append("MOTOR", "P3");
    table.append("PUMP", "P4");
    table.setSavedUserCount(2);
    CompilerAliasAdapter adapter(table);

    EXPECT_EQ(adapter.FindAlias("motor"), "P3");
    EXPECT_EQ(adapter.FindAlias("FAN"), std::nullopt);
    EXPECT_EQ(adapter.FindAliasTarget("P4"), "PUMP");

    LadderDraw::AddSystemAliases(adapter);
    LadderDraw::AddSystemAliases(adapter);
    // The second call adds nothing: 2 user entries and 23 system ones make 25, and index 2 is the
    // first system entry.
    EXPECT_EQ(table.count(), 25);
    EXPECT_EQ(table.name(2), "F_OFF");
    EXPECT_EQ(adapter.FindAlias("f_on"), "F1");
    EXPECT_EQ(adapter.FindAliasTarget("F73"), "F_ZERO");
}

} // namespace
} // namespace kq::ladder
