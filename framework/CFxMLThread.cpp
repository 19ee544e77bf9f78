// The worker pool: workers wait on a condition variable for a job, the owning thread hands jobs
// over, trims idle workers, delivers completions and watches time-outs on its timers.
#include "framework/CFxMLThread.h"

#include "framework/FxFormatPaddedNumber.h"

#include <utility>

namespace kq {

// What the workers share with the pool. Workers left running by a "terminate" close keep it
// alive, so they never touch a destroyed manager.
struct CFxMLThread::Shared {
    std::atomic<int> idleCount{0};
    std::atomic<bool> windowLive{false};
    mutable std::mutex resultsMutex;
    std::vector<std::unique_ptr<CFxMLThreadParams>> results;
};

namespace {

thread_local CFxMLThread* currentWorker = nullptr;

// A window whose timers nobody runs: the host calls OnTimer itself.
class HostDrivenEventWindow : public FxMLEventWindow {
public:
    bool create() override { return true; }
    void startTimer(int, int) override {}
};

} // namespace

CFxMLThread::CFxMLThread(std::shared_ptr<Shared> shared, std::uint32_t threadId)
    : m_shared(std::move(shared)), m_threadId(threadId) {}

CFxMLThread::~CFxMLThread() {
    if (m_thread.joinable())
        m_thread.join();
}

CFxMLThread* CFxMLThread::Current() {
    return currentWorker;
}

bool FxMLJobShouldStop() {
    const CFxMLThread* worker = CFxMLThread::Current();
    return worker && worker->IsStopRequested();
}

void CFxMLThread::Wake() {
    {
        // Taking the lock orders the flag changes before the worker's predicate check.
        std::lock_guard lock(m_mutex);
    }
    m_wake.notify_one();
}

void CFxMLThread::InitInstance() {
    currentWorker = this;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_pending.load() || m_stop.load(); });
        }
        // A job handed over before the stop flag was set still runs.
        if (m_pending.load())
            RunPendingJob();
        if (m_stop.load())
            break;
    }
    currentWorker = nullptr;
}

void CFxMLThread::RunPendingJob() {
    if (m_job)
        m_job(&m_params);
    if (m_shared->windowLive.load() && m_completion) {
        auto record = std::make_unique<CFxMLThreadParams>();
        record->m_completion = m_completion;
        record->m_params.Assign(m_params);
        std::lock_guard lock(m_shared->resultsMutex);
        m_shared->results.push_back(std::move(record));
    }
    m_shared->idleCount.fetch_add(1);
    // Last step: from here on the owning thread may hand this worker a new job.
    m_pending.store(false);
}

bool CFxMLThread::CheckTimeout(std::uint32_t now) {
    if (m_timedOut || !m_owner || !m_pending.load())
        return false;
    // Unsigned arithmetic stays right across the wrap of the tick count.
    const std::uint32_t elapsed = now - m_jobStart;
    if (elapsed <= m_timeout)
        return false;
    m_timedOut = true;
    // A running thread cannot be stopped safely from outside: the job is asked to end itself.
    m_stopRequested.store(true);
    m_owner->postMessage(m_timeoutMessage, m_timeoutParam, reinterpret_cast<std::intptr_t>(this));
    m_owner = nullptr;
    return true;
}

CFxMLThreadManager::CFxMLThreadManager(FxMLEventWindowFactory factory, platform::Clock* clock)
    : m_shared(std::make_shared<CFxMLThread::Shared>()), m_factory(std::move(factory)), m_clock(clock) {
    if (!m_clock) {
        m_ownClock = std::make_unique<platform::SystemClock>();
        m_clock = m_ownClock.get();
    }
}

CFxMLThreadManager::~CFxMLThreadManager() {
    const bool terminate = m_stopMode == "terminate";
    for (auto& [key, worker] : m_workers) {
        worker->m_stopRequested.store(true);
        worker->m_stop.store(true);
        worker->Wake();
    }
    for (auto& [key, worker] : m_workers) {
        if (terminate) {
            // Left to finish on its own; it holds the shared state and its own object.
            worker->m_thread.detach();
        } else {
            worker->m_thread.join();
        }
    }
    m_workers.clear();
    DeliverResults();
    m_shared->windowLive.store(false);
    m_eventWindow.reset();
}

std::uint32_t CFxMLThreadManager::TickCount() {
    return static_cast<std::uint32_t>(m_clock->monotonicMs());
}

std::string CFxMLThreadManager::KeyOf(const CFxMLThread* worker) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(worker));
}

