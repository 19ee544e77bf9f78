// Colouring lines of a rich edit clause by clause.
#include "editor/richengine/CFxClauseColorStyle.h"

#include "editor/richengine/BackgroundDiversify.h"
#include "editor/richengine/RichText.h"

namespace kq::qnt {

// Colours BASIC text in a rich edit clause by clause, either at once on the calling thread or
// through a job on a worker. DiversifyLines reads the text of a line range, lays down the basis
// colour, has CFxClauseDivision cut the text into clauses and passes them to DiversifyClause,
// where the tables decide on colour and rewriting. The background path gives its job a copy of
// those tables but a plain pointer to m_keepRunning, so this object must outlive the job; the
// destructor therefore stops it.
CFxClauseColorStyle::CFxClauseColorStyle(FxMLEventWindowFactory factory) : m_factory(std::move(factory)) {}

CFxClauseColorStyle::~CFxClauseColorStyle() {
    StopBackgroundDiversify();
}

void CFxClauseColorStyle::DiversifyLines(FxRichEditText& edit, int firstLine, int lineCount,
                                         bool suppressRedraw, bool autoCase, bool richVersionHigh,
                                         const CFxClauseColorVars& vars) {
    if (m_coloringDisabled)
        return;
    const int lines = edit.GetLineCount();
    const int last = std::min(firstLine + lineCount - 1, lines - 1);
    if (firstLine < 0 || firstLine >= lines || last < firstLine)
        return;
    if (suppressRedraw) {
        edit.SetRedraw(false);
        // Auto case rewrites words through ReplaceSel, so change notices are held back along with
        // redrawing.
        edit.SetChangeNotify(false);
    }
    int s = 0, e = 0;
    // DiversifyClause moves the selection when it rewrites a word, so it is kept here and put back
    // after the loop.
    edit.GetSel(s, e);
    const int start = edit.LineIndex(firstLine);
    if (start >= 0 && lineCount != 0) {
        const int length = edit.LineIndex(last) + edit.LineLength(last) - start;
        const std::string text = edit.GetTextRange(start, start + length);
        // The basis goes over the whole range first, because clauses that Decide leaves uncoloured
        // get no colour of their own.
        edit.SetRangeColor(start, start + length, vars.Color("col_basis"));
        CFxClauseDivision division;
        division.Divide(text, m_tables, richVersionHigh);
        for (int k = 0; k < division.Count(); ++k) {
            const std::size_t byte = division.m_bytes[k];
            // The division gives lengths in control units while substr needs bytes, and the two
            // differ for double-byte characters.
            const std::size_t bytes =
                FxRichTextByteOffset(std::string_view(text).substr(byte), division.m_lengths[k]);
            DiversifyClause(edit, start + division.m_starts[k], text.substr(byte, bytes), division.m_names[k],
                            autoCase, vars);
        }
    }
    edit.SetSel(s, e);
    if (suppressRedraw) {
        edit.SetChangeNotify(true);
        edit.SetRedraw(true);
    }
}

int CFxClauseColorStyle::DiversifyClause(FxRichEditText& edit, int position, const std::string& text,
                                         const std::string& quoter, bool autoCase,
                                         const CFxClauseColorVars& vars) {
    if (m_coloringDisabled)
        return 1;
    const ClauseDecision d = m_tables.Decide(text, quoter, autoCase, vars);
    if (!d.coloured)
        return 0;
    const int units = FxRichTextLength(text);
    // The rewrite changes letter case only, so units fits both texts and the positions of later
    // clauses stay right. Colouring comes after it so that the new text takes the colour.
    if (!d.rewrite.empty()) {
        edit.SetSel(position, position + units);
        edit.ReplaceSel(d.rewrite);
    }
    edit.SetRangeColor(position, position + units, d.colour);
    return 1;
}

void CFxClauseColorStyle::PaintLine(FxRichEditText& edit, int line, COLORREF colour, bool suppressRedraw) {
    const int start = edit.LineIndex(line);
    if (start < 0)
        return;
    if (suppressRedraw)
        edit.SetRedraw(false);
    edit.SetRangeColor(start, start + edit.LineLength(line), colour);
    if (suppressRedraw)
        edit.SetRedraw(true);
}

int CFxClauseColorStyle::StartBackgroundDiversify(const std::string& text, bool showProgress, int startLine,
                                                  bool autoCase, bool richVersionHigh,
                                                  const CFxClauseColorVars& vars, FxPostTarget* notify,
                                                  std::shared_ptr<FxDiversifyOutput> output) {
    if (!m_threadManager) {
        m_threadManager = std::make_unique<CFxMLThreadManager>(m_factory);
        m_threadManager->SetStopMode("infinite");
    }
    if (!m_threadManager->IsWindowCreated())
        m_threadManager->CreateEventWindow(30, 10, 10);
    CFxAssignGroup params;
    FillDiversifyParams(params, text, showProgress, startLine, autoCase, richVersionHigh, vars);
    m_keepRunning.store(1);
    // The job works on copies of the tables: the host may add words while it runs.
    auto tables = std::make_shared<const CFxClauseTables>(m_tables);
    std::atomic<int>* keepRunning = &m_keepRunning;
    // The job keeps output alive by sharing it, but notify is a raw pointer that must stay valid
    // until the job ends. Both are dereferenced, so neither may be null.
    auto job = [tables, keepRunning, notify, output](CFxAssignGroup* p) {
        FxBackgroundDiversifyJob(*p, tables.get(), *keepRunning, *notify, *output);
    };
    // No window to tell of a time-out: the pool never asks this job to stop early.
    return m_threadManager->RunJob(job, {}, &params, nullptr, 0, 0, 4500) != 0 ? 1 : 0;
}

void CFxClauseColorStyle::StopBackgroundDiversify() {
    // The flag must drop before the manager goes, or the wait would last for all remaining
    // clusters. The next start builds a new manager.
    m_keepRunning.store(0);
    m_threadManager.reset();
}

} // namespace kq::qnt
