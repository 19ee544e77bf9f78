// TermLamp: one activity lamp of the terminal (transmit or receive): lit by traffic, drawn at most
// every 100 ms while its state stays, and put out by the 200 ms tick once it has been lit 100 ms.
#pragma once

#include <cstdint>

namespace kq {

class TermLamp {
public:
    static constexpr std::int64_t kRedrawMs = 100;
    static constexpr std::int64_t kGlowMs = 100;

    // Sets the state (lighting it records the time); true when the lamp is to be drawn now.
    bool Set(bool on, std::int64_t nowMs, bool force) {
        state_ = on;
        if (on)
            onSince_ = nowMs;
        return Draw(nowMs, force);
    }
    // True when the picture has to change (or force asks for it); records the drawing.
    bool Draw(std::int64_t nowMs, bool force) {
        if (!force && drawn_ && drawnState_ == state_ && nowMs - drawnAt_ < kRedrawMs)
            return false;
        drawn_ = true;
        drawnState_ = state_;
        drawnAt_ = nowMs;
        return true;
    }
    // The tick: a lamp lit long enough goes out; true when it did.
    bool Tick(std::int64_t nowMs) {
        if (!state_ || nowMs - onSince_ < kGlowMs)
            return false;
        Set(false, nowMs, false);
        return true;
    }
    bool IsOn() const { return state_; }

private:
    bool state_ = false;
    std::int64_t onSince_ = 0;
    bool drawn_ = false;
    bool drawnState_ = false;
    std::int64_t drawnAt_ = 0;
};

} // namespace kq
