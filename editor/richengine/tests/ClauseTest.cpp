// Clause colouring of lines and the background job's clusters, in code pages 932 and 936.
#include "editor/richengine/BackgroundDiversify.h"
#include "editor/richengine/CFxClauseColorStyle.h"
#include "framework/CFxMLThread.h"
#include "platform/CodePage.h"

#include "FakeRichEdit.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace kq::qnt {
namespace {

using testing::FakeRichEdit;

// Checks the colouring of clauses in two ways: directly on a fake rich edit, and through the
// background job that cuts a text into coloured clusters. The fixture sets the code page and fills
// the word lists, quoters and colours, which have to be in place before anything is coloured.
// Direct tests turn the colour of each unit into a letter and compare strings. Job tests call the
// job, then read the messages it posted and the clusters it left in the output queue. The four
// colours differ from each other and from 0, so an uncoloured unit can be told from a painted one.
constexpr COLORREF kBasis = 0x010101, kKeyword = 0xC80000, kRemark = 0x00C800, kString = 0x0032C8;

// Shared by the fixture and runJob, so both ways of colouring are checked against the same four
// values.
void fillColours(CFxClauseColorVars& vars) {
    vars.SetInt("col_basis", kBasis);
    vars.SetInt("col_keyword", kKeyword);
    vars.SetInt("col_quoter:vb_remark", kRemark);
    vars.SetInt("col_quoter:double_quotation", kString);
}

class ClauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setAnsiCodePage(932);
        style.SetWordCharMode(3);
        // The remark quoter has an empty closing mark and runs to the end of its line, while the
        // string quoter names its closing quotation mark.
        style.RegisterQuoter("vb_remark", "'", "");
        style.RegisterQuoter("double_quotation", "\"", "\"");
        style.SetWordList("Print,Dim,As,String", 0);
        style.SetWordList("myValue", 1);
        fillColours(vars);
    }
    // The code page is set outside the fixture object, so it would otherwise carry over into
    // whatever test runs next.
    void TearDown() override { platform::setAnsiCodePage(0); }

    // One letter per unit: k keyword, r remark, s string, b basis, 0 black (user word), ? other.
    std::string paint(FakeRichEdit& edit, bool autoCase) {
        style.DiversifyLines(edit, 0, edit.GetLineCount(), true, autoCase, true, vars);
        std::string out;
        // Goes by units, not bytes, so a double-byte character adds one letter: the five bytes of
        // the last case in the table below give "rrr".
        for (int u = 0; u < edit.Units(); ++u) {
            const COLORREF c = edit.ColourAt(u);
            out += c == kKeyword  ? 'k'
                   : c == kRemark ? 'r'
                   : c == kString ? 's'
                   : c == kBasis  ? 'b'
                   : c == 0       ? '0'
                                  : '?';
        }
        return out;
    }

    CFxClauseColorStyle style;
    CFxClauseColorVars vars;
};

// Each expected string has one letter per unit. In the second case the apostrophe inside the
// string opens no remark, and the quotation marks inside the remark open no string: 2 basis, 6
// string, 1 basis and 8 remark units.
TEST_F(ClauseTest, WordsRemarksAndStringsTakeTheirColours) {
    struct Case {
        std::string text;
        std::string colours;
    } cases[] = {
        {"Print a 'rem", "kkkkkbbbrrrr"},
        {"a=\"it's\" 'say \"x\"", "bbssssssbrrrrrrrr"},
        {"Print \"open\rPrint", "kkkkkbsssssbkkkkk"}, // an open string ends with its line
        {"_ab1 1ab Print9", "bbbbbbbbbbbbbbb"},       // words in mode 3, none of them listed
        // A double-byte character whose trail byte is a letter (ア), and a half-width katakana.
        {"Print\x83\x41Print", "kkkkkbkkkkk"},
        {"\xb1Print", "bkkkkk"},
        {"'\x93\xfa\x96\x7b", "rrr"},
    };
    for (const Case& c : cases) {
        FakeRichEdit edit(c.text);
        EXPECT_EQ(paint(edit, false), c.colours) << c.text;
    }
}

