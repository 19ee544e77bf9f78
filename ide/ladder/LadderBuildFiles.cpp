// After the assembler and linker: the listing's error line, the HEX read-back; the Mnemonic view's text.
#include "ide/ladder/LadderCompile.h"

#include "platform/Folders.h"
#include "platform/WholeFile.h"

#include "ide/ladder/LadderText.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace kq::ladder {

namespace {

// The listing's canonical name first; an assembler that spells it otherwise is still found.
std::filesystem::path findListing(const std::filesystem::path& folder) {
    // The error_code overload keeps exists() from throwing on an unreachable folder; such a
    // failure simply counts as not found.
    std::filesystem::path canonical = folder / kListingFile;
    std::error_code ec;
    if (std::filesystem::exists(canonical, ec)) {
        return canonical;
    }
    // Both names are upper-cased before the comparison, so a listing that differs only in letter
    // case matches.
    const std::string wanted = upperAnsi(kListingFile);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (upperAnsi(entry.path().filename().string()) == wanted) {
            return entry.path();
        }
    }
    // Nothing matched, so the returned path may not exist. The caller tests it again and can then
    // name the expected file in its message.
    return canonical;
}

// Reads the two characters at position at as one byte, so position 1 of ":10" gives 16. The result
// is empty when the line ends too early or hexValue rejects the text.
std::optional<int> hexByte(const std::string& line, std::size_t at) {
    if (at + 2 > line.size()) {
        return std::nullopt;
    }
    auto v = hexValue(line.substr(at, 2));
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

} // namespace

// Searches the listing for the first position marker and shows the cell it names. Returns 1 when
// the listing cannot be read or holds a marker, and 0 when there is no marker or, after a message,
// no listing.
int16_t LadderCompile::CheckAssemblerListing() {
    const std::filesystem::path path = findListing(folder_);
    const std::string title = product_.Title + " Error !";
    std::error_code ec;
    // An English text takes the path into the code page; a Korean one is UTF-8 as a whole, the path
    // included, and pick() turns all of it into the code page.
    if (!std::filesystem::exists(path, ec)) {
        message("File not found : " + platform::fromDiskName(path.string()),
                "파일을 찾을 수 없습니다. : " + path.string(), title);
        return 0;
    }
    std::vector<std::string> lines;
    if (!readLines(path.string(), lines)) {
        message("Open Error:" + platform::fromDiskName(path.string()), "파일 오픈 에러 : " + path.string(),
                title);
        return 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::size_t p = line.find("__Pos");
        if (p == std::string::npos) {
            p = line.find("__POS");
        }
        if (p == std::string::npos) {
            continue;
        }
        // Up to four hexadecimal digits; a marker cut off by the line's end, or unreadable digits,
        // count as 0.
        auto field = [&](std::size_t at) {
            return at < line.size() ? hexValue(line.substr(at, 4)).value_or(0) : 0;
        };
        // The marker word is five characters long, so the column starts one separator later at p +
        // 6, and the row after four digits and another separator at p + 11. Fields 0003 and 000A
        // give column 3, row 10. Clamping keeps a damaged marker from addressing a cell outside
        // the program's range.
        const int column = static_cast<int>(std::clamp<int64_t>(field(p + 6), 0, kLastProgramColumn));
        const int row = static_cast<int>(std::clamp<int64_t>(field(p + 11), 0, kLastProgramRow));
        CellColumn = column;
        CellRow = row;
        // The two characters directly before the marker are dropped from the shown text; with
        // fewer than two in front of it nothing is kept.
        const std::string kept = p >= 2 ? line.substr(0, p - 2) : std::string();
        showErrorCell(column, row);
        const std::string first = i + 1 < lines.size() ? lines[i + 1] : std::string();
        const std::string second = i + 2 < lines.size() ? lines[i + 2] : std::string();
        const std::string text = trimLeft(kept) + "\r\n" + trimLeft(first) + "\r\n" + trimLeft(second);
        host_.messageBox(product_.korean()
                             ? koreanAnsiFromUtf8("컴파일도중 에러가 발생했습니다.  ") + "\r\n\r\n" + text
                             : "Ladder compile Error \r\n\r\n" + text,
                         product_.Title + " COMPILE ERROR !", MessageIcon::Information);
        return 1;
    }
    return 0;
}

