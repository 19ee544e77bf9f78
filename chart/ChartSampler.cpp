// Sampling steps on a true time axis: a late step first fills the ticks it missed; the worker
// sleeps until the next tick is due or the window changes something, and never spins.
#include "chart/ChartSampler.h"

#include "chart/ChartLaneSamples.h"
#include "chart/ChartPollRequest.h"

#include <chrono>
#include <utility>

namespace kq {

// Polls the lanes' relays step by step and queues one row per tick for another thread. The loop
// waits for the next due time, takes a step, and the step reads its lanes through the reader,
// whose cache spares a second request for the same address. Settings, the time base and the queue
// are shared under one mutex, which is not held while the line is polled. A generation count,
// raised by each start and stop, tells a step that its run ended while it was waiting for a reply.
std::string ChartRelayReader::PollWord(int low, int high) {
    const std::string key = ChartCacheKey(low, high);
    if (const auto hit = m_cache.find(key); hit != m_cache.end())
        return hit->second;
    std::uint8_t reply[2] = {0, 0};
    ++m_requests;
    if (m_pendingHook)
        m_pendingHook(true);
    const ChartPollStatus status =
        m_line.Exchange(static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high), reply);
    if (m_pendingHook)
        m_pendingHook(false);
    if (status == ChartPollStatus::TimeOut)
        return kChartTimeOut;
    if (status == ChartPollStatus::PortClosed) {
        // The flag outlives this call, so the sampler can look at it once the whole step is done.
        m_portClosed = true;
        return kChartCannotOpenPort;
    }
    std::string bits = ChartReplyToBitText(reply[0], reply[1]);
    // Only good replies get this far, so an error is not repeated from the cache.
    m_cache[key] = bits;
    return bits;
}

int ChartRelayReader::readBit(const std::string& area, int number, bool& failed, bool counter) {
    failed = false;
    const int address = FxRelayAddress(area, number, m_group);
    if (address < 0)
        return 0;
    const std::string text = PollWord(address % 256, address / 256);
    if (text.empty())
        return 0;
    if (ChartIsError(text)) {
        failed = true;
        return 0;
    }
    // A counter contact has a byte to itself, so the relay number plays no part in choosing the
    // bit.
    if (counter)
        return ChartBitAt(text, 7);
    const int base = FxRelayAreaBase(area, m_group);
    // Takes the bit within the polled byte. For "M" 100 in group 0 the base is 64 and the address
    // 76, so the bit is 100 - (76 - 64) * 8 = 4.
    return ChartBitAt(text, number - (address - base) * 8);
}

int ChartRelayReader::ReadRelayBit(const std::string& area, int number, bool& failed) {
    return readBit(area, number, failed, false);
}

int ChartRelayReader::ReadCounterBit(const std::string& area, int number, bool& failed) {
    return readBit(area, number, failed, true);
}

ChartSampler::ChartSampler(ChartPollLine& line) : m_reader(line) {
    // The hook runs on the polling thread; m_pending is atomic, so other threads can read it
    // without the mutex.
    m_reader.SetPendingHook([this](bool on) { m_pending = on; });
}

std::int64_t ChartSampler::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ChartSampler::SetChannels(const ChartChannels& channels) {
    std::lock_guard lock(m_mutex);
    m_channels = channels;
}

void ChartSampler::SetGroup(int group) {
    std::lock_guard lock(m_mutex);
    m_group = group;
}

void ChartSampler::SetInterval(int intervalMs) {
    {
        std::lock_guard lock(m_mutex);
        // The interval is a divisor in Sample, so zero and negative values become 40.
        m_interval = intervalMs > 0 ? intervalMs : 40;
        m_restart = true;
        // The port is not being opened here, so the new time base starts without a settling wait.
        m_settleMs = 0;
    }
    m_wake.notify_all();
}

void ChartSampler::Start(int settleMs) {
    {
        std::lock_guard lock(m_mutex);
        m_running = true;
        m_restart = true;
        m_settleMs = settleMs;
        m_portLost = false;
        // A step still waiting for a reply from an earlier run sees the changed count and drops
        // its rows.
        ++m_generation;
    }
    m_wake.notify_all();
}

void ChartSampler::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
        ++m_generation;
    }
    m_wake.notify_all();
}

bool ChartSampler::IsRunning() const {
    std::lock_guard lock(m_mutex);
    return m_running;
}

void ChartSampler::SetNotify(std::function<void()> notify) {
    std::lock_guard lock(m_mutex);
    m_notify = std::move(notify);
}

std::deque<ChartSampleRow> ChartSampler::TakeRows() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_rows, {});
}

void ChartSampler::DropRows() {
    std::lock_guard lock(m_mutex);
    m_rows.clear();
}

bool ChartSampler::TakePortLost() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_portLost, false);
}

