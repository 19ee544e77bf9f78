// The worker pool: batches, trimming, hand-over of parameters, delivery on the owning thread, the
// time-out watch with a fake clock, and both ways of closing.
#include "framework/CFxMLThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kq {
namespace {

using namespace std::chrono_literals;

// A gate that jobs wait at until the test opens it.
struct Gate {
    // Both sides take this mutex, so a release that comes before the wait is not lost.
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void release() {
        std::lock_guard l(m);
        open = true;
        cv.notify_all();
    }
    void wait() {
        std::unique_lock l(m);
        // The predicate returns at once when the gate is already open and absorbs spurious
        // wake-ups. Nothing sets open back to false, so a gate serves for one opening.
        cv.wait(l, [this] { return open; });
    }
};

// Polls pred about every millisecond until it holds or the limit has passed, for state that worker
// threads change at a time the test cannot know. The deadline is looked at only after pred has
// failed, so pred runs at least once. It runs on real time even in tests that give the pool a fake
// clock.
template <typename Pred> bool eventually(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct Posted {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};
class RecordingOwner : public FxPostTarget {
public:
    // The list has no lock, so it relies on the posts coming from the thread that reads it. The
    // tests arrange that by driving the time-out watch themselves.
    void postMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        posted.push_back({message, wParam, lParam});
    }
    std::vector<Posted> posted;
};

TEST(MLThread, FirstJobCreatesABatchAndTrimmingKeepsTheMinimumIdle) {
    CFxMLThreadManager pool;
    // The arguments are the batch size, the minimum of idle workers and the trim period in
    // seconds: 10 becomes 10000 ms on timer 1. Timer 2, the time-out watch, runs every 1000 ms.
    ASSERT_TRUE(pool.CreateEventWindow(30, 10, 10));
    EXPECT_EQ(pool.GetTimerPeriods().at(1), 10000);
    EXPECT_EQ(pool.GetTimerPeriods().at(2), 1000);
    Gate gate;
    std::atomic<std::uint32_t> ranOn{0};
    // RunJob returns the id of the worker that took the job, which the job itself confirms through
    // ranOn. The first call finds no worker, so 30 are made and 29 stay idle.
    const std::uint32_t id = pool.RunJob(
        [&](CFxAssignGroup*) {
            ranOn = CFxMLThread::Current()->GetThreadId();
            gate.wait();
        },
        nullptr, nullptr, nullptr, 0, 0, 4500);
    EXPECT_EQ(id, 30u); // the last of the batch
    EXPECT_EQ(pool.GetWorkerCount(), 30);
    EXPECT_EQ(pool.GetIdleCount(), 29);
    EXPECT_EQ(pool.CountBusy(), 1);
    // Timer 1 trims: the 29 idle workers shrink to the minimum of 10 and the busy one is left
    // alone, so 10 + 1 = 11 remain.
    pool.OnTimer(1);
    EXPECT_EQ(pool.GetWorkerCount(), 11);
    EXPECT_EQ(pool.GetIdleCount(), 10);
    EXPECT_EQ(pool.CountBusy(), 1);
    // The job refers to gate and ranOn, which are declared after the pool and so destroyed before
    // it. It has to finish here, not while the pool closes.
    gate.release();
    ASSERT_TRUE(eventually([&] { return pool.CountBusy() == 0; }));
    EXPECT_EQ(ranOn.load(), 30u);
    // The finished worker joins the 10 idle ones and stays above the minimum, because trimming
    // happens on the tick and not when a job ends.
    EXPECT_EQ(pool.GetIdleCount(), 11);
}

TEST(MLThread, ASecondWindowKeepsTheFirstSettingsAndNoWindowMeansNoWorkers) {
    CFxMLThreadManager pool;
    // Without an event window RunJob refuses the job with id 0 and creates no worker.
    EXPECT_EQ(pool.RunJob([](CFxAssignGroup*) {}, nullptr, nullptr, nullptr, 0, 0, 4500), 0u);
    EXPECT_EQ(pool.GetWorkerCount(), 0);
    ASSERT_TRUE(pool.CreateEventWindow(2, 1, 5));
    // The second call succeeds because a window exists, but its numbers are ignored.
    EXPECT_TRUE(pool.CreateEventWindow(30, 10, 10));
    EXPECT_EQ(pool.GetBatchSize(), 2);
    EXPECT_EQ(pool.GetMinimumIdle(), 1);
    EXPECT_EQ(pool.GetTrimPeriod(), 5);

    // Handed in through the manager's window factory, to reach the path where the window cannot be
    // created.
    class FailingWindow : public FxMLEventWindow {
    public:
        bool create() override { return false; }
        void startTimer(int, int) override {}
    };
    CFxMLThreadManager broken([](CFxMLThreadManager&) { return std::make_unique<FailingWindow>(); });
    EXPECT_FALSE(broken.CreateEventWindow(2, 1, 5));
    EXPECT_FALSE(broken.IsWindowCreated());
}

TEST(MLThread, ParametersAreCopiedAndANullGroupEmptiesThePreviousOnes) {
    CFxMLThreadManager pool;
    ASSERT_TRUE(pool.CreateEventWindow(1, 1, 10));
    CFxAssignStore params;
    params.SetInt("speed", 12);
    params.SetString("port", "COM3");
    // The job fills both lists on the worker's thread, so the test runs its two jobs one after the
    // other and reads the lists only after CountBusy has come to 0.
    std::vector<int> counts;
    std::vector<int> speeds;
    auto job = [&](CFxAssignGroup* group) {
        counts.push_back(group->GetCount());
        speeds.push_back(group->GetInt("speed", -1));
        // This leaves an extra value in the worker's group after the job. The second job counts 0
        // values, so a null parameter group must clear both the copied values and those a job
        // added.
        group->SetInt("answer", 42);
    };
    ASSERT_NE(pool.RunJob(job, nullptr, &params, nullptr, 0, 0, 4500), 0u);
    params.SetInt("speed", 99); // the job has its own copy
    ASSERT_TRUE(eventually([&] { return pool.CountBusy() == 0; }));
    ASSERT_NE(pool.RunJob(job, nullptr, nullptr, nullptr, 0, 0, 4500), 0u);
    ASSERT_TRUE(eventually([&] { return pool.CountBusy() == 0; }));
    EXPECT_EQ(pool.GetWorkerCount(), 1); // the idle worker was reused
    ASSERT_EQ(counts.size(), 2u);
    // The values are speed and port; the job counts them before it adds answer.
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(speeds[0], 12);
    EXPECT_EQ(counts[1], 0);
}

TEST(MLThread, CompletionsWaitForTheTrimTickAndRunOnTheOwningThread) {
    CFxMLThreadManager pool;
    ASSERT_TRUE(pool.CreateEventWindow(2, 2, 10));
    std::vector<std::pair<std::thread::id, int>> delivered;
    for (int i = 1; i <= 2; ++i) {
        CFxAssignStore params;
        params.SetInt("n", i);
        // The completion reads the same group the job wrote: 1 and 2 become 10 and 20. params dies
        // at the end of each round, which is harmless because RunJob has copied it.
        pool.RunJob(
            [](CFxAssignGroup* g) { g->SetInt("n", g->GetInt("n", 0) * 10); },
            [&](CFxAssignGroup* g) { delivered.emplace_back(std::this_thread::get_id(), g->GetInt("n", 0)); },
            &params, nullptr, 0, 0, 4500);
    }
    // Both jobs have ended and their results are queued, so the empty list after the next tick
    // cannot be due to a job still running.
    ASSERT_TRUE(eventually([&] { return pool.GetPendingResultCount() == 2; }));
    pool.OnTimer(2); // the watch delivers nothing
    EXPECT_TRUE(delivered.empty());
    pool.OnTimer(1);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].first, std::this_thread::get_id());
    // The two jobs may finish in either order, so the sum 10 + 20 is compared and not the single
    // values.
    EXPECT_EQ(delivered[0].second + delivered[1].second, 30);
    // Delivery takes a result off the queue, so another tick must not run a completion twice.
    pool.OnTimer(1);
    EXPECT_EQ(delivered.size(), 2u);
}

