// Reading and writing Windows bitmap files and the ".cmp" disguise.
#include "simulator/panel/BmpFile.h"

#include <array>
#include <fstream>
#include <strings.h>

namespace kq {

namespace {

// Turns the bytes of Windows bitmap files into a plain picture of 0x00RRGGBB pixels and back.
// ReadPictureFile runs the whole path in: a size-limited read, the ".cmp" disguise undone when the
// name asks for it, then DecodeBmp. DecodeBmp settles the layout from the headers first and
// touches pixels only once they are known to lie within the bytes. That order matters, because the
// little-endian readers below do no bounds checks of their own. EncodeBmp24 is the way out and
// writes a single layout: 24 bits, uncompressed, bottom row first.
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitFields = 3;

// Added to bytes 2..17 of a bitmap file to disguise it as ".cmp", subtracted to restore it.
constexpr std::array<unsigned char, 16> kCmpOffsets{0x5B, 0x17, 0xC3, 0x29, 0x71, 0x0E, 0xA4, 0x3D,
                                                    0x66, 0x92, 0x1F, 0xD8, 0x47, 0xB5, 0x08, 0xE2};

// Low byte first: 0x34 0x12 reads as 0x1234. The cast through unsigned char keeps a byte of 0x80
// or more from being sign-extended over the higher bits. The caller must know that at + 1 lies
// within the bytes.
std::uint32_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t u32(std::string_view b, std::size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}
void put16(std::string& b, std::uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A channel mask of bit fields: where it starts and how many bits it has.
struct Mask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Finds the lowest set bit, then counts the unbroken run above it: 0x03E0 gives shift 5 and 5
    // bits. A zero mask must leave early, since the first loop would never meet a set bit.
    explicit Mask(std::uint32_t m) : mask(m) {
        if (m == 0)
            return;
        while (((m >> shift) & 1u) == 0)
            ++shift;
        // The limit of 32 comes first because a mask reaching bit 31 would otherwise lead to a
        // shift by the full width, which is undefined.
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1u) != 0)
            ++bits;
    }
    // Scales the channel to 0..255, rounded to nearest: 16 of 5 bits gives (16 * 255 + 15) / 31 =
    // 132, and 31 gives 255. The product is taken in 64 bits because a wide mask would overflow
    // 32. An absent channel reads as 0, which also avoids dividing by zero.
    std::uint32_t channel(std::uint32_t v) const {
        if (bits == 0)
            return 0;
        const std::uint32_t raw = (v & mask) >> shift;
        const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(raw & max) * 255u + max / 2) / max);
    }
};

// 18 is the two signature bytes plus the 16 disguised ones, so this check also keeps the loops of
// both converters within the string.
bool cmpSignature(const std::string& bytes, char first) {
    return bytes.size() >= 18 && bytes[0] == first && bytes[1] == 'M';
}

} // namespace

// The picture is emptied first, so a refusal at any check leaves it empty instead of holding an
// earlier one.
BmpStatus DecodeBmp(std::string_view b, PanelBitmap& out) {
    constexpr BmpStatus kNo = BmpStatus::kNotBitmap;
    out = {};
    if (b.size() < kFileHeaderBytes + kInfoHeaderBytes || b[0] != 'B' || b[1] != 'M')
        return kNo;
    const std::uint32_t headerSize = u32(b, 14);
    // The check above guarantees 54 bytes, enough for the fixed offsets read below; this one makes
    // sure that a longer header is there in full too.
    if (headerSize < kInfoHeaderBytes || headerSize > 124 || kFileHeaderBytes + headerSize > b.size())
        return kNo;
    const auto width = static_cast<std::int32_t>(u32(b, 18));
    const auto rawHeight = static_cast<std::int32_t>(u32(b, 22));
    const std::uint32_t planes = u16(b, 26);
    const std::uint32_t bits = u16(b, 28);
    const std::uint32_t compression = u32(b, 30);
    const std::uint32_t coloursUsed = u32(b, 46);
    // A negative height means rows stored from the top. Its lower limit also shuts out the
    // smallest 32-bit number, which could not be negated below.
    if (width <= 0 || width > kMaxBmpSide || rawHeight == 0 || rawHeight < -kMaxBmpSide ||
        rawHeight > kMaxBmpSide || planes != 1)
        return kNo;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return kNo;
    if (!(compression == kBiRgb || (compression == kBiBitFields && (bits == 16 || bits == 32))))
        return kNo;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;

    // The colour table, then three masks when the bit fields do not lie in the header itself.
    std::uint64_t tableEntries = coloursUsed;
    // Zero colours used stands for a full table, 16 entries at 4 bits. Deeper pictures may carry a
    // table as well; it is only stepped over.
    if (bits <= 8) {
        if (tableEntries == 0)
            tableEntries = 1u << bits;
        if (tableEntries > (1u << bits))
            return kNo;
    } else if (tableEntries > 256) {
        return kNo;
    }
    const std::uint64_t tableStart = kFileHeaderBytes + headerSize;
    // A header of 52 bytes or more holds the three masks itself, from byte 54 of the file; a
    // shorter one is followed by them, 12 bytes in all.
    const bool masksAfterHeader = compression == kBiBitFields && headerSize < 52;
    const std::uint64_t pixelStart = tableStart + (masksAfterHeader ? 12 : 0) + tableEntries * 4;
    // Rows are padded to whole groups of 4 bytes: 3 pixels of 24 bits are 72 bits, so 12 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    // The start is compared first so that the unsigned subtraction cannot wrap round.
    if (pixelStart > b.size() || stride * static_cast<std::uint64_t>(height) > b.size() - pixelStart)
        return kNo;
    // Comes after the layout checks, so "too large" is said only of a bitmap that would otherwise
    // be read. 4096 by 4096 is exactly the limit and passes.
    if (static_cast<long long>(width) * height > kMaxBmpPixels)
        return BmpStatus::kTooLarge;

    // Five bits for each channel is the layout of 16-bit pixels without bit fields; the other
    // masked layouts replace it below.
    Mask red(0x7C00), green(0x03E0), blue(0x001F);
    if (bits == 32 && compression == kBiRgb) {
        red = Mask(0xFF0000);
        green = Mask(0x00FF00);
        blue = Mask(0x0000FF);
    } else if (compression == kBiBitFields) {
        const std::uint64_t at = masksAfterHeader ? tableStart : kFileHeaderBytes + kInfoHeaderBytes;
        red = Mask(u32(b, at));
        green = Mask(u32(b, at + 4));
        blue = Mask(u32(b, at + 8));
    }
    std::vector<std::uint32_t> palette(static_cast<std::size_t>(bits <= 8 ? tableEntries : 0));
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = u32(b, tableStart + i * 4) & 0xFFFFFF; // B, G, R, reserved: already 0x00RRGGBB

    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int row = 0; row < height; ++row) {
        const std::size_t line =
            pixelStart + stride * static_cast<std::size_t>(topDown ? row : height - 1 - row);
        std::uint32_t* dest = &out.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width; ++x) {
            std::uint32_t value = 0;
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const auto byte = static_cast<unsigned char>(b[line + bit / 8]);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 gives bit 4 and a
                // shift of 0, the low half of the byte.
                const std::uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1u);
                // A table may be shorter than the depth allows, so a pixel can point past its end;
                // it comes out black.
                value = index < palette.size() ? palette[index] : 0;
                break;
            }
            case 16: {
                const std::uint32_t v = u16(b, line + static_cast<std::size_t>(x) * 2);
                value = red.channel(v) << 16 | green.channel(v) << 8 | blue.channel(v);
                break;
            }
            case 24: {
                const std::size_t at = line + static_cast<std::size_t>(x) * 3;
                value = u16(b, at) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16;
                break;
            }
            default: {
                const std::uint32_t v = u32(b, line + static_cast<std::size_t>(x) * 4);
                value = red.channel(v) << 16 | green.channel(v) << 8 | blue.channel(v);
                break;
            }
            }
            dest[x] = value;
        }
    }
    return BmpStatus::kOk;
}

