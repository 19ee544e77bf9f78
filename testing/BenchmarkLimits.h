// What the timed benchmarks share: the calling thread's processor time, medians and percentiles,
// and the verdict of a run.
//
// A benchmark decides in one of two ways. Run by `./kq bench` on the optimised build (which names a
// file in KQ_BENCH_GOALS), it measures its goals and writes one table row for each: what is
// measured, the figure, the goal, met or missed; a missed goal fails it. Run by CTest in the test
// build, it is a smoke check: the timed work must give the right result, and a ratio measured side
// by side in the same run may not cross a bound that only a real regression crosses. There a goal
// is printed for the record and never decides, because an instrumented build on a shared machine
// says nothing about the program's speed.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace kq::testing {

inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The p-th percentile (0 < p <= 100) by nearest rank: of 20 samples the 95th is the 19th smallest.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// printf into a string, for the figures of a row.
template <class... Args> std::string format(const char* pattern, Args... args) {
    const int n = std::snprintf(nullptr, 0, pattern, args...);
    std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, args...);
    return out;
}

class BenchVerdict {
public:
    BenchVerdict() {
        const char* file = std::getenv("KQ_BENCH_GOALS");
        if (file == nullptr || *file == '\0')
            return;
#if defined(NDEBUG) && !defined(KQ_SANITIZED_BUILD)
        table_ = std::fopen(file, "a");
        if (table_ == nullptr)
            check(false, format("the goal table %s cannot be written", file));
#else
        check(false, "goals are measured in the optimised build only");
#endif
    }
    BenchVerdict(const BenchVerdict&) = delete;
    BenchVerdict& operator=(const BenchVerdict&) = delete;
    ~BenchVerdict() {
        if (table_ != nullptr)
            std::fclose(table_);
    }

    // Whether this run measures the goals; a smoke run keeps its work brief.
    bool goals() const {
        return table_ != nullptr;
    }
    // `goalRuns` when measuring the goals, else `smokeRuns`.
    int runs(int goalRuns, int smokeRuns) const {
        return goals() ? goalRuns : smokeRuns;
    }

    // A goal of the optimised program: a row of the table, and the exit status, under ./kq bench.
    void goal(const std::string& what, const std::string& figure, const std::string& target, bool met) {
        std::printf("%s: %s (goal %s) %s%s\n", what.c_str(), figure.c_str(), target.c_str(),
                    met ? "met" : "missed", goals() ? "" : ", not decided in this build");
        if (table_ == nullptr)
            return;
        std::fprintf(table_, "%s\t%s\t%s\t%s\n", what.c_str(), figure.c_str(), target.c_str(),
                     met ? "met" : "MISSED");
        std::fflush(table_);
        failed_ = failed_ || !met;
    }

    // What decides in every build: the timed work's result, or a same-run ratio within its bound.
    void check(bool ok, const std::string& what) {
        if (ok)
            return;
        std::printf("FAIL: %s\n", what.c_str());
        std::fflush(stdout);
        failed_ = true;
    }

    int exitCode() const {
        return failed_ ? 1 : 0;
    }

private:
    std::FILE* table_ = nullptr;
    bool failed_ = false;
};

// Runs the registered google-benchmark timings when measuring the goals; they only report, into the
// benchmark's log (the verdict comes from the program's own rounds), so a smoke run skips them.
inline void runRegisteredBenchmarks(int& argc, char** argv, const BenchVerdict& verdict) {
    benchmark::Initialize(&argc, argv);
    if (verdict.goals())
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

} // namespace kq::testing
