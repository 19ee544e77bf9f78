// Bitmap files made for the tests.
#pragma once

#include <cstdint>
#include <string>

namespace kq::testing {

// A one-bit bitmap file of w x h pixels, all of the palette's first colour: a small file that
// unfolds into a large picture.
inline std::string oneBitBmp(int w, int h) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) + 31) / 32 * 4;
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(h);
    const std::uint32_t offset = 14 + 40 + 8;
    std::string b(offset + pixels, '\0');
    const auto put = [&b](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, offset + pixels, 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 1, 2);
    put(34, pixels, 4);
    put(54, 0x00FF0000, 4); // colour 0: blue, green, red = 0, 0, 255
    put(58, 0x00FFFFFF, 4);
    return b;
}

} // namespace kq::testing
