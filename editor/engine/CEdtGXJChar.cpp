// The text: loading, saving, line lookup, extracting a selection, positions and pixels, leading
// blanks, the search loop.
#include "editor/engine/CEdtGXJChar.h"

#include "editor/engine/CEdtEditContext.h"
#include "editor/engine/CEdtFCState.h"
#include "editor/engine/CEdtLineSplitter.h"
#include "editor/engine/FindRequest.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cstdio>

namespace kq::edt {

// Stores a text as an ordered list of lines that it owns, and answers questions about it by line
// index, character position or pixel. Loading sends bytes through the splitter into a separate
// list, which replaces the old one before scanning, colouring and caret movement run on it.
// Lookups go through XJCIndexToXJChar_, whose result is borrowed and lasts only as long as the
// line stays in the list. Pixel conversions take their line height from the style passed in, while
// searching walks line by line and leaves the matching to the line itself.
CEdtGXJChar::~CEdtGXJChar() = default;

// The reader must fill exactly the number of bytes asked for or return false. A false result ends
// the load before any member has changed, so the old text and its notes survive.
template <typename Reader>
int CEdtGXJChar::load(CEdtEditContext& view, Reader&& read, long long length, int applyScrollSizes,
                      int firstLineColumn, int colourLines, int resetSelection, int redrawAll, int moveCaret,
                      int scanDefinitions, int adjustCase) {
    // Lines are built aside and take the place of the old ones only when every byte was read.
    CEdtSplitSink sink;
    CEdtLineSplitter splitter(view.Options(), firstLineColumn, platform::ansiCodePage());
    std::string block;
    long long left = length;
    while (left > 0) {
        const int want = static_cast<int>(std::min<long long>(left, kLoadBlockBytes));
        block.resize(static_cast<std::size_t>(want));
        if (!read(block.data(), want))
            return 0;
        left -= want;
        // The flag left == 0 tells the splitter that no byte follows. A file of 25000 bytes
        // arrives as 10240, 10240 and 4520, and only the last block carries it.
        splitter.Feed(reinterpret_cast<const unsigned char*>(block.data()), block.size(), left == 0, sink);
    }
    // Takes over the line still open after the last line end. The splitter returns null if it has
    // already finished that line in Feed.
    if (auto line = splitter.TakeLine())
        sink.lines.push_back(std::move(line));

    m_lines = std::move(sink.lines);
    m_widestLineWidth = sink.widest;
    m_loadNotes = sink.notes;
    if (scanDefinitions)
        for (int i = 0; i < GetLineCount(); ++i)
            m_lines[static_cast<std::size_t>(i)]->SKCheck(view, i);
    if (colourLines)
        RecolourAllLines(view, adjustCase);
    if (resetSelection)
        view.Selection().Reset();
    if (moveCaret)
        view.Ops().ICMove_(1, 1, kScrollNow, applyScrollSizes, applyScrollSizes);
    if (redrawAll)
        view.Ops().EVDrawAll();
    return 1;
}

// The reader needs no bounds check, because load asks for no more bytes in total than the length
// given to it, here the size of the view.
int CEdtGXJChar::JFLoad(CEdtEditContext& view, std::string_view bytes, int applyScrollSizes,
                        int firstLineColumn, int colourLines, int resetSelection, int redrawAll,
                        int moveCaret, int scanDefinitions, int adjustCase) {
    std::size_t at = 0;
    auto read = [&](char* into, int n) {
        std::copy_n(bytes.data() + at, n, into);
        at += static_cast<std::size_t>(n);
        return true;
    };
    return load(view, read, static_cast<long long>(bytes.size()), applyScrollSizes, firstLineColumn,
                colourLines, resetSelection, redrawAll, moveCaret, scanDefinitions, adjustCase);
}

int CEdtGXJChar::JFLoad(CEdtEditContext& view, const std::string& path, int applyScrollSizes, int colourLines,
                        int resetSelection, int redrawAll, int moveCaret, int scanDefinitions,
                        int adjustCase) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    // Starts at -1 so that a failed seek or a failed ftell both end in the refusal below.
    long long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        length = std::ftell(f);
    if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return 0;
    }
    auto read = [f](char* into, int n) {
        return std::fread(into, 1, static_cast<std::size_t>(n), f) == static_cast<std::size_t>(n);
    };
    const int ok = load(view, read, length, applyScrollSizes, 0, colourLines, resetSelection, redrawAll,
                        moveCaret, scanDefinitions, adjustCase);
    std::fclose(f);
    // Only the view's own text reports what loading altered; any other text loaded with the same
    // view stays silent. The file is already closed when the notice goes out.
    if (ok && this == &view.Text() && m_loadNotes.Changes())
        view.Ops().NotifyLoadChanges(m_loadNotes);
    return ok;
}

// Whatever line ends the text was loaded with, CR LF is written between lines. The lines "a" and
// "" give "a" followed by CR LF, so an empty last line stands for a final line end.
void CEdtGXJChar::JFSave(std::string& file) const {
    file.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i)
            file += "\r\n";
        m_lines[i]->GUJCPressAndAppendToFile(file);
    }
}

