// Feeds arbitrary bytes to the engine's bitmap reader, as a ".bmp" file and undisguised as a ".cmp"
// file, and checks that whatever it accepts is a whole picture that survives writing and reading.
#include "simulator/panel/BmpFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !kq::CmpToBmpBytes(bytes))
            break;
        kq::PanelBitmap picture;
        if (!kq::LoadBmpFromBytes(bytes, picture)) {
            if (!picture.empty())
                std::abort();
            continue;
        }
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.pixels.size() !=
                static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
            std::abort();
        kq::PanelBitmap again;
        if (!kq::LoadBmpFromBytes(kq::EncodeBmp24(picture), again) || again.pixels != picture.pixels)
            std::abort();
    }
    return 0;
}
