// Files of the maker that we do not have, made in the form the IDE reads: object files (the
// utility programs) and firmware image files, including ones whose flash checksum in a module
// equals the release value the IDE expects for a model.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kq::testing {

// An object file: "QM", the version, "000", the size S (2 or 3 bytes), the device name padded to
// six (version "3" only), then image bytes 0 to S.
std::string objectFileBytes(char version, const std::vector<unsigned char>& image, std::uint32_t size,
                            const std::string& deviceName = "QM520");

struct FirmwareRecord {
    std::uint16_t address; // main area 0..50000, or 0xFC00 + n for byte n of the second area
    unsigned char plain;
};
// Six-byte records with the data byte stored in the firmware files' transform, then the end mark.
std::string firmwareFileBytes(const std::vector<FirmwareRecord>& records);

struct ReleaseFirmware {
    std::string fileBytes;
    std::vector<unsigned char> main;   // plain bytes 0..L-1
    std::vector<unsigned char> second; // 1024 plain bytes
};
// A firmware whose module checksum, once loaded, is the release value for that checksum.
ReleaseFirmware releaseFirmware(std::int32_t releaseChecksum);

// The utility programs and a firmware file for every image code, into a folder that stands for the
// program folder. Returns the names written.
std::vector<std::string> writeProgramFolderFixtures(const std::filesystem::path& folder);

} // namespace kq::testing
