// Goto and Search, and the relay list of the input line.
#include "ide/ladder/LadderEditor.h"

#include "ide/ladder/EditorMessages.h"
#include "ide/ladder/LadderDraw.h"
#include "ide/ladder/LadderText.h"

#include <algorithm>
#include <limits>

namespace kq::ladder {

// Moves the cursor and view to a typed line number or to the next cell whose text holds a word,
// and builds the candidate text for list 0 of the input line. Search keeps its place in the view
// state between calls, through the cursor row, a resume column and a restart flag set by a failed
// search. The list is one string of candidate and companion pairs, each part ended by a bar, drawn
// from the alias table, the usage flags and the element counts.
GotoOutcome LadderEditor::gotoLine(const std::string& text) {
    const std::optional<int32_t> read = roundedNumber(text);
    // Text that roundedNumber can't read, or a value outside the 16-bit range, counts as 0 and
    // closes the box without moving anything.
    const int n =
        read && *read >= std::numeric_limits<int16_t>::min() && *read <= std::numeric_limits<int16_t>::max()
            ? *read
            : 0;
    if (n == 0)
        return GotoOutcome::Close;
    // A negative number is out of range like one past the end: the view's rows stay in the grid.
    if (n < 0 || n >= view_.ScrollMax || n > 5499)
        return GotoOutcome::StayOpen;
    // Typed numbers start at 1 and rows at 0, so 12 puts both the cursor and the top of the view
    // on row 11.
    view_.TopRow = static_cast<int16_t>(n - 1);
    moveCursor(n - 1, 0);
    setScrollValue(n - 1);
    redrawWithCursor();
    return GotoOutcome::Close;
}

void LadderEditor::search(const std::string& text) {
    if (text.empty())
        return;
    view_.LastSearchText = text;
    int row = view_.CursorRow, column = view_.SearchResumeColumn;
    if (view_.SearchRestart)
        row = column = 0;
    view_.SearchRestart = false;
    const std::string word = upperAnsi(text);
    for (int r = row; r <= kLastProgramRow; ++r) {
        // The resume column applies to the first row only. After a hit in column 3 it is 4, so
        // repeating the search goes on from the next cell.
        for (int c = r == row ? column : 0; c < kGridColumns; ++c) {
            const std::string& cellText = grid_.at(r, c).Text;
            if (upperAnsi(cellText).find(word) != std::string::npos) {
                view_.SearchResumeColumn = static_cast<int16_t>(c + 1);
                // Keeps the row above the hit in view, except for a hit in row 0.
                const int top = r == 0 ? 0 : r - 1;
                view_.TopRow = static_cast<int16_t>(top);
                moveCursor(r, c);
                if (top > view_.ScrollMax)
                    setScrollMax(top);
                setScrollValue(top);
                moveCursor(r, c);
                redrawWithCursor();
                return;
            }
            // Tested after the match, so a search for END can still hit this cell before the scan
            // stops.
            if (cellText == "END")
                goto notFound;
        }
    }
notFound:
    view_.SearchResumeColumn = 0;
    view_.SearchRestart = true;
    host_.messageBox(product_.korean()
                         ? koreanAnsiFromUtf8("문서의 끝까지 ") + text +
                               koreanAnsiFromUtf8("을 찾을 수 없습니다. ") + "\r\n\r\n" +
                               koreanAnsiFromUtf8("다음 검색부터는 문서의 맨처음부터 검색을 시작합니다.")
                         : "Not Found [" + text + "] ",
                     product_.Title + EditorMessages::kSearchTitle);
    host_.drawCursor();
}

std::string LadderEditor::RelayDropList() {
    LadderDraw::AddSystemAliases(aliases_);
    std::string items;
    const auto add = [&items](const std::string& candidate, const std::string& companion) {
        items += candidate + "|" + companion + "|";
    };
    const int count = std::min(aliases_.aliasCount(), aliases_.aliasCapacity());
    for (int i = 0; i < count; ++i)
        add(aliases_.aliasTarget(i), aliases_.aliasName(i));
    // Lists the pairs the other way round, so an alias can be picked by name as well as by target.
    // Names beginning with F_ appear only as companions.
    for (int i = 0; i < count; ++i) {
        const std::string name = aliases_.aliasName(i);
        if (name.compare(0, 2, "F_") != 0)
            add(name, aliases_.aliasTarget(i));
    }
    const auto used = [&](char letter, const auto& flags, int last) {
        for (int n = 0; n <= last; ++n) {
            const std::string relay = letter + std::to_string(n);
            if (flags[static_cast<std::size_t>(n)] == -1 && !aliases_.FindAliasTarget(relay))
                add(relay, "used");
        }
    };
    used('P', usage_.P, 127);
    used('K', usage_.K, 1023);
    used('M', usage_.M, 8191);
    used('T', usage_.T, 255);
    used('C', usage_.C, 255);
    used('D', usage_.D, 1023);
    const ElementCounts counts = host_.elementCounts();
    add("M" + std::to_string(counts.MCount - 1), "EndOf_M");
    add("D" + std::to_string(counts.DCount - 1), "EndOf_D");
    add("C" + std::to_string(counts.CCount - 1), "EndOf_C");
    add("T" + std::to_string(counts.TCount - 1), "EndOf_T");
    return items;
}

void LadderEditor::FillRelayDropList() {
    host_.setDropList(0, 2, RelayDropList());
}

} // namespace kq::ladder