// Words match in any case in both runs. With auto case the listed spelling replaces the typed one,
// and the word from list 1 is black; without it the text stays as typed and that same word takes
// the keyword colour.
TEST_F(ClauseTest, AutoCaseRewritesListedWordsAndUserWordsStayBlack) {
    FakeRichEdit edit("print MYVALUE");
    EXPECT_EQ(paint(edit, true), "kkkkkb0000000");
    EXPECT_EQ(edit.Text(), "Print myValue");
    FakeRichEdit plain("print MYVALUE");
    EXPECT_EQ(paint(plain, false), "kkkkkbkkkkkkk");
    EXPECT_EQ(plain.Text(), "print MYVALUE");
}

TEST_F(ClauseTest, RangesClampAndColouringOffChangesNothing) {
    FakeRichEdit edit("Print\rPrint");
    // Starts at the second line and reaches past the last one. Unit 6 is the first of that line,
    // since the CR takes unit 5.
    style.DiversifyLines(edit, 1, 5, false, false, true, vars);
    EXPECT_EQ(edit.ColourAt(0), 0u);
    EXPECT_EQ(edit.ColourAt(6), kKeyword);
    FakeRichEdit off("print");
    style.m_coloringDisabled = 1;
    // Auto case is requested here too, so the test shows that the switch stops the rewriting as
    // well as the painting.
    EXPECT_EQ(paint(off, true), "00000");
    EXPECT_EQ(off.Text(), "print");
}

// The same four bytes would be four half-width katakana in 932, giving 14 units instead of the 12
// expected here.
TEST_F(ClauseTest, DivisionIn936) {
    platform::setAnsiCodePage(936);
    // 中文 between two keywords; the bytes B1 B1 are one character here.
    FakeRichEdit edit("Print\xd6\xd0\xb1\xb1Print");
    EXPECT_EQ(paint(edit, false), "kkkkkbbkkkkk");
}

// What the job posts, in order.
class RecordingTarget : public FxPostTarget {
public:
    void postMessage(unsigned message, std::uintptr_t wParam, std::intptr_t) override {
        std::lock_guard lock(mutex);
        messages.push_back({message, wParam});
    }
    std::mutex mutex;
    std::vector<std::pair<unsigned, std::uintptr_t>> messages;
};

struct JobRun {
    RecordingTarget target;
    FxDiversifyOutput output;
    std::vector<DiversifyCluster> clusters;
    // Reads without the lock, which is fine once the job call has returned.
    int count(unsigned message) const {
        int n = 0;
        for (const auto& m : target.messages)
            n += m.first == message;
        return n;
    }
};

// Runs the job by a direct call and collects its output. A negative clusterSize keeps the size
// chosen by FillDiversifyParams, so 0 can be passed as a real value; keepRunning 0 means the stop
// is requested before the job starts.
void runJob(JobRun& run, const std::string& text, const CFxClauseTables& tables, bool progress,
            int keepRunning = 1, int clusterSize = -1) {
    CFxAssignGroup params;
    CFxClauseColorVars vars;
    fillColours(vars);
    FillDiversifyParams(params, text, progress, 0, true, true, vars);
    if (clusterSize >= 0)
        params.SetInt("cluster_size_of_lines", clusterSize);
    std::atomic<int> keep{keepRunning};
    FxBackgroundDiversifyJob(params, &tables, keep, run.target, run.output);
    DiversifyCluster c;
    // Emptied only after the job is done, so the clusters are complete and in queue order.
    while (run.output.Pop(c))
        run.clusters.push_back(c);
}

// Breaks stand between lines only: 300 lines have 299 breaks and the last one ends without any.
std::string lines(int n, const std::string& line) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? "\r\n" : "") + line;
    return out;
}

