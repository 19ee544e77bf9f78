// MountedText: which bytes at the front of the receive ring were put there by a command file, a
// variable's text or a file event, and how deeply such texts were mounted inside one another.
#pragma once

#include <cstddef>
#include <vector>

namespace kq {

// Mounted text always goes in front of everything waiting, and only the drain takes bytes from the
// front, so the mounted pieces form a stack: the most recent one is read first. A piece keeps the
// depth at which it was mounted: one more than that of the text whose command mounted it, 1 when
// the mount came from received bytes or a touch. A file that mounts itself, directly or through
// others, is caught by its depth.
class MountedText {
public:
    // Deeper mounts are refused: a panel program nests its command files a few levels at most, and a
    // text that mounts itself twice runs two to the power of this depth times before it stops.
    static constexpr int kMaxDepth = 8;

    // The depth of a text mounted now.
    int NextDepth() const { return parsingDepth_ + 1; }
    void Push(std::size_t bytes, int depth);
    // One byte left the front of the ring to be parsed: the commands it ends run at its depth.
    void TakeFront();
    // What is parsed now did not come from mounted text.
    void ParsingUnmounted() { parsingDepth_ = 0; }
    // Puts the parsing depth back as it was when parsing ends, also when a command throws.
    class ParsingScope {
    public:
        explicit ParsingScope(MountedText& mounted) : mounted_(mounted), outer_(mounted.parsingDepth_) {}
        ~ParsingScope() { mounted_.parsingDepth_ = outer_; }
        ParsingScope(const ParsingScope&) = delete;
        ParsingScope& operator=(const ParsingScope&) = delete;

    private:
        MountedText& mounted_;
        int outer_;
    };
    // The ring was emptied: no mounted byte remains.
    void Forget() { pieces_.clear(); }
    // Bytes left the ring other than through the drain (the host cleared it): the pieces no longer
    // describe its front.
    void CheckAgainst(std::size_t ringCount);

private:
    struct Piece {
        std::size_t remaining;
        int depth;
    };
    std::vector<Piece> pieces_; // the front-most last
    int parsingDepth_ = 0;
};

} // namespace kq
