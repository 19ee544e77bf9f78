// The worker pool: CFxMLThread (one worker), CFxMLThreadManager (the pool), the record that carries
// a job's completion, and the interfaces of the pool's hidden timer window and of an owner window.
#pragma once

#include "framework/CFxAssignGroup.h"
#include "platform/Clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kq {

using FxMLJob = std::function<void(CFxAssignGroup*)>;
using FxMLCompletion = std::function<void(CFxAssignGroup*)>;

// A window that is told by a posted message (never a call on the poster's stack).
class FxPostTarget {
public:
    virtual ~FxPostTarget() = default;
    virtual void postMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

class CFxMLThreadManager;

// The pool's hidden window: it owns the two timers, which call CFxMLThreadManager::OnTimer on the
// thread that created it.
class FxMLEventWindow {
public:
    virtual ~FxMLEventWindow() = default;
    virtual bool create() = 0;
    virtual void startTimer(int id, int periodMs) = 0;
};
using FxMLEventWindowFactory = std::function<std::unique_ptr<FxMLEventWindow>(CFxMLThreadManager&)>;

// The record of a job's completion: the callback and the parameter group it receives.
class CFxMLThreadParams {
public:
    virtual ~CFxMLThreadParams() = default;
    FxMLCompletion m_completion;
    CFxAssignStore m_params;
};

class CFxMLThread : public CFxMLThreadParams {
public:
    ~CFxMLThread() override;
    CFxMLThread(const CFxMLThread&) = delete;
    CFxMLThread& operator=(const CFxMLThread&) = delete;

    // The worker whose job runs on the calling thread; null elsewhere.
    static CFxMLThread* Current();
    // Long jobs check this between steps: the job overran its time-out or the pool is closing.
    bool IsStopRequested() const { return m_stopRequested.load(); }

    std::uint32_t GetThreadId() const { return m_threadId; }
    bool IsJobPending() const { return m_pending.load(); }
    bool IsTimedOut() const { return m_timedOut; }
    bool IsStopping() const { return m_stop.load(); }

private:
    friend class CFxMLThreadManager;
    struct Shared;
    CFxMLThread(std::shared_ptr<Shared> shared, std::uint32_t threadId);
    void InitInstance();
    void RunPendingJob();
    void Wake();
    bool CheckTimeout(std::uint32_t now);

    std::shared_ptr<Shared> m_shared;
    std::uint32_t m_threadId;
    FxMLJob m_job;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pending{false};
    std::atomic<bool> m_stopRequested{false};
    std::uint32_t m_jobStart = 0;
    FxPostTarget* m_owner = nullptr;
    unsigned m_timeoutMessage = 0;
    std::uintptr_t m_timeoutParam = 0;
    bool m_timedOut = false;
    std::uint32_t m_timeout = 4500;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// True inside a job that has been asked to stop; false outside any job.
bool FxMLJobShouldStop();

class CFxMLThreadManager {
public:
    // No factory: a window whose timers the host drives by calling OnTimer itself. The clock gives
    // the tick count that the time-out watch measures with (the system clock when null).
    explicit CFxMLThreadManager(FxMLEventWindowFactory factory = {}, platform::Clock* clock = nullptr);
    CFxMLThreadManager(const CFxMLThreadManager&) = delete;
    CFxMLThreadManager& operator=(const CFxMLThreadManager&) = delete;
    virtual ~CFxMLThreadManager();

    bool CreateEventWindow(int batchSize, int minimumIdle, int trimPeriodSeconds);
    // The worker's thread identifier, or 0 when no worker could be had. The owner (may be null) is
    // told once by `message` when the job runs longer than `timeoutMs`; it must outlive the job.
    std::uint32_t RunJob(FxMLJob job, FxMLCompletion completion, const CFxAssignGroup* params,
                         FxPostTarget* owner, unsigned message, std::uintptr_t wParam,
                         std::uint32_t timeoutMs);
    int CountBusy() const;

    // Timer 1: trim, then deliver results; timer 2: the time-out watch.
    void OnTimer(int timerId);
    void TrimIdleWorkers();
    void DeliverResults();
    void CheckTimeouts();

    // "infinite" (wait for running jobs at destruction) or "terminate" (leave them behind).
    void SetStopMode(const std::string& mode) { m_stopMode = mode; }
    int GetIdleCount() const;
    int GetWorkerCount() const { return static_cast<int>(m_workers.size()); }
    int GetPendingResultCount() const;
    bool IsWindowCreated() const { return m_windowCreated; }
    int GetBatchSize() const { return m_batchSize; }
    int GetMinimumIdle() const { return m_minimumIdle; }
    int GetTrimPeriod() const { return m_trimPeriod; }
    // Timer periods as the window was asked for them (id -> ms).
    const std::map<int, int>& GetTimerPeriods() const { return m_timerPeriods; }

private:
    CFxMLThread* GetIdleWorker(bool create);
    std::uint32_t TickCount();
    static std::string KeyOf(const CFxMLThread* worker);

    std::shared_ptr<CFxMLThread::Shared> m_shared;
    std::map<std::string, std::shared_ptr<CFxMLThread>> m_workers;
    int m_batchSize = 0;
    int m_minimumIdle = 0;
    int m_trimPeriod = 0;
    bool m_windowCreated = false;
    FxMLEventWindowFactory m_factory;
    std::unique_ptr<FxMLEventWindow> m_eventWindow;
    std::map<int, int> m_timerPeriods;
    std::string m_stopMode = "infinite";
    platform::Clock* m_clock;
    std::unique_ptr<platform::Clock> m_ownClock;
    std::uint32_t m_nextThreadId = 1;
};

} // namespace kq
