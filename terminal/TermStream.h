// TermStream: reads the bytes a module sends to the terminal and applies them to a TermScreen:
// printable runs are written at the caret, screen codes edit the screen, GOXY takes its column
// and row from the following bytes, even when they arrive in a later read.
#pragma once

#include "terminal/TermScreen.h"

#include <cstddef>
#include <string>

namespace kq {

class TermStream {
public:
    // Text bytes are in the given ANSI code page (double-byte aware).
    TermStream(TermScreen& screen, int codePage);

    // One read's worth of bytes. Returns how many bells it held (the caller rings once for the
    // lot, so a stream of bells cannot stall the window).
    int feed(const unsigned char* bytes, std::size_t count);
    int feed(const std::string& bytes) {
        return feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }

    int locateState() const { return locateState_; }
    unsigned char previousByte() const { return prev_; }
    // Bytes held back: the first half of a double-byte character that ended a read.
    const std::string& heldBytes() const { return run_; }

    // The characters of ANSI text: a CR LF pair is one line break, a double-byte character one
    // character; bytes that do not convert become '?'.
    static std::u32string decode(int codePage, const std::string& ansi);

private:
    void control(unsigned char b, int& bells);
    void flush();
    TermScreen& screen_;
    int codePage_;
    std::string run_;
    int locateState_ = 0; // 2: the column comes next, 1: the row comes next
    int locateColumn_ = 0;
    unsigned char prev_ = 0;
};

} // namespace kq
