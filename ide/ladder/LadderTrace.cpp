// Rung tracing: nets between cells, branches through vertical links, the rung's element list.
#include "ide/ladder/LadderCompile.h"

namespace kq::ladder {

namespace {
// Turns the cells of one rung into a list of elements joined by numbered nets. A cell's Net
// belongs to the node on its left side, so the net on its right is the Net of the next column.
// TraceRung starts at the left rail with net 1 and TraceNet walks right. At a downward link
// TraceBranchBack first collects the elements left of the joint in the rows below, then
// PropagateNetDown carries the net down and queues the cells right of it on workStack_.
// FindUntracedCell relies on the nets and flags this leaves behind.
const char* const kInvalidLocationK = "번역할 수 없는 곳에 심볼이 있습니다.";
const char* const kInvalidConnectionK = "번역할 수 없는 곳에 접속 있습니다.";
const char* const kMissingWireK = "연결된 부분을 찾을 수 없습니다.";
const char* const kMissingElementK = "연결선을 찾을 수 없습니다.";
const char* const kNetClashK = "네트끼리 충돌이 발생하였습니다. ";
const char* const kWrongConnectionK = "접속이 끊어져 있습니다.";

bool isOutputBox(int16_t kind) {
    return kind == Box || kind == CounterBox || kind == CounterResetLeg;
}
std::size_t flagIndex(int row, int column) {
    return static_cast<std::size_t>(row) * kGridColumns + static_cast<std::size_t>(column);
}
} // namespace

bool LadderCompile::traced(int row, int column) const {
    return tracedFlag_[flagIndex(row, column)] != 0;
}
void LadderCompile::setTraced(int row, int column) {
    tracedFlag_[flagIndex(row, column)] = -1;
}

int16_t LadderCompile::record(int row, int column, int inNet, int outNet) {
    if (RungElementList.size() >= kMaxRungElements) {
        return fail(column, row, "Too many symbols in one rung", "한 회로에 심볼이 너무 많습니다.");
    }
    const LadderCell& c = grid_.at(row, column);
    RungElement e;
    e.kind = c.Kind;
    e.text = c.Text;
    e.inNet = inNet;
    e.outNet = outNet;
    e.column = column;
    e.row = row;
    RungElementList.push_back(std::move(e));
    return 0;
}

// Hands out the next net number for the node left of (row, column).
int16_t LadderCompile::newNet(int row, int column) {
    // The test comes before the increment, so kMaxNet itself can still be handed out.
    if (NetCounter >= kMaxNet) {
        return failHere("Overflow Net size", "허용가능한 네트수를 넘었습니다.");
    }
    NetCounter += 1;
    cell(row, column).Net = static_cast<int16_t>(NetCounter);
    return 0;
}

// Traces the rung whose first row is CellRow. The list and the stack are cleared here, but the
// traced and queued flags, the nets and NetCounter are not: a flag left from an earlier trace of
// the same cells would make their elements be passed over unrecorded.
int16_t LadderCompile::TraceRung() {
    const int r = CellRow;
    RungElementList.clear();
    workStack_.clear();
    CellColumn = 0;
    // With column 0 empty, a symbol or link further right would have no path from the left rail. A
    // wholly empty row is accepted and leaves the element list empty.
    if (grid_.at(r, 0).Kind == Empty) {
        for (int c = 1; c <= kLastProgramColumn; ++c) {
            if (grid_.at(r, c).Kind != Empty) {
                return fail(c, r, "Invalid location", kInvalidLocationK);
            }
            if (grid_.at(r, c).Link == 1) {
                return fail(c + 1, r, "Invalid connection", kInvalidConnectionK);
            }
        }
        return 0;
    }
    cell(r, 0).Net = 1;
    if (TraceNet(0, r) == -1) {
        return -1;
    }
    // TraceNet returns without draining when it runs into an empty cell, so branches it queued can
    // still be waiting here.
    while (!workStack_.empty()) {
        auto [c, row] = workStack_.back();
        workStack_.pop_back();
        if (TraceNet(c, row) == -1) {
            return -1;
        }
    }
    return 0;
}

int16_t LadderCompile::TraceNet(int c, int r) {
    // Entries below this depth belong to the callers. Draining down to it finishes the branches
    // that split off in this walk before an outer walk takes up its own.
    const std::size_t depth = workStack_.size();
    auto drain = [&]() -> int16_t {
        while (workStack_.size() > depth) {
            auto [col, row] = workStack_.back();
            workStack_.pop_back();
            if (TraceNet(col, row) == -1) {
                return -1;
            }
        }
        return 0;
    };
    for (int i = c;; ++i) {
        if (i > kLastProgramColumn) {
            return drain();
        }
        const LadderCell& here = grid_.at(r, i);
        const int16_t kind = here.Kind;
        if (kind == Empty) {
            const LadderCell& left = grid_.peek(r, i - 1);
            // An empty cell is a proper end when the line turned down just before it, when a link
            // from the row above joins there, after a coil or box, or below a counter box.
            // Elsewhere the line is broken.
            bool ends = left.Link == 1 || (r > 0 && grid_.peek(r - 1, i - 1).Link == 1) ||
                        left.Kind == Coil || left.Kind == Box ||
                        (r > 0 && grid_.peek(r - 1, i).Kind == CounterBox);
            if (ends) {
                return 0;
            }
            return fail(i, r, "Missing connection", kMissingWireK);
        }
        if (kind == Wire) {
            // A wire has the same net on both sides, so it hands its net on instead of taking a
            // new number.
            if (nodeNet(r, i + 1) == 0) {
                cell(r, i + 1).Net = here.Net;
                if (here.Net == 0) {
                    return fail(i, r, "Missing connection", kMissingWireK);
                }
            }
        } else if (!traced(r, i)) {
            // Marking on the first visit keeps an element from being listed twice when branches
            // meet again. The walk still goes on to the right of a marked element.
            setTraced(r, i);
            const int inNet = here.Net;
            if (kind == Coil) {
                if (record(r, i, inNet, 0) == -1) {
                    return -1;
                }
                if (inNet == 0) {
                    return fail(i, r, "Missing Connection", kMissingElementK);
                }
                return drain();
            }
            if (inNet == 0) {
                return fail(i, r, "Missing Connection", kMissingElementK);
            }
            if (nodeNet(r, i + 1) == 0 && newNet(r, i + 1) == -1) {
                CellColumn = i;
                CellRow = r;
                return -1;
            }
            if (record(r, i, inNet, nodeNet(r, i + 1)) == -1) {
                return -1;
            }
            if (isOutputBox(kind)) {
                // A box ends the walk; the number handed to its right node goes back.
                RungElementList.back().outNet = 0;
                cell(r, i + 1).Net = 0;
                NetCounter -= 1;
                return drain();
            }
        }
        if (here.Link == 1) {
            // The order matters: the parallel elements left of the joint must be listed before
            // anything that follows it. Contacts at (0,0) and (1,0) with a link on the first, and
            // 2 as the next net, give 1 to 2 for the upper contact and then 1 to 2 for the lower
            // one.
            if (TraceBranchBack(i, r + 1, r) == -1 || PropagateNetDown(i, r + 1) == -1) {
                return -1;
            }
        }
    }
}

// Follows the branch that joins the right side of column a in row d, one row below row u. Nets go
// leftwards through the wires next to the joint, then the elements are recorded from left to
// right.
int16_t LadderCompile::TraceBranchBack(int a, int d, int u) {
    if (d > kLastProgramRow + 1) {
        return 0;
    }
    if (d > RungEndRow) {
        RungEndRow = d;
    }
    // Column 0 of the branch row lies on the left rail as well.
    cell(d, 0).Net = 1;
    const int upperNet = nodeNet(u, a + 1);
    if (nodeNet(d, a + 1) != 0) {
        // The same net on both rows means this joint was already handled; a different one would
        // tie two nets together.
        if (nodeNet(d, a + 1) == upperNet) {
            return 0;
        }
        return fail(a + 1, d, "invalid connection", kNetClashK);
    }
    cell(d, a + 1).Net = static_cast<int16_t>(upperNet);

    for (int i = a; i >= 0 && grid_.at(d, i).Kind == Wire; --i) {
        // A row of plain wires back to the rail ends here as a clash: with net 2 at the joint, the
        // 2 carried left meets the rail's 1.
        if (nodeNet(d, i) == 0) {
            cell(d, i).Net = static_cast<int16_t>(nodeNet(d, i + 1));
        } else if (nodeNet(d, i) != nodeNet(d, i + 1)) {
            return fail(i, d, "invalid connection", kNetClashK);
        }
    }

    int s = 0;
    // The branch begins after the nearest empty cell to the left, or at column 0 when there is
    // none.
    for (int i = a; i >= 0; --i) {
        if (grid_.at(d, i).Kind == Empty) {
            s = i;
            break;
        }
    }

    // The link leads down to a row with nothing on either side of the joint and does not go on
    // further down.
    if (grid_.at(d, a).Kind == Empty && grid_.peek(d, a + 1).Kind == Empty && grid_.at(d, a).Link != 1) {
        return fail(a, d, "Wrong connection", kWrongConnectionK);
    }

    for (int i = s; i <= a; ++i) {
        const LadderCell& here = grid_.at(d, i);
        // The empty cell the branch starts from is no element: recording it would leave an
        // element without an instruction in front of every output branch.
        if (here.Kind == Wire) {
            if (nodeNet(d, i + 1) == 0) {
                if (nodeNet(d, i) == 0) {
                    return fail(i, d, "Missing connection", kMissingWireK);
                }
                cell(d, i + 1).Net = static_cast<int16_t>(nodeNet(d, i));
            }
        } else if (here.Kind != Empty && !traced(d, i)) {
            setTraced(d, i);
            const int inNet = nodeNet(d, i);
            if (inNet == 0) {
                return fail(i, d, "Missing Connection", kMissingElementK);
            }
            if (nodeNet(d, i + 1) == 0) {
                if (newNet(d, i + 1) == -1) {
                    CellColumn = i;
                    CellRow = d;
                    return -1;
                }
            } else if (nodeNet(d, i + 1) == inNet) {
                // Equal nets on both sides would mean the element is bridged by a wire.
                return fail(i + 1, d, "invalid connection", kNetClashK);
            }
            if (record(d, i, inNet, nodeNet(d, i + 1)) == -1) {
                return -1;
            }
        }
        // Deeper rows are traced as soon as their joint is passed, so their elements come before
        // the rest of this row.
        if (here.Link == 1 && TraceBranchBack(i, d + 1, d) == -1) {
            return -1;
        }
    }
    return 0;
}

// Gives the rows of a vertical line the net of its top, from d0 down to the first cell without a
// link. With links in rows 0 and 1 and d0 = 1, d stops at 2, and rows 2 and 1 are pushed in that
// order.
int16_t LadderCompile::PropagateNetDown(int a, int d0) {
    int d = d0;
    for (;; ++d) {
        if (d > kLastProgramRow + 1) {
            d = kLastProgramRow + 1;
            break;
        }
        const int above = nodeNet(d - 1, a + 1);
        if (nodeNet(d, a + 1) == 0) {
            cell(d, a + 1).Net = static_cast<int16_t>(above);
        } else if (nodeNet(d, a + 1) != above) {
            return fail(a + 1, d, "invalid connection", kNetClashK);
        }
        if (grid_.at(d, a).Link != 1) {
            break;
        }
    }
    if (d > RungEndRow) {
        RungEndRow = d;
    }
    // Bottom-up, so that the topmost branch is traced first.
    for (int row = d; row >= d0; --row) {
        // The queued flag keeps a cell from being pushed again when another walk reaches the same
        // vertical line.
        if (grid_.peek(row, a + 1).Kind != Empty && queuedFlag_[flagIndex(row, a + 1)] == 0) {
            if (workStack_.size() >= kMaxQueuedCells) {
                return fail(a + 1, row, "Too many branches in one rung", "한 회로에 분기가 너무 많습니다.");
            }
            queuedFlag_[flagIndex(row, a + 1)] = -1;
            workStack_.emplace_back(a + 1, row);
        }
    }
    return 0;
}

// Stores the first leftover cell of rows r1 to r2 in CellColumn and CellRow and returns -1,
// without a message of its own. An empty element list counts as nothing to check.
int16_t LadderCompile::FindUntracedCell(int r1, int r2) {
    if (RungElementList.empty()) {
        return 0;
    }
    for (int r = r1; r <= r2 && r <= kLastProgramRow; ++r) {
        for (int c = 0; c <= kLastProgramColumn; ++c) {
            const LadderCell& here = grid_.at(r, c);
            const int16_t k = here.Kind;
            bool element = k == NoContact || k == NcContact || k == Coil || k == Box || k == CounterBox ||
                           k == CounterResetLeg || k == Not || k == Dfn || k == Df;
            // Leftover means a filled cell without a net, an element never marked as traced, or a
            // link whose right node has no net.
            if ((k != Empty && here.Net == 0) || (element && !traced(r, c)) ||
                (here.Link == 1 && nodeNet(r, c + 1) == 0)) {
                CellColumn = c;
                CellRow = r;
                return -1;
            }
        }
    }
    return 0;
}

} // namespace kq::ladder
