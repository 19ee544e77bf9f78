/*
 * Holds each line as a length and a list of spans sorted by start, and keeps that order by adding
 * spans through one helper that appends and joins. Painting recolours units inside a line and
 * leaves lengths alone, while Replace is what changes lengths and the number of lines. A text
 * change therefore has to be passed to Replace before its new units are painted, or the paint is
 * clipped to the old length. There is at least one line at all times, because Reset makes one and
 * Replace refuses an empty list of inserted pieces.
 */
#include "editor/richengine/FxColourLines.h"

#include <algorithm>
#include <iterator>

namespace kq::qnt {

void FxColourLines::Reset() {
    m_lines.assign(1, Line{});
}

// The spans are sorted, so the first one starting past the column ends the search. `colour` is
// untouched when the result is false.
bool FxColourLines::ColourAt(int line, int column, COLORREF& colour) const {
    if (line < 0 || line >= LineCount())
        return false;
    for (const FxColourSpan& span : LineSpans(line)) {
        if (column < span.start)
            return false;
        if (column < span.start + span.length) {
            colour = span.colour;
            return true;
        }
    }
    return false;
}

// Callers must add from left to right; neither order nor overlap is checked here.
void FxColourLines::AddSpan(Spans& out, FxColourSpan span) {
    if (span.length <= 0)
        return;
    if (!out.empty() && out.back().colour == span.colour && out.back().start + out.back().length == span.start) {
        out.back().length += span.length;
        return;
    }
    out.push_back(span);
}

// Each span is clipped to the range, then shifted: {3, length 5} copied from [5, 10) to 0 becomes
// {0, length 3}.
void FxColourLines::CopySpans(const Line& line, int from, int to, int at, Spans& out) {
    for (const FxColourSpan& span : line.spans) {
        const int start = std::max(span.start, from);
        const int end = std::min(span.start + span.length, to);
        if (end > start)
            AddSpan(out, {start - from + at, end - start, span.colour});
    }
}

void FxColourLines::Paint(int line, int from, int to, COLORREF colour) {
    if (line < 0 || line >= LineCount())
        return;
    Line& l = m_lines[static_cast<std::size_t>(line)];
    from = std::clamp(from, 0, l.length);
    to = std::clamp(to, from, l.length);
    if (to == from)
        return;
    if (l.spans.empty() || l.spans.back().start + l.spans.back().length <= from) {
        AddSpan(l.spans, {from, to - from, colour}); // a line coloured from left to right
        return;
    }
    // Painting [3, 6) inside one span of 10 units leaves pieces of 3, 3 and 4, hence room for two
    // more spans. The result is built apart because the old spans are still being read.
    Spans out;
    out.reserve(l.spans.size() + 2);
    CopySpans(l, 0, from, 0, out);
    AddSpan(out, {from, to - from, colour});
    CopySpans(l, to, l.length, to, out);
    l.spans = std::move(out);
}

bool FxColourLines::Replace(int line, int column, const std::vector<int>& removed,
                            const std::vector<int>& inserted) {
    if (removed.empty() || inserted.empty() || line < 0)
        return false;
    const int lastLine = line + static_cast<int>(removed.size()) - 1;
    if (lastLine >= LineCount())
        return false;
    const Line& first = m_lines[static_cast<std::size_t>(line)];
    const Line& last = m_lines[static_cast<std::size_t>(lastLine)];
    // Where the removed text ends on its last line.
    const int end = removed.size() == 1 ? column + removed[0] : removed.back();
    if (column < 0 || column > first.length || end < (removed.size() == 1 ? column : 0) || end > last.length)
        return false;
    // Lines wholly inside the removed text must match in length, and the first line must be
    // removed to its end. Nothing has been changed up to here, so a refusal costs nothing.
    for (std::size_t i = 1; i + 1 < removed.size(); ++i)
        if (removed[i] != LineLength(line + static_cast<int>(i)))
            return false;
    if (removed.size() > 1 && removed[0] != first.length - column)
        return false;

    COLORREF colour = 0;
    const bool coloured =
        column > 0 ? ColourAt(line, column - 1, colour) : ColourAt(lastLine, end, colour);
    auto fill = [&](Spans& out, int at, int length) {
        if (coloured)
            AddSpan(out, {at, length, colour});
    };

    std::vector<Line> made(inserted.size());
    Line& head = made.front();
    CopySpans(first, 0, column, 0, head.spans);
    fill(head.spans, column, inserted.front());
    head.length = column + inserted.front();
    for (std::size_t i = 1; i < inserted.size(); ++i) {
        made[i].length = inserted[i];
        fill(made[i].spans, 0, inserted[i]);
    }
    // With one inserted piece, head and tail are the same line. Replacing 3 units by 2 at column 4
    // of a 10-unit line gives length 6 first, then units [7, 10) land at 6 and the length becomes
    // 9.
    Line& tail = made.back();
    CopySpans(last, end, last.length, tail.length, tail.spans);
    tail.length += last.length - end;

    // `first` and `last` refer into m_lines, so they must not be read from here on. Shared lines
    // are overwritten, then the surplus is inserted or erased; equal counts erase an empty range.
    const auto at = m_lines.begin() + line;
    const std::size_t common = std::min(removed.size(), made.size());
    std::move(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(common), at);
    if (made.size() > removed.size())
        m_lines.insert(at + static_cast<std::ptrdiff_t>(common),
                       std::make_move_iterator(made.begin() + static_cast<std::ptrdiff_t>(common)),
                       std::make_move_iterator(made.end()));
    else
        m_lines.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(removed.size()));
    return true;
}

} // namespace kq::qnt
