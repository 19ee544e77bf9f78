// Rectangles and sizes as the framework's window operations pass them: right and bottom lie just
// outside the rectangle.
#pragma once

namespace kq {

struct FxRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const FxRect&) const = default;
};

struct FxSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const FxSize&) const = default;
};

} // namespace kq
