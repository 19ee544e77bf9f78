// The worker pool in a Qt event loop: its timers deliver completions on the owning thread, and an
// overrun reaches the owner as a posted message.
#include "framework/qt/CFxMLEventWnd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

namespace kq {
namespace {

// A pool runs two jobs while the test thread turns the Qt event loop. The first job finishes, and
// its completion must run on the test thread; the second overstays its limit, and Owner must
// collect exactly one posted message about it. A fake clock decides when the limit has passed,
// while the window's real timers do the noticing.
class Owner : public QObject {
public:
    std::vector<FxWindowMessageEvent> got;

protected:
    bool event(QEvent* e) override {
        if (e->type() == FxWindowMessageEvent::type()) {
            got.push_back(FxWindowMessageEvent::received(e));
            return true;
        }
        return QObject::event(e);
    }
};

TEST(MLEventWnd, TimersDeliverAndWatchInTheEventLoop) {
    platform::FakeClock clock;
    CFxMLThreadManager pool(CFxMLEventWnd::Factory(), &clock);
    ASSERT_TRUE(pool.CreateEventWindow(2, 1, 1));
    Owner owner;
    FxQtPostTarget target(&owner);
    std::thread::id deliveredOn;
    std::atomic<bool> stop{false};
    pool.RunJob([](CFxAssignGroup* g) { g->SetInt("done", 1); },
                [&](CFxAssignGroup* g) {
                    if (g->GetInt("done", 0))
                        deliveredOn = std::this_thread::get_id();
                },
                nullptr, nullptr, 0, 0, 4500);
    pool.RunJob(
        [&](CFxAssignGroup*) {
            while (!FxMLJobShouldStop() && !stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        nullptr, nullptr, &target, 0x8400, 5, 100);
    // 101 is just past the second job's limit of 100 and far below the first job's 4500.
    clock.advance(101);
    QElapsedTimer t;
    t.start();
    // The bound is real time, since the fake clock stands still during the wait.
    while ((deliveredOn == std::thread::id() || owner.got.empty()) && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Ends the second job's loop even if the pool has not told it to stop.
    stop = true;
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    ASSERT_EQ(owner.got.size(), 1u);
    EXPECT_EQ(owner.got[0].m_message, 0x8400u);
    EXPECT_EQ(owner.got[0].m_wParam, 5u);
    EXPECT_NE(owner.got[0].m_lParam, 0);
}

} // namespace
} // namespace kq
