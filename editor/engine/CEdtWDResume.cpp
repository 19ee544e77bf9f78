// Word division of a line and the colour classes and canonical case it gives the cells.
#include "editor/engine/CEdtWDResume.h"

#include "editor/engine/CEdtEditContext.h"
#include "editor/engine/CEdtKCData.h"
#include "editor/engine/CEdtLineSplitter.h"
#include "editor/engine/CEdtXJChar.h"
#include "editor/engine/EngineText.h"

#include <cctype>

namespace kq::edt {

// Splits a line into runs of like characters and uses them to give its cells a colour class and,
// on request, the canonical letter case of known names. RCIAssignXJChar drives this: WDivide fills
// m_runs, then RCIAssignTLine looks the name runs up in the keyword and symbol tables and writes
// the result into the cells. The runs hold cell positions, so both steps must see the same line.
// WDivide appends to m_runs, so an object used again needs RemoveWDResume first. IsLabelLine makes
// a division of its own to test whether the text before a colon is a single name.
const char* WordRunKindName(int kind) {
    switch (kind) {
    case kRunAlnum:
        return "Alnum";
    case kRunMisc:
        return "Misc";
    case kRunQuoted:
        return "Quoted";
    case kRunRemarked:
        return "Remarked";
    case kRunDBC:
        return "DBC";
    default:
        return "";
    }
}

namespace {

// A cell with a lead byte is DBC before the map is consulted, so the map affects single-byte cells
// only. Mapping "(" and ")" to the double quote makes a bracketed part come out as one Quoted run.
int classifyCell(const EdtCharCell& cell, const CharMap* map) {
    if (cell.lead != 0)
        return kRunDBC;
    unsigned char c = cell.ch;
    if (map)
        if (const auto it = map->find(c); it != map->end())
            c = it->second;
    if (c == '"')
        return kRunQuoted;
    if (c == '\'')
        return kRunRemarked;
    if (std::isalnum(c) || c == '_')
        return kRunAlnum;
    return kRunMisc;
}

// A text of one line as cells, measured with the view's style.
CEdtXJChar cellsOf(std::string_view text, CEdtEditContext& view) {
    CEdtSplitSink sink;
    CEdtLineSplitter splitter(view.Options(), 0, platform::ansiCodePage());
    splitter.Feed(reinterpret_cast<const unsigned char*>(text.data()), text.size(), true, sink);
    // The sink holds the lines the splitter has finished; what follows the last line end must be
    // taken separately or it would be lost.
    if (auto rest = splitter.TakeLine())
        sink.lines.push_back(std::move(rest));
    CEdtXJChar out;
    for (const auto& line : sink.lines)
        out.AppendCells(*line);
    return out;
}

} // namespace

int IsLabelLine(std::string_view text, CEdtEditContext& view, std::string& name) {
    // Cuts off a remark first, so "start: ' note" is tested as "start:". The minimum keeps the cut
    // inside the text when there is no apostrophe.
    std::string_view cut = text.substr(0, std::min(text.size(), FindByteDbcs(text, '\'')));
    const std::string t = trimRight(cut);
    if (t.size() < 2 || t.back() != ':')
        return 0;
    const std::string rest = trimBoth(std::string_view(t).substr(0, t.size() - 1));
    if (rest.empty())
        return 0;
    CEdtWDResume division(&view);
    division.WDivide(cellsOf(rest, view), 0, nullptr, 0);
    // "go on:" divides into Alnum, Misc, Alnum and is no label, while "10:" passes, as digits are
    // Alnum too. The name is written only on success.
    if (division.Runs().size() != 1 || !IsNameRun(division.Runs()[0].kind))
        return 0;
    name = rest;
    return 1;
}

// Makes one pass with an extra step at i == n, where kRunEnd closes the open run. The line x = "a
// b" ' c gives Alnum at 0 (length 1), Misc at 1 (3), Quoted at 4 (5), Misc at 9 (1) and Remarked
// at 10 (3). Positions count from the start of the line even when the division begins later.
void CEdtWDResume::WDivide(const CEdtXJChar& line, int keepText, const CharMap* map, int start) {
    m_keepText = keepText;
    const int n = line.GetCount();
    int state = 0; // 0 idle, else the kind of the open run (kRunQuoted: in a string)
    int runStart = 0;
    auto emit = [&](int kind, int from, int to) {
        CEdtWordRun run;
        run.kind = kind;
        run.start = from;
        run.length = to - from;
        if (keepText)
            run.text = line.GUJCPressXJCharPart(from, to - from);
        m_runs.push_back(std::move(run));
    };
    for (int i = std::max(0, start); i <= n; ++i) {
        const int kind = i == n ? kRunEnd : classifyCell(line.CellAt(i), map);
        // Inside a string only the next quote or the line end matters, so an apostrophe there
        // opens no remark. The closing quote belongs to the run, hence i + 1; an unclosed string
        // takes the rest of the line.
        if (state == kRunQuoted) {
            if (kind == kRunQuoted) {
                emit(kRunQuoted, runStart, i + 1);
                state = 0;
            } else if (kind == kRunEnd) {
                emit(kRunQuoted, runStart, n);
                return;
            }
            continue;
        }
        if (state != 0) {
            if (kind == state)
                continue;
            // After closing a run the code goes on with the same cell, which may open the next
            // one.
            emit(state, runStart, i);
            state = 0;
        }
        if (kind == kRunEnd)
            return;
        if (kind == kRunRemarked) {
            emit(kRunRemarked, i, n);
            return;
        }
        state = kind;
        runStart = i;
    }
}

// Returns the first run that ends beyond the index, which works because the runs are stored in
// line order. Past the last run the kind is 0 and the run index -1.
int CEdtWDResume::JCIndexToWDAKind(int index, int* runIndex) const {
    for (std::size_t r = 0; r < m_runs.size(); ++r)
        if (m_runs[r].start + m_runs[r].length > index) {
            if (runIndex)
                *runIndex = static_cast<int>(r);
            return m_runs[r].kind;
        }
    if (runIndex)
        *runIndex = -1;
    return 0;
}

// Writes kind, length, start and text, such as "Alnum/1/0/x". The text is empty unless WDivide was
// told to keep it.
std::string CEdtWDResume::GetWDResumeExp() const {
    std::string out;
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        const CEdtWordRun& run = m_runs[r];
        if (r)
            out += ", ";
        out += std::string(WordRunKindName(run.kind)) + "/" + std::to_string(run.length) + "/" +
               std::to_string(run.start) + "/" + run.text;
    }
    return out;
}

