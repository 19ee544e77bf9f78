// The options dialog's slider rules and the monitor's poll interval.
#include "ide/settings/OptionRules.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

TEST(OptionRules, SliderAndIntervals) {
    EXPECT_EQ(lineSpaceSliderValue(400), 1);
    EXPECT_EQ(csaiFromSlider(2), 480);
    EXPECT_EQ(csaiFromSlider(5), 600);
    EXPECT_EQ(monitorIntervalMs(0), 100);
    EXPECT_EQ(monitorIntervalMs(5), 600);
    EXPECT_EQ(correctedCsai(100), 150);
}

} // namespace
} // namespace kq
