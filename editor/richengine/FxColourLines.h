// The colours of the rich-text control's text, held line by line beside the document rather than
// in its character formats: a document whose text is cut into hundreds of thousands of coloured
// fragments gets slower to change and to lay out the longer it grows, while a line's colours are
// found at once. Positions are text units within a line; a unit no span covers has no colour of
// its own (the control's text colour).
#pragma once

#include "framework/FxSystemUtil.h"

#include <vector>

namespace kq::qnt {

struct FxColourSpan {
    int start = 0;
    int length = 0;
    COLORREF colour = 0;
};

class FxColourLines {
public:
    using Spans = std::vector<FxColourSpan>;

    FxColourLines() { Reset(); }

    // One empty line, as an empty document holds.
    void Reset();
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    int LineLength(int line) const { return m_lines[static_cast<std::size_t>(line)].length; }
    // The line's spans in order, none empty, neighbours of one colour joined.
    const Spans& LineSpans(int line) const { return m_lines[static_cast<std::size_t>(line)].spans; }
    // The unit's colour, or false when it has none.
    bool ColourAt(int line, int column, COLORREF& colour) const;

    // Colours the units [from, to) of the line (clipped to it).
    void Paint(int line, int from, int to, COLORREF colour);
    // At `column` of `line`, text gives way to other text. Each side is given as the lengths of its
    // pieces between line breaks (one entry for text without a break). What comes in takes the
    // colour of the unit before it on its line, else of the unit the change leaves after it, as
    // typed text takes its neighbour's format. False, leaving the colours as they were, when the
    // removed text does not fit the lines.
    bool Replace(int line, int column, const std::vector<int>& removed, const std::vector<int>& inserted);

private:
    struct Line {
        int length = 0;
        Spans spans;
    };
    // The spans of [from, to) of a line, moved to start at `at`, added to `out`.
    static void CopySpans(const Line& line, int from, int to, int at, Spans& out);
    // Adds a span after the last one of `out`, joining it to an equal neighbour.
    static void AddSpan(Spans& out, FxColourSpan span);

    std::vector<Line> m_lines;
};

} // namespace kq::qnt
