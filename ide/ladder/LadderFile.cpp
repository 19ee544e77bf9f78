// Reading, writing and importing ".kql" ladder files, and the device-model define file.
#include "ide/ladder/LadderFile.h"

#include "platform/Folders.h"
#include "platform/WholeFile.h"

#include "ide/ladder/LadderText.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kq::ladder {

namespace {

struct DeviceEntry {
    std::string_view model;
    int code;
};
// Codes are looked up by value, not by position, because they have gaps: 7 is followed by 10, and
// 11 by 20. Each model and each code occurs once, so the lookups in both directions agree.
constexpr std::array<DeviceEntry, 15> kDeviceCodes{{
    {"QM520", 0},
    {"QM580", 1},
    {"QM590", 2},
    {"QM700", 3},
    {"QM705", 4},
    {"QM620", 5},
    {"QM680", 6},
    {"QM510", 7},
    {"QV2700", 10},
    {"QV2820", 11},
    {"QXP41A", 20},
    {"QXP43A", 21},
    {"QXP42A", 22},
    {"QXPGXX", 23},
    {"QRB864", 24},
}};

// A byte cursor over a whole file; reads past the end fail instead of yielding zeros.
class ByteReader {
public:
    explicit ByteReader(std::string bytes) : bytes_(std::move(bytes)) {}
    bool byte(uint8_t& out) {
        // pos_ never passes bytes_.size(). The subtractions in text and skip rely on this, since
        // an unsigned difference would otherwise wrap to a huge number and let a read run past the
        // end.
        if (pos_ >= bytes_.size()) {
            return false;
        }
        out = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    // Takes all n bytes or none: on failure neither out nor the position changes.
    bool text(std::size_t n, std::string& out) {
        if (bytes_.size() - pos_ < n) {
            return false;
        }
        out.assign(bytes_, pos_, n);
        pos_ += n;
        return true;
    }
    bool skip(std::size_t n) {
        if (bytes_.size() - pos_ < n) {
            return false;
        }
        pos_ += n;
        return true;
    }

private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

bool slurp(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets only eof and fail, so bad() singles out a real read error.
    // An empty file succeeds with no bytes, and the callers then fail on their first byte.
    return !in.bad();
}

// One cell record into `cell`; false at a cut-off record.
bool readCell(ByteReader& in, LadderCell& cell) {
    uint8_t kind, link, lo, hi, bit, area, n;
    if (!in.byte(kind) || !in.byte(link) || !in.byte(lo) || !in.byte(hi) || !in.byte(bit) || !in.byte(area) ||
        !in.byte(n)) {
        return false;
    }
    cell.Kind = kind;
    cell.Link = link;
    // The low byte comes first: 0x34 then 0x12 gives 0x1234. The step through uint16_t brings
    // negative addresses back, so 0xFF 0xFF becomes -1.
    cell.Address = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    cell.Bit = bit;
    cell.Area = area;
    // The length counts bytes, a double-byte character twice; the text is kept as those bytes.
    if (n > 0 && !in.text(n, cell.Text)) {
        return false;
    }
    return true;
}

} // namespace

// The match is exact, including case, and an unlisted model gives nullopt. Code 0 is a real
// device, so callers must test the optional and not the number.
std::optional<int> deviceCodeForModel(std::string_view model) {
    for (const DeviceEntry& e : kDeviceCodes) {
        if (e.model == model) {
            return e.code;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> modelForDeviceCode(int code) {
    for (const DeviceEntry& e : kDeviceCodes) {
        if (e.code == code) {
            return e.model;
        }
    }
    return std::nullopt;
}

// Only references are kept, the product texts included, so everything passed in must outlive this
// object. Reads and imports change the caller's grid, view, target and options directly.
LadderFile::LadderFile(LadderGrid& grid, LadderViewState& view, LadderCompile& compile, LadderTarget& target,
                       LadderOptions& options, LadderHost& host, const ProductTexts& product)
    : grid_(grid), view_(view), compile_(compile), target_(target), options_(options), host_(host),
      product_(product) {}

// Nothing is put between the message and the file name, so the texts passed in bring their own
// separator.
void LadderFile::error(const std::string& english, const std::string& korean,
                       const std::filesystem::path& path) {
    host_.messageBox(product_.pick(english, korean) + platform::fromDiskName(path.string()),
                     product_.Title + " Error !", MessageIcon::Information);
}

// Reads straight into the shared grid, which is cleared before the file is even opened; a failed
// read therefore does not bring the previous ladder back. ImportLadderFile, by contrast, collects
// its rows aside first.
bool LadderFile::ReadLadderFile(const std::filesystem::path& path) {
    compile_.ClearLadderGrid();
    std::string bytes;
    if (!slurp(path, bytes)) {
        error("Ladder File Open Error :", "Ladder 파일 오픈 에러 :", path);
        return false;
    }
    ByteReader in(std::move(bytes));
    uint8_t b = 0;
    if (!in.byte(b)) {
        error("File Format Error :", "읽어들일 수 없는 형식의 파일입니다.", path);
        return false;
    }
    // A lone 'X' is what SaveProject writes for an empty ladder. It carries no device code or
    // options, so target_ and options_ keep the values they had.
    if (b == 'X') {
        return true;
    }
    const char magic[4] = {'V', 'R', 'L', 'D'};
    for (int i = 0; i < 4; ++i) {
        // The first letter is already in b from the 'X' test, so only the other three are read
        // here. A missing byte becomes 0, which matches no letter and ends in the format error.
        if (i > 0 && !in.byte(b)) {
            b = 0;
        }
        if (b != static_cast<uint8_t>(magic[i])) {
            error("File Format Error :", "읽어들일 수 없는 형식의 파일입니다.", path);
            return false;
        }
    }
    uint8_t version = 0;
    if (!in.byte(version) || version == '1') {
        error("This is old version File Format :", "이전포멧의 파일입니다. 읽어들 수 없습니다.", path);
        return false;
    }
    if (version < '2') {
        error("File Format Error :", "읽어들일 수 없는 형식의 파일입니다.", path);
        return false;
    }
    // Version '2' rows have 11 cells and later ones 16. For version '2', columns 11 to 15 are not
    // in the file and stay as the clearing left them.
    const int cellsPerRow = version == '2' ? 11 : 16;
    const auto damaged = [&] {
        error("File Format Error :", "파일 포멧에 이상이 발견되었습니다.", path);
        return false;
    };
    // ladderBytes fills these three bytes with "000", the tail of its "VRLD3000" header; their
    // values are not checked.
    if (!in.skip(3)) {
        return damaged();
    }
    // 5501 lies just past the program rows and stands for "no END found"; it is replaced as soon
    // as the END cell turns up.
    view_.EndRow = kLastProgramRow + 1;
    bool found = false;
    for (int r = 0; r <= kLastProgramRow && !found; ++r) {
        for (int c = 0; c < cellsPerRow; ++c) {
            LadderCell& cell = grid_.at(r, c);
            if (!readCell(in, cell)) {
                return damaged();
            }
            if (!isValidCellText(cell.Text)) {
                compile_.ClearLadderGrid();
                return lineBreak(c, r, path);
            }
            // The file holds no cells after END, not even the rest of its row, so reading must
            // stop in mid-row. With END at row 2, column 3, the very next byte is the device code,
            // and one more readCell would swallow the trailer.
            if (cell.Text == "END") {
                view_.EndRow = static_cast<int16_t>(r);
                found = true;
                break;
            }
        }
    }
    uint8_t code = 0;
    if (!in.byte(code)) {
        return damaged();
    }
    target_.DeviceCode = static_cast<int16_t>(code);
    if (auto model = modelForDeviceCode(code)) {
        target_.ModelName = std::string(*model);
    }
    // The RAM map is rebuilt only once the device code and model name from the file are in
    // target_.
    host_.rebuildRamMap();
    LadderOptions options{};
    if (!in.skip(3)) {
        return damaged();
    }
    // The bytes are gathered in a local copy, so a file cut off among them leaves options_ whole
    // instead of half replaced.
    for (uint8_t& o : options) {
        if (!in.byte(o)) {
            return damaged();
        }
    }
    options_ = options;
    uint8_t endMark = 1;
    // The closing zero byte written by ladderBytes shows that the trailer was read in step; b
    // starts as 1 so that only a byte really read can pass.
    if (!in.byte(endMark) || endMark != 0) {
        return damaged();
    }
    return true;
}

// Returns false on every call, so that a reader can report the cell and fail in one statement.
bool LadderFile::lineBreak(int column, int row, const std::filesystem::path& path) {
    const std::string place = cellPlace(column, row) + " : ";
    host_.messageBox((product_.korean() ? koreanAnsiFromUtf8(kCellLineBreakKorean) : kCellLineBreakEnglish) +
                         place + platform::fromDiskName(path.string()),
                     product_.Title + " Error !", MessageIcon::Information);
    return false;
}

// Walks the cells in file order up to END. END is tested before cellUsed because its own text
// would make the cell count as used. A cell with nothing but a link is enough to make the answer
// false.
bool LadderFile::emptyBeforeEnd() const {
    for (int r = 0; r <= view_.EndRow && r <= kLastProgramRow; ++r) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            const LadderCell& cell = grid_.at(r, c);
            if (cell.Text == "END") {
                return true;
            }
            if (cellUsed(cell)) {
                return false;
            }
        }
    }
    return true;
}

// Joins two searches: cells to the right of END in its own row, and used rows below it. With END
// in row 10, something to its right and rows 13 and 15 in use, the span is 10 to 15; with nothing
// to its right it is 13 to 15.
std::optional<RowSpan> LadderFile::rowsAfterEnd() const {
    const int endRow = view_.EndRow;
    std::optional<RowSpan> span;
    if (endRow >= 0 && endRow <= kLastProgramRow) {
        bool afterEnd = false;
        for (int c = 0; c <= kLastProgramColumn && !span; ++c) {
            const LadderCell& cell = grid_.at(endRow, c);
            if (afterEnd && cellUsed(cell)) {
                span = RowSpan{endRow, endRow};
            }
            // Updated after the test above, so the END cell does not count as something after
            // itself.
            afterEnd = afterEnd || cell.Text == "END";
        }
    }
    const int last = lastUsedRow(grid_);
    if (last > endRow) {
        int first = endRow + 1;
        // Needs no bound: row last is in use and lies below endRow, so the loop stops there at the
        // latest.
        while (rowEmpty(grid_, first)) {
            ++first;
        }
        span = RowSpan{span ? span->first : first, last};
    }
    return span;
}

// Builds the image that ReadLadderFile takes apart: an 8-byte header, the cell records up to END,
// then device code, three zeros, eight options and a closing zero. A ladder with END in its very
// first cell takes 8 + 10 + 1 + 3 + 8 + 1 = 31 bytes. Net is not stored. On failure problem says
// why, and no partial bytes are returned.
std::optional<std::string> LadderFile::ladderBytes(std::string& problem) const {
    std::string out = "VRLD3000";
    bool ended = false;
    for (int r = 0; r <= view_.EndRow && r <= kLastProgramRow && !ended; ++r) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            const LadderCell& cell = grid_.at(r, c);
            out += static_cast<char>(cell.Kind & 0xFF);
            out += static_cast<char>(cell.Link & 0xFF);
            out += static_cast<char>(cell.Address & 0xFF);
            out += static_cast<char>((cell.Address >> 8) & 0xFF);
            out += static_cast<char>(cell.Bit & 0xFF);
            out += static_cast<char>(cell.Area & 0xFF);
            // Nothing may follow this record but the trailer, since the reader takes the byte
            // after "END" as the device code.
            if (cell.Text == "END") {
                out += static_cast<char>(3);
                out += "END";
                ended = true;
                break;
            }
            const int32_t length = AnsiLength(cell.Text);
            if (length > static_cast<int32_t>(kMaxCellTextBytes)) {
                // The length byte cannot hold it: refuse rather than write a file that reads back wrong.
                problem = "Column " + std::to_string(c) + ", Row " + std::to_string(r) +
                          ": text longer than " + std::to_string(kMaxCellTextBytes) + " bytes";
                return std::nullopt;
            }
            out += static_cast<char>(length);
            out += cell.Text;
        }
    }
    // Reached without END when view_.EndRow lies above the real END row or the grid has none.
    // Without that cell a reader could not tell where the records stop.
    if (!ended) {
        problem = "END Command Not Found !";
        return std::nullopt;
    }
    out += static_cast<char>(target_.DeviceCode & 0xFF);
    out.append(3, '\0');
    for (uint8_t o : options_) {
        out += static_cast<char>(o);
    }
    out += '\0';
    return out;
}

// Does not go through error() because the reason from ladderBytes has to follow the file name on a
// line of its own.
std::optional<std::string> LadderFile::savedBytes(const std::filesystem::path& path) {
    std::string problem;
    auto bytes = ladderBytes(problem);
    if (!bytes) {
        host_.messageBox(product_.pick("File Save Error :", "파일 세이브도중 에러가 발생했습니다. ") +
                             platform::fromDiskName(path.string()) + "\r\n" + problem,
                         product_.Title + " Error !", MessageIcon::Information);
    }
    return bytes;
}

// Uses view_.EndRow as it stands and does not search for END; SaveProject does that search itself.
// The bytes are complete before the file is touched, so a ladder that cannot be stored leaves the
// old file alone.
bool LadderFile::WriteLadderFile(const std::filesystem::path& path) {
    const auto bytes = savedBytes(path);
    return bytes && save(path, *bytes);
}

void LadderFile::saveError(const std::filesystem::path& path) {
    error("File Save Error :", "파일 세이브도중 에러가 발생했습니다. ", path);
}

bool LadderFile::save(const std::filesystem::path& path, const std::string& bytes) {
    if (platform::writeFileAtomic(path, bytes)) {
        return true;
    }
    saveError(path);
    return false;
}

// Runs in a fixed order: find END, ask about rows left out, build the bytes, stage both files,
// commit both, sync the folders, then report the project saved. All checks that can refuse the
// ladder come before the first commit.
bool LadderFile::SaveProject(const std::filesystem::path& projectPath) {
    // The END row is found here for every caller (Save As included), so that a stale marker can
    // never cut the ladder short.
    if (compile_.FindLadderEnd() == -1) {
        host_.messageBox(product_.pick("END Command Not Found !", "END 명령을 찾을 수 없습니다."),
                         product_.Title + " Error !", MessageIcon::Information);
        return false;
    }
    // rowsAfterEnd depends on the END row just found. With no saveWithoutRows callback set, the
    // save goes on and leaves those rows out.
    if (const auto leftOut = rowsAfterEnd(); leftOut && saveWithoutRows && !saveWithoutRows(*leftOut)) {
        return false;
    }
    std::optional<std::string> bytes = "X";
    // The one-byte form is used only with END in row 1 and nothing in use before it. An END in row
    // 0 gets the full format even if the ladder is otherwise empty.
    if (view_.EndRow != 1 || !emptyBeforeEnd()) {
        bytes = savedBytes(projectPath);
        if (!bytes) {
            return false;
        }
    }
    std::string basic = projectPath.string();
    // Replaces a four-character ending such as ".kql": "pump.kql" with a FilePrefix of "kq" gives
    // "pump.kqb". The size test keeps the subtraction from wrapping on a shorter path.
    basic = basic.substr(0, basic.size() >= 4 ? basic.size() - 4 : 0) + "." + product_.FilePrefix + "b";
    // Both files are written in full before either replaces its old one, so that a failure or a kill
    // in between never leaves the ladder of one save beside the BASIC text of another.
    platform::StagedFile ladder, text;
    std::string reason;
    if (!ladder.stage(projectPath, *bytes, reason)) {
        saveError(projectPath);
        return false;
    }
    if (saveBasicText) {
        // Staged empty just to obtain the temporary file, which the callback then fills.
        if (!text.stage(basic, "", reason)) {
            saveError(basic);
            return false;
        }
        // No message here, because the callback has already reported its own failure.
        if (!saveBasicText(basic, text.temporary())) {
            return false;
        }
    }
    if (!ladder.commit(reason)) {
        saveError(projectPath);
        return false;
    }
    if (saveBasicText && !text.commit(reason)) {
        saveError(basic);
        return false;
    }
    // The second sync is needed only when the two files sit in different folders.
    if (!platform::syncFolder(ladder.folder(), reason) ||
        (saveBasicText && text.folder() != ladder.folder() && !platform::syncFolder(text.folder(), reason))) {
        saveError(projectPath);
        return false;
    }
    if (projectSaved) {
        projectSaved();
    }
    return true;
}

// Inserts the file's rows at the cursor row and shifts the rows from there down. The device code
// and options behind the imported END are not read, so the open project keeps its own.
bool LadderFile::ImportLadderFile(const std::filesystem::path& path, UndoRing& undo) {
    std::string bytes;
    if (!slurp(path, bytes)) {
        error("File Open Error :", "파일 오픈 에러 :", path);
        return false;
    }
    ByteReader in(std::move(bytes));
    uint8_t b = 0;
    // The one-byte 'X' file of an empty ladder also ends here, hence the second half of the
    // message.
    if (!in.byte(b) || b != 'V') {
        error("File Format Error or No Ladder file :",
              "읽어들일 수 없는 형식의 파일, 또는 레더내용이 없는 파일입니다.", path);
        return false;
    }
    if (!in.byte(b) || b != 'R') {
        error("File Format Error :", "읽어들일 수 없는 형식의 파일입니다.", path);
        return false;
    }
    uint8_t l = 0, d = 0;
    if (!in.byte(l) || !in.byte(d) || l != 'L' || d != 'D') {
        return false;
    }
    uint8_t version = 0;
    if (!in.byte(version) || version == '1') {
        error("This is old version File Format :", "이전포멧의 파일입니다. 읽어들 수 없습니다.", path);
        return false;
    }
    // Stricter than ReadLadderFile: a row is collected as 16 cells, which does not fit the 11-cell
    // rows of version '2'.
    if (version != '3') {
        error("File Format Version Unmatch Error :", "파일의 버젼이 틀립니다. 읽어들 수 없습니다.", path);
        return false;
    }
    // The whole ladder is read first: a damaged file, or one that would push rows holding a
    // program off the bottom of the grid, changes nothing.
    std::vector<std::array<LadderCell, kLastProgramColumn + 1>> rows;
    // A file too short for these three bytes starts out as both ended and damaged, so the loop is
    // skipped and the format error shown.
    bool ended = !in.skip(3);
    bool damaged = ended;
    while (!ended && rows.size() <= static_cast<std::size_t>(kLastProgramRow)) {
        rows.emplace_back();
        for (LadderCell& cell : rows.back()) {
            if (!readCell(in, cell)) {
                damaged = true;
                ended = true;
                break;
            }
            if (!isValidCellText(cell.Text)) {
                // The column is the cell's offset within its row, and the row is counted from the
                // start of the imported file, not from the cursor.
                return lineBreak(static_cast<int>(&cell - rows.back().data()),
                                 static_cast<int>(rows.size()) - 1, path);
            }
            if (cell.Text == "END") {
                rows.back() = {}; // the imported END row becomes an empty row
                ended = true;
                break;
            }
        }
    }
    if (damaged || !ended) {
        error("File Format Error :", "파일 포멧에 이상이 발견되었습니다.", path);
        return false;
    }
    const int start = view_.CursorRow;
    const int count = static_cast<int>(rows.size());
    const int lastUsed = lastUsedRow(grid_);
    // Rows in use are never pushed off the bottom of the grid.
    if (start < 0 || start + count - 1 > kLastProgramRow || lastUsed + count > kLastProgramRow) {
        error("Not enough room for the imported ladder :", "레더를 삽입할 공간이 부족합니다. :", path);
        return false;
    }
    // The import moves no row in use below lastUsed + count, and the rows below lastUsed are
    // empty: a snapshot of the rows in use whose undo empties the rest takes the import back whole.
    undo.save(grid_, lastUsed, true);
    // Goes from the bottom up so that each row is read before it is overwritten. With start 10 and
    // count 3 the last step copies row 10 to 13; going down instead would copy row 10 on into 13,
    // 16 and so forth.
    for (int r = kLastProgramRow; r >= start + count; --r) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            grid_.at(r, c) = grid_.at(r - count, c);
        }
    }
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            grid_.at(start + i, c) = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
        }
    }
    view_.EndRow = static_cast<int16_t>(start + count - 1);
    return true;
}

// Goes by the model name, not the stored code: "QM700" sets DeviceCode to 3 and writes "#define
// DEVICEMODEL 3". An unlisted name leaves DeviceCode unchanged.
void LadderFile::WriteDeviceModelFile(const std::filesystem::path& folder) {
    const auto code = deviceCodeForModel(target_.ModelName);
    if (!code) {
        // The old define must not stand for a model that has none.
        platform::writeFileAtomic(folder / kDeviceModelFile, "");
        host_.messageBox("Device Name Error !", "", MessageIcon::None);
        return;
    }
    target_.DeviceCode = static_cast<int16_t>(*code);
    platform::writeFileAtomic(folder / kDeviceModelFile,
                              "#define DEVICEMODEL " + std::to_string(*code) + "\r\n");
}

} // namespace kq::ladder