// Appends the data bytes of the Intel HEX records to image, starting at the incoming size and
// advancing size per byte. Record addresses enter only the checksum, so bytes land in file order.
// On failure the result is -1, and image and size may already hold part of the code.
int16_t LadderCompile::LoadLadderHex(std::span<uint8_t> image, int32_t& size) {
    const std::filesystem::path path = folder_ / kLadderHexFile;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        message("Ladder logic compile error! Invalid charactor found at Ladder logic.",
                "레더컴파일상의 오류입니다. 번역할 수 없는 문자가 포함되어 있습니다.\r\n\r\n출력파일(HEX)을 "
                "생성하지 못했습니다. ",
                "Ladder logic Error !");
        return -1;
    }
    std::vector<std::string> lines;
    if (!readLines(path.string(), lines)) {
        message("Assemble Code Error : " + platform::fromDiskName(path.string()),
                "컴파일 코드 hex 파일 오픈에러 입니다. " + path.string(), "ERROR !");
        return -1;
    }
    const auto formatError = [&] {
        host_.messageBox("Hex File Format Error !", "ERROR !", MessageIcon::Information);
        return int16_t{-1};
    };
    for (const std::string& line : lines) {
        if (line.empty() || line[0] != ':') {
            return formatError();
        }
        const auto n = hexByte(line, 1);
        if (!n) {
            return formatError();
        }
        // A record with a zero byte count ends the load successfully; its own checksum and any
        // later lines are not read.
        if (*n == 0) {
            return 0;
        }
        const auto high = hexByte(line, 3);
        const auto low = hexByte(line, 5);
        // Nine characters precede the data and two checksum digits follow it, so a two-byte record
        // needs at least 15 characters.
        if (!high || !low || line.size() < 9 + 2 * static_cast<std::size_t>(*n) + 2) {
            return formatError();
        }
        // The running sum covers count, both address bytes and data. For ":02000000AABB99" it is 2
        // + 170 + 187 = 359, or 103 modulo 256, and the final 99 hex (153) brings it to 256, which
        // is 0.
        int s = (*n + *high) % 256;
        s = (s + *low) % 256;
        for (int k = 0; k < *n; ++k) {
            const auto b = hexByte(line, 9 + 2 * static_cast<std::size_t>(k));
            if (!b) {
                return formatError();
            }
            s = (s + *b) % 256;
            // Tested before each store, with the negative case first because the cast would turn
            // it into a huge index.
            if (size < 0 || static_cast<std::size_t>(size) >= image.size()) {
                message("Ladder code does not fit in the program memory !",
                        "레더 코드가 프로그램 메모리에 들어가지 않습니다.", "ERROR !");
                return -1;
            }
            image[static_cast<std::size_t>(size)] = static_cast<uint8_t>(*b);
            size += 1;
        }
        const auto c = hexByte(line, 9 + 2 * static_cast<std::size_t>(*n));
        if (!c || (s + *c) % 256 != 0) {
            host_.messageBox("Hex File Format Error ! Check Sum Error !", product_.Title + " Error !",
                             MessageIcon::Information);
            return -1;
        }
    }
    // Without its end record the file may have been cut short: its code is not taken.
    return formatError();
}

// Fills the Mnemonic view with the file's bytes. A missing file empties the view silently, while
// one that cannot be opened also brings a message.
void LadderCompile::ShowListingText(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        host_.setMnemonicText("");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        host_.setMnemonicText("");
        host_.messageBox("Open Error: Pass1 File", product_.Title + " Error !", MessageIcon::Information);
        return;
    }
    host_.setMnemonicText(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// Overwrites an existing regular file with one blank line; a missing file is not created.
void LadderCompile::BlankBuildFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return;
    }
    platform::writeFileAtomic(path, " \r\n");
}

} // namespace kq::ladder
