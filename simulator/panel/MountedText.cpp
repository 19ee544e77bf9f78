// The stack of mounted texts at the front of the receive ring.
#include "simulator/panel/MountedText.h"

namespace kq {

void MountedText::Push(std::size_t bytes, int depth) {
    if (bytes != 0)
        pieces_.push_back({bytes, depth});
}

void MountedText::TakeFront() {
    if (pieces_.empty()) {
        parsingDepth_ = 0;
        return;
    }
    Piece& front = pieces_.back();
    parsingDepth_ = front.depth;
    if (--front.remaining == 0)
        pieces_.pop_back();
}

void MountedText::CheckAgainst(std::size_t ringCount) {
    std::size_t mounted = 0;
    for (const Piece& piece : pieces_)
        mounted += piece.remaining;
    if (mounted > ringCount)
        pieces_.clear();
}

} // namespace kq
