// The object file: a compiled image with its model name, for a download without compiling.
#pragma once

#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq {

// Layout of the file; the loader of the module link reads the same constants.
namespace ObjectFileFormat {
inline constexpr char kMagic[] = "QM";       // offset 0, 2 bytes
inline constexpr char kVersionWritten = '3'; // offset 2
inline constexpr char kVersionOld = '2';     // read only: 2-byte size, no model field
inline constexpr char kFiller[] = "000";     // offset 3, 3 bytes, not checked by readers
inline constexpr int kSizeOffset = 6;
inline constexpr int kSizeLengthV3 = 3;
inline constexpr int kSizeLengthV2 = 2;
inline constexpr int kModelOffset = 9; // version 3 only
inline constexpr int kModelLength = 6; // blank padded, cut to 6
inline constexpr int kImageOffsetV3 = 15;
inline constexpr int kImageOffsetV2 = 8;
// The image is followed by one more byte (the buffer's byte at index size); it is written as 0.
} // namespace ObjectFileFormat

namespace QXPworks {
// Writes st.image and st.target.ModelName to `path`; 0, or -1 after a message.
std::int16_t WriteObjectFile(CompilerState& st, const std::string& path);
// The file's bytes for an image and a model.
std::string ObjectFileBytes(const ObjectImage& image, const std::string& modelName);
} // namespace QXPworks

} // namespace kq