void CEdtWDResume::RCIAssignTLine(CEdtXJChar& line, int adjustCase) {
    const std::string packed = line.GUJCPressXJCharWhole();
    const std::string trimmed = trimBoth(packed);
    // The length test comes first so that trimmed[n] exists. The blank after the word keeps
    // "dimension" from passing as "dim".
    auto startsWithWord = [&](const char* word) {
        const std::size_t n = std::char_traits<char>::length(word);
        return trimmed.size() > n && startsWithNoCase(trimmed, word) &&
               (trimmed[n] == ' ' || trimmed[n] == '\t');
    };
    const bool defineLine = startsWithWord("#define");
    const bool declaration = defineLine || startsWithWord("dim") || startsWithWord("function") ||
                             startsWithWord("sub") || startsWithWord("const");
    std::string labelName;
    const bool labelLine = m_view && IsLabelLine(packed, *m_view, labelName);

    // Changes go to a copy, so the names looked up below are still read from the unchanged line.
    std::string cells = line.Cells();
    const CEdtKCData* symbols = m_view ? &m_view->Symbols() : nullptr;
    const WordTable* keywords = m_view ? &m_view->Options().m_keywords : nullptr;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const CEdtWordRun& run = m_runs[i];
        int cls = kClassText;
        if (run.kind == kRunQuoted)
            cls = kClassString;
        else if (run.kind == kRunRemarked)
            cls = kClassComment;
        else if (IsNameRun(run.kind)) {
            const std::string text = line.GUJCPressXJCharPart(run.start, run.length);
            const std::string lower = LowerAscii(text);
            const std::string* canonical = nullptr;
            bool keyword = false;
            // The first table with the name wins and sets both spelling and class, so the order of
            // the calls is the precedence: a keyword hides a function of the same name.
            auto look = [&](const NameTable* table, int c) {
                if (canonical || !table)
                    return;
                if (const auto it = table->find(lower); it != table->end()) {
                    canonical = &it->second;
                    cls = c;
                }
            };
            look(keywords, kClassKeyword);
            keyword = canonical != nullptr;
            if (symbols) {
                look(&symbols->m_functions, kClassFunction);
                look(&symbols->m_subs, kClassFunction);
                look(&symbols->m_variables, kClassVariable);
                look(&symbols->m_labels, kClassLabel);
                look(&symbols->m_defines, kClassDefine);
            }
            // The spelling is copied byte for byte over the cells, so the lengths must match.
            // Declaration lines keep the names as typed, except keywords and the value of a
            // define: in "#define A b" the runs are "#", "define", blank, "A", blank, "b", which
            // puts the value at run 5.
            if (run.kind == kRunAlnum && adjustCase && canonical && !labelLine &&
                canonical->size() == static_cast<std::size_t>(run.length) &&
                (!declaration || keyword || (defineLine && i >= 5)))
                for (int k = 0; k < run.length; ++k)
                    cells[static_cast<std::size_t>(run.start + k) * kCellBytes + 1] =
                        (*canonical)[static_cast<std::size_t>(k)];
            if (run.kind == kRunAlnum) {
                // A run of digits alone becomes a number whatever the tables said; "1a" keeps its
                // class.
                bool digits = true;
                for (int k = 0; k < run.length && digits; ++k)
                    digits = std::isdigit(static_cast<unsigned char>(
                                 cells[static_cast<std::size_t>(run.start + k) * kCellBytes + 1])) != 0;
                if (digits)
                    cls = kClassNumber;
            }
        }
        for (int k = 0; k < run.length; ++k)
            cells[static_cast<std::size_t>(run.start + k) * kCellBytes + 2] = static_cast<char>(cls);
    }
    line.MutableCells() = std::move(cells);
}

void CEdtXJChar::RCIAssignXJChar(CEdtEditContext& view, int adjustCase) {
    CEdtWDResume division(&view);
    division.WDivide(*this, 0, nullptr, 0);
    division.RCIAssignTLine(*this, adjustCase);
}

} // namespace kq::edt
