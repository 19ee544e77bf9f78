// The background colouring job: cut the text into clusters of lines, colour each, hand it over.
#include "editor/richengine/BackgroundDiversify.h"

#include "editor/richengine/RichText.h"
#include "framework/CFxMLThread.h"

namespace kq::qnt {

// Colours a whole text in pieces and passes them through a queue, without touching a window.
// FillDiversifyParams packs text, switches and colours into a parameter group, and
// FxBackgroundDiversifyJob unpacks it, splits the text into lines and gives each group of lines to
// ColourLines. Each result is pushed to FxDiversifyOutput before a message announces it, and the
// receiver fetches it with Pop. The queue's mutex and the atomic keepRunning flag are what the two
// sides share, while the tables are used through a plain pointer and must outlive the job.
int DiversifyClusterSize(int units) {
    // Each bound belongs to the next step: 120000 units gives 120 lines, 200000 gives 200 and
    // 300000 gives 350. The result must not become 0, which the job refuses.
    if (units < 120000)
        return 150;
    if (units < 200000)
        return 120;
    if (units < 300000)
        return 200;
    return 350;
}

void FxDiversifyOutput::Push(DiversifyCluster cluster) {
    std::lock_guard lock(m_mutex);
    m_clusters.push_back(std::move(cluster));
}

// Never waits. On an empty queue it returns false and leaves the argument as it was; otherwise it
// takes the oldest cluster.
bool FxDiversifyOutput::Pop(DiversifyCluster& cluster) {
    std::lock_guard lock(m_mutex);
    if (m_clusters.empty())
        return false;
    cluster = std::move(m_clusters.front());
    m_clusters.pop_front();
    return true;
}

// Empties the queue only. Messages already posted for the dropped clusters still arrive, so their
// receiver must cope with Pop returning false.
void FxDiversifyOutput::Clear() {
    std::lock_guard lock(m_mutex);
    m_clusters.clear();
}

void FillDiversifyParams(CFxAssignGroup& params, const std::string& text, bool showProgress, int startLine,
                         bool autoCase, bool richVersionHigh, const CFxClauseColorVars& vars) {
    params.SetString("text_long", text);
    params.SetInt("ckc", autoCase ? 1 : 0);
    params.SetInt("start_line", startLine);
    params.SetInt("use_hiding", 1);
    params.SetInt("show_progress", showProgress ? 1 : 0);
    // Measured on the whole text, even when start_line skips part of it.
    params.SetInt("cluster_size_of_lines", DiversifyClusterSize(FxRichTextLength(text)));
    params.SetInt("append", 0);
    params.SetInt("rich_ver_high", richVersionHigh ? 1 : 0);
    // The colours share one namespace with the settings above, and the job recognises them by
    // their "col_" prefix; a colour under another prefix would not reach it.
    for (const std::string& key : vars.GetNames())
        params.SetInt(key, vars.GetInt(key, 0));
}

// Walks the clauses in order and fills the gaps between coloured ones with the basis colour. With
// 10 units and one coloured clause at 2 of length 3, the runs are 0 to 2 basis, 2 to 5 coloured
// and 5 to 10 basis.
DiversifyCluster ColourLines(const std::string& lines, const CFxClauseTables& tables, bool autoCase,
                             bool richVersionHigh, const CFxClauseColorVars& vars) {
    DiversifyCluster out;
    out.text = lines;
    CFxClauseDivision division;
    division.Divide(lines, tables, richVersionHigh);
    const COLORREF basis = vars.Color("col_basis");
    int at = 0;
    // Drops empty runs and extends the last run when the new one touches it in the same colour, so
    // neighbouring clauses of one colour become one run.
    auto add = [&out](int start, int length, COLORREF colour) {
        if (length <= 0)
            return;
        if (!out.runs.empty() && out.runs.back().colour == colour &&
            out.runs.back().start + out.runs.back().length == start) {
            out.runs.back().length += length;
            return;
        }
        out.runs.push_back({start, length, colour});
    };
    for (int k = 0; k < division.Count(); ++k) {
        // Runs count in units but the string is cut in bytes, so the clause's length is converted
        // from its own first byte onwards.
        const std::size_t byte = division.m_bytes[k];
        const std::size_t bytes =
            FxRichTextByteOffset(std::string_view(lines).substr(byte), division.m_lengths[k]);
        const ClauseDecision d =
            tables.Decide(lines.substr(byte, bytes), division.m_names[k], autoCase, vars);
        // An uncoloured clause leaves "at" where it is, so the next gap covers it in the basis
        // colour.
        if (!d.coloured)
            continue;
        // Only a rewrite of the same byte length is applied; any other would shift the byte
        // offsets of the clauses that follow.
        if (!d.rewrite.empty() && d.rewrite.size() == bytes)
            out.text.replace(byte, bytes, d.rewrite);
        add(at, division.m_starts[k] - at, basis);
        add(division.m_starts[k], division.m_lengths[k], d.colour);
        at = division.m_starts[k] + division.m_lengths[k];
    }
    add(at, FxRichTextLength(lines) - at, basis);
    return out;
}

namespace {

// Byte offsets at which each line of the text starts (lines separated by CR, CR LF or LF), and
// one past the end.
std::vector<std::size_t> lineStarts(const std::string& text) {
    // "a\r\nb" gives 0, 3 and 5: two lines and the end mark. An empty text gives 0 and 1, which is
    // one empty line.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\r' || text[i] == '\n')
            starts.push_back(i + 1);
    }
    starts.push_back(text.size() + 1);
    return starts;
}

// Lines [first, first + count) as one text separated by CR, without a break after the last.
std::string takeLines(const std::string& text, const std::vector<std::size_t>& starts, int first, int count) {
    std::string out;
    for (int i = first; i < first + count; ++i) {
        const std::size_t b = starts[i];
        std::size_t e = std::min(starts[i + 1] - 1, text.size()); // the last byte of the break
        while (e > b && (text[e - 1] == '\r' || text[e - 1] == '\n'))
            --e;
        if (i > first)
            out.push_back('\r');
        out.append(text, b, e - b);
    }
    return out;
}

} // namespace

