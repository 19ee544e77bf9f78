// Compile time of generated programs: declarations, procedures, expressions and calls. The goals:
// 8,000 lines within 9 times 1,000 lines, and the largest program of the shape whose image fits the
// largest model's program memory under 0.1 s. Times are the processor time of this thread, in
// rounds that compile every size, so that the ratios pair compiles made under the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ide/compiler/CompileProgram.h"
#include "ide/compiler/CompilerState.h"
#include "testing/BenchmarkLimits.h"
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
    // Processor seconds of one compile, or a negative value when it failed.
    double seconds() {
        const double t0 = kq::testing::threadCpuSeconds();
        const bool ok = run();
        const double d = kq::testing::threadCpuSeconds() - t0;
        return ok ? d : -1.0;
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
void BM_Compile(benchmark::State& state) {
    Compiler c(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!c.run())
            state.SkipWithError("compile failed");
}
BENCHMARK(BM_Compile)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    kq::testing::BenchVerdict verdict;
    kq::testing::runRegisteredBenchmarks(argc, argv, verdict);
    using kq::testing::format;
    using kq::testing::median;

    Compiler small(1000), large(8000), largest(kLargestLines), oneBlockMore(kLargestLines + 8);
    if (!oneBlockMore.run()) {
        verdict.check(false, "a generated program did not compile");
        return verdict.exitCode();
    }
    std::vector<double> t1s, t8s, tls, ratios, shares;
    for (int round = 0; round < verdict.runs(9, 3); ++round) {
        const double t1 = small.seconds(), t8 = large.seconds(), tl = largest.seconds();
        if (t1 <= 0 || t8 <= 0 || tl <= 0) {
            verdict.check(false, "a generated program did not compile");
            return verdict.exitCode();
        }
        t1s.push_back(t1);
        t8s.push_back(t8);
        tls.push_back(tl);
        ratios.push_back(t8 / t1);
        shares.push_back(tl / t8);
    }
    // The largest program must fill the memory: its image fits, one block more does not.
    verdict.check(largest.fits() && !oneBlockMore.fits(),
                  format("%d lines make %d bytes and %d lines %d: not the largest program that fits",
                         kLargestLines, largest.imageSize(), kLargestLines + 8, oneBlockMore.imageSize()));
    const double ratio = median(ratios), tl = median(tls);
    verdict.goal(format("compiler: the largest program that fits (%d lines, %d bytes), median", kLargestLines,
                        largest.imageSize()),
                 format("%.4f s", tl), "< 0.1 s", tl < 0.1);
    verdict.goal("compiler: 8,000 against 1,000 lines (median of rounds)",
                 format("%.4f s vs %.4f s, ratio %.2f", median(t8s), median(t1s), ratio), "ratio <= 9",
                 ratio <= 9);
    // Twice the goal; a linear compile gives about 9 (the sanitizers' shadow memory makes a large
    // program's lines a little dearer), work that grows with the square of the text 64.
    verdict.check(ratio <= 18, format("8,000 lines take %.2f times 1,000 lines (bound 18)", ratio));
    // A linear compile takes the largest program about 1.65 times the 8,000 lines.
    verdict.check(median(shares) <= 3.3,
                  format("the largest program takes %.2f times 8,000 lines (bound 3.3)", median(shares)));
    return verdict.exitCode();
}
