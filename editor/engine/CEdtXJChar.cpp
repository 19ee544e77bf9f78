// Packing, widths and hit testing of one line.
#include "editor/engine/CEdtXJChar.h"

#include "editor/engine/CEdtDisplayStyle.h"

#include <algorithm>

namespace kq::edt {

// Copies parts of a line as raw cells or packed bytes, and converts between cell indexes and pixel
// positions. The part methods limit their range to the line, so a start outside it is harmless.
// The two pixel methods add up cell widths from the left in the same way and have to stay in step,
// or a click would land on another cell than the one drawn there.
std::string CEdtXJChar::CellsPart(int first, int count) const {
    const int n = GetCount();
    first = std::clamp(first, 0, n);
    const int last = count < 0 ? n : std::min(n, first + count);
    return m_cells.substr(static_cast<std::size_t>(first) * kCellBytes,
                          static_cast<std::size_t>(std::max(0, last - first)) * kCellBytes);
}

std::string CEdtXJChar::GUJCPressXJCharPart(int first, int count) const {
    const int n = GetCount();
    first = std::clamp(first, 0, n);
    // A negative count gives an empty text here, unlike in CellsPart, where it means up to the
    // end.
    const int last = std::min(n, first + std::max(0, count));
    std::string out;
    out.reserve(static_cast<std::size_t>(last - first) * 2);
    const char* p = m_cells.data();
    for (int i = first; i < last; ++i) {
        const char* c = p + static_cast<std::size_t>(i) * kCellBytes;
        if (c[0] != 0)
            out.push_back(c[0]);
        out.push_back(c[1]);
    }
    return out;
}

void CEdtXJChar::GUJCPressAndAppendToFile(std::string& file) const {
    file += GUJCPressXJCharWhole();
}

int CEdtXJChar::CalcFPWSum_(const CEdtDisplayStyle& style, int n) const {
    const int count = GetCount();
    if (n < 0 || n > count)
        n = count;
    int x = 0;
    // The running x goes into the width call, so a cell's width may depend on where it starts.
    for (int i = 0; i < n; ++i)
        x += style.GetCellWidth(CellAt(i), x);
    return x;
}

int CEdtXJChar::SBVRxToJCIndex_(const CEdtDisplayStyle& style, int x, int nearest, int* rest) const {
    if (x < 0)
        x = 0;
    if (rest)
        *rest = 0;
    int acc = 0;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const int full = style.GetCellWidth(CellAt(i), acc);
        // With nearest set, the right half of a cell counts for the next one. For cells 10 wide
        // and x = 7 the result is index 1 with rest -3; without it, index 0 with rest 7.
        const int w = nearest ? full / 2 : full;
        if (acc + w > x) {
            if (rest)
                *rest = x - acc;
            return i;
        }
        acc += full;
    }
    return count;
}

} // namespace kq::edt
