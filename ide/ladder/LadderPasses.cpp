// The three passes of the ladder compiler and the instruction-list files they write.
#include "ide/ladder/LadderCompile.h"

#include "ide/ladder/LadderText.h"

#include <algorithm>

namespace kq::ladder {

namespace {
// Translates the ladder grid into an instruction list in passes that are joined by files. pass1
// traces the rungs and writes the list, pass2 reads that list back and checks it line by line, and
// pass3 copies it without the position notes. TranslateLadder first clears the state that the
// passes share and stops at the first one that returns -1. CellColumn and CellRow tell which cell
// the work is at; pass2 restores them from the note in a line before checking it.
const char* const kCrLf = "\r\n";
const char* const kBannerEnglish =
    "'This document was automatically generated from Ladder Logic.  It is read-only and cannot be edited.";
const char* const kBannerKorean = "'레더로직을 번역한 결과입니다. 이 문서는 수정하실 수 없습니다.";
} // namespace

// In column mode 1 an odd column moves to the even one on its left, so 7 becomes 6; other modes
// leave it alone.
void LadderCompile::roundColumnForLayout() {
    if (view_.ColumnMode == 1) {
        CellColumn -= CellColumn % 2;
    }
}

int16_t LadderCompile::TranslateLadder() {
    RungFirstLine = 0;
    // The clamp keeps the loops below inside the grid's rows whatever EndRow holds.
    const int endRow = std::clamp<int>(view_.EndRow, 0, kLastProgramRow);
    for (int r = 0; r <= endRow; ++r) {
        // Column 16 holds the right node of column 15; a stale number there would join nets.
        for (int c = 0; c < kGridColumns; ++c) {
            grid_.at(r, c).Net = 0;
        }
        // fillWatchComments sets Area again only for texts it understands, so an area left from an
        // earlier run would otherwise survive.
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            grid_.at(r, c).Area = 0;
        }
    }
    std::fill(tracedFlag_.begin(), tracedFlag_.end(), 0);
    std::fill(queuedFlag_.begin(), queuedFlag_.end(), 0);
    usage_.clear();
    McsLevel = -1;
    BranchTop = 0;
    openBranches_ = 0;
    std::fill(std::begin(branchStack_), std::end(branchStack_), 0);

    // A text that reached the grid some other way must still not split a line of the list.
    for (int r = 0; r <= endRow; ++r) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            if (!isValidCellText(grid_.at(r, c).Text)) {
                return fail(c, r, kCellLineBreakEnglish, kCellLineBreakKorean);
            }
        }
    }
    // The order matters: pass2 reads the file pass1 has just written, and the short circuit keeps
    // it from reading a list that was cut off by a failure.
    if (pass1() == -1 || pass2() == -1) {
        return -1;
    }
    fillWatchComments();
    return pass3();
}

int16_t LadderCompile::pass1() {
    const std::filesystem::path path = inFolder(kKlout1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        host_.messageBox("File Open Error (KLOUT1.$$$) !!!", product_.Title + " Error !",
                         MessageIcon::Information);
        return -1;
    }
    // The banner starts with an apostrophe, the mark by which pass2 skips comment lines.
    out << (product_.korean() ? koreanAnsiFromUtf8(kBannerKorean) : std::string(kBannerEnglish)) << kCrLf;
    // Starts above 0, the value TranslateLadder has just given to the cells' Net.
    NetCounter = 1;
    // The loop has no step of its own: r moves on from RungEndRow. If a rung starts at row 3 and
    // RungEndRow is 5 after it, the next one starts at row 6. The END row itself is not traced.
    for (int r = 0; r <= view_.EndRow - 1;) {
        RungEndRow = r;
        CellRow = r;
        if (TraceRung() == -1) {
            roundColumnForLayout();
            return -1;
        }
        // Looks through the rung's rows after the trace, before its text is emitted, so a rung
        // with a cell outside the traced circuit adds nothing to the list.
        if (FindUntracedCell(r, RungEndRow) == -1) {
            failHere("It's wrong position.", "분석할 수 없는 위치에 회로가 있습니다.");
            roundColumnForLayout();
            return -1;
        }
        CellRow = RungEndRow;
        RungText.clear();
        if (EmitRung() == -1) {
            return -1;
        }
        // The rung's last line ends without its line end; it is written here.
        if (RungText.size() >= 2 && RungText.compare(RungText.size() - 2, 2, kCrLf) == 0) {
            RungText.resize(RungText.size() - 2);
        }
        out << RungText << kCrLf;
        r = RungEndRow + 1;
    }
    // Closes the list in place of the END row. With EndRow 0 the file holds just the banner and
    // this line.
    out << " RET " << kCrLf;
    return 0;
}

