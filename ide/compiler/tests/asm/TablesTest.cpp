// Compiler tables: first match below the count, leftovers never found, capacities, reset points.
#include <gtest/gtest.h>

#include "ide/compiler/Builtins.h"
#include "ide/compiler/CompilerState.h"
#include "ide/compiler/tests/RecordingHost.h"
#include "platform/Folders.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Exercises the compiler's tables and the points at which CompilerState resets them. The tables
// share one rule: a count marks the entries in use, append writes at the count, and searches go
// upward from 0 and stop below it. Lowering the count therefore empties a table without erasing
// its entries. The state test runs the resets in compile order, from IDE start through compile
// start and pass 1 to pass 2, and checks at each stage what is cleared and what is kept.
TEST(NameTable, FirstMatchBelowCountWinsAndLeftoversAreIgnored) {
    NameTable t;
    t.append("I");
    t.append("I_@_MYSUB");
    t.append("I");
    EXPECT_EQ(t.find("I"), 0);
    EXPECT_EQ(t.find("I_@_MYSUB"), 1);
    EXPECT_EQ(t.find("i"), -1); // case-sensitive

    // A new compile: the count resets, the old entries stay but must not be found.
    t.setCount(0);
    EXPECT_EQ(t.find("I"), -1);
    t.append("J"); // overwrites entry 0
    EXPECT_EQ(t.find("J"), 0);
    EXPECT_EQ(t.find("I"), -1); // entry 2 still holds I but lies beyond the count
    t.append("X");
    t.append("I");
    EXPECT_EQ(t.find("I"), 2);
    t.setName(0, "I");
    EXPECT_EQ(t.find("I"), 0);
    EXPECT_EQ(t.find("J"), -1);
}

TEST(NameTable, RefusesTheEntryPastItsCapacity) {
    NameTable t;
    // Moving the count straight to the last free place saves filling the table entry by entry.
    t.setCount(kNameTableSize - 1);
    EXPECT_EQ(t.append("LAST"), kNameTableSize - 1);
    EXPECT_THROW(t.append("MORE"), TableFull);
    TempTable temps;
    temps.setCount(kTempTableSize);
    EXPECT_THROW(temps.append(), TableFull);
}

TEST(GotoList, FromThe501stNameOnEntry500IsOverwritten) {
    GotoList list;
    for (int i = 0; i < 600; ++i)
        list.append("F" + std::to_string(i), static_cast<std::int16_t>(i + 1));
    EXPECT_EQ(list.count(), 500);
    // Entries 0 to 499 take F0 to F499; the hundred names after them are written to entry 500 one
    // over another.
    EXPECT_EQ(list[500].name, "F599");
    EXPECT_EQ(list[500].line, 600);
    EXPECT_EQ(list.find("F499"), 499);
    EXPECT_EQ(list.find("F599"), -1); // the box searches entries 0 to 499 only
}

TEST(AliasTable, LooksUpNamesAndTargetsBelowTheCount) {
    AliasTable a;
    a.append("MOTOR", "P3");
    a.append("PUMP", "P3");
    EXPECT_EQ(a.findName("PUMP"), 1);
    // Both names point to P3, and the first one entered is found.
    EXPECT_EQ(a.findTarget("P3"), 0);
    EXPECT_EQ(a.findTarget("p3"), -1);
    a.setCount(0);
    EXPECT_EQ(a.findName("MOTOR"), -1);
}

TEST(CompilerState, ResetPointsKeepWhatTheyShouldKeep) {
    testing::TempDir dir;
    testing::RecordingHost host;
    CompilerState st(&host, dir.path());
    st.resetAtIdeStart();
    EXPECT_EQ(st.target.ModelName, "QM520");
    EXPECT_EQ(st.target.ProgramMemoryLimit, 81920);
    EXPECT_EQ(st.target.DataMemorySize, 2048);

    st.names.append("A");
    st.names[0].NTSPELLING = "a";
    // With the full count, entry 10000 counts as in use, so its spelling is not kept merely for
    // lying beyond the count.
    st.names.setCount(kNameTableSize);
    st.names[10000].NTSPELLING = "kept";
    st.gotos[GotoKind::Label].append("L", 3);
    st.DisplayType = 1;
    st.resetAtCompileStart();
    EXPECT_EQ(st.DisplayChannel, 1);
    EXPECT_EQ(st.gotos[GotoKind::Label].count(), 0);
    EXPECT_EQ(st.names[0].NTSPELLING, "");
    // Compile start clears spellings at the front of the table but does not reach this far.
    EXPECT_EQ(st.names[10000].NTSPELLING, "kept");
    EXPECT_EQ(host.goToBoxClears.back(), std::make_pair(GotoKind::Label, std::string("Label")));

    st.target.UsesLadder = true;
    st.resetBeforePass1();
    EXPECT_EQ(st.names.count(), 0);
    EXPECT_TRUE(st.DebugEnabled);
    EXPECT_FALSE(st.target.UsesLadder);

    st.names.append("MYSUB");
    st.IfCounter = 4;
    st.aliases.append("M", "P1");
    st.target.RamNext = 12;
    st.resetBeforePass2();
    // Pass 2 keeps the count from pass 1, here just MYSUB, and adds the built-ins behind it.
    EXPECT_EQ(st.names.count(), 1 + Compile::kBuiltinCount);
    EXPECT_EQ(st.names.find("MYSUB"), 0); // the program's own names come before the built-ins
    EXPECT_EQ(st.IfCounter, 0);
    EXPECT_EQ(st.aliases.count(), 0);
    EXPECT_EQ(st.target.RamNext, 0);
    EXPECT_EQ(st.DisplayType, 1); // set at process start only

    st.aliases.append("M", "P1");
    st.endOfPass2();
    // The list was emptied before pass 2, so only the alias added since then is counted.
    EXPECT_EQ(st.aliases.savedUserCount(), 1);
}

} // namespace
} // namespace kq

namespace kq {
namespace {

TEST(CompilerState, IntermediateFilesGoToThePerUserBuildFolderUnlessNamed) {
    // The home folder has to be redirected before the state is made, or the real user's build
    // folder would be picked.
    testing::ScopedXdgHome home;
    CompilerState st;
    EXPECT_EQ(st.intermediateFile("vzcbpasm.txt"), platform::buildDir() / "vzcbpasm.txt");
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(st.buildFolder.string().rfind(home.root().string(), 0), 0u);
}

} // namespace
} // namespace kq
