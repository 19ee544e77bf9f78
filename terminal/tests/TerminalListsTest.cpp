// The speed table by index and text, and the ports the terminal offers.
#include "terminal/TerminalLists.h"

#include <gtest/gtest.h>

#include <set>

namespace kq {
namespace {

TEST(TerminalLists, BaudTableBothWays) {
    EXPECT_EQ(FxBaudRateText(-2, 0), "600");
    EXPECT_EQ(FxBaudRateText(-1, 0), "1200");
    EXPECT_EQ(FxBaudRateText(8, 0), "115200");
    EXPECT_EQ(FxBaudRateText(9, 0), "230400");
    // With withLow set, 0 is shifted to -2, the first entry.
    EXPECT_EQ(FxBaudRateText(0, 1), "600");
    // One step past each end of the table gives the empty text.
    EXPECT_EQ(FxBaudRateText(10, 0), "");
    EXPECT_EQ(FxBaudRateText(-3, 0), "");
    for (int i = -2; i <= 9; ++i)
        EXPECT_EQ(FxBaudRateIndex(FxBaudRateText(i, 0), 0), i);
    // "115200" is at position 10: 10 - 2 + 2 gives 10 with withLow, against 8 without.
    EXPECT_EQ(FxBaudRateIndex("115200", 1), 10);
    EXPECT_EQ(FxBaudRateIndex("14400", 0), -1);
    EXPECT_EQ(FxBaudRateBoxItems(), (StringArray{"2400", "4800", "9600", "19200", "28800", "38400", "57600",
                                                 "76800", "115200", "230400"}));
}

// Answers from a fixed set of ports, so the result does not depend on the machine, and records
// each number it is asked about.
class SetProbe : public FxPortProbe {
public:
    explicit SetProbe(std::set<int> present) : present_(std::move(present)) {}
    bool exists(int n) override {
        asked.push_back(n);
        return present_.count(n) > 0;
    }
    std::vector<int> asked;

private:
    std::set<int> present_;
};

TEST(TerminalLists, PortsOneToSixteenOnly) {
    // Ports 17 and 40 exist for this probe but lie beyond the sixteenth, so they must not be
    // listed.
    SetProbe probe({1, 3, 10, 16, 17, 40});
    // The old entry must be gone afterwards, which shows that the list is cleared first.
    StringArray ports{"stale"};
    FxListComPorts(ports, "COM", probe);
    EXPECT_EQ(ports, (StringArray{"COM1", "COM3", "COM10", "COM16"}));
    EXPECT_EQ(probe.asked.size(), 16u);
}

} // namespace
} // namespace kq