TEST(MLThread, AnOverrunIsReportedOnceAndTheJobIsAskedToStop) {
    platform::FakeClock clock;
    // The clock now stands about 1000 ms before the end of a 32-bit count, so the 4500 ms added
    // below carry it across the wrap while the job runs.
    clock.advance(0xFFFFFFFFll - 1000); // the watch must survive the wrap of the tick count
    CFxMLThreadManager pool({}, &clock);
    ASSERT_TRUE(pool.CreateEventWindow(2, 0, 10));
    RecordingOwner owner;
    std::atomic<bool> sawStop{false};
    std::atomic<bool> started{false};
    pool.RunJob(
        [&](CFxAssignGroup*) {
            started = true;
            // The loop has no other way out, so sawStop becomes true only after the watch has
            // raised the stop request.
            while (!FxMLJobShouldStop())
                std::this_thread::sleep_for(1ms);
            sawStop = true;
        },
        nullptr, nullptr, &owner, 0x8123, 77, 4500);
    // An unwatched job beside it is never reported, however long it runs.
    Gate gate;
    // The advances below go far beyond its limit of 10 ms; the null owner is what keeps it from
    // being reported.
    pool.RunJob([&](CFxAssignGroup*) { gate.wait(); }, nullptr, nullptr, nullptr, 0x8124, 0, 10);
    // The clock moves only once the job is under way, so that the whole 4500 ms fall within its
    // run.
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    clock.advance(4500);
    pool.CheckTimeouts();
    EXPECT_TRUE(owner.posted.empty()); // equal is not enough
    // Now 4501 ms have passed against a limit of 4500, the first value that counts as an overrun.
    clock.advance(1);
    pool.OnTimer(2);
    ASSERT_EQ(owner.posted.size(), 1u);
    EXPECT_EQ(owner.posted[0].message, 0x8123u);
    EXPECT_EQ(owner.posted[0].wParam, 77u);
    // wParam brings back the caller's 77 and lParam the worker's address. The pointer still holds
    // here because the pool is alive and no trim tick has run.
    auto* worker = reinterpret_cast<CFxMLThread*>(owner.posted[0].lParam);
    EXPECT_TRUE(worker->IsTimedOut());
    clock.advance(60000);
    pool.OnTimer(2);
    EXPECT_EQ(owner.posted.size(), 1u);
    ASSERT_TRUE(eventually([&] { return sawStop.load(); }));
    // Both jobs refer to locals of this test, so both must end before it returns.
    gate.release();
    ASSERT_TRUE(eventually([&] { return pool.CountBusy() == 0; }));
}