// Checks the list from the file, not from the grid, so the place of an error has to come from the
// note that a line carries.
int16_t LadderCompile::pass2() {
    std::vector<std::string> lines;
    if (!readLines(inFolder(kKlout1).string(), lines)) {
        host_.messageBox("Open Error at ladder pass 1", product_.Title + " Error !",
                         MessageIcon::Information);
        return -1;
    }
    klout2_.open(inFolder(kKlout2), std::ios::binary | std::ios::trunc);
    if (!klout2_) {
        host_.messageBox("File Open Error at ladder pass2 !!!", product_.Title + " Error !",
                         MessageIcon::Information);
        return -1;
    }
    XBitCount = 0;
    int16_t result = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // At most two comment lines follow each other.
        if (!lines[i].empty() && lines[i][0] == '\'') {
            // A list that ends in a comment is a normal end, and the result stays 0.
            if (++i >= lines.size()) {
                break;
            }
            if (!lines[i].empty() && lines[i][0] == '\'') {
                if (++i >= lines.size()) {
                    break;
                }
            }
        }
        if (lines[i].empty()) {
            continue;
        }
        InstructionLine = trimRight(lines[i]);
        ListReadPos = 0;
        // The note is "__Pos", one character, four hex digits of the column, one character, four
        // hex digits of the row. "__Pos 0003 000A" therefore gives column 3 and row 10.
        const std::size_t p = InstructionLine.find("__Pos");
        if (p == std::string::npos) {
            // Marks a line that has no place on the board; CellColumn keeps its last value.
            CellRow = -1;
        } else {
            CellColumn = static_cast<int16_t>(hexValue(InstructionLine.substr(p + 6, 4)).value_or(0));
            // substr throws when its start lies past the end, so the start is held at the line's
            // length. A note without a row then reads as row 0.
            CellRow = static_cast<int16_t>(
                hexValue(InstructionLine.substr(std::min(p + 11, InstructionLine.size()), 4)).value_or(0));
        }
        if (CheckInstructionLine() == -1) {
            // Leaves the loop instead of the method, so that klout2_ is still closed below.
            result = -1;
            break;
        }
    }
    klout2_.close();
    return result;
}

// Gives an address to cells whose text is two apostrophes and an operand. "''P17" is read as P and
// 17, which yields Address 2, Bit 1 and Area 6.
void LadderCompile::fillWatchComments() {
    for (int r = 0; r <= view_.EndRow - 1 && r <= kLastProgramRow; ++r) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            LadderCell& here = grid_.at(r, c);
            if (here.Text.size() < 4 || here.Text.compare(0, 2, "''") != 0) {
                continue;
            }
            std::string t = trimLeft(here.Text.substr(2));
            // The alias is resolved before the letter is looked at, so a cell may name its operand
            // by alias.
            if (auto target = aliases_.FindAlias(t)) {
                t = *target;
            }
            if (t.empty()) {
                continue;
            }
            const char letter = upperAnsi(t.substr(0, 1))[0];
            // Address is stored in 16 bits, so a number outside that range is refused: "''D40000"
            // leaves the cell as it was.
            auto number = [](std::string_view digits) -> std::optional<int16_t> {
                auto n = roundedNumber(digits);
                if (!n || *n < -32768 || *n > 32767) {
                    return std::nullopt;
                }
                return static_cast<int16_t>(*n);
            };
            const auto n = number(std::string_view(t).substr(1));
            if (!n) {
                continue;
            }
            // Splits a relay number into groups of eight: M20 gives Address 2 and Bit 4.
            auto bitRelay = [&](int16_t area) {
                here.Address = static_cast<int16_t>(*n / 8);
                here.Bit = static_cast<int16_t>(*n % 8);
                here.Area = area;
            };
            // Word operands have no bit part, and Bit is left untouched.
            auto word = [&](int16_t area, int16_t address) {
                here.Address = address;
                here.Area = area;
            };
            switch (letter) {
            case 'P':
                bitRelay(6);
                break;
            case 'M':
                bitRelay(7);
                break;
            case 'F':
                bitRelay(8);
                break;
            case 'K':
                bitRelay(12);
                break;
            case 'C':
                word(13, *n);
                break;
            case 'T':
                word(14, *n);
                break;
            case 'D':
                word(15, *n);
                break;
            case 'A':
                word(19, *n);
                break;
            case 'B':
                word(20, *n);
                break;
            case 'Y':
                word(21, *n);
                break;
            // Two-letter operands need their number read again from the third character. For
            // "WP12" the first reading started at the second letter and gave 0; this one gives
            // Address 12 with Area 22.
            case 'W': {
                if (t.size() < 2) {
                    break;
                }
                const char second = upperAnsi(t.substr(1, 1))[0];
                const auto address = number(std::string_view(t).substr(2));
                if (!address) {
                    break;
                }
                if (second == 'P') {
                    word(22, *address);
                } else if (second == 'M') {
                    word(23, *address);
                } else if (second == 'F') {
                    word(24, *address);
                } else if (second == 'K') {
                    word(25, *address);
                }
                break;
            }
            default:
                break;
            }
        }
    }
}

// Reads the list of pass1 a second time; the file of pass2 is not used here.
int16_t LadderCompile::pass3() {
    std::vector<std::string> lines;
    if (!readLines(inFolder(kKlout1).string(), lines)) {
        host_.messageBox("Open Error at ladder pass 1", product_.Title + " Error !",
                         MessageIcon::Information);
        return -1;
    }
    std::ofstream out(inFolder(kKlout3), std::ios::binary | std::ios::trunc);
    if (!out) {
        host_.messageBox("File Open Error at ladder pass2 !!!", product_.Title + " Error !",
                         MessageIcon::Information);
        return -1;
    }
    for (const std::string& line : lines) {
        // Cuts a line where its position note begins. Lines without one, such as the banner and
        // RET, are copied whole.
        const std::size_t p = line.find("; __Pos");
        out << (p == std::string::npos ? line : line.substr(0, p)) << kCrLf;
    }
    return 0;
}

} // namespace kq::ladder
