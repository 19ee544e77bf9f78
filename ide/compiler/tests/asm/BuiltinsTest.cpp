// The built-in table and the relay areas as NameTable entries.
#include <gtest/gtest.h>

#include "ide/compiler/Builtins.h"
#include "ide/compiler/RelayAreas.h"
#include "ide/compiler/SourceReader.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Looks up entries that DefineBuiltins and DefineRelayAreas put into the name table of a
// CompilerState and checks their fields. The fixture gives each test a fresh state without a host,
// and both fillers append to st.names, so what stands in the table beforehand decides the indexes.
// Tests therefore fill first and look up afterwards through FindName. The helper reports a missing
// name without ending the test and falls back to entry 0, so the reference it returns can still be
// read.
class BuiltinsTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    CompilerState st{nullptr, dir.path()};
    const NameEntry& entry(const char* name) {
        const int i = Compile::FindName(st, name);
        EXPECT_GE(i, 0) << name;
        return st.names[i < 0 ? 0 : i];
    }
};

TEST_F(BuiltinsTest, EntersAllBuiltinsBehindTheProgramsOwnNames) {
    st.names.append("MID"); // a program's own procedure of the same name is found first
    Compile::DefineBuiltins(st.names);
    EXPECT_EQ(st.names.count(), 1 + Compile::kBuiltinCount);
    EXPECT_EQ(Compile::FindName(st, "MID"), 0);
    EXPECT_EQ(st.names.name(1), "IN");
    // The program's MID takes index 0, so the functions fill 1 to 69, the statements 70 to 131,
    // and the display commands start at 132.
    EXPECT_EQ(st.names.name(70), "OUT");    // 69 functions first
    EXPECT_EQ(st.names.name(132), "LAYER"); // then 62 statements, then the display commands
    EXPECT_EQ(st.names.name(166), "DEFCHR");
}

TEST_F(BuiltinsTest, EntriesCarryTheirOpcodesCountsAndArgumentCodes) {
    Compile::DefineBuiltins(st.names);
    const NameEntry& mid = st.names[Compile::FindName(st, "MID") + 0];
    EXPECT_EQ(mid.NTKIND, kKindFunction);
    EXPECT_EQ(mid.NTTYPE, kTypeString);
    EXPECT_EQ(mid.NTLEN, 80);
    EXPECT_EQ(mid.NTINDEX, 0x80);
    EXPECT_EQ(mid.NTARGN, 4);

    const NameEntry& line = entry("LINE");
    EXPECT_EQ(line.NTKIND, kKindGraphic);
    EXPECT_EQ(line.NTAREA, "LI");
    EXPECT_EQ(line.NTARGN, 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(line.NTARGTYPE[static_cast<std::size_t>(k)], 2);

    const NameEntry& hp = entry("HP");
    EXPECT_EQ(hp.NTARGTYPE[2], 128);
    EXPECT_EQ(hp.NTARGDEF[2], 0);
    EXPECT_EQ(hp.NTARGDEF[3], 0);

    // Both spellings carry the same opcode, so generated code cannot tell them apart.
    EXPECT_EQ(entry("FABS").NTINDEX, entry("ABS").NTINDEX);
    EXPECT_EQ(entry("RESET").NTINDEX, 0x9A);
    EXPECT_EQ(entry("FP").NTINDEX, 0x9E);
    EXPECT_EQ(entry("PRINT").NTINDEX, 0x20);
    EXPECT_EQ(entry("PRINT").NTARGN, 255);
    EXPECT_EQ(entry("IN").NTARGN, 2);
    EXPECT_EQ(entry("LEN").NTLEN, 4);
    EXPECT_EQ(entry("DEFCHR").NTARGN, 33);
    // Reading slot 33 means that the argument arrays need at least 34 places.
    EXPECT_EQ(entry("DEFCHR").NTARGTYPE[33], 1);
}

TEST_F(BuiltinsTest, RelayAreasFollowTheModelsGroup) {
    struct Case {
        const char* model;
        int entries;
    } cases[] = {{"QM520", 12}, {"QM705", 12}, {"QXP41A", 16}, {"QXPGXX", 16}, {"QM705A", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // DefineRelayAreas appends, so without this the counts of the earlier models would add up.
        st.names.setCount(0);
        st.target.ModelName = c.model;
        Compile::DefineRelayAreas(st);
        EXPECT_EQ(st.names.count(), c.entries);
        EXPECT_EQ(st.names.name(0), "_PLC");
        EXPECT_EQ(st.names[0].NTARGDEF[1], 9999);
        EXPECT_EQ(st.names[0].NTARGTYPE[1], 1);
    }

    // The loop ends with the areas of QM705A in the table; they have to go before QM520 is
    // examined.
    st.names.setCount(0);
    st.target.ModelName = "QM520";
    Compile::DefineRelayAreas(st);
    const NameEntry& m = entry("_M");
    EXPECT_EQ(m.NTTYPE, kTypeByte);
    EXPECT_EQ(m.NTARGDEF[1], 512);
    EXPECT_EQ(m.NTADR, 64);
    const NameEntry& d = entry("_D");
    EXPECT_EQ(d.NTTYPE, kTypeWord);
    EXPECT_EQ(d.NTLEN, 2);
    EXPECT_EQ(d.NTADR, 572);
    EXPECT_EQ(d.NTARGDEF[1], 100);
    EXPECT_EQ(d.NTARGTYPE[1], 2);
    const NameEntry& b = entry("_B");
    EXPECT_EQ(b.NTTYPE, kTypeLong);
    // The address equals that of _D, so the same place can be reached as a word and as a long.
    EXPECT_EQ(b.NTADR, 572);
    EXPECT_EQ(b.NTAREA, "_PLC");
    EXPECT_EQ(Compile::FindName(st, "_K"), -1);

    st.names.setCount(0);
    st.target.ModelName = "QXP41A";
    Compile::DefineRelayAreas(st);
    EXPECT_EQ(entry("_O").NTARGDEF[1], 399);
    EXPECT_EQ(entry("_O").NTADR, 2488);
}

} // namespace
} // namespace kq
