// BASIC colouring of a rich edit: the clause tables, colouring a range of lines or one clause,
// painting a line in one colour, and the worker pool and stop flag of background colouring.
#pragma once

#include "editor/richengine/CFxClauseDivision.h"
#include "editor/richengine/FxRichEditText.h"
#include "framework/CFxMLThread.h"

#include <atomic>
#include <memory>
#include <string>

namespace kq {
class FxPostTarget;
}

namespace kq::qnt {

class FxDiversifyOutput;

class CFxClauseColorStyle {
public:
    explicit CFxClauseColorStyle(FxMLEventWindowFactory factory = {});
    CFxClauseColorStyle(const CFxClauseColorStyle&) = delete;
    CFxClauseColorStyle& operator=(const CFxClauseColorStyle&) = delete;
    virtual ~CFxClauseColorStyle();

    void SetWordList(const std::string& list, int kind) { m_tables.SetWordList(list, kind); }
    void SetWordCharMode(int mode) { m_tables.SetWordCharMode(mode); }
    void RegisterQuoter(const std::string& name, const std::string& opening, const std::string& closing) {
        m_tables.RegisterQuoter(name, opening, closing);
    }
    const CFxClauseTables& Tables() const { return m_tables; }

    // Colours lines first .. first + count - 1 (clamped): the basis colour, then every clause.
    void DiversifyLines(FxRichEditText& edit, int firstLine, int lineCount, bool suppressRedraw,
                        bool autoCase, bool richVersionHigh, const CFxClauseColorVars& vars);
    // 1 when coloured (or skipped because colouring is off), 0 when the clause keeps the basis.
    int DiversifyClause(FxRichEditText& edit, int position, const std::string& text,
                        const std::string& quoter, bool autoCase, const CFxClauseColorVars& vars);
    // One whole line, without its break, in one colour; the selection stays.
    void PaintLine(FxRichEditText& edit, int line, COLORREF colour, bool suppressRedraw);

    // Colours `text` (lines separated by CR) on a worker in clusters of lines, reporting to
    // `notify`: clusters through `output`, WM_QNT_PROGRESS after each cluster when showProgress,
    // WM_QNT_LOADEND at the end. Nothing of the job touches a window.
    int StartBackgroundDiversify(const std::string& text, bool showProgress, int startLine, bool autoCase,
                                 bool richVersionHigh, const CFxClauseColorVars& vars, FxPostTarget* notify,
                                 std::shared_ptr<FxDiversifyOutput> output);
    // Asks a running job to end after its current cluster and waits for it.
    void StopBackgroundDiversify();
    int CountBusy() const { return m_threadManager ? m_threadManager->CountBusy() : 0; }

    // Non-zero: every colouring operation does nothing.
    int m_coloringDisabled = 0;
    // The job runs while this is 1; the progress dialog's Stop button writes 0.
    std::atomic<int> m_keepRunning{0};

protected:
    CFxClauseTables m_tables;

private:
    FxMLEventWindowFactory m_factory;
    std::unique_ptr<CFxMLThreadManager> m_threadManager;
};

} // namespace kq::qnt
