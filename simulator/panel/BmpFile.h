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

// Limits of what the reader takes: no side above kMaxBmpSide pixels, no file above kMaxBmpFileBytes,
// no picture of more than kMaxBmpPixels (the capture slots' limit too): a small file of one bit per
// pixel would otherwise unfold into gigabytes.
inline constexpr int kMaxBmpSide = 16384;
inline constexpr std::uintmax_t kMaxBmpFileBytes = 256u * 1024u * 1024u;
inline constexpr long long kMaxBmpPixels = 16LL * 1024 * 1024;

enum class BmpStatus { kOk, kNotBitmap, kTooLarge };

// Reads the bytes of a bitmap file. Every header field is checked against the bytes that are there
// and the picture's size against kMaxBmpPixels before anything is allocated.
BmpStatus DecodeBmp(std::string_view bytes, PanelBitmap& out);
// False for anything that is not a bitmap the engine draws, or one too large.
inline bool LoadBmpFromBytes(std::string_view bytes, PanelBitmap& out) {
    return DecodeBmp(bytes, out) == BmpStatus::kOk;
}
// A 24-bit uncompressed bitmap file of the picture.
std::string EncodeBmp24(const PanelBitmap& picture);

// The ".cmp" disguise of a bitmap file's first 18 bytes, undone or done on the bytes in memory;
// false (and the bytes unchanged) when they are shorter than 18 bytes or lack the signature.
bool CmpToBmpBytes(std::string& bytes);
bool BmpToCmpBytes(std::string& bytes);
bool HasCmpExtension(const std::string& path);

// Reads a picture file; a ".cmp" path is undisguised in memory, the file itself is only read. A file
// that cannot be read counts as no bitmap.
BmpStatus ReadPictureFile(const std::filesystem::path& path, PanelBitmap& out);
// Reads a file of at most kMaxBmpFileBytes; false when it cannot be opened or is larger.
bool ReadBoundedFile(const std::filesystem::path& path, std::string& bytes);

} // namespace kq
