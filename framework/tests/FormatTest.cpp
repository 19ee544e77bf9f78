// Padded number text: the cases the framework relies on, sign and padding rules first.
#include "framework/FxFormatPaddedNumber.h"

#include <climits>
#include <gtest/gtest.h>

namespace kq {
namespace {

struct PaddedCase {
    int value, radix, width;
    const char* expected;
};

TEST(FxFormatPaddedNumber, SignPaddingAndCutting) {
    const PaddedCase cases[] = {
        {42, 10, -1, "42"},
        {-42, 10, -1, "-42"},
        {-5, 10, 3, "-005"},   // the sign is not counted in the width
        {12345, 10, 3, "345"}, // a narrow width keeps the rightmost digits
        {255, 16, -1, "FF"},
        {255, 16, 8, "000000FF"},
        {-255, 16, -1, "FF"}, // radix 16 writes the magnitude, no sign
        {7, 10, 0, ""},
        {7, 10, 20, "00000000000000007"}, // at most sixteen zeros
        {0, 10, -1, "0"},
        {INT_MIN, 10, -1, "-2147483648"},
        {INT_MIN, 2, -1, "10000000000000000000000000000000"}, // wider than the zeros, not cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(FxFormatPaddedNumber(c.value, c.radix, c.width), c.expected)
            << c.value << " radix " << c.radix << " width " << c.width;
}

} // namespace
} // namespace kq
