// A short wave file for the tests of sound playback.
#pragma once

#include <filesystem>

namespace kq::testing {

// A tenth of a second of square wave, 8 kHz, 8 bits, mono: a file the toolkit loads and plays.
void writeWaveFile(const std::filesystem::path& path);

} // namespace kq::testing
