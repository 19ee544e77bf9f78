// Clocks that can be replaced in tests, so that every timed rule is tested without sleeping.
#pragma once

#include <chrono>
#include <cstdint>

namespace kq::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary start.
    virtual std::int64_t monotonicMs() = 0;
    // Wall clock as seconds since the Unix epoch, with milliseconds.
    virtual std::chrono::system_clock::time_point wallNow() = 0;
    // Sleeps (a fake clock just advances).
    virtual void sleepMs(std::int64_t ms) = 0;
};

class SystemClock : public Clock {
public:
    std::int64_t monotonicMs() override;
    std::chrono::system_clock::time_point wallNow() override;
    void sleepMs(std::int64_t ms) override;
};

// Time moves only when the test says so (or when something sleeps on it).
class FakeClock : public Clock {
public:
    std::int64_t monotonicMs() override { return now_; }
    std::chrono::system_clock::time_point wallNow() override {
        return wallBase_ + std::chrono::milliseconds(now_);
    }
    void sleepMs(std::int64_t ms) override { now_ += ms; }
    void advance(std::int64_t ms) { now_ += ms; }
    void setWallBase(std::chrono::system_clock::time_point t) { wallBase_ = t; }

private:
    std::int64_t now_ = 0;
    std::chrono::system_clock::time_point wallBase_{};
};

// The time left until `end`, in whole milliseconds rounded up, for a timed poll: rounded down, the last
// fraction of a millisecond would become a zero time-out that returns at once, and the wait would spin.
inline std::chrono::milliseconds pollMsUntil(std::chrono::steady_clock::time_point end) {
    return std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
}

} // namespace kq::platform