// The headers take 54 bytes, which is also where the pixels start. A 2 by 2 picture has rows of 8
// bytes and makes a file of 70.
std::string EncodeBmp24(const PanelBitmap& picture) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(picture.width) * 24 + 31) / 32 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
    std::string b = "BM";
    put32(b, 54 + imageSize);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(picture.width));
    put32(b, static_cast<std::uint32_t>(picture.height));
    put16(b, 1);
    put16(b, 24);
    put32(b, kBiRgb);
    put32(b, imageSize);
    for (int i = 0; i < 4; ++i)
        put32(b, 0); // resolution, colours used, colours important
    b.reserve(b.size() + imageSize);
    // The height is written as positive, so the rows must go out from the bottom up.
    for (int row = picture.height - 1; row >= 0; --row) {
        std::size_t written = 0;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t v = picture.at(x, row);
            b += static_cast<char>(v & 0xFF);
            b += static_cast<char>((v >> 8) & 0xFF);
            b += static_cast<char>((v >> 16) & 0xFF);
            written += 3;
        }
        b.append(stride - written, '\0');
    }
    return b;
}

bool CmpToBmpBytes(std::string& bytes) {
    if (!cmpSignature(bytes, 'C'))
        return false;
    bytes[0] = 'B';
    // Keeping just the low 8 bits makes this the exact inverse of the addition in BmpToCmpBytes:
    // 0xF0 plus 0x5B is stored as 0x4B, and taking 0x5B away gives 0xF0 again.
    for (std::size_t i = 0; i < kCmpOffsets.size(); ++i)
        bytes[2 + i] = static_cast<char>(static_cast<unsigned char>(bytes[2 + i]) - kCmpOffsets[i]);
    return true;
}

bool BmpToCmpBytes(std::string& bytes) {
    if (!cmpSignature(bytes, 'B'))
        return false;
    bytes[0] = 'C';
    for (std::size_t i = 0; i < kCmpOffsets.size(); ++i)
        bytes[2 + i] = static_cast<char>(static_cast<unsigned char>(bytes[2 + i]) + kCmpOffsets[i]);
    return true;
}

// Looks at the last four characters in either case, so ".CMP" counts too.
bool HasCmpExtension(const std::string& path) {
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".cmp") == 0;
}

bool ReadBoundedFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::error_code ec;
    // The error code keeps a missing path from throwing; folders and devices are refused here as
    // well.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBmpFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // The file may have shrunk since its size was taken, so only the bytes that really came are
    // kept.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

BmpStatus ReadPictureFile(const std::filesystem::path& path, PanelBitmap& out) {
    out = {};
    std::string bytes;
    if (!ReadBoundedFile(path, bytes))
        return BmpStatus::kNotBitmap;
    // The result is ignored on purpose: without the disguise's signature the bytes stay as they
    // were, so a plain bitmap under a ".cmp" name is still decoded.
    if (HasCmpExtension(path.string()))
        CmpToBmpBytes(bytes);
    return DecodeBmp(bytes, out);
}

} // namespace kq
