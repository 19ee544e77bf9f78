// Writing the object file: header, size, model name and the image bytes.
#include "ide/compiler/ObjectFile.h"

#include "platform/Folders.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <fstream>

namespace kq::QXPworks {

std::string ObjectFileBytes(const ObjectImage& image, const std::string& modelName) {
    const std::int32_t n = image.size;
    std::string out;
    out.reserve(static_cast<std::size_t>(ObjectFileFormat::kImageOffsetV3 + n + 1));
    out += ObjectFileFormat::kMagic;
    out += ObjectFileFormat::kVersionWritten;
    out += ObjectFileFormat::kFiller;
    out += static_cast<char>(n % 256);
    out += static_cast<char>((n / 256) % 256);
    out += static_cast<char>((n / 65536) % 256);
    std::string model = (modelName + "    ").substr(0, ObjectFileFormat::kModelLength);
    model.resize(ObjectFileFormat::kModelLength, ' ');
    out += model;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), image.bytes.size());
    out.append(reinterpret_cast<const char*>(image.bytes.data()), count);
    // The format carries one byte more than the image; it means nothing and is always 0.
    out += '\0';
    return out;
}

std::int16_t WriteObjectFile(CompilerState& st, const std::string& path) {
    // Replaced whole, so a shorter image never leaves the tail of a longer one behind.
    if (!platform::writeFileAtomic(path, ObjectFileBytes(st.image, st.target.ModelName))) {
        st.message("File Open Error :" + platform::fromDiskName(path), st.productTitle + " !");
        return -1;
    }
    return 0;
}

} // namespace kq::QXPworks
