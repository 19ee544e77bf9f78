// The ladder board's undo: a ring of 20 whole-grid snapshots of what the user edits.
#pragma once

#include "ide/ladder/LadderGrid.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kq::ladder {

// Invariant: while not wrapped, slots 0 .. WriteIndex - 1 hold restorable snapshots (newest last);
// while wrapped, the slots from WriteIndex - 1 down to StopIndex (circularly). A full ring never
// gives back its oldest slot, so at most 19 snapshots are restored one after the other.
class UndoRing {
public:
    static constexpr int kSlots = 20;

    // Copies kind, text and link of rows 0..lastRow, columns 0..15, into the next slot. With
    // `emptyBelow` the rows below lastRow were empty when it was taken.
    void save(const LadderGrid& grid, int lastRow, bool emptyBelow = false);
    // Puts the latest snapshot back into the grid and steps back; false when the ring is empty.
    // Rows below the snapshot's last row are left as they are, or emptied when they were empty.
    bool undo(LadderGrid& grid);
    void clear();

    bool empty() const { return !Wrapped && WriteIndex == 0; }

    int16_t WriteIndex = 0;
    int16_t StopIndex = 0;
    bool Wrapped = false;

private:
    struct Cell {
        int16_t kind = Empty;
        int16_t link = 0;
        std::string text;
    };
    struct Slot {
        int lastRow = -1;
        bool emptyBelow = false;
        std::vector<Cell> cells; // (lastRow + 1) rows of 16 cells
    };
    void restore(const Slot& slot, LadderGrid& grid) const;

    std::array<Slot, kSlots> slots_;
};

} // namespace kq::ladder