void ChartSampler::push(std::deque<ChartSampleRow> rows) {
    std::function<void()> notify;
    {
        std::lock_guard lock(m_mutex);
        const bool wasEmpty = m_rows.empty();
        for (auto& row : rows)
            m_rows.push_back(std::move(row));
        // Only the change from empty to filled is announced, so one call may stand for many rows
        // and the receiver has to take the whole queue.
        if (wasEmpty && !m_rows.empty())
            notify = m_notify;
    }
    // The copy is called after the lock is released, so the callback may itself call TakeRows,
    // which locks the same mutex.
    if (notify)
        notify();
}

int ChartSampler::Sample(std::int64_t nowMs) {
    ChartChannels channels;
    std::int64_t due = 0;
    std::uint64_t generation = 0;
    int group = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return 0;
        if (m_restart) {
            m_restart = false;
            // With a settling time the base lies in the future, and elapsed stays negative until
            // it is reached.
            m_baseTime = nowMs + m_settleMs;
            m_rowsSinceBase = 0;
        }
        const std::int64_t elapsed = nowMs - m_baseTime;
        // Counts the whole intervals since the base, less the rows already made. With base 1000,
        // interval 40 and 2 rows done, a step at 1165 has 165 / 40 = 4 ticks behind it, so 2 are
        // due: one filler and one polled row.
        due = (elapsed < 0 ? -1 : elapsed / m_interval) - m_rowsSinceBase;
        if (due < 1)
            return 0;
        // The step works on copies, so changes made during its polls take effect from the next
        // step.
        channels = m_channels;
        group = m_group;
        generation = m_generation;
    }

    std::deque<ChartSampleRow> rows;
    // A late step keeps the time axis true: the ticks it missed become samples nobody polled.
    for (std::int64_t i = 1; i < due; ++i) {
        ChartSampleRow filler;
        filler.samples.fill(0);
        filler.timeMs = nowMs;
        rows.push_back(filler);
    }

    m_reader.SetGroup(group);
    // The cache lives for one step only; kept longer, it would answer with old relay states.
    // Within the step, "P" 0 and "P" 7 share one request.
    m_reader.ClearCache();
    m_reader.ResetPortClosed();
    ChartSampleRow row;
    row.timeMs = nowMs;
    bool failed = false;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const ChartChannel& c = channels[i];
        int& sample = row.samples[i];
        if (c.area.empty()) {
            // -1 sets a lane without an area apart from one that merely was not polled, which gets
            // 0.
            sample = -1;
            continue;
        }
        sample = 0;
        // A relay with no address in this device group is never polled: any bytes asked for there
        // would belong to some other relay.
        if (!c.busy || failed || FxRelayAddress(c.area, c.number, group) < 0)
            continue;
        bool thisFailed = false;
        const int bit = c.area == "C" ? m_reader.ReadCounterBit(c.area, c.number, thisFailed)
                                      : m_reader.ReadRelayBit(c.area, c.number, thisFailed);
        // After the first failure the other lanes are skipped, so a dead line costs one time-out a
        // step and not one for each lane.
        failed = failed || thisFailed;
        // A failed lane still counts as polled, so it shows low rather than blank.
        sample = kSamplePolled | (bit ? kSampleHigh : 0);
    }
    rows.push_back(row);

    const int appended = static_cast<int>(rows.size());
    {
        // The lock was free during the polls, so the run has to be checked again before the
        // counters are touched.
        std::lock_guard lock(m_mutex);
        // Stopped or restarted while polling: this step belongs to a run that is over.
        if (generation != m_generation)
            return 0;
        m_rowsSinceBase += appended;
        // Sampling ends here, but the rows of this last step are still queued below.
        if (m_reader.SawPortClosed()) {
            m_running = false;
            m_portLost = true;
            ++m_generation;
        }
    }
    // push locks the mutex itself, so it must be called after the block above has released it.
    push(std::move(rows));
    return appended;
}

void ChartSampler::Run() {
    while (m_loop.load()) {
        std::unique_lock lock(m_mutex);
        if (!m_running) {
            // The predicate covers a Start or EndLoop that came before the wait, and the loop test
            // then decides which it was.
            m_wake.wait(lock, [this] { return !m_loop.load() || m_running; });
            continue;
        }
        if (!m_restart) {
            // With base 1000, interval 40 and 2 rows done, the next tick is due at 1120.
            const std::int64_t next = m_baseTime + (m_rowsSinceBase + 1) * m_interval;
            const std::int64_t now = NowMs();
            if (now < next) {
                const std::uint64_t generation = m_generation;
                const int interval = m_interval;
                // Setting the same interval again changes neither m_interval nor the generation;
                // only the restart flag shows it, so the wait watches that too.
                const bool restart = m_restart;
                m_wake.wait_for(lock, std::chrono::milliseconds(next - now), [&] {
                    return !m_loop.load() || generation != m_generation || interval != m_interval ||
                           restart != m_restart;
                });
                continue;
            }
        }
        // Sample takes the same mutex, which is not recursive, so holding it here would deadlock.
        lock.unlock();
        Sample(NowMs());
    }
}

void ChartSampler::EndLoop() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the change cannot slip in between the worker's test of the flag
        // and its going to sleep, where the wake-up would be missed.
        m_loop = false;
    }
    m_wake.notify_all();
}

} // namespace kq
