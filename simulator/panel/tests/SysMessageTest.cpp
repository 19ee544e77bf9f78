// The pending system message: one waits at a time, popups at least 500 ms apart, stacked in rows.
#include "simulator/panel/tests/PanelTestEngine.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// An empty text never becomes pending. Of two messages the first is kept and the second is
// dropped, not queued, which is why the last take finds nothing. Rows start at -4, and wholeRedraw
// is left at 1 so that a later command repaints what the popup covered.
TEST(SysMessageTest, OneMessageWaitsAndLaterOnesAreDropped) {
    testing::PanelTestEngine engine;
    engine.ShowSysMessage("", 2500, 0);
    EXPECT_FALSE(engine.TakePendingSysMessage());
    engine.ShowSysMessage("first", 2500, 0xD7D7FF);
    engine.ShowSysMessage("second", 2500, 0xD7D7FF);
    const auto popup = engine.TakePendingSysMessage();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->text, "first");
    EXPECT_EQ(popup->timeMs, 2500);
    EXPECT_EQ(popup->row, -4);
    EXPECT_EQ(engine.drawing.wholeRedraw, 1);
    EXPECT_FALSE(engine.TakePendingSysMessage());
}

TEST(SysMessageTest, PopupsComeAtMostTwiceASecondInStackedRows) {
    testing::PanelTestEngine engine;
    std::vector<int> rows;
    for (int i = 0; i < 12; ++i) {
        engine.ShowSysMessage("n" + std::to_string(i), 2500, 0xD7D7FF);
        const auto popup = engine.TakePendingSysMessage();
        ASSERT_TRUE(popup);
        rows.push_back(popup->row);
        engine.testClock().advance(100);
        engine.ShowSysMessage("soon", 2500, 0xD7D7FF);
        EXPECT_FALSE(engine.TakePendingSysMessage()); // 100 ms after the previous popup
        // The refused message is still waiting and would block the next round's text, so it is
        // cleared by hand. The 500 ms added to the earlier 100 then put the next popup past the
        // minimum gap.
        engine.timed.pendingMessage = {};
        engine.testClock().advance(500);
    }
    // Rows climb from -4 to 5, wrap to -5 and go on, a cycle of eleven, so the twelfth popup is
    // back at -4.
    EXPECT_EQ(rows, (std::vector<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, -5, -4}));
}

// Switching the setting off holds the message back without discarding it. The one for foo keeps
// the single place, so the one for bar is dropped, and foo is what appears once the setting is on
// again.
TEST(SysMessageTest, WithTheSettingOffTheMessageKeepsWaiting) {
    testing::PanelTestEngine engine;
    engine.settings.enable_sysmsg = 0;
    engine.feed("foo;");
    EXPECT_FALSE(engine.TakePendingSysMessage());
    engine.feed("bar;");
    engine.settings.enable_sysmsg = 1;
    const auto popup = engine.TakePendingSysMessage();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->text, "Unknown command :   foo");
}

} // namespace
} // namespace kq