int CEdtGXJChar::JFSave(const std::string& path) const {
    std::string bytes;
    JFSave(bytes);
    return platform::writeFileAtomic(path, bytes) ? 1 : 0;
}

void CEdtGXJChar::RemoveGXJChar(int) {
    m_lines.clear();
    m_widestLineWidth = 0;
}

// An index of -1 means the last line, so a caller for whom -1 means "no line" must test for it
// first. The resolved index goes to position only on success.
CEdtXJChar* CEdtGXJChar::XJCIndexToXJChar_(int index, int* position) const {
    if (m_lines.empty())
        return nullptr;
    if (index == -1)
        index = GetLineCount() - 1;
    if (index < 0 || index >= GetLineCount())
        return nullptr;
    if (position)
        *position = index;
    return m_lines[static_cast<std::size_t>(index)].get();
}

int CEdtGXJChar::XJCIndexToJCCount_(int index, int absent) const {
    const CEdtXJChar* line = XJCIndexToXJChar_(index);
    return line ? line->GetCount() : absent;
}

void CEdtGXJChar::GetLastNPosition(CEdtNPosition& out) const {
    if (m_lines.empty())
        out.SetNPosition(0, 0);
    else
        out.SetNPosition(GetLineCount() - 1, m_lines.back()->GetCount());
}

// The negative line is refused explicitly, since the lookup would turn -1 into the last line. The
// position after the last character holds no cell and gives 0.
int CEdtGXJChar::NPositionToUJChar(const CEdtNPosition& pos, EdtCharCell& cell) const {
    const CEdtXJChar* line = XJCIndexToXJChar_(pos.m_line);
    if (!line || pos.m_line < 0 || pos.m_char < 0 || pos.m_char >= line->GetCount())
        return 0;
    cell = line->CellAt(pos.m_char);
    return 1;
}

int CEdtGXJChar::NPositionToGXJChar(const CEdtNPosition& pos, CEdtGXJChar& other) const {
    EdtCharCell cell;
    if (!NPositionToUJChar(pos, cell))
        return 0;
    other.MakeSTLine(cell);
    return 1;
}

void CEdtGXJChar::MakeSTLine(const EdtCharCell& cell) {
    RemoveGXJChar();
    auto line = std::make_unique<CEdtXJChar>();
    line->AppendCell(cell);
    m_lines.push_back(std::move(line));
}

std::string CEdtGXJChar::GetSTLine() const {
    return m_lines.empty() ? std::string() : m_lines.front()->GUJCPressXJCharWhole();
}

void CEdtGXJChar::GetTLText(int index, std::string& out) const {
    if (const CEdtXJChar* line = XJCIndexToXJChar_(index))
        out = line->GUJCPressXJCharWhole();
}

void CEdtGXJChar::AddTLine(int& position, std::string_view cells) {
    auto line = std::make_unique<CEdtXJChar>();
    line->AppendCells(cells);
    InsertLine(position + 1, std::move(line));
    ++position;
}

// An index outside the list is pulled to its nearer end, so a large one appends and a negative one
// inserts at the head.
void CEdtGXJChar::InsertLine(int index, LinePtr line) {
    index = std::clamp(index, 0, GetLineCount());
    m_lines.insert(m_lines.begin() + index, std::move(line));
}

void CEdtGXJChar::RemoveLine(int index) {
    if (index >= 0 && index < GetLineCount())
        m_lines.erase(m_lines.begin() + index);
}

int CEdtGXJChar::RemoveTLines(int first, int last) {
    if (last < first)
        return 1;
    if (first < 0 || first >= GetLineCount())
        return 0;
    const int end = std::min(last + 1, GetLineCount());
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + end);
    return end == last + 1 ? 1 : 0;
}

void CEdtGXJChar::CopyGXJChar(const CEdtGXJChar& other) {
    RemoveGXJChar();
    m_lines.reserve(other.m_lines.size());
    for (const auto& line : other.m_lines) {
        auto copy = std::make_unique<CEdtXJChar>();
        copy->AppendCells(*line);
        m_lines.push_back(std::move(copy));
    }
}

int CEdtGXJChar::ExtractText(const CEdtFCState& selection, CEdtGXJChar& fragment) const {
    fragment.RemoveGXJChar();
    const CEdtNPosition b = selection.GetBegin();
    const CEdtNPosition e = selection.GetEnd();
    int position = -1;
    if (b.m_line == e.m_line) {
        if (e.m_char <= b.m_char)
            return 0;
        const CEdtXJChar* line = XJCIndexToXJChar_(b.m_line);
        if (!line)
            return 0;
        fragment.AddTLine(position, line->CellsPart(b.m_char, e.m_char - b.m_char));
        return 1;
    }
    const CEdtXJChar* first = XJCIndexToXJChar_(b.m_line);
    const CEdtXJChar* last = XJCIndexToXJChar_(e.m_line);
    // Once both end lines are known to exist, the lines between them need no check of their own.
    if (!first || !last)
        return 0;
    fragment.AddTLine(position, first->CellsPart(b.m_char));
    for (int i = b.m_line + 1; i < e.m_line; ++i)
        fragment.AddTLine(position, XJCIndexToXJChar_(i)->Cells());
    fragment.AddTLine(position, last->CellsPart(0, std::max(0, e.m_char)));
    return 1;
}

