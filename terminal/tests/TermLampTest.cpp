// The activity lamps: redrawn at most every 100 ms while unchanged, put out by the 200 ms tick once
// lit for 100 ms.
#include "terminal/TermLamp.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

TEST(TermLamp, GoesOutAtTheFirstTickAHundredMillisecondsAfterLighting) {
    for (const auto& [litAt, firstOff] :
         {std::pair{1000, 1200}, std::pair{1150, 1400}, std::pair{1100, 1200}}) {
        TermLamp lamp;
        EXPECT_TRUE(lamp.Set(true, litAt, false));
        int off = -1;
        for (int tick = 1000; tick <= 1600 && off < 0; tick += 200)
            if (tick >= litAt && lamp.Tick(tick))
                off = tick;
        EXPECT_EQ(off, firstOff) << litAt;
        EXPECT_FALSE(lamp.IsOn());
    }
}

TEST(TermLamp, TrafficDoesNotRedrawAnUnchangedLampMoreThanEveryHundredMilliseconds) {
    TermLamp lamp;
    EXPECT_TRUE(lamp.Set(true, 0, false));
    EXPECT_FALSE(lamp.Set(true, 50, false));
    EXPECT_TRUE(lamp.Set(true, 50, true)); // forced, as every paint does
    EXPECT_TRUE(lamp.Set(true, 160, false));
    EXPECT_TRUE(lamp.Set(false, 170, false)); // a change is always drawn
    EXPECT_FALSE(lamp.Tick(400));             // already out
}

} // namespace
} // namespace kq
