// Wheel movements counted in whole notches, with the parts of a notch carried over.
#pragma once

#include <cstdlib>

namespace kq::ladder {

// Touchpads and fine wheels report parts of a notch; they add up to whole notches, and what is left
// waits for the next movement in the same direction (turning back starts the count afresh).
class WheelNotches {
public:
    // One notch of an ordinary wheel, in eighths of a degree.
    static constexpr int kNotch = 120;

    // Adds a movement (positive: away from the user) and returns the whole notches it completes,
    // with the same sign.
    int add(int delta) {
        if (delta == 0)
            return 0;
        if ((delta > 0) != (rest_ > 0))
            rest_ = 0;
        rest_ += delta;
        const int notches = rest_ / kNotch;
        rest_ -= notches * kNotch;
        return notches;
    }

private:
    int rest_ = 0;
};

} // namespace kq::ladder
