// Loaders of object files, utility programs and firmware images.
#include "ide/link/FileLoaders.h"

#include "ide/compiler/ObjectFile.h"
#include "ide/link/ModuleProtocol.h"

#include <fstream>
#include <iterator>

namespace kq::link::FileManage {

namespace fs = std::filesystem;

namespace {

// The default product title ends in a blank, so a box is headed "Keldar Studio  Error !" with two
// blanks.
std::string errorTitle(const LoaderTexts& t) {
    return t.title + " Error !";
}

// Binary mode matters because both formats are read by byte offset, and newline translation would
// shift them. An empty file still counts as read, so the callers check the length themselves.
bool readAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// Every check comes before the first write to an output parameter, which is how a refused file
// leaves the caller's buffer, size and model name as they were.
std::optional<LoadError> readObjectFile(const fs::path& path, std::vector<unsigned char>& bytes,
                                        std::int32_t& size, std::string& modelName,
                                        const LoaderTexts& texts) {
    std::string file;
    if (!readAll(path, file))
        return LoadError{"File Open Error :" + path.string(), errorTitle(texts)};
    namespace fmt = kq::ObjectFileFormat;
    const LoadError formatError{"File Format Error :" + path.string(), errorTitle(texts)};
    // The length test stands first so that the three header bytes are indexed only when they
    // exist.
    if (file.size() < 3 || file[0] != fmt::kMagic[0] || file[1] != fmt::kMagic[1] ||
        (file[2] != fmt::kVersionOld && file[2] != fmt::kVersionWritten))
        return formatError;
    const bool v3 = file[2] == fmt::kVersionWritten;
    // Both versions keep the size at the same offset, but its width and the start of the image
    // depend on the version.
    const std::size_t sizeBytes = v3 ? fmt::kSizeLengthV3 : fmt::kSizeLengthV2;
    const std::size_t dataStart = v3 ? fmt::kImageOffsetV3 : fmt::kImageOffsetV2;
    // Besides covering the header, this keeps the unsigned subtraction file.size() - dataStart
    // below from wrapping.
    if (file.size() < dataStart)
        return formatError;
    // The size is stored low byte first: 34 12 in hexadecimal gives 0x1234. Going through unsigned
    // char keeps bytes from 0x80 up from being sign-extended into the higher bits.
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < sizeBytes; ++i)
        s |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[fmt::kSizeOffset + i])) << (8 * i);
    // The file carries bytes 0 to S: S + 1 of them, which must fit the buffer and be all there.
    if (std::size_t{s} + 1 > kObjectImageCapacity || file.size() - dataStart < std::size_t{s} + 1)
        return formatError;
    // The copy below writes in place and cannot grow the vector, so the room must exist first.
    // Buffer bytes past the image keep their earlier contents.
    if (bytes.size() < kObjectImageCapacity)
        bytes.resize(kObjectImageCapacity, 0);
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(dataStart),
              file.begin() + static_cast<std::ptrdiff_t>(dataStart + s + 1), bytes.begin());
    // This is the index of the last byte, not a count: an image of 100 bytes gives 99.
    size = static_cast<std::int32_t>(s);
    // An old-version file carries no model name, so modelName then keeps the caller's value.
    if (v3) {
        std::string name = file.substr(fmt::kModelOffset, fmt::kModelLength);
        // The name field has a fixed length and is padded with blanks; a field of blanks alone
        // gives an empty name.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        modelName = name;
    }
    return std::nullopt;
}

// fileName should be relative, since joining an absolute one would drop programFolder.
std::optional<LoadError> LoadUtilityObject(const fs::path& programFolder, const std::string& fileName,
                                           std::vector<unsigned char>& bytes, std::int32_t& size,
                                           std::string& modelName, const LoaderTexts& texts) {
    return readObjectFile(programFolder / fileName, bytes, size, modelName, texts);
}

