// The colours of the rich edit's lines: the colour store follows the text, each line's colours go
// to its block's layout, and lines are coloured again as the caret leaves them.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/richengine/BackgroundDiversify.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/FxDocumentMirror.h"
#include "editor/richengine/RichEngineServices.h"
#include "framework/qt/FxQtText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace kq::qnt {

namespace {

// The lengths of the text's pieces between paragraph breaks.
std::vector<int> pieceLengths(const QString& text, QChar separator) {
    // Starts with one piece, so n breaks give n + 1 lengths and an empty text gives {0}: "ab", an
    // empty line and "c" give {2, 0, 1}.
    std::vector<int> pieces(1, 0);
    for (QChar c : text) {
        if (c == separator)
            pieces.push_back(0);
        else
            ++pieces.back();
    }
    return pieces;
}

} // namespace

// Brings the colour store in step with an edit, then hands the colours of the affected lines to
// their layouts. Without a change, only the lines first to first + count - 1 are shown again.
void CQntRichEditCtrl::FollowColours(const FxDocumentChange& change, bool changed, int first, int count) {
    if (changed) {
        // The start of a change is the same place before and after it, so the block found in the
        // new document also gives the line and column for the store.
        const QTextBlock block = document()->findBlock(change.position);
        const int line = block.blockNumber();
        if (!m_colours.Replace(line, change.position - block.position(),
                               pieceLengths(change.removed, QChar::ParagraphSeparator),
                               pieceLengths(change.inserted, QChar::ParagraphSeparator))) {
            ForgetColours(); // the copy lost step with the document: better none than wrong ones
            return;
        }
        const int made = static_cast<int>(change.inserted.count(QChar::ParagraphSeparator)) + 1;
        count = std::max(first + count, line + made) - std::min(first, line);
        first = std::min(first, line);
    }
    QTextBlock block = document()->findBlockByNumber(std::max(0, first));
    for (int line = std::max(0, first); line < first + count && block.isValid(); ++line, block = block.next())
        ShowLineColours(block, line);
}

// Drops every colour but keeps the store usable: after the reset it gets the document's line
// lengths again, without colours, so that later edits and paints find their lines. An empty
// document still counts one character, its final separator, and needs no lengths.
void CQntRichEditCtrl::ForgetColours() {
    m_colours.Reset();
    if (document()->blockCount() > 1 || document()->characterCount() > 1)
        m_colours.Replace(0, 0, {0}, pieceLengths(document()->toPlainText(), QLatin1Char('\n')));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (!block.layout()->formats().isEmpty())
            block.layout()->clearFormats();
}

// Rebuilds the whole format list of one line from the store, as setFormats replaces what the
// layout had. A line the store does not know is left alone.
void CQntRichEditCtrl::ShowLineColours(const QTextBlock& block, int line) {
    if (line >= m_colours.LineCount())
        return;
    QTextLayout* layout = block.layout();
    // A composition shows inside the line: the colours after it move past it.
    const int preeditAt = layout->preeditAreaText().isEmpty() ? -1 : layout->preeditAreaPosition();
    const int preeditLength = static_cast<int>(layout->preeditAreaText().size());
    QList<QTextLayout::FormatRange> ranges;
    const FxColourLines::Spans& spans = m_colours.LineSpans(line);
    ranges.reserve(static_cast<qsizetype>(spans.size() + 1) + (preeditAt < 0 ? 0 : m_preeditFormats.size()));
    auto add = [&ranges, this](int start, int length, COLORREF colour) {
        if (length > 0)
            ranges.push_back({start, length, ColourFormat(colour)});
    };
    for (const FxColourSpan& span : spans) {
        if (preeditAt < 0 || span.start + span.length <= preeditAt) {
            add(span.start, span.length, span.colour);
        } else if (span.start >= preeditAt) {
            add(span.start + preeditLength, span.length, span.colour);
        } else {
            // A span around the composition is split in two. With the composition at 4 and 2 long,
            // a span from 2 of length 5 becomes 2 to 3 and 6 to 8.
            add(span.start, preeditAt - span.start, span.colour);
            add(preeditAt + preeditLength, span.start + span.length - preeditAt, span.colour);
        }
    }
    if (preeditAt >= 0)
        for (QTextLayout::FormatRange range : m_preeditFormats) { // drawn over the colours
            range.start += preeditAt;
            ranges.push_back(range);
        }
    layout->setFormats(ranges);
}

// One format per colour, made at first use and found again by a linear search.
const QTextCharFormat& CQntRichEditCtrl::ColourFormat(COLORREF colour) {
    for (const auto& [known, format] : m_colourFormats)
        if (known == colour)
            return format;
    QTextCharFormat format;
    format.setForeground(FxQColor(colour));
    return m_colourFormats.emplace_back(colour, format).second;
}

