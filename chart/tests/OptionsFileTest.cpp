// The chart's options file: first-start defaults, options and lanes saved and read back, a file
// with fewer lanes, and a file that cannot be read.
#include "chart/ChartOptionsFile.h"
#include "chart/ChartPollRequest.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kq {
namespace {

// Checks how the chart's options and its eight lanes go to a file and come back, without any
// window. Port presence is answered from a fixed set, so the defaults don't depend on the
// machine's real ports. Tests fill option groups with defaults, change some, save them, then load
// into fresh groups; whatever the load leaves alone still shows its default, which is how skipped
// or refused lanes are recognised.
class Ports : public FxPortProbe {
public:
    explicit Ports(std::set<int> present) : present_(std::move(present)) {}
    bool exists(int n) override { return present_.count(n) != 0; }

private:
    std::set<int> present_;
};

// The pointers from all() lead into this object's own array, so it must outlive the vector, and a
// load through them changes these groups directly.
struct Lanes {
    CFxAssignGroup groups[8];
    std::vector<CFxAssignGroup*> all() {
        std::vector<CFxAssignGroup*> out;
        for (auto& g : groups)
            out.push_back(&g);
        return out;
    }
    Lanes() {
        for (int i = 0; i < 8; ++i)
            ChartSetLaneDefaults(groups[i], i);
    }
};

TEST(ChartOptions, FirstStartDefaults) {
    CFxAssignGroup options;
    Ports ports({3, 7});
    ChartSetOptionDefaults(options, ports);
    EXPECT_EQ(options.GetInt("ztime", 0), 40);
    EXPECT_EQ(options.GetInt("tsewidth", 0), 5);
    // The fallback of -1 differs from the expected 0, so a missing entry can't pass for a default
    // that was set.
    EXPECT_EQ(options.GetInt("dvthrong", -1), 0);
    EXPECT_EQ(options.GetString("portnum"), "COM3");
    Ports none({});
    // Run again on the same group, the defaults must replace the COM3 left by the first call; with
    // no port present the choice falls back to COM1.
    ChartSetOptionDefaults(options, none);
    EXPECT_EQ(options.GetString("portnum"), "COM1");

    Lanes lanes;
    EXPECT_EQ(lanes.groups[0].GetString("pldomain"), "P");
    EXPECT_EQ(lanes.groups[0].GetInt("tsbusy", -1), 1);
    EXPECT_EQ(lanes.groups[5].GetInt("bikey", -1), 0);
    EXPECT_EQ(lanes.groups[5].GetInt("tsbusy", -1), 0);
}

TEST(ChartOptions, SavedOptionsAndLanesReadBack) {
    testing::ScopedXdgHome home;
    const std::string path = ChartOptionsPath();
    EXPECT_NE(path.find("/Trevalis/cht_goptions.dat"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));

    CFxAssignGroup options;
    Ports ports({1});
    ChartSetOptionDefaults(options, ports);
    options.SetInt("ztime", 120);
    options.SetInt("dvthrong", 2);
    options.SetString("portnum", "COM4");
    Lanes lanes;
    lanes.groups[3].SetString("pldomain", "M");
    lanes.groups[3].SetInt("bikey", 101);
    lanes.groups[3].SetInt("tsbusy", 1);
    lanes.groups[7].SetString("pldomain", "C");
    ASSERT_TRUE(ChartSaveOptions(options, lanes.all(), path)); // creates the missing folders

    CFxAssignGroup readOptions;
    // Defaults go in first and the load then writes over them, the order that lets a value absent
    // from the file keep its default.
    ChartSetOptionDefaults(readOptions, ports);
    Lanes readLanes;
    ASSERT_TRUE(ChartLoadOptions(readOptions, readLanes.all(), path));
    EXPECT_EQ(readOptions.GetInt("ztime", 0), 120);
    EXPECT_EQ(readOptions.GetInt("dvthrong", 0), 2);
    EXPECT_EQ(readOptions.GetString("portnum"), "COM4");
    EXPECT_EQ(readLanes.groups[3].GetString("pldomain"), "M");
    EXPECT_EQ(readLanes.groups[3].GetInt("bikey", 0), 101);
    EXPECT_EQ(readLanes.groups[3].GetInt("tsbusy", 0), 1);
    EXPECT_EQ(readLanes.groups[7].GetString("pldomain"), "C");
    // Saving again replaces the lane entries rather than piling them up.
    ASSERT_TRUE(ChartSaveOptions(readOptions, readLanes.all(), path));
    CFxAssignGroup raw;
    ASSERT_TRUE(raw.LoadFromFile(path, false));
    // Four options plus eight lanes make 12 entries; a second set of lanes left by the second save
    // would make 20.
    EXPECT_EQ(raw.GetCount(), 4 + 8);
}

TEST(ChartOptions, ReadingStopsAtTheFirstMissingLane) {
    testing::TempDir dir;
    const std::string path = (dir / "cht_goptions.dat").string();
    CFxAssignGroup options;
    Lanes three;
    for (auto& g : three.groups)
        g.SetString("pldomain", "F");
    std::vector<CFxAssignGroup*> firstThree = three.all();
    // Only lanes 0 to 2 reach the file, so lane 3 is the first one the load can't find.
    firstThree.resize(3);
    ASSERT_TRUE(ChartSaveOptions(options, firstThree, path));

    CFxAssignGroup readOptions;
    Lanes lanes;
    ASSERT_TRUE(ChartLoadOptions(readOptions, lanes.all(), path));
    EXPECT_EQ(lanes.groups[2].GetString("pldomain"), "F");
    // Had the load gone on past the gap, or copied the last lane onward, this would not be the
    // default "P".
    EXPECT_EQ(lanes.groups[3].GetString("pldomain"), "P");

    // A file that is not an image: the defaults stay.
    dir.write("bad.dat", "\x7f\x01garbage");
    CFxAssignGroup kept;
    kept.SetInt("ztime", 40);
    EXPECT_FALSE(ChartLoadOptions(kept, lanes.all(), (dir / "bad.dat").string()));
    EXPECT_EQ(kept.GetInt("ztime", 0), 40);
    EXPECT_FALSE(ChartLoadOptions(kept, lanes.all(), (dir / "missing.dat").string()));
}

// A lane read from the file keeps its relay only when the device group has an address for it; a
// number that would run past the end of the memory (or below 0) leaves the lane at its defaults.
TEST(ChartOptions, ALaneWhoseNumberTheGroupCannotHoldKeepsItsDefaults) {
    testing::TempDir dir;
    const std::string path = (dir / "cht_goptions.dat").string();
    struct Case {
        const char* area;
        int number, group;
        bool kept;
    } cases[] = {
        {"C", 2147483647, 0, false}, {"C", -1, 1, false},        {"X", 2147483647, 3, false},
        {"P", 13, 1, true},          {"C", 100, 3, true},        {"P", 524000, 0, true},
        {"P", 524288, 0, false},     {"Y", 2147483647, 0, true}, // no Y in group 0: never polled
    };
    for (const Case& c : cases) {
        CFxAssignGroup options;
        options.SetInt("dvthrong", c.group);
        Lanes saved;
        // Lane 1 is used because its default tsbusy is 0; lane 0 starts at 1, which would hide
        // whether the saved 1 was kept or dropped.
        saved.groups[1].SetString("pldomain", c.area);
        saved.groups[1].SetInt("bikey", c.number);
        saved.groups[1].SetInt("tsbusy", 1);
        ASSERT_TRUE(ChartSaveOptions(options, saved.all(), path));

        // Left empty on purpose: the group that decides whether a number fits can then come only
        // from the dvthrong saved in the file.
        CFxAssignGroup readOptions;
        Lanes lanes;
        ASSERT_TRUE(ChartLoadOptions(readOptions, lanes.all(), path));
        const CFxAssignGroup& lane = lanes.groups[1];
        const std::string what = std::string(c.area) + std::to_string(c.number);
        EXPECT_EQ(lane.GetString("pldomain"), c.kept ? c.area : "P") << what;
        // For P 524288 the area reads "P" whether the lane was kept or refused, so the number,
        // back at 0, is what tells them apart. The fallback of -9 matches no case, not even the
        // saved -1.
        EXPECT_EQ(lane.GetInt("bikey", -9), c.kept ? c.number : 0) << what;
        EXPECT_EQ(lane.GetInt("tsbusy", -9), c.kept ? 1 : 0) << what;
    }
    EXPECT_EQ(FxRelayAddress("C", 2147483647, 0), -1);
    // 2147481031 is still below the largest int, so turning away that one extreme value alone
    // would not be enough to pass here.
    EXPECT_EQ(FxRelayAddress("C", 2147483647 - 2616, 3), -1);
}

} // namespace
} // namespace kq
