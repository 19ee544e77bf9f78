// Saving and restoring the snapshots of the undo ring.
#include "ide/ladder/UndoRing.h"

#include <algorithm>

namespace kq::ladder {

namespace {
// Keeps copies of the board's cells in a fixed ring of slots and puts them back in reverse order.
// save fills the slot at WriteIndex and moves on; undo steps back and restores. Once the ring has
// wrapped, StopIndex marks where undo must end. Nets are not part of a snapshot.
constexpr int kColumns = kLastProgramColumn + 1;
}

void UndoRing::save(const LadderGrid& grid, int lastRow, bool emptyBelow) {
    lastRow = std::clamp(lastRow, 0, kLastProgramRow);
    Slot& slot = slots_[static_cast<std::size_t>(WriteIndex)];
    slot.lastRow = lastRow;
    slot.emptyBelow = emptyBelow;
    slot.cells.resize(static_cast<std::size_t>(lastRow + 1) * kColumns);
    std::size_t i = 0;
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c < kColumns; ++c, ++i) {
            const LadderCell& cell = grid.at(r, c);
            slot.cells[i] = {cell.Kind, cell.Link, cell.Text};
        }
    }
    ++WriteIndex;
    // In a full ring the stop moves along with the writing: after 20 saves the indices are 0 and
    // 1, after 21 they are 1 and 2.
    if (Wrapped && ++StopIndex == kSlots)
        StopIndex = 0;
    if (WriteIndex == kSlots) {
        WriteIndex = 0;
        StopIndex = 1;
        Wrapped = true;
    }
}

bool UndoRing::undo(LadderGrid& grid) {
    if (!Wrapped) {
        if (WriteIndex == 0)
            return false;
        --WriteIndex;
        restore(slots_[static_cast<std::size_t>(WriteIndex)], grid);
        return true;
    }
    if (--WriteIndex < 0)
        WriteIndex = kSlots - 1;
    restore(slots_[static_cast<std::size_t>(WriteIndex)], grid);
    // Starting from 0 and 1, the nineteenth undo reaches slot 1 and empties the ring.
    if (WriteIndex == StopIndex)
        clear();
    return true;
}

// Resetting the indices is enough; the slots keep their old cells until they are overwritten.
void UndoRing::clear() {
    WriteIndex = 0;
    StopIndex = 0;
    Wrapped = false;
}

void UndoRing::restore(const Slot& slot, LadderGrid& grid) const {
    std::size_t i = 0;
    for (int r = 0; r <= slot.lastRow; ++r) {
        for (int c = 0; c < kColumns; ++c, ++i) {
            LadderCell& cell = grid.at(r, c);
            cell.Kind = slot.cells[i].kind;
            cell.Link = slot.cells[i].link;
            cell.Text = slot.cells[i].text;
        }
    }
    // Without emptyBelow the loop starts past the last program row and so does nothing.
    for (int r = slot.emptyBelow ? slot.lastRow + 1 : kGridRows; r <= kLastProgramRow; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            LadderCell& cell = grid.at(r, c);
            cell.Kind = Empty;
            cell.Link = 0;
            cell.Text.clear();
        }
    }
}

} // namespace kq::ladder