// A worker whose job overran goes back to the pool: its next job starts without a stop request
// and its own overrun is reported in turn.
TEST(MLThread, AReusedWorkerStartsItsNextJobAfresh) {
    platform::FakeClock clock;
    CFxMLThreadManager pool({}, &clock);
    // A batch of one makes the second round take the same worker, as long as that worker is idle
    // again by then.
    ASSERT_TRUE(pool.CreateEventWindow(1, 1, 10));
    RecordingOwner owner;
    std::atomic<int> started{0}, stoppedAtStart{0}, finished{0};
    auto job = [&](CFxAssignGroup*) {
        // Tested before anything else, so a stop request left over from the round before would be
        // counted here.
        if (FxMLJobShouldStop())
            ++stoppedAtStart;
        ++started;
        while (!FxMLJobShouldStop())
            std::this_thread::sleep_for(1ms);
        ++finished;
    };
    std::uint32_t ids[2] = {};
    for (int round = 0; round < 2; ++round) {
        ids[round] =
            pool.RunJob(job, nullptr, nullptr, &owner, 0x8123, static_cast<std::uintptr_t>(round), 100);
        ASSERT_NE(ids[round], 0u);
        ASSERT_TRUE(eventually([&] { return started.load() == round + 1; }));
        clock.advance(101);
        pool.CheckTimeouts();
        ASSERT_EQ(owner.posted.size(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(owner.posted.back().wParam, static_cast<std::uintptr_t>(round));
        // The finished count alone is not enough: the job raises it just before it returns. If the
        // worker were still busy, the next RunJob would need another worker and the ids would
        // differ.
        ASSERT_TRUE(eventually([&] { return finished.load() == round + 1 && pool.CountBusy() == 0; }));
    }
    EXPECT_EQ(ids[0], ids[1]); // the same worker both times
    EXPECT_EQ(stoppedAtStart.load(), 0);
}

// By default the pool's destructor waits for running jobs, here through a 50 ms sleep. With the
// stop mode "terminate" it returns at once and the job runs on without the pool.
TEST(MLThread, ClosingWaitsForRunningJobsUnlessToldToLeaveThem) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        CFxMLThreadManager pool;
        ASSERT_TRUE(pool.CreateEventWindow(1, 0, 10));
        pool.RunJob(
            [finished](CFxAssignGroup*) {
                std::this_thread::sleep_for(50ms);
                *finished = true;
            },
            nullptr, nullptr, nullptr, 0, 0, 4500);
    }
    EXPECT_TRUE(finished->load());

    // The job outlives the pool in this half, so it shares ownership of the gate and the flag
    // instead of referring to locals.
    auto gate = std::make_shared<Gate>();
    auto left = std::make_shared<std::atomic<bool>>(false);
    {
        CFxMLThreadManager pool;
        ASSERT_TRUE(pool.CreateEventWindow(1, 0, 10));
        // This must be set before the pool closes. In the waiting mode the destructor would hang,
        // since the gate opens only after this scope.
        pool.SetStopMode("terminate");
        pool.RunJob(
            [gate, left](CFxAssignGroup*) {
                gate->wait();
                *left = true;
            },
            [](CFxAssignGroup*) { FAIL() << "no completion after the pool is gone"; }, nullptr, nullptr, 0, 0,
            4500);
    } // returns while the job still waits at the gate
    EXPECT_FALSE(left->load());
    gate->release();
    EXPECT_TRUE(eventually([&] { return left->load(); }));
}