std::optional<LoadError> LoadTouchAdjustObject(const fs::path& programFolder,
                                               std::vector<unsigned char>& bytes, std::int32_t& size,
                                               std::string& modelName, const LoaderTexts& texts) {
    return LoadUtilityObject(programFolder, "touchadjust.obj", bytes, size, modelName, texts);
}

std::optional<LoadError> LoadTouchAdjustObject28(const fs::path& programFolder,
                                                 std::vector<unsigned char>& bytes, std::int32_t& size,
                                                 std::string& modelName, const LoaderTexts& texts) {
    return LoadUtilityObject(programFolder, "touchadjust28.obj", bytes, size, modelName, texts);
}

std::string firmwareFileName(const std::string& imageCode) {
    return "schus" + imageCode + ".$$$";
}

// The file is a run of six-byte records: address low byte, address high byte, three bytes not used
// here, then the encoded data byte. High bytes up to 251 address the main area, 252 to 255 the
// second area, and FF FF in the address place ends the file.
std::optional<LoadError> LoadFirmwareImage(const fs::path& programFolder, const std::string& imageCode,
                                           FirmwareImage& image, const LoaderTexts& texts) {
    // Unlike the object loader, a failed load here leaves a blank image (0xFF bytes, length 0) and
    // not the previous one.
    image = FirmwareImage{};
    const fs::path path = programFolder / firmwareFileName(imageCode);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return LoadError{texts.korean ? "F/W 파일을 찾을 수 없습니다." : "F/W File not found  ",
                         errorTitle(texts)};
    const LoadError systemError{"System File Error", errorTitle(texts)};
    std::string file;
    if (!readAll(path, file))
        return systemError;

    // pos advances by 6 only after haveRecord has succeeded, so it never passes the end and the
    // subtractions below cannot wrap.
    std::size_t pos = 0;
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
    auto haveHead = [&] { return file.size() - pos >= 4; };
    auto haveRecord = [&] { return file.size() - pos >= 6; };

    FirmwareImage loaded;
    // Starting at -1 makes the length 0 when the file has no main records.
    std::int64_t lastMain = -1;
    if (!haveHead())
        return systemError;
    while (byteAt(pos + 1) <= 251) {
        if (!haveRecord())
            return systemError;
        // Address bytes 10 27 in hexadecimal give 39 * 256 + 16 = 10000. The format reaches 251 *
        // 256 + 255 = 64511, beyond the main area, hence the check that follows.
        const std::size_t address = std::size_t{byteAt(pos + 1)} * 256 + byteAt(pos);
        if (address >= kFirmwareMainRoom)
            return systemError;
        loaded.main[address] = link::protocol::decodeFirmwareFileByte(byteAt(pos + 5));
        lastMain = static_cast<std::int64_t>(address);
        pos += 6;
        if (!haveHead())
            return systemError;
    }
    // The length follows the last record read, not the highest address, so it relies on ascending
    // records: a last address of 999 gives 1000.
    loaded.mainLength = static_cast<std::int32_t>(lastMain + 1);
    // Second-area records up to the end mark; a file that ends before it is broken.
    while (!(byteAt(pos) == 255 && byteAt(pos + 1) == 255)) {
        // Once the second area has begun, a main record is an error; the test also keeps the
        // subtraction of 252 from going below zero.
        if (!haveRecord() || byteAt(pos + 1) < 252)
            return systemError;
        // No range check is needed: FF FF is the end mark, so the highest address is 3 * 256 + 254
        // = 1022, inside the 1024 bytes.
        const std::size_t address = std::size_t{byteAt(pos + 1) - 252u} * 256 + byteAt(pos);
        loaded.second[address] = link::protocol::decodeFirmwareFileByte(byteAt(pos + 5));
        pos += 6;
        if (!haveHead())
            return systemError;
    }
    // The caller's image is replaced only after the end mark has been found.
    image = std::move(loaded);
    return std::nullopt;
}

} // namespace kq::link::FileManage
