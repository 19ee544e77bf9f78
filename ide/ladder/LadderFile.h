// The ladder project file (".kql"): reader, writer, save driver, importer, device codes and
// the device-model define file that the scan engine includes.
#pragma once

#include "ide/ladder/LadderCompile.h"
#include "ide/ladder/LadderGrid.h"
#include "ide/ladder/LadderHost.h"
#include "ide/ladder/UndoRing.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kq::ladder {

inline constexpr const char* kDeviceModelFile = "VRLDREN.$$$";
inline constexpr std::size_t kMaxCellTextBytes = 255;

// Model name <-> DeviceCode kept in the ladder file and in the device-model define.
std::optional<int> deviceCodeForModel(std::string_view model);
std::optional<std::string_view> modelForDeviceCode(int code);

// The eight ladder option bytes; a read replaces them, a write stores them unchanged.
using LadderOptions = std::array<uint8_t, 8>;
inline constexpr LadderOptions kDefaultLadderOptions{1, 0, 1, 0, 0, 1, 1, 1};

// Rows of the board from `first` to `last` that hold something the file cannot store.
struct RowSpan {
    int first = 0;
    int last = 0;
};

class LadderFile {
public:
    LadderFile(LadderGrid& grid, LadderViewState& view, LadderCompile& compile, LadderTarget& target,
               LadderOptions& options, LadderHost& host, const ProductTexts& product);

    // The shell saves the BASIC text through the editor control and marks the project saved. The
    // text of `basicPath` goes into `writeTo`, a temporary beside it that the save then puts in its
    // place together with the ladder file. A BASIC text that could not be written has been reported
    // by the shell under basicPath's name (false): neither file is replaced, and the project stays
    // unsaved.
    std::function<bool(const std::filesystem::path& basicPath, const std::filesystem::path& writeTo)>
        saveBasicText;
    std::function<void()> projectSaved;
    // Asked before a save that would leave out what the board holds after its END cell (the file
    // ends there): false cancels the save, and nothing is written.
    std::function<bool(const RowSpan& leftOut)> saveWithoutRows;

    bool ReadLadderFile(const std::filesystem::path& path);
    // Writes the grid up to its END cell; false (message shown) when nothing valid was written.
    bool WriteLadderFile(const std::filesystem::path& path);
    bool SaveProject(const std::filesystem::path& projectPath);
    // Takes one snapshot into `undo` before it changes the grid, so that one undo takes it back.
    bool ImportLadderFile(const std::filesystem::path& path, UndoRing& undo);
    // Sets DeviceCode from the model name and writes the define file into `folder`.
    void WriteDeviceModelFile(const std::filesystem::path& folder);

    // The file's bytes for the grid as it stands (END row found by the caller).
    std::optional<std::string> ladderBytes(std::string& error) const;

private:
    void error(const std::string& english, const std::string& korean, const std::filesystem::path& path);
    bool lineBreak(int column, int row, const std::filesystem::path& path);
    // The file's bytes for the grid, or nothing after the save error was shown.
    std::optional<std::string> savedBytes(const std::filesystem::path& path);
    bool save(const std::filesystem::path& path, const std::string& bytes);
    void saveError(const std::filesystem::path& path);
    bool emptyBeforeEnd() const;
    // What the board holds after its END cell (END row found by the caller), if anything.
    std::optional<RowSpan> rowsAfterEnd() const;

    LadderGrid& grid_;
    LadderViewState& view_;
    LadderCompile& compile_;
    LadderTarget& target_;
    LadderOptions& options_;
    LadderHost& host_;
    const ProductTexts& product_;
};

} // namespace kq::ladder
