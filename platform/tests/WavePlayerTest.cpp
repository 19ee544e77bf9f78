// Wave playback: a file in the resource folder or by path plays and stops; a missing one does not.
#include "platform/qt/WavePlayer.h"
#include "platform/qt/DesktopOpen.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace kq::platform {
namespace {

void writeWave(const std::filesystem::path& path) {
    const std::uint32_t rate = 8000, samples = 800;
    auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    f << "RIFF";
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
    for (std::uint32_t i = 0; i < samples; ++i)
        f.put(static_cast<char>((i / 10) % 2 ? 200 : 56));
}

TEST(WavePlayer, PlaysFilesThatExistAndStops) {
    kq::testing::TempDir dir;
    writeWave(dir.path() / "ding.wav");
    WavePlayer player;
    EXPECT_FALSE(player.play((dir.path() / "missing.wav").string()));
    EXPECT_FALSE(player.play(""));
    EXPECT_FALSE(player.isPlaying());
    ASSERT_TRUE(player.play((dir.path() / "ding.wav").string()));
    EXPECT_EQ(player.currentFile(), (dir.path() / "ding.wav").string());
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentFile(), "");
    EXPECT_FALSE(openWithDesktop(""));
}

} // namespace
} // namespace kq::platform
