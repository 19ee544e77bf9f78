// The ladder compiler's entry, its error report on the board and the whole-grid routines.
#include "ide/ladder/LadderCompile.h"

#include "ide/ladder/LadderDraw.h"
#include "ide/ladder/LadderText.h"

#include <array>
#include <string_view>
#include <utility>

namespace kq::ladder {

namespace {

// X bits per model: edge contacts and the save buffers of TMON and TAMON draw from them.
// Every model the compiler accepts has its entry; QM705A is the QM705 with another stored name.
struct XBitEntry {
    std::string_view model;
    int16_t limit;
};
constexpr std::array<XBitEntry, 16> kXBitLimits{{
    {"QM510", 255},
    {"QM520", 255},
    {"QM620", 255},
    {"QM680", 255},
    {"QM700", 255},
    {"QRB864", 255},
    {"QV2820", 255},
    {"QM580", 255},
    {"QM590", 2047},
    {"QM705", 2047},
    {"QV2700", 2047},
    {"QXP41A", 2047},
    {"QXP43A", 4095},
    {"QXPGXX", 4095},
    {"QXP42A", 4095},
    {"QM705A", 2047},
}};

} // namespace

LadderCompile::LadderCompile(LadderGrid& grid, LadderViewState& view, RelayUsageTable& usage,
                             const LadderTarget& target, AliasTableAccess& aliases, LadderHost& host,
                             const ProductTexts& product, std::filesystem::path programFolder)
    : grid_(grid), view_(view), usage_(usage), target_(target), aliases_(aliases), host_(host),
      product_(product), folder_(std::move(programFolder)), tracedFlag_(kGridRows * kGridColumns),
      queuedFlag_(kGridRows * kGridColumns) {}

int16_t LadderCompile::fail(int column, int row, const std::string& english, const std::string& korean) {
    CellColumn = column;
    CellRow = row;
    return failHere(english, korean);
}

int16_t LadderCompile::failHere(const std::string& english, const std::string& korean,
                                const std::string& quoted) {
    LadderErrorEnglish = english + quoted;
    LadderErrorKorean = koreanAnsiFromUtf8(korean) + quoted;
    return -1;
}

void LadderCompile::message(const std::string& english, const std::string& korean, const std::string& title) {
    host_.messageBox(product_.pick(english, korean), title, MessageIcon::Information);
}

void LadderCompile::showErrorCell(int column, int row) {
    host_.selectLadderTab();
    const int top = row < 3 ? 0 : row - 2;
    view_.TopRow = static_cast<int16_t>(top);
    placeCursor(view_, row, column);
    host_.setScrollValue(top);
    const int x = (column + 1) * view_.CellWidth;
    const int y = (view_.SymbolHeight + view_.Csai) * (row - top) + view_.SymbolHeight;
    host_.redrawLadder();
    host_.printErrorMark(x + 100, y + 200);
}

void LadderCompile::CompileLadder() {
    // The BASIC compile leaves only the user's aliases in the table, and a build runs the ladder
    // right after it: the system aliases the editor offers must mean the same here as on the board.
    LadderDraw::AddSystemAliases(aliases_);
    LadderCompileFailed = 0;
    if (FindLadderEnd() == -1) {
        host_.messageBox(product_.pick("END Command Not Found !", "END 명령을 찾을 수 없습니다."),
                         "LADDER Compile Error !", MessageIcon::Information);
        LadderCompileFailed = 1;
        return;
    }
    // A model outside the table gets no X bits rather than the previous compile's count.
    XBitLimit = 0;
    for (const XBitEntry& entry : kXBitLimits) {
        if (target_.ModelName == entry.model) {
            XBitLimit = entry.limit;
            break;
        }
    }
    if (TranslateLadder() != -1) {
        return;
    }
    // A line the compiler wrote itself has no cell; such an error is reported without a place, never
    // with one outside the grid.
    const bool placed =
        CellRow >= 0 && CellRow <= kLastProgramRow && CellColumn >= 0 && CellColumn <= kLastProgramColumn;
    if (placed) {
        showErrorCell(CellColumn, CellRow);
    }
    LadderCompileFailed = 1;
    if (product_.korean()) {
        host_.messageBox(koreanAnsiFromUtf8("레더 컴파일 에러 : ") + LadderErrorKorean + "\r\n\r\n",
                         "LADDER Compile Error !", MessageIcon::Information);
    } else {
        host_.messageBox("Ladder Compile Error : " + LadderErrorEnglish +
                             (placed ? " At " + strNumber(CellColumn) + "," + strNumber(CellRow) : ""),
                         "LADDER Compile Error !", MessageIcon::Information);
    }
    host_.drawCursor();
}

int16_t LadderCompile::FindLadderEnd() {
    const LadderEnd end = searchLadderEnd(grid_);
    if (!end.anyElement) {
        view_.EndRow = 1;
        return 0;
    }
    if (end.endRow < 0)
        return -1;
    view_.EndRow = static_cast<int16_t>(end.endRow);
    host_.setScrollMax(end.endRow);
    return 0;
}

int16_t LadderCompile::IsCompactLayout() const {
    for (int r = 0; r <= kLastProgramRow; ++r) {
        for (int c = 1; c <= kLastProgramColumn; c += 2) {
            int16_t kind = grid_.at(r, c).Kind;
            if (kind != Empty && kind != Wire) {
                return 0;
            }
        }
    }
    return 1;
}

void LadderCompile::UpdateColumnMode() {
    view_.ColumnMode = static_cast<uint8_t>(IsCompactLayout());
}

void LadderCompile::ClearLadderGrid() {
    for (int r = 0; r <= kLastProgramRow; ++r) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            LadderCell& cell = grid_.at(r, c);
            cell.Kind = Empty;
            cell.Text.clear();
            cell.Link = 0;
            cell.Address = 0;
            cell.Area = 0;
            cell.Net = 0;
            BlockBufferCell& copy = view_.blockBuffer[static_cast<std::size_t>(r) * kGridColumns + c];
            copy.Kind = Empty;
            copy.Text.clear();
            copy.Link = 0;
        }
    }
}

} // namespace kq::ladder
