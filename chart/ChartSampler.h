// The chart's sampling: the relay reads of one step with their reply cache, and the sampler that
// the worker runs for the life of the window. The worker is the only one that polls the line; it
// hands finished rows to the window's thread through a locked queue and says so by a callback.
#pragma once

#include "chart/ChartLink.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace kq {

inline constexpr int kChartLaneCount = 8;
// Time given to a module after its port opened before the first poll.
inline constexpr int kChartSettleMs = 250;

// What the worker needs of a lane: its relay and whether it is polled.
struct ChartChannel {
    std::string area; // "" gives the lane no sample at all
    int number = 0;
    bool busy = false;
};
using ChartChannels = std::array<ChartChannel, kChartLaneCount>;

// One sampling tick: a sample byte per lane, -1 for a lane that gets none.
struct ChartSampleRow {
    std::array<int, kChartLaneCount> samples{};
    std::int64_t timeMs = 0; // when the tick was taken (steady clock)
};

class ChartRelayReader {
public:
    explicit ChartRelayReader(ChartPollLine& line) : m_line(line) {}
    void SetGroup(int group) { m_group = group; }
    void ClearCache() { m_cache.clear(); }
    // The bit text at the address low + high * 256, from the cache when this step read it already;
    // else an error text ("!TIME_OUT", "!CANNOT_OPEN_PORT"), which is never cached.
    std::string PollWord(int low, int high);
    // The relay's bit (0/1); failed is set when the poll gave an error.
    int ReadRelayBit(const std::string& area, int number, bool& failed);
    // A counter's contact: bit 7 of its own byte.
    int ReadCounterBit(const std::string& area, int number, bool& failed);
    // Requests that went out on the line (not answered from the cache).
    int RequestCount() const { return m_requests; }
    // Called with true before a request goes out and false when its wait ended.
    void SetPendingHook(std::function<void(bool)> hook) { m_pendingHook = std::move(hook); }
    bool SawPortClosed() const { return m_portClosed; }
    void ResetPortClosed() { m_portClosed = false; }

private:
    int readBit(const std::string& area, int number, bool& failed, bool counter);
    ChartPollLine& m_line;
    int m_group = 0;
    std::map<std::string, std::string> m_cache;
    std::function<void(bool)> m_pendingHook;
    int m_requests = 0;
    bool m_portClosed = false;
};

class ChartSampler {
public:
    explicit ChartSampler(ChartPollLine& line);

    // The window's thread.
    void SetChannels(const ChartChannels& channels);
    void SetGroup(int group);
    // A new interval starts a new time base, so no filler samples make up for the change.
    void SetInterval(int intervalMs);
    // Running from now on; the first tick falls one interval after settleMs have passed.
    void Start(int settleMs = kChartSettleMs);
    void Stop();
    bool IsRunning() const;
    bool IsPollPending() const { return m_pending.load(); }
    // Called on the worker when the queue stops being empty, and when the port was lost.
    void SetNotify(std::function<void()> notify);
    std::deque<ChartSampleRow> TakeRows();
    // True once after a poll found the port closed while sampling ran: sampling has stopped.
    bool TakePortLost();
    void DropRows();

    // The worker: the loop for the life of the window; EndLoop (any thread) ends it after the
    // step in hand, and for good: a loop that starts after EndLoop returns at once.
    void Run();
    void EndLoop();
    bool IsLooping() const { return m_loop.load(); }

    // One sampling step at nowMs: the rows it appended (fillers included), 0 when nothing was due.
    int Sample(std::int64_t nowMs);
    const ChartRelayReader& Reader() const { return m_reader; }
    static std::int64_t NowMs();

private:
    void push(std::deque<ChartSampleRow> rows);

    ChartRelayReader m_reader;
    mutable std::mutex m_mutex; // guards everything below that the two threads share
    std::condition_variable m_wake;
    ChartChannels m_channels;
    int m_interval = 40;
    int m_group = 0;
    bool m_running = false;
    bool m_restart = false;
    int m_settleMs = 0; // how far after the next step the new time base starts
    std::int64_t m_baseTime = 0;
    std::int64_t m_rowsSinceBase = 0;
    std::uint64_t m_generation = 0; // counts starts and stops, so a step knows it was overtaken
    bool m_portLost = false;
    std::deque<ChartSampleRow> m_rows;
    std::function<void()> m_notify;
    std::atomic<bool> m_loop{true};
    std::atomic<bool> m_pending{false};
};

} // namespace kq