TEST(MLThread, ManyShortJobsAllComplete) {
    CFxMLThreadManager pool;
    ASSERT_TRUE(pool.CreateEventWindow(4, 2, 1));
    // Jobs on several workers add to ran, so it is atomic. completed can be a plain int because
    // completions run on this thread, inside OnTimer.
    std::atomic<int> ran{0};
    int completed = 0;
    for (int i = 0; i < 200; ++i) {
        CFxAssignStore params;
        params.SetInt("i", i);
        ASSERT_NE(pool.RunJob([&](CFxAssignGroup* g) { ran += g->GetInt("i", 0) >= 0; },
                              [&](CFxAssignGroup*) { ++completed; }, &params, nullptr, 0, 0, 4500),
                  0u);
        // Ticks fall at i = 49, 99, 149 and 199, so trimming and delivery mix with jobs still
        // being handed out.
        if (i % 50 == 49)
            pool.OnTimer(1);
    }
    ASSERT_TRUE(eventually([&] { return pool.CountBusy() == 0; }));
    // Delivers the results of jobs that ended after the tick at i = 199.
    pool.OnTimer(1);
    EXPECT_EQ(ran.load(), 200);
    EXPECT_EQ(completed, 200);
    EXPECT_EQ(pool.GetIdleCount(), pool.GetWorkerCount());
}

} // namespace
} // namespace kq