TEST_F(ClauseTest, JobColoursClustersOfLines) {
    // The size does not simply grow with the argument: it drops from 150 to 120 lines at 120000.
    EXPECT_EQ(DiversifyClusterSize(119999), 150);
    EXPECT_EQ(DiversifyClusterSize(120000), 120);
    EXPECT_EQ(DiversifyClusterSize(250000), 200);
    EXPECT_EQ(DiversifyClusterSize(300000), 350);

    JobRun exact;
    // 300 short lines fill exactly two clusters of 150, so no partial cluster follows.
    runJob(exact, lines(300, "print \x93\xfa 'x"), style.Tables(), false);
    ASSERT_EQ(exact.clusters.size(), 2u);
    EXPECT_EQ(exact.clusters[0].text.back(), '\r');
    EXPECT_NE(exact.clusters[1].text.back(), '\r');
    EXPECT_EQ(exact.clusters[1].text.substr(0, 6), "Print "); // auto case
    EXPECT_EQ(exact.count(WM_QNT_PROGRESS), 0);
    ASSERT_EQ(exact.target.messages.back().first, WM_QNT_LOADEND);
    EXPECT_EQ(exact.target.messages.back().second, 0u);
    // Runs cover every unit: keyword, basis, remark.
    const auto& runs = exact.clusters[1].runs;
    ASSERT_GE(runs.size(), 3u);
    // Starts count from the beginning of the cluster, not of the whole text.
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].length, 5);
    EXPECT_EQ(runs[0].colour, kKeyword);
    int covered = 0;
    for (const ColourRun& r : runs)
        covered += r.length;
    EXPECT_EQ(covered, FxRichTextLength(exact.clusters[1].text));

    JobRun withRest;
    // 160 lines make one full cluster and a rest of 10, with one progress message for the two.
    runJob(withRest, lines(160, "a"), style.Tables(), true);
    ASSERT_EQ(withRest.clusters.size(), 2u);
    EXPECT_EQ(withRest.clusters[0].text.back(), '\r');
    EXPECT_EQ(withRest.count(WM_QNT_PROGRESS), 1);
    EXPECT_EQ(withRest.target.messages.back().second, 0u);

    JobRun empty;
    runJob(empty, "", style.Tables(), false);
    // An empty text still delivers one cluster, with empty text, and ends with 0 like any
    // completed run.
    ASSERT_EQ(empty.clusters.size(), 1u);
    EXPECT_EQ(empty.clusters[0].text, "");
    EXPECT_EQ(empty.target.messages.back(), std::make_pair(WM_QNT_LOADEND, std::uintptr_t{0}));
}

TEST_F(ClauseTest, JobStopsEarlyAfterTheCurrentClusterButMovesTheRest) {
    JobRun stopped;
    // 460 lines are three clusters of 150 and a rest of 10. With the stop already set, two
    // clusters arrive, the second being those 10 lines with 9 breaks between them, and the end
    // message carries 1.
    runJob(stopped, lines(460, "a"), style.Tables(), true, 0);
    // One full cluster, then the final partial one.
    ASSERT_EQ(stopped.clusters.size(), 2u);
    EXPECT_EQ(std::count(stopped.clusters[1].text.begin(), stopped.clusters[1].text.end(), '\r'), 9);
    EXPECT_EQ(stopped.target.messages.back(), std::make_pair(WM_QNT_LOADEND, std::uintptr_t{1}));

    JobRun noClusters;
    // A cluster size of 0 yields no cluster even for a non-empty text, and the end message carries
    // 1 as for a stopped run.
    runJob(noClusters, "a", style.Tables(), false, 1, 0);
    EXPECT_TRUE(noClusters.clusters.empty());
    EXPECT_EQ(noClusters.target.messages.back(), std::make_pair(WM_QNT_LOADEND, std::uintptr_t{1}));
}

} // namespace
} // namespace kq::qnt