// Reads the colour from the layout, not from the store, so it tells what is shown; a character
// without a coloured range has the palette's text colour.
QColor CQntRichEditCtrl::DrawnColour(int pos) const {
    const QTextBlock block = document()->findBlock(pos);
    const int column = pos - block.position();
    if (block.isValid() && block.layout() != nullptr)
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length &&
                range.format.hasProperty(QTextFormat::ForegroundBrush))
                return range.format.foreground().color();
    return palette().color(QPalette::Text);
}

void CQntRichEditCtrl::SetRangeColor(int start, int end, COLORREF colour) {
    start = std::max(0, start);
    // characterCount includes the final separator, which is no text: 10 characters count as 11, so
    // end stops at 10.
    end = std::min(end, document()->characterCount() - 1);
    if (end <= start)
        return;
    QTextBlock block = document()->findBlock(start);
    for (int line = block.blockNumber(); block.isValid() && block.position() < end;
         ++line, block = block.next()) {
        // Columns count from each block's own start, so on later lines the first is negative or 0
        // and the second may lie past the line's end: range 5 to 25 in a block at 10 gives -5 and
        // 15.
        m_colours.Paint(line, start - block.position(), end - block.position(), colour);
        ShowLineColours(block, line);
    }
    document()->markContentsDirty(start, end - start); // lays the lines out again and draws them
}

// Adds a piece at the document's end together with its colours. The runs count their starts from
// the beginning of `text` and must come in ascending order, because the loop walks runs and lines
// forward side by side.
void CQntRichEditCtrl::AppendRuns(const QString& text, const std::vector<ColourRun>& runs) {
    // Both marks stay set until after endEditBlock, since the document reports the insertion only
    // there.
    ++m_internal;
    m_appending = true;
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    const QTextBlock start = c.block();
    const int firstLine = start.blockNumber();
    const int firstColumn = c.position() - start.position();
    QString plain = text;
    // One character for one, so the runs' positions still fit.
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One insertion and one layout for the whole piece; its colours are in place before the
    // layout, which comes when the edit block ends.
    c.beginEditBlock();
    c.insertText(plain);
    const std::vector<int> pieces = pieceLengths(plain, QLatin1Char('\n'));
    if (!m_colours.Replace(firstLine, firstColumn, {0}, pieces))
        ForgetColours();
    std::size_t next = 0;
    int lineStart = 0; // of the line in `plain`
    QTextBlock block = start;
    for (std::size_t i = 0; i < pieces.size() && block.isValid(); ++i, block = block.next()) {
        const int line = firstLine + static_cast<int>(i);
        const int lineEnd = lineStart + pieces[i];
        // Only the first piece continues an existing line, so only its columns are shifted.
        const int column = i == 0 ? firstColumn : 0;
        // A run across a break is painted on each of its lines, as `next` stays on it. For "ab", a
        // break and "cd", a run from 1 of length 3 paints column 1 of the first line, then column
        // 0 of the second.
        for (; next < runs.size() && runs[next].start < lineEnd; ++next) {
            const ColourRun& run = runs[next];
            m_colours.Paint(line, std::max(run.start, lineStart) - lineStart + column,
                            std::min(run.start + run.length, lineEnd) - lineStart + column, run.colour);
            if (run.start + run.length > lineEnd)
                break; // it goes on past the break
        }
        ShowLineColours(block, line);
        // Steps over the break, which belongs to no piece.
        lineStart = lineEnd + 1;
    }
    c.endEditBlock();
    m_appending = false;
    --m_internal;
}

void CQntRichEditCtrl::BeginLoad() {
    m_inLoad = true;
}

// The mirror is taken afresh from the finished document. Without a BeginLoad before it, the call
// does nothing.
void CQntRichEditCtrl::EndLoad() {
    if (!m_inLoad)
        return;
    m_inLoad = false;
    m_mirror.Reset(*document());
}

void CQntRichEditCtrl::OnMayTransferLine(bool suppressRedraw) {
    if (LineFromChar(-1) == m_lineBeforeKey)
        return;
    m_repaintCaretLine = 1;
    // The line left may be gone, for instance when the key joined it to another.
    if (m_lineBeforeKey < 0 || m_lineBeforeKey >= GetLineCount() || !m_engine)
        return;
    int x = 0, y = 0;
    // The end of the line left decides: it is coloured again only when that point lies within the
    // viewport.
    PosFromChar(LineIndex(m_lineBeforeKey) + LineLength(m_lineBeforeKey), x, y);
    if (x >= 0 && x < viewport()->width() && y >= 0 && y < viewport()->height())
        m_engine->DiversifyFewLines(m_lineBeforeKey, 1, this, suppressRedraw, true,
                                    m_engine->Environment().m_colorVars);
}

// Both ends are included: from 3 to 5 makes three lines.
void CQntRichEditCtrl::RecolourLines(int from, int to, bool suppressRedraw) {
    if (m_engine)
        m_engine->DiversifyFewLines(from, to - from + 1, this, suppressRedraw, true,
                                    m_engine->Environment().m_colorVars);
}

} // namespace kq::qnt