bool CFxMLThreadManager::CreateEventWindow(int batchSize, int minimumIdle, int trimPeriodSeconds) {
    if (m_windowCreated)
        return true;
    m_batchSize = batchSize;
    m_minimumIdle = minimumIdle;
    m_trimPeriod = trimPeriodSeconds;
    m_eventWindow = m_factory ? m_factory(*this) : std::make_unique<HostDrivenEventWindow>();
    if (!m_eventWindow || !m_eventWindow->create()) {
        m_eventWindow.reset();
        return false;
    }
    m_timerPeriods[1] = trimPeriodSeconds * 1000;
    m_timerPeriods[2] = 1000;
    m_eventWindow->startTimer(1, m_timerPeriods[1]);
    m_eventWindow->startTimer(2, m_timerPeriods[2]);
    m_windowCreated = true;
    m_shared->windowLive.store(true);
    return true;
}

CFxMLThread* CFxMLThreadManager::GetIdleWorker(bool create) {
    for (auto& [key, worker] : m_workers)
        if (!worker->m_pending.load() && !worker->m_stop.load())
            return worker.get();
    if (!create || m_batchSize <= 0)
        return nullptr;
    CFxMLThread* last = nullptr;
    for (int i = 0; i < m_batchSize; ++i) {
        std::shared_ptr<CFxMLThread> worker(new CFxMLThread(m_shared, m_nextThreadId++));
        m_shared->idleCount.fetch_add(1);
        // The thread keeps its worker alive, so a worker left running at a "terminate" close stays
        // valid until its job returns.
        worker->m_thread = std::thread([keep = worker] { keep->InitInstance(); });
        last = worker.get();
        m_workers.emplace(KeyOf(last), std::move(worker));
    }
    return last;
}

std::uint32_t CFxMLThreadManager::RunJob(FxMLJob job, FxMLCompletion completion, const CFxAssignGroup* params,
                                         FxPostTarget* owner, unsigned message, std::uintptr_t wParam,
                                         std::uint32_t timeoutMs) {
    CFxMLThread* worker = GetIdleWorker(true);
    if (!worker)
        return 0;
    // A worker that comes back from an overrun job starts this one with a clean slate.
    worker->m_timedOut = false;
    worker->m_stopRequested.store(false);
    worker->m_jobStart = TickCount();
    worker->m_owner = owner;
    worker->m_timeoutMessage = message;
    worker->m_timeoutParam = wParam;
    worker->m_timeout = timeoutMs;
    worker->m_job = std::move(job);
    worker->m_completion = std::move(completion);
    if (params)
        worker->m_params.Assign(*params);
    else
        worker->m_params.RemoveAll();
    // Counted busy from the hand-over, so the idle count never depends on when the worker wakes.
    m_shared->idleCount.fetch_sub(1);
    worker->m_pending.store(true);
    worker->Wake();
    return worker->GetThreadId();
}

int CFxMLThreadManager::CountBusy() const {
    int busy = static_cast<int>(m_workers.size());
    for (const auto& [key, worker] : m_workers)
        if (!worker->m_pending.load() && !worker->m_stop.load())
            --busy;
    return busy;
}

int CFxMLThreadManager::GetIdleCount() const {
    return m_shared->idleCount.load();
}

int CFxMLThreadManager::GetPendingResultCount() const {
    std::lock_guard lock(m_shared->resultsMutex);
    return static_cast<int>(m_shared->results.size());
}

void CFxMLThreadManager::OnTimer(int timerId) {
    if (timerId == 1) {
        TrimIdleWorkers();
        DeliverResults();
    } else if (timerId == 2) {
        CheckTimeouts();
    }
}

void CFxMLThreadManager::TrimIdleWorkers() {
    int excess = m_shared->idleCount.load() - m_minimumIdle;
    if (excess <= 0)
        return;
    std::vector<std::string> stopped;
    for (auto& [key, worker] : m_workers) {
        if (excess <= 0)
            break;
        if (worker->m_pending.load() || worker->m_stop.load())
            continue;
        worker->m_stop.store(true);
        worker->Wake();
        m_shared->idleCount.fetch_sub(1);
        --excess;
        worker->m_thread.join();
        stopped.push_back(key);
    }
    for (const auto& key : stopped)
        m_workers.erase(key);
}

void CFxMLThreadManager::DeliverResults() {
    std::vector<std::unique_ptr<CFxMLThreadParams>> taken;
    {
        std::lock_guard lock(m_shared->resultsMutex);
        taken.swap(m_shared->results);
    }
    for (auto& record : taken)
        if (record->m_completion)
            record->m_completion(&record->m_params);
}

void CFxMLThreadManager::CheckTimeouts() {
    const std::uint32_t now = TickCount();
    for (auto& [key, worker] : m_workers)
        worker->CheckTimeout(now);
}

} // namespace kq
