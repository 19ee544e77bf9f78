// Preprocessing time against program size: generated programs of 2,000 and 20,000 lines with a
// hundred include lines. The larger may take at most 11 times the smaller; more means some step
// grows faster than the text (define replacement, include or routine lookup).
#include "editor/preprocessor/CEdtSystemLibrary.h"
#include "editor/preprocessor/Preprocess.h"
#include "testing/BenchmarkLimits.h"
#include "testing/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using kq::edt::CEdtSystemLibrary;

constexpr int kIncludeLines = 100;

template <class... Parts> std::string cat(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}
constexpr int kIncludedFiles = 50; // each included twice

// One generated program: the editor's text and its include files in a folder of its own.
struct Program {
    kq::testing::TempDir dir;
    std::string text;
    std::string output;
    std::string library;
};

// Lines of ordinary program text; every tenth a new define that later lines use.
std::string bodyLines(const std::string& prefix, int count, int& defines) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            out += "#define " + prefix + std::to_string(defines) + " " + std::to_string(i) + "\r\n";
            ++defines;
        } else if (i % 37 == 0) {
            out += "#if " + std::to_string(i % 2) + "\r\nwsgdec 0, x\r\n#else\r\nk = keypad(1)\r\n#endif\r\n";
            i += 4;
        } else {
            const int d = std::max(0, defines - 1 - (i % 5));
            out +=
                "    x" + std::to_string(i) + " = " + prefix + std::to_string(d) + " + \"text\" ' note\r\n";
        }
    }
    return out;
}

std::unique_ptr<Program> makeProgram(int lines) {
    auto p = std::make_unique<Program>();
    const int perFile = lines / (2 * kIncludedFiles + 2); // half the lines come from includes
    int defines = 0;
    // Each file guards itself, as real include files do, so its second inclusion is dropped.
    for (int f = 0; f < kIncludedFiles; ++f) {
        const std::string number = std::to_string(f);
        std::string text = "#ifndef GUARD_F";
        text += number;
        text += "\r\n#define GUARD_F";
        text += number;
        text += "\r\n";
        text += bodyLines(cat("F", number, "_"), perFile - 3, defines);
        text += "#endif\r\n";
        p->dir.write(cat("inc/f", number, ".bas"), text);
    }
    const int editorLines = lines - 2 * kIncludedFiles * perFile;
    const int between = editorLines / kIncludeLines;
    for (int k = 0; k < kIncludeLines; ++k) {
        p->text += "#include \"inc/f";
        p->text += std::to_string(k % kIncludedFiles);
        p->text += ".bas\"\r\n";
        p->text += bodyLines(cat("E", std::to_string(k), "_"), between - 1, defines);
    }
    p->output = (p->dir / "prog.$$$").string();
    p->library = (std::filesystem::path(KQ_SOURCE_DATA_DIR) / "vzcbslib.bas").string();
    return p;
}

bool runOnce(const Program& p) {
    CEdtSystemLibrary library;
    const std::string record = kq::edt::RunPreprocessor(p.text, p.output, p.library, library, 949);
    if (!record.empty())
        std::fprintf(stderr, "%s\n", record.c_str());
    return record.empty();
}

void BM_Preprocess(benchmark::State& state) {
    const auto program = makeProgram(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!runOnce(*program))
            state.SkipWithError("the run failed");
}
BENCHMARK(BM_Preprocess)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Processor seconds of one run (other processes of a shared machine do not count), or a
// negative value when it failed.
double secondsOf(const Program& p) {
    const double start = threadSeconds();
    if (!runOnce(p))
        return -1;
    return threadSeconds() - start;
}

} // namespace

int main(int argc, char** argv) {
    kq::testing::BenchVerdict verdict;
    kq::testing::runRegisteredBenchmarks(argc, argv, verdict);
    using kq::testing::median;

    // Rounds of a few small runs next to one large run; each round gives a ratio, and the median
    // round counts: the figure that a round slowed by other work on a shared machine moves least,
    // while work that grows faster than the text raises every round's.
    const auto small = makeProgram(2000);
    const auto large = makeProgram(20000);
    std::vector<double> ratios, smallTimes, largeTimes;
    for (int round = 0; round < verdict.runs(9, 3); ++round) {
        std::vector<double> smallRuns;
        for (int r = 0; r < 5; ++r)
            smallRuns.push_back(secondsOf(*small));
        const double smallTime = median(smallRuns);
        const double largeTime = secondsOf(*large);
        if (*std::min_element(smallRuns.begin(), smallRuns.end()) <= 0 || largeTime <= 0) {
            verdict.check(false, "a preprocessor run failed");
            return verdict.exitCode();
        }
        ratios.push_back(largeTime / smallTime);
        smallTimes.push_back(smallTime);
        largeTimes.push_back(largeTime);
    }
    const auto smallOut = std::filesystem::file_size(small->output);
    const auto largeOut = std::filesystem::file_size(large->output);
    // Ten times the program gives about ten times the output.
    verdict.check(largeOut > 5 * smallOut && largeOut < 15 * smallOut,
                  kq::testing::format("the outputs are %ju and %ju bytes",
                                      static_cast<std::uintmax_t>(smallOut),
                                      static_cast<std::uintmax_t>(largeOut)));
    const double ratio = median(ratios);
    verdict.goal(
        "preprocessor: 20,000 against 2,000 lines (median of rounds)",
        kq::testing::format("%.4f s vs %.4f s, ratio %.2f", median(largeTimes), median(smallTimes), ratio),
        "ratio <= 11", ratio <= 11.0);
    verdict.check(
        ratio <= 22.0,
        kq::testing::format("preprocessing grows faster than the text: ratio %.2f (bound 22)", ratio));
    return verdict.exitCode();
}
