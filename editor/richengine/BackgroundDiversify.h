// Background colouring of a whole new text: the job's parameters, the coloured clusters it hands
// to the window's thread, and the job itself, which computes and never touches a window.
#pragma once

#include "editor/richengine/CFxClauseDivision.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace kq {
class FxPostTarget;
}

namespace kq::qnt {

// Messages to the engine window. The job also posts WM_QNT_CLUSTER when a cluster is ready.
inline constexpr unsigned WM_QNT_LOADEND = 0x590;
inline constexpr unsigned WM_QNT_PROGRESS = 0x591;
inline constexpr unsigned WM_QNT_CLUSTER = 0x592;

// Texts longer than this many units are loaded with the progress dialog.
inline constexpr int kLongTextUnits = 50000;

// Lines per cluster for a text of `units` units.
int DiversifyClusterSize(int units);

// A stretch of a cluster in one colour, in units from the cluster's start.
struct ColourRun {
    int start = 0;
    int length = 0;
    COLORREF colour = 0;
};

// Lines of the text, coloured: the bytes (auto case applied, lines separated by CR, a CR after
// the last line when more follows) and runs that cover every unit.
struct DiversifyCluster {
    std::string text;
    std::vector<ColourRun> runs;
};

// Clusters in order, handed from the worker to the window's thread.
class FxDiversifyOutput {
public:
    void Push(DiversifyCluster cluster);
    bool Pop(DiversifyCluster& cluster);
    void Clear();

private:
    std::mutex m_mutex;
    std::deque<DiversifyCluster> m_clusters;
};

// The parameter group of the job: "text_long", "ckc", "start_line", "use_hiding", "show_progress",
// "cluster_size_of_lines", "append", "rich_ver_high" and the colours ("col_" keys of vars).
void FillDiversifyParams(CFxAssignGroup& params, const std::string& text, bool showProgress, int startLine,
                         bool autoCase, bool richVersionHigh, const CFxClauseColorVars& vars);

// Colours the lines of the given text with the tables into runs (no window involved).
DiversifyCluster ColourLines(const std::string& lines, const CFxClauseTables& tables, bool autoCase,
                             bool richVersionHigh, const CFxClauseColorVars& vars);

// The job: clusters of lines coloured and pushed to `output`, one WM_QNT_CLUSTER each, progress
// after each when asked, WM_QNT_LOADEND (0 done, 1 stopped early) at the end. Without tables,
// with a negative start line, no lines or a cluster size of 0 it stops early at once.
void FxBackgroundDiversifyJob(const CFxAssignGroup& params, const CFxClauseTables* tables,
                              std::atomic<int>& keepRunning, FxPostTarget& notify, FxDiversifyOutput& output);

} // namespace kq::qnt
