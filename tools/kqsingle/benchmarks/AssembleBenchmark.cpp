// Assembles one 50,000-line instruction file with kqsingle and with binutils' avr-as in the same run, and
// fails (exit status 1) unless kqsingle is the faster of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 50000;

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return "";
}

std::string kqsinglePath() {
    const char* bin = std::getenv("KQ_BIN_DIR");
    if (bin != nullptr) {
        return (fs::path(bin) / "kqsingle").string();
    }
    return (fs::read_symlink("/proc/self/exe").parent_path() / "kqsingle").string();
}

// Both assemblers read the same text: labels with colons, indented instructions, decimal and 0x numbers.
std::string instructionFile() {
    static const char* const kBody[] = {
        "  ldi r16, 0x5A",   "  lds r17, 0x1234", "  sbrs r16, 7", "  rjmp L%d",      "  andi r17, 0x0F",
        "  sts 0x21f2, r17", "  ld r18, X+",      "  st -Y, r18",  "  ldd r19, Z+12", "  add r20, r21",
        "  adc r22, r23",    "  cpi r16, 200",    "  brne L%d",    "  in r24, 0x3F",  "  out 0x05, r24",
        "  sbi 0x05, 3",     "  movw r30, r26",   "  adiw r24, 1", "  call L%d",      "  jmp L%d",
        "  lpm r0, Z+",      "  mul r16, r17",    "  swap r18",    "  push r19",      "  pop r19",
    };
    std::string text;
    int label = 0;
    int line = 0;
    while (line < kLines) {
        text += "L" + std::to_string(label) + ":\n";
        ++line;
        for (const char* body : kBody) {
            if (line >= kLines) {
                break;
            }
            char buf[64];
            std::snprintf(buf, sizeof buf, body, label + 1);
            text += buf;
            text += '\n';
            ++line;
        }
        ++label;
    }
    text += "L" + std::to_string(label) + ":\n  ret\n";
    return text;
}

bool runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (auto& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Setup {
    fs::path dir;
    std::string avrAs;
    std::string kqsingle;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_kqsingle(benchmark::State& state) {
    const Setup& s = setup();
    for (auto _ : state) {
        if (!runProgram(
                {s.kqsingle, (s.dir / "bench.s90").string(), "-v3", "-o", (s.dir / "bench.R90").string()})) {
            state.SkipWithError("kqsingle failed");
            break;
        }
    }
}

void BM_avr_as(benchmark::State& state) {
    const Setup& s = setup();
    for (auto _ : state) {
        if (!runProgram({s.avrAs, "-mmcu=atmega2560", (s.dir / "bench.s").string(), "-o",
                         (s.dir / "bench.o").string()})) {
            state.SkipWithError("avr-as failed");
            break;
        }
    }
}

// Keeps the median of the repetitions of each benchmark while printing as usual: the machine is shared,
// and the median is the figure least moved by a run that other work disturbed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            } else if (run.error_occurred) {
                failed = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) {
        auto& v = times[name];
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> times;
    bool failed = false;
};

} // namespace

int main(int argc, char** argv) {
    Setup& s = setup();
    s.avrAs = findOnPath("avr-as");
    s.kqsingle = kqsinglePath();
    if (s.avrAs.empty()) {
        std::printf("avr-as is not installed: nothing to compare with\n");
        return 0;
    }
    s.dir = fs::temp_directory_path() / ("kqsingle-bench-" + std::to_string(getpid()));
    fs::create_directories(s.dir);
    const std::string text = instructionFile();
    std::ofstream(s.dir / "bench.s90") << text;
    std::ofstream(s.dir / "bench.s") << text;

    benchmark::Initialize(&argc, argv);
    // The two alternate in short rounds, so that a spell of load from other work on the machine falls on
    // both alike; each round is a fixed number of runs, whatever minimum time is asked for.
    for (int round = 0; round < 11; ++round) {
        benchmark::RegisterBenchmark("BM_kqsingle", BM_kqsingle)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_avr_as", BM_avr_as)->Iterations(3)->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(s.dir, ec);

    if (reporter.failed || reporter.times["BM_kqsingle"].empty() || reporter.times["BM_avr_as"].empty()) {
        std::printf("FAIL: a run did not complete\n");
        return 1;
    }
    const double ours = reporter.median("BM_kqsingle");
    const double theirs = reporter.median("BM_avr_as");
    std::printf("median runs: kqsingle %.2f ms, avr-as %.2f ms for %d lines\n", ours, theirs, kLines);
    if (ours >= theirs) {
        std::printf("FAIL: kqsingle is not faster than avr-as\n");
        return 1;
    }
    return 0;
}
