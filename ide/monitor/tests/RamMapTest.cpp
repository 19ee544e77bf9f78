// The monitor's RAM map against the model groups and against the scan engine's own tables.
#include "ide/monitor/MonitorRamMap.h"
#include "testing/simmodule/SimRam.h"

#include <gtest/gtest.h>

namespace kq::monitor {
namespace {

// Checks the map that SetRamMap fills for a model name from three sides: the area bases against
// the layout read from the scan tables, the register counts against fixed numbers, and what
// survives when a map is filled again. The first two tests give each model a fresh map, so nothing
// carries over between models. The last one reuses a single map on purpose, because its outcome
// depends on the order of the calls.
TEST(RamMap, EveryModelOfAGroupAgreesWithTheScanEnginesTable) {
    const char* models[] = {"QV2700", "QM590",  "QM705",  "QM510",  "QM520",  "QM580",  "QM620", "QM680",
                            "QM700",  "QRB864", "QV2820", "QXP41A", "QXP42A", "QXP43A", "QXPGXX"};
    for (const char* model : models) {
        SCOPED_TRACE(model);
        MonitorRamMap map;
        Monitor::SetRamMap(map, model);
        const auto layout = testing::ramLayoutForModel(testing::scanTableFolder(), model);
        // The layout is dereferenced below, so a model without one ends the test here.
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(map.PBase, layout->P);
        EXPECT_EQ(map.FBase, layout->F);
        EXPECT_EQ(map.MBase, layout->M);
        EXPECT_EQ(map.SBase, layout->S);
        EXPECT_EQ(map.TValueBase, layout->TValue);
        EXPECT_EQ(map.TStateBase, layout->TState);
        EXPECT_EQ(map.CValueBase, layout->CValue);
        EXPECT_EQ(map.CStateBase, layout->CState);
        EXPECT_EQ(map.ForceMaskBase, layout->ForceMask);
        EXPECT_EQ(map.ForceValueBase, layout->ForceValue);
        EXPECT_EQ(map.DBase, layout->D);
        // A group may leave these four bases unwritten, as the last test shows for QM520.
        if (ramMapGroup(model) >= 3) {
            EXPECT_EQ(map.KBase, layout->K);
            EXPECT_EQ(map.YBase, layout->Y);
            EXPECT_EQ(map.ABase, layout->A);
            EXPECT_EQ(map.BBase, layout->B);
        }
    }
}

TEST(RamMap, CountsPerGroup) {
    struct Case {
        const char* model;
        int t, c, d, m, y;
    } cases[] = {{"QM590", 256, 256, 512, 2048, 0},
                 {"QM520", 100, 50, 100, 512, 0},
                 {"QXP41A", 100, 50, 256, 2048, 50},
                 {"QXP43A", 256, 100, 256, 4096, 100}};
    for (const auto& k : cases) {
        MonitorRamMap map;
        Monitor::SetRamMap(map, k.model);
        EXPECT_EQ(map.TCount, k.t) << k.model;
        EXPECT_EQ(map.CCount, k.c) << k.model;
        EXPECT_EQ(map.DCount, k.d) << k.model;
        EXPECT_EQ(map.MCount, k.m) << k.model;
        EXPECT_EQ(map.YCount, k.y) << k.model;
    }
}

TEST(RamMap, ModelsOutsideTheGroupsAndAreasTheGroupLeavesKeepTheEarlierMap) {
    MonitorRamMap map;
    Monitor::SetRamMap(map, "QM520");
    const MonitorRamMap qm520 = map;
    Monitor::SetRamMap(map, "QM705A"); // no group, also not by prefix
    EXPECT_EQ(map.DBase, qm520.DBase);
    EXPECT_EQ(map.SBase, qm520.SBase);
    Monitor::SetRamMap(map, "qm520"); // compared exactly
    // Group 0 stands for a name that belongs to no group.
    EXPECT_EQ(ramMapGroup("qm520"), 0);

    // QXP42A has to come first: it fills the K, Y, A and B bases that QM520 then leaves alone.
    Monitor::SetRamMap(map, "QXP42A");
    Monitor::SetRamMap(map, "QM520");
    EXPECT_EQ(map.KBase, 1616);
    EXPECT_EQ(map.YBase, 3228);
    EXPECT_EQ(map.ABase, 3428);
    EXPECT_EQ(map.BBase, 3828);
    // The count is reset although YBase stays, so the count tells whether the model has Y
    // registers.
    EXPECT_EQ(map.YCount, 0);
    EXPECT_EQ(map.DBase, 572);
}

} // namespace
} // namespace kq::monitor