void FxBackgroundDiversifyJob(const CFxAssignGroup& params, const CFxClauseTables* tables,
                              std::atomic<int>& keepRunning, FxPostTarget& notify,
                              FxDiversifyOutput& output) {
    const std::string text = params.GetString("text_long");
    const int n = params.GetInt("cluster_size_of_lines", 0);
    const int start = params.GetInt("start_line", 0);
    const bool autoCase = params.GetInt("ckc", 0) != 0;
    const bool high = params.GetInt("rich_ver_high", 1) != 0;
    const bool showProgress = params.GetInt("show_progress", 0) != 0;
    CFxClauseColorVars vars;
    for (const std::string& key : params.GetNames())
        if (key.rfind("col_", 0) == 0)
            vars.SetInt(key, params.GetInt(key, 0));

    const std::vector<std::size_t> starts = lineStarts(text);
    const int lines = static_cast<int>(starts.size()) - 1;
    const int total = lines - std::max(0, start);
    bool stopped = false;
    // Must come before the division by n below.
    if (start < 0 || total <= 0 || tables == nullptr || n == 0) {
        notify.postMessage(WM_QNT_LOADEND, 1, 0);
        return;
    }
    // 1000 lines at 150 per cluster give 6 full clusters and a rest of 100 lines.
    const int clusters = total / n;
    const int rest = total % n;
    int j = 0;
    for (; j < clusters; ++j) {
        DiversifyCluster cluster =
            ColourLines(takeLines(text, starts, start + j * n, n), *tables, autoCase, high, vars);
        // takeLines puts no break after its last line, so the CR joining this cluster to the next
        // is added here, with a run of its own to keep each unit covered.
        if (j + 1 < clusters || rest > 0) {
            cluster.text.push_back('\r');
            cluster.runs.push_back({FxRichTextLength(cluster.text) - 1, 1, vars.Color("col_basis")});
        }
        // Pushed before posting, so the cluster is already in the queue when the message is
        // handled.
        output.Push(std::move(cluster));
        notify.postMessage(WM_QNT_CLUSTER, 0, 0);
        if (keepRunning.load() == 0) {
            stopped = true;
            break;
        }
        // Progress counts lines done since start_line, not clusters.
        if (showProgress)
            notify.postMessage(WM_QNT_PROGRESS, static_cast<std::uintptr_t>((j + 1) * n), 0);
    }
    if (rest > 0) {
        output.Push(
            ColourLines(takeLines(text, starts, start + clusters * n, rest), *tables, autoCase, high, vars));
        notify.postMessage(WM_QNT_CLUSTER, 0, 0);
    }
    notify.postMessage(WM_QNT_LOADEND, stopped ? 1 : 0, 0);
}

} // namespace kq::qnt