// Opens a fresh last line when the current one cannot take the extra characters. A line that would
// come to exactly kMaxLineChars still counts as having room.
void CEdtGXJChar::EvenAddEmptyTLine(int extra) {
    if (!m_lines.empty() && m_lines.back()->GetCount() + extra > kMaxLineChars)
        m_lines.push_back(std::make_unique<CEdtXJChar>());
}

void CEdtGXJChar::NPositionToSBJCPoint_(const CEdtDisplayStyle& style, const CEdtNPosition& pos, int& x,
                                        int& y) const {
    x = y = 0;
    const CEdtXJChar* line = pos.m_line >= 0 ? XJCIndexToXJChar_(pos.m_line) : nullptr;
    if (!line || pos.m_char < 0)
        return;
    x = pos.m_char == 0 ? 0 : line->CalcFPWSum_(style, pos.m_char);
    y = pos.m_line * style.m_lineHeight;
}

void CEdtGXJChar::NPositionToSBICPoint_(const CEdtDisplayStyle& style, const CEdtNPosition& pos, int& x,
                                        int& y) const {
    NPositionToSBJCPoint_(style, pos, x, y);
    // One pixel to the left of the character's edge, but not beyond the left border: 40 becomes 39
    // and 0 stays 0.
    x = std::max(0, x - 1);
}

int CEdtGXJChar::SBVRyToXJCIndex(const CEdtDisplayStyle& style, int y) const {
    return std::max(y, 0) / style.m_lineHeight;
}

void CEdtGXJChar::SBVRPointToNPosition_(const CEdtDisplayStyle& style, int x, int y, int nearest,
                                        CEdtNPosition& out) const {
    if (m_lines.empty()) {
        out.SetNPosition(0, 0);
        return;
    }
    int line = SBVRyToXJCIndex(style, y);
    if (line >= GetLineCount())
        line = GetLineCount() - 1;
    out.SetNPosition(line,
                     m_lines[static_cast<std::size_t>(line)]->SBVRxToJCIndex_(style, x, nearest, nullptr));
}

// A tab adds a fixed weight, not the distance to a tab stop: with weight 3, a tab and two spaces
// count 5. Counting begins after skip packed bytes, and a skip beyond the end gives 0.
int CEdtGXJChar::XJCharToFSACount(const CEdtXJChar& line, int tabWeight, int skip) {
    const std::string packed = line.GUJCPressXJCharWhole();
    int count = 0;
    for (std::size_t i = std::min(packed.size(), static_cast<std::size_t>(std::max(0, skip)));
         i < packed.size(); ++i) {
        if (packed[i] == '\t')
            count += tabWeight;
        else if (packed[i] == ' ')
            count += 1;
        else
            break;
    }
    return count;
}

int CEdtGXJChar::XJCIndexToFSACount(int index, int tabWeight) const {
    const CEdtXJChar* line = XJCIndexToXJChar_(index);
    return line ? XJCharToFSACount(*line, tabWeight, 0) : 0;
}

void CEdtGXJChar::RCIAssignByXJCIndex(CEdtEditContext& view, int index) {
    if (CEdtXJChar* line = XJCIndexToXJChar_(index))
        line->RCIAssignXJChar(view, 1);
}

void CEdtGXJChar::RecolourAllLines(CEdtEditContext& view, int adjustCase) {
    for (auto& line : m_lines)
        line->RCIAssignXJChar(view, adjustCase);
}

// Searches from the start position towards one end of the text without wrapping round. The
// starting character applies to the first line only; later lines get 0 going down or -1 going up.
// A miss is reported as -1, -1.
void CEdtGXJChar::QSearchGXJChar(stcFINDGJCHAR& request) {
    m_searchCache.clear();
    int line = request.start.m_line;
    const bool down = (request.flags & FR_DOWN) != 0;
    request.lineStart = request.start.m_char;
    request.lineResult = -1;
    for (;;) {
        const CEdtXJChar* current = line >= 0 ? XJCIndexToXJChar_(line) : nullptr;
        if (!current) {
            request.found.SetNPosition(-1, -1);
            return;
        }
        current->QSearchXJChar(*this, request);
        if (request.lineResult >= 0) {
            request.found.SetNPosition(line, request.lineResult);
            return;
        }
        // The cache belongs to the line just searched and must not be seen by the next one.
        m_searchCache.clear();
        line += down ? 1 : -1;
        request.lineStart = down ? 0 : -1;
    }
}

std::string CEdtGXJChar::GetGXJCharExp() const {
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i)
            out += "[ BR ]";
        out += m_lines[i]->GetXJCharExp();
    }
    return out.substr(0, 50);
}

} // namespace kq::edt
