// Loaders of the files the IDE downloads without compiling: object files (the user's or the
// utility programs delivered in the program folder) and the firmware images of the modules.
// They return the message to show instead of showing it, so the caller's host shows it.
#pragma once

#include "ide/compiler/ObjectImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kq::link {

// The download buffer: indexes 0 to 0x40000.
inline constexpr std::size_t kObjectImageCapacity = static_cast<std::size_t>(kq::kObjectImageCapacity);
// The firmware main area has room for addresses 0 to 50000.
inline constexpr std::size_t kFirmwareMainRoom = 50001;
inline constexpr std::size_t kFirmwareSecondSize = 1024;

struct LoadError {
    std::string text;
    std::string title;
};

struct LoaderTexts {
    std::string title = "Keldar Studio "; // the product title; boxes add " Error !"
    bool korean = false;
};

struct FirmwareImage {
    std::vector<unsigned char> main = std::vector<unsigned char>(kFirmwareMainRoom, 0xFF);
    std::int32_t mainLength = 0;
    std::vector<unsigned char> second = std::vector<unsigned char>(kFirmwareSecondSize, 0xFF);
};

namespace FileManage {

// Reads an object file into the download buffer (grown to its full capacity when smaller) and
// the image size; a version "3" file also gives the model name. A failed load changes nothing.
std::optional<LoadError> readObjectFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                                        std::int32_t& size, std::string& modelName, const LoaderTexts& texts);

// The utility programs delivered in the program folder.
std::optional<LoadError> LoadUtilityObject(const std::filesystem::path& programFolder,
                                           const std::string& fileName, std::vector<unsigned char>& bytes,
                                           std::int32_t& size, std::string& modelName,
                                           const LoaderTexts& texts);
std::optional<LoadError> LoadTouchAdjustObject(const std::filesystem::path& programFolder,
                                               std::vector<unsigned char>& bytes, std::int32_t& size,
                                               std::string& modelName, const LoaderTexts& texts);
std::optional<LoadError> LoadTouchAdjustObject28(const std::filesystem::path& programFolder,
                                                 std::vector<unsigned char>& bytes, std::int32_t& size,
                                                 std::string& modelName, const LoaderTexts& texts);

// "schus" + code + ".$$$" of the program folder into the two firmware areas (plain bytes).
std::optional<LoadError> LoadFirmwareImage(const std::filesystem::path& programFolder,
                                           const std::string& imageCode, FirmwareImage& image,
                                           const LoaderTexts& texts);
std::string firmwareFileName(const std::string& imageCode);

} // namespace FileManage
} // namespace kq::link
