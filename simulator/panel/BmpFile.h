// The engine's bitmap reader and writer: Windows bitmap files (".bmp") and the panel's disguised
// ".cmp" form of them, to and from a plain picture of 0x00RRGGBB pixels, rows from the top.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kq {

struct PanelBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width * height, 0x00RRGGBB, top row first

    bool empty() const { return pixels.empty(); }
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Limits of what the reader takes: no side above kMaxBmpSide pixels, no file above kMaxBmpFileBytes.
inline constexpr int kMaxBmpSide = 16384;
inline constexpr std::uintmax_t kMaxBmpFileBytes = 256u * 1024u * 1024u;

// Reads the bytes of a bitmap file. Every header field is checked against the bytes that are there
// before anything is allocated; false for anything that is not a bitmap the engine draws.
bool LoadBmpFromBytes(std::string_view bytes, PanelBitmap& out);
// A 24-bit uncompressed bitmap file of the picture.
std::string EncodeBmp24(const PanelBitmap& picture);

// The ".cmp" disguise of a bitmap file's first 18 bytes, undone or done on the bytes in memory;
// false (and the bytes unchanged) when they are shorter than 18 bytes or lack the signature.
bool CmpToBmpBytes(std::string& bytes);
bool BmpToCmpBytes(std::string& bytes);
bool HasCmpExtension(const std::string& path);

// Reads a picture file; a ".cmp" path is undisguised in memory, the file itself is only read.
bool ReadPictureFile(const std::filesystem::path& path, PanelBitmap& out);
// Reads a file of at most kMaxBmpFileBytes; false when it cannot be opened or is larger.
bool ReadBoundedFile(const std::filesystem::path& path, std::string& bytes);

} // namespace kq
