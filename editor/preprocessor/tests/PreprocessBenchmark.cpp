// Preprocessing time against program size: generated programs of 2,000 and 20,000 lines with a
// hundred include lines. The larger may take at most 11 times the smaller; more means some step
// grows faster than the text (define replacement, include or routine lookup).
#include "editor/preprocessor/CEdtSystemLibrary.h"
#include "editor/preprocessor/Preprocess.h"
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Rounds of a few small runs next to one large run; each round gives a ratio, and the median
    // round counts: the figure that a round slowed by other work on a shared machine moves least,
    // while work that grows faster than the text raises every round's.
    const auto small = makeProgram(2000);
    const auto large = makeProgram(20000);
    std::vector<double> ratios, smallTimes, largeTimes;
    for (int round = 0; round < 7; ++round) {
        std::vector<double> smallRuns;
        for (int r = 0; r < 5; ++r)
            smallRuns.push_back(secondsOf(*small));
        const double smallTime = median(smallRuns);
        const double largeTime = secondsOf(*large);
        if (*std::min_element(smallRuns.begin(), smallRuns.end()) <= 0 || largeTime <= 0) {
            std::fprintf(stderr, "a preprocessor run failed\n");
            return 1;
        }
        ratios.push_back(largeTime / smallTime);
        smallTimes.push_back(smallTime);
        largeTimes.push_back(largeTime);
    }
    const double ratio = median(ratios);
    std::printf(
        "medians of 7 rounds: 2,000 lines %.4f s (%ju bytes out), 20,000 lines %.4f s (%ju bytes out), "
        "ratio %.2f (limit 11)\n",
        median(smallTimes), static_cast<std::uintmax_t>(std::filesystem::file_size(small->output)),
        median(largeTimes), static_cast<std::uintmax_t>(std::filesystem::file_size(large->output)), ratio);
    return ratio <= 11.0 ? 0 : 1;
}
