// Splitting bytes into cells and lines.
#include "editor/engine/CEdtLineSplitter.h"

#include "editor/engine/CEdtDisplayStyle.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace kq::edt {

// Cuts a stream of code page bytes into three-byte cells and lines, whatever the block boundaries.
// Feed must get the blocks in order; it copies runs of plain bytes directly and passes the others
// to ClassifyByte, which can hold a lead byte or a CR until the next byte decides its meaning.
// Lines go to the sink at a line end or when they reach kMaxLineChars. After the final block,
// TakeLine hands over a line that is still open.
CEdtLineSplitter::CEdtLineSplitter(const CEdtDisplayStyle& style, int firstLineColumn, int codePage)
    : m_style(style), m_lead(codePage), m_firstLineColumn(firstLineColumn) {
    // Byte 0 is not marked as plain here, because NUL bytes are counted in appendCell, which plain
    // runs bypass.
    for (int c = 1; c < 256; ++c) {
        m_plain[c] = c != '\r' && c != '\n' && c != '\t' && !m_lead[static_cast<unsigned char>(c)];
        m_trail[c] = platform::isTrailByte(codePage, static_cast<unsigned char>(c));
    }
    m_cells.reserve(static_cast<std::size_t>(kMaxLineChars) * kCellBytes);
}

// Yields at most two cells, the held byte and the current one. For CR CR LF, the second CR turns
// the first into a character and is held in its place, then LF ends the line. Without mayWait, a
// lead byte or CR becomes a character at once.
int CEdtLineSplitter::ClassifyByte(unsigned char b, bool mayWait, EdtCharCell cells[2], int& produced) {
    produced = 0;
    if (m_state == kSplitLeadHeld) {
        m_state = kSplitNormal;
        if (m_trail[b]) {
            cells[produced++] = {m_heldLead, b, 0};
            return kSplitCells;
        }
        // No character of the code page pairs these two: the lead byte is a character of its own
        // and the byte after it keeps its meaning, a line end above all.
        cells[produced++] = {0, m_heldLead, 0};
        if (b == '\n')
            return kSplitCellsLineEnd;
    }
    if (m_state == kSplitCrHeld) {
        m_state = kSplitNormal;
        if (b == '\n')
            return kSplitLineEnd;
        cells[produced++] = {0, '\r', 0};
    }
    // Files from other Linux programs end their lines with a lone LF; a lone CR stays a character.
    if (b == '\n')
        return kSplitLineEnd;
    if (m_lead[b] && mayWait) {
        m_heldLead = b;
        m_state = kSplitLeadHeld;
        return produced ? kSplitCellsHeld : kSplitHeld;
    }
    if (b == '\r' && mayWait) {
        m_state = kSplitCrHeld;
        return produced ? kSplitCellsHeld : kSplitHeld;
    }
    cells[produced++] = {0, b, 0};
    return kSplitCells;
}

void CEdtLineSplitter::finishLine(CEdtSplitSink& sink, bool cut) {
    auto line = std::make_unique<CEdtXJChar>(m_cells.data(), static_cast<int>(m_cells.size() / kCellBytes));
    line->m_pixelWidth = m_width;
    if (cut) {
        if (sink.notes.cutLines++ == 0)
            sink.notes.firstCutLine = static_cast<int>(sink.lines.size());
    } else if (m_width > sink.widest) {
        sink.widest = m_width;
    }
    sink.lines.push_back(std::move(line));
    m_cells.clear();
    m_width = 0;
}

void CEdtLineSplitter::appendCell(const EdtCharCell& c, CEdtSplitSink& sink) {
    if (c.lead == 0 && c.ch == 0)
        ++sink.notes.nulBytes;
    // The style is told where the cell starts, unlike the plain runs in Feed, which leave tabs out
    // and need only a table.
    m_width += m_style.GetCellWidth(c, m_width);
    m_cells.push_back(static_cast<char>(c.lead));
    m_cells.push_back(static_cast<char>(c.ch));
    m_cells.push_back(0);
    // The first line may begin at a later column, which shortens it: with column 10 it is cut 10
    // cells earlier.
    const int column = sink.lines.empty() ? m_firstLineColumn : 0;
    if (static_cast<int>(m_cells.size() / kCellBytes) + column >= kMaxLineChars)
        finishLine(sink, true);
}

void CEdtLineSplitter::Feed(const unsigned char* bytes, std::size_t n, bool final, CEdtSplitSink& sink) {
    EdtCharCell cells[2];
    const int* widths = m_style.m_charWidths;
    std::size_t i = 0;
    while (i < n) {
        // The common case, a run of plain single bytes in the normal state, is appended in one
        // piece up to the room left on the line.
        if (m_state == kSplitNormal && m_plain[bytes[i]]) {
            const int column = sink.lines.empty() ? m_firstLineColumn : 0;
            const std::size_t count = m_cells.size() / kCellBytes;
            // At least 1, so that every pass takes a byte even if the starting column uses up the
            // whole line.
            const std::size_t room =
                static_cast<std::size_t>(std::max(1, kMaxLineChars - column - static_cast<int>(count)));
            std::size_t j = i;
            while (j < n && j - i < room && m_plain[bytes[j]])
                ++j;
            const std::size_t old = m_cells.size();
            m_cells.resize(old + (j - i) * kCellBytes);
            char* p = m_cells.data() + old;
            int width = m_width;
            for (std::size_t k = i; k < j; ++k, p += kCellBytes) {
                p[0] = 0;
                p[1] = static_cast<char>(bytes[k]);
                p[2] = 0;
                width += widths[bytes[k]];
            }
            m_width = width;
            i = j;
            if (static_cast<int>(m_cells.size() / kCellBytes) + column >= kMaxLineChars)
                finishLine(sink, true);
            continue;
        }
        const unsigned char b = bytes[i];
        int produced = 0;
        // Only the very last byte may not wait. A CR that ends an earlier block stays held in
        // m_state, so an LF opening the next block still makes a single line end.
        const bool mayWait = !(final && i + 1 == n);
        const int result = ClassifyByte(b, mayWait, cells, produced);
        ++i;
        for (int k = 0; k < produced; ++k)
            appendCell(cells[k], sink);
        if (result == kSplitLineEnd || result == kSplitCellsLineEnd)
            finishLine(sink, false);
    }
    // Text without a final line end is finished here, and clearing m_holding stops TakeLine from
    // adding another line. After "a" and CR LF no cells are left, so TakeLine supplies the empty
    // last line.
    if (final && !m_cells.empty()) {
        finishLine(sink, false);
        m_holding = false;
    }
}

// Gives out its line once; further calls return null.
std::unique_ptr<CEdtXJChar> CEdtLineSplitter::TakeLine() {
    if (!m_holding)
        return nullptr;
    m_holding = false;
    auto line = std::make_unique<CEdtXJChar>(m_cells.data(), static_cast<int>(m_cells.size() / kCellBytes));
    line->m_pixelWidth = m_width;
    m_cells.clear();
    m_width = 0;
    return line;
}

} // namespace kq::edt
