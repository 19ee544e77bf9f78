// The file's header and samples, written out by hand.
#include "testing/WaveFile.h"

#include <cstdint>
#include <fstream>

namespace kq::testing {

// Writes a 44-byte RIFF header and 800 one-byte samples, with integers in the machine's own byte
// order, which the format needs to be little-endian.
void writeWaveFile(const std::filesystem::path& path) {
    const std::uint32_t rate = 8000, samples = 800;
    auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    f << "RIFF";
    // The size leaves out its own first 8 bytes: 36 + 800 = 836 in an 844-byte file.
    u32(f, 36 + samples);
    f << "WAVEfmt ";
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, rate);
    u32(f, rate);
    u16(f, 1);
    u16(f, 8);
    f << "data";
    u32(f, samples);
    // Ten samples at 56, then ten at 200, give a 400 Hz square wave around the midpoint 128.
    for (std::uint32_t i = 0; i < samples; ++i)
        f.put(static_cast<char>((i / 10) % 2 ? 200 : 56));
}

} // namespace kq::testing
