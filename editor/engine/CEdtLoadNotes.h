// What a load did that saving would not give back byte for byte.
#pragma once

namespace kq::edt {

// A file line longer than 2048 characters continues on the next line of the text and is saved as
// separate lines.
struct CEdtLoadNotes {
    int cutLines = 0;      // text lines that end where the loader cut a long line
    int firstCutLine = -1; // index of the first of them
    int nulBytes = 0;      // NUL bytes of the file; kept as cells and saved back as NUL bytes
    bool Changes() const { return cutLines > 0; }
};

} // namespace kq::edt
