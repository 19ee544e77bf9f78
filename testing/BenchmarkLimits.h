// What the timed benchmarks share: the calling thread's CPU time, the check that the host thread
// stays under a share of the wall time, and a main() that fails when a benchmark broke its limit.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace kq::testing {

inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// How much more processor time the instrumented test build spends on the same work: the host's
// share of the line's time is budgeted for the optimised program and scaled here.
#ifdef KQ_SANITIZED_BUILD
constexpr double kHostCpuScale = 2.0;
#else
constexpr double kHostCpuScale = 1.0;
#endif

// False (with the benchmark marked failed) when the host used 5% or more of the wall time (in
// the optimised program; the instrumented build is allowed kHostCpuScale times that).
inline bool hostCpuUnderFivePercent(benchmark::State& state, double cpu, double wall) {
    if (cpu < 0.05 * kHostCpuScale * wall)
        return true;
    std::fprintf(stderr, "the host used %.3f s of CPU in %.3f s\n", cpu, wall);
    state.SkipWithError("host CPU at or above 5% of the wall time");
    return false;
}

// Runs the registered benchmarks; non-zero when `limitExceeded` was set by one of them.
inline int runBenchmarks(int argc, char** argv, const bool& limitExceeded) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return limitExceeded ? 1 : 0;
}

} // namespace kq::testing
