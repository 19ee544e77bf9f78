// Compile time of generated programs: declarations, procedures, expressions and calls. Exits
// non-zero when 8,000 lines take more than 9 times 1,000 lines, or the largest program that the
// tables and the largest model's memory hold takes a second or more (optimised build; the
// sanitizer build has looser limits, below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ide/compiler/CompileProgram.h"
#include "ide/compiler/CompilerState.h"
#include "testing/TempDir.h"

namespace {

using namespace kq;

// A preprocessed program of `lines` lines (and a few more) for the QM705: blocks of eight
// statements around one new LONG variable, then a SUB and a FUNCTION that every block calls.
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
    double best(int runs) {
        double b = 1e9;
        for (int i = 0; i < runs; ++i) {
            double s = seconds();
            if (s < 0)
                return -1.0;
            b = std::min(b, s);
        }
        return b;
    }

private:
    kq::testing::TempDir dir_;
    SilentCompilerHost host_;
    CompilerState st_;
};

// The largest program of this shape: every temporary must keep a four-digit number.
constexpr int kLargestLines = 15000;
#ifdef NDEBUG
constexpr double kLargestLimit = 1.0;
constexpr double kRatioLimit = 9.0;
#else
// Unoptimised code under the sanitizers runs about twenty times slower; the limit still catches
// a compile that grows faster than the program. The sanitizers' shadow memory also makes every
// line of a large program a little dearer than one of a small program (the profile of both is the
// same, function for function), which puts a linear compile at about 9.2 times here; quadratic
// work would give 64.
constexpr double kLargestLimit = 10.0;
constexpr double kRatioLimit = 12.0;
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

    Compiler small(1000), large(8000), largest(kLargestLines);
    const double t1 = small.best(7), t8 = large.best(5), tl = largest.best(2);
    if (t1 <= 0 || t8 <= 0 || tl <= 0) {
        std::fprintf(stderr, "a generated program did not compile\n");
        return 1;
    }
    const double ratio = t8 / t1;
    std::printf("1,000 lines %.4f s, 8,000 lines %.4f s, ratio %.2f (limit %.0f); %d lines %.4f s\n", t1,
                t8, ratio, kRatioLimit, kLargestLines, tl);
    if (ratio > kRatioLimit) {
        std::fprintf(stderr, "8,000 lines take %.2f times 1,000 lines\n", ratio);
        return 1;
    }
    if (tl >= kLargestLimit) {
        std::fprintf(stderr, "the largest program takes %.3f s\n", tl);
        return 1;
    }
    return 0;
}
