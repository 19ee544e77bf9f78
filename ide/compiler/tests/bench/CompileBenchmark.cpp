// Compile time of generated programs: declarations, procedures, expressions and calls. Exits
// non-zero when 8,000 lines take more than 9 times 1,000 lines, or when the largest program of the
// shape whose image fits the largest model's program memory takes 0.1 s or more (optimised build;
// the sanitizer build has looser ratios and holds the largest program in proportion, below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ide/compiler/CompileProgram.h"
#include "ide/compiler/CompilerState.h"
#include "testing/TempDir.h"

namespace {

using namespace kq;

// A preprocessed program of `lines` lines (and a few more) for the QM705, a model with the largest
// program memory: blocks of eight statements around one new LONG variable, then a SUB and a FUNCTION
// that every block calls.
std::string program(int lines) {
    std::string text = "%file alias\r\nF00=*\r\n%preprocessed source";
    int n = 0;
    auto add = [&](const std::string& line) {
        ++n;
        std::string num = std::to_string(n);
        text += "\r\nF00" + std::string(6 - num.size(), '0') + num + line;
    };
    // Names of one width, so that every block is the same amount of text whatever its number.
    auto name = [](const char* prefix, int i) {
        std::string digits = std::to_string(i);
        return prefix + std::string(5 - digits.size(), '0') + digits;
    };
    add("CONST DEVICE = QM705");
    add("DIM " + name("V", 0) + " AS LONG");
    const int blocks = std::max(1, lines / 8);
    for (int i = 1; i <= blocks; ++i) {
        const std::string v = name("V", i), prev = name("V", i - 1);
        add("DIM " + v + " AS LONG");
        add(v + " = " + prev + " + " + std::to_string(i % 100));
        add(v + " = " + v + " * 2 - " + prev);
        add(v + " = " + prev);
        add("P " + v);
        add(v + " = F(" + v + ")");
        add(v + ".BIT1 = 1");
        add(name("L", i) + ":");
    }
    add("END");
    add("SUB P(X AS LONG)");
    add("X = X + 1");
    add("END SUB");
    add("FUNCTION F(X AS LONG)");
    add("F = X * 2");
    add("END FUNCTION");
    return text;
}

class Compiler {
public:
    explicit Compiler(int lines) : st_(&host_, dir_.path()) {
        st_.resetAtIdeStart();
        st_.projectPath = (dir_.path() / "bench.KQb").string();
        kq::testing::writeFile(dir_.path() / "bench.$$$", program(lines));
    }
    bool run() { return Compile::CompileProgram(st_) == 0; }
    double seconds() {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = run();
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        return ok ? d.count() : -1.0;
    }
    // The median of the runs: the figure that a spell of load from other work moves least.
    double median(int runs) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            double s = seconds();
            if (s < 0)
                return -1.0;
            times.push_back(s);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
    // Whether the last compile's image fits the program memory of the program's model.
    bool fits() const { return st_.image.size <= st_.target.ProgramMemoryLimit; }
    std::int32_t imageSize() const { return st_.image.size; }

private:
    kq::testing::TempDir dir_;
    SilentCompilerHost host_;
    CompilerState st_;
};

// The largest program of this shape whose image fits the 204,800 bytes of the largest models: one
// block more no longer fits (checked below, so that the figure follows the compiler's code).
constexpr int kLargestLines = 13208;
#ifdef NDEBUG
constexpr double kRatioLimit = 9.0;
#else
// Unoptimised code under the sanitizers runs about twenty times slower. Their shadow memory also
// makes every line of a large program a little dearer than one of a small program (the profile of
// both is the same, function for function), which puts a linear compile at about 9.2 times here;
// quadratic work would give 64.
constexpr double kRatioLimit = 12.0;
#endif
// The optimised build holds the largest program under 0.1 s. The sanitizer build runs the compiler many
// times slower, and unevenly, so there it is held in proportion instead: to the 8,000-line compile of
// the same run, which a linear compile would take 1.65 times.
#ifdef NDEBUG
constexpr double kLargestLimit = 0.1;
#else
constexpr double kLargestShareLimit = 2.5;
#endif

void BM_Compile(benchmark::State& state) {
    Compiler c(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!c.run())
            state.SkipWithError("compile failed");
}
BENCHMARK(BM_Compile)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    Compiler small(1000), large(8000), largest(kLargestLines), oneBlockMore(kLargestLines + 8);
    const double t1 = small.median(7), t8 = large.median(5), tl = largest.median(5);
    if (t1 <= 0 || t8 <= 0 || tl <= 0 || !oneBlockMore.run()) {
        std::fprintf(stderr, "a generated program did not compile\n");
        return 1;
    }
    // The largest program must fill the memory: its image fits, one block more does not.
    if (!largest.fits() || oneBlockMore.fits()) {
        std::fprintf(stderr, "%d lines make %d bytes and %d lines %d: not the largest program that fits\n",
                     kLargestLines, largest.imageSize(), kLargestLines + 8, oneBlockMore.imageSize());
        return 1;
    }
    const double ratio = t8 / t1;
    std::printf(
        "medians: 1,000 lines %.4f s, 8,000 lines %.4f s, ratio %.2f (limit %.0f); %d lines (%d bytes) "
        "%.4f s\n",
        t1, t8, ratio, kRatioLimit, kLargestLines, largest.imageSize(), tl);
    if (ratio > kRatioLimit) {
        std::fprintf(stderr, "8,000 lines take %.2f times 1,000 lines\n", ratio);
        return 1;
    }
#ifdef NDEBUG
    if (tl >= kLargestLimit) {
        std::fprintf(stderr, "the largest program takes %.3f s\n", tl);
        return 1;
    }
#else
    if (tl / t8 > kLargestShareLimit) {
        std::fprintf(stderr, "the largest program takes %.2f times 8,000 lines\n", tl / t8);
        return 1;
    }
#endif
    return 0;
}
