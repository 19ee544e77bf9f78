// Timers over series of 10 ms ticks and counters over series of count pulses, on both register maps.
#include "EngineParams.h"

#include <gtest/gtest.h>

#include <map>

namespace kq::scancode::test {
namespace {

class EngineTimers : public EngineTest {
protected:
    // One firmware period: a tick, then a scan.
    void period(Engine& e) {
        e->tick();
        e->scan();
        ASSERT_FALSE(e->crashed());
    }
};

TEST_P(EngineTimers, OnDelayCountsTicksWhileTheInputIsOn) {
    auto& e = build({"STARTLD", "LOAD  M0,0", "TON T0,0,U0,0", "STARTLD", "LOAD  M0,0", "TON T1,1,U0,1",    //
                     "STARTLD", "LOAD  M0,0", "TON T2,100,U0,2", "STARTLD", "LOAD  M0,0", "TON T3,D0,U0,3", //
                     "STARTLD", "LOAD  M0,0", "TAON T4,3,U0,4", "RET"});
    e->setWord("D0", 200);
    e->byte("M0") = 0;
    period(e);
    EXPECT_EQ(e->byte("U0"), 0);
    e->byte("M0") = 1;
    e->scan(); // a scan without a tick does not count
    EXPECT_EQ(e->word("T2"), 0);
    // The first tick above was the first of ten; the 100 ms ticks come at t = 9, 19, 29.
    std::map<int, int> doneAt;
    for (int t = 1; t <= 110; ++t) {
        if (t == 21) {
            e->setWord("D0", 5); // a preset lowered below the running value ends the delay at the next tick
        }
        period(e);
        for (int k = 0; k < 5; ++k) {
            if (e->bit("U0", k) && !doneAt.count(k)) {
                doneAt[k] = t;
            }
        }
    }
    EXPECT_EQ(doneAt, (std::map<int, int>{{0, 1}, {1, 1}, {2, 100}, {3, 21}, {4, 29}}));
    EXPECT_EQ(e->word("T2"), 100);
    EXPECT_EQ(e->word("T4"), 3);
    e->byte("M0") = 0;
    e->scan();
    EXPECT_EQ(e->byte("U0"), 0);
    EXPECT_EQ(e->word("T2"), 0);
    EXPECT_EQ(e->word("T3"), 0);
}

TEST_P(EngineTimers, OffDelayHoldsForPresetPlusOneTicks) {
    auto& e = build({"STARTLD", "LOAD  M0,1", "TOFF T5,0,U0,5", "STARTLD", "LOAD  M0,1", "TOFF T6,5,U0,6",
                     "STARTLD", "LOAD  M0,1", "TAOFF T7,1,U0,7", "RET"});
    for (int t = 0; t < 3; ++t) {
        period(e);
    }
    EXPECT_EQ(e->byte("U0"), 0); // never on since the start
    e->byte("M0") = 0x02;
    e->scan();
    EXPECT_EQ(e->byte("U0"), 0xE0);
    EXPECT_EQ(e->word("T6"), 5);
    e->byte("M0") = 0;
    std::map<int, int> offAt;
    for (int t = 1; t <= 40; ++t) {
        period(e);
        for (int k = 5; k < 8; ++k) {
            if (!e->bit("U0", k) && !offAt.count(k)) {
                offAt[k] = t;
            }
        }
    }
    // TAOFF counts 100 ms ticks; this series' tenths fall on ticks 10, 20, 30 after the three above.
    EXPECT_EQ(offAt, (std::map<int, int>{{5, 1}, {6, 6}, {7, 17}}));
    EXPECT_EQ(e->word("T6"), 0);
}

TEST_P(EngineTimers, PulseRunsItsFullLengthOncePerTrigger) {
    auto& e = build({"STARTLD", "LOAD  M0,2", "TMON T8,5,U1,0,X0,0", "STARTLD", "LOAD  M0,3",
                     "TMON T9,0,U1,1,X0,1", "RET"});
    e->byte("M0") = 0x04;
    e->scan();
    EXPECT_TRUE(e->bit("U1", 0)); // the pulse starts in the scan that sees the input
    int endedAt = 0;
    for (int t = 1; t <= 12; ++t) {
        if (t == 2) {
            e->byte("M0") = 0; // dropping the input does not shorten the pulse
        }
        if (t == 7) {
            e->byte("M0") = 0x04; // and a held input does not retrigger it after the end
        }
        period(e);
        if (!e->bit("U1", 0) && endedAt == 0) {
            endedAt = t;
        }
    }
    EXPECT_EQ(endedAt, 5);
    EXPECT_FALSE(e->bit("U1", 0));
    EXPECT_EQ(e->word("T8"), 0);
    e->byte("M0") = 0;
    e->scan();
    e->byte("M0") = 0x04;
    e->scan();
    EXPECT_TRUE(e->bit("U1", 0)); // a new rising input starts a new pulse

    // Preset 0: the pulse never ends; the word climbs to FFFFH and stays.
    e->byte("M0") = 0x08;
    e->scan();
    e->setWord("T9", 0xFFFD);
    for (int t = 0; t < 5; ++t) {
        period(e);
    }
    EXPECT_EQ(e->word("T9"), 0xFFFF);
    EXPECT_TRUE(e->bit("U1", 1));
}

// Count input M0.0, reset input M0.1 for every counter of the fixture.
std::vector<std::string> counterRung(const std::string& instruction) {
    return {"STARTLD", "LOAD  M0,0", "SAVECNT", "STARTLD", "LOAD  M0,1", "IOR  F0,3", instruction};
}

TEST_P(EngineTimers, CountersCountRisingEdgesUpToTheirLimit) {
    std::vector<std::string> l;
    for (const char* c : {"CTU C0,3,CC0,CB0,1", "KCTU C1,3,CC0,CB0,2", "CTD C2,3,CC0,CB0,4",
                          "CTU C3,0,CC0,CB0,8", "CTD C4,0,CC0,CB0,16", "CTU C5,D0,CC0,CB0,32"}) {
        auto r = counterRung(c);
        l.insert(l.end(), r.begin(), r.end());
    }
    l.push_back("RET");
    auto& e = build(l);
    e->byte("F0") = 0x02; // the first run scan resets the counters through F3
    e->setWord("D0", 2);
    e->scan();
    e->scan();
    EXPECT_EQ(e->word("C2"), 3); // a down counter resets to its preset
    EXPECT_EQ(e->byte("CC0"), 0);
    auto pulse = [&] {
        e->byte("M0") = 1;
        e->scan();
        e->scan(); // a held input counts once
        e->byte("M0") = 0;
        e->scan();
    };
    std::vector<std::uint8_t> done;
    std::vector<std::uint16_t> up, down;
    for (int n = 0; n < 4; ++n) {
        pulse();
        done.push_back(e->byte("CC0"));
        up.push_back(e->word("C0"));
        down.push_back(e->word("C2"));
    }
    EXPECT_EQ(up, (std::vector<std::uint16_t>{1, 2, 3, 3}));
    EXPECT_EQ(down, (std::vector<std::uint16_t>{2, 1, 0, 0}));
    EXPECT_EQ(e->word("C1"), e->word("C0")); // the keep counter counts alike
    EXPECT_EQ(done, (std::vector<std::uint8_t>{0x00, 0x20, 0x27, 0x27}));
    EXPECT_EQ(e->word("C3"), 4);
    EXPECT_EQ(e->word("C4"), 0);

    // Preset 0 is reached only when the word wraps.
    e->setWord("C3", 0xFFFE);
    pulse();
    EXPECT_FALSE(e->bit("CC0", 3));
    pulse();
    EXPECT_EQ(e->word("C3"), 0);
    EXPECT_TRUE(e->bit("CC0", 3));

    // Reset: up counters to 0, down counters to their preset, done bits off; counting is held.
    e->byte("M0") = 0x03;
    e->scan();
    EXPECT_EQ(e->word("C0"), 0);
    EXPECT_EQ(e->word("C2"), 3);
    EXPECT_EQ(e->byte("CC0"), 0);
}

TEST_P(EngineTimers, CounterResetInstructionClearsWordAndBits) {
    auto& e = build({"STARTLD", "LOAD  M0,0", "RSTCNT C7,CC0,CB0,128", "RET"});
    e->setWord("C7", 1234);
    e->byte("CC0") = 0xFF;
    e->byte("CB0") = 0xFF;
    e->byte("M0") = 0;
    e->scan();
    EXPECT_EQ(e->word("C7"), 1234);
    e->byte("M0") = 1;
    e->scan();
    EXPECT_EQ(e->word("C7"), 0);
    EXPECT_EQ(e->byte("CC0"), 0x7F);
    EXPECT_EQ(e->byte("CB0"), 0x7F);
}

INSTANTIATE_TEST_SUITE_P(Maps, EngineTimers, kChips, chipName);

} // namespace
} // namespace kq::scancode::test
