// Builds one instruction file of 50,000 and one of 200,000 lines into Intel HEX with kqsingle + kqdouble
// and with binutils' avr-as + avr-ld + avr-objcopy, in turns, and fails (exit status 1) unless our pair is
// the faster at both sizes in the processor time the programs take, which other work on a shared machine
// does not move. Wall time is reported beside it: it also holds the flush to the disk that each of our
// outputs gets (binutils' do not), and under the write load of other builds one flush can take tens of
// milliseconds, more than the whole difference at 50,000 lines.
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {50000, 200000};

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

std::string toolPath(const char* name) {
    const char* bin = std::getenv("KQ_BIN_DIR");
    if (bin != nullptr) {
        return (fs::path(bin) / name).string();
    }
    return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Both assemblers read the same text: labels with colons, indented instructions, decimal and 0x numbers.
std::string instructionFile(int lines) {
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
    while (line < lines) {
        text += "L" + std::to_string(label) + ":\n";
        ++line;
        for (const char* body : kBody) {
            if (line >= lines) {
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

// Runs the program to its end; adds its processor time (user and system) to `cpuSeconds`.
bool runProgram(const std::vector<std::string>& args, double& cpuSeconds) {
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
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Setup {
    fs::path dir;
    std::string kqsingle, kqdouble;
    std::string avrAs, avrLd, avrObjcopy;
};

Setup& setup() {
    static Setup s;
    return s;
}

// Processor seconds of every run, by benchmark name and size, in the order the runs were made.
std::map<std::string, std::vector<double>>& cpuTimes() {
    static std::map<std::string, std::vector<double>> times;
    return times;
}

std::string file(int lines, const char* extension) {
    return (setup().dir / ("bench" + std::to_string(lines) + extension)).string();
}

// Source to Intel HEX with our pair, as the ladder build runs it.
void BM_kqsingle_kqdouble(benchmark::State& state) {
    const Setup& s = setup();
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double cpu = 0;
        if (!runProgram({s.kqsingle, file(lines, ".s90"), "-v3", "-o", file(lines, ".R90")}, cpu) ||
            !runProgram({s.kqdouble, file(lines, ".R90"), "-Fintel-standard", "-o", file(lines, ".hex"),
                         "-Z(CODE)MAINPROG=0"},
                        cpu)) {
            state.SkipWithError("kqsingle or kqdouble failed");
            break;
        }
        cpuTimes()["ours/" + std::to_string(lines)].push_back(cpu);
    }
}

// The same with binutils: assembler, linker, and the HEX writer.
void BM_binutils(benchmark::State& state) {
    const Setup& s = setup();
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double cpu = 0;
        if (!runProgram({s.avrAs, "-mmcu=atmega2560", file(lines, ".s"), "-o", file(lines, ".o")}, cpu) ||
            !runProgram({s.avrLd, "-mavr6", file(lines, ".o"), "-o", file(lines, ".elf")}, cpu) ||
            !runProgram({s.avrObjcopy, "-O", "ihex", file(lines, ".elf"), file(lines, ".ihex")}, cpu)) {
            state.SkipWithError("binutils failed");
            break;
        }
        cpuTimes()["theirs/" + std::to_string(lines)].push_back(cpu);
    }
}

// Keeps every run's time by name and size while printing as usual. The two sides alternate, so the k-th
// run of one and the k-th of the other form a pair measured under the same load from other work on the
// machine; the median of the pairs' ratios is the figure least moved by a disturbed pair.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                times[run.run_name.str()].push_back(run.GetAdjustedRealTime());
            } else if (run.error_occurred) {
                failed = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> times;
    bool failed = false;
};

// The median of the ratios of the pairs: the k-th run of ours against the k-th of theirs.
double pairedRatio(const std::vector<double>& ours, const std::vector<double>& theirs);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double pairedRatio(const std::vector<double>& ours, const std::vector<double>& theirs) {
    std::vector<double> ratios;
    for (std::size_t k = 0; k < ours.size(); ++k) {
        ratios.push_back(ours[k] / theirs[k]);
    }
    return median(ratios);
}

} // namespace

int main(int argc, char** argv) {
    Setup& s = setup();
    s.kqsingle = toolPath("kqsingle");
    s.kqdouble = toolPath("kqdouble");
    s.avrAs = findOnPath("avr-as");
    s.avrLd = findOnPath("avr-ld");
    s.avrObjcopy = findOnPath("avr-objcopy");
    if (s.avrAs.empty() || s.avrLd.empty() || s.avrObjcopy.empty()) {
        std::printf("binutils-avr is not installed: nothing to compare with\n");
        return 0;
    }
    s.dir = fs::temp_directory_path() / ("kqsingle-bench-" + std::to_string(getpid()));
    fs::create_directories(s.dir);
    for (int lines : kSizes) {
        const std::string text = instructionFile(lines);
        std::ofstream(file(lines, ".s90")) << " RSEG MAINPROG\n" << text;
        std::ofstream(file(lines, ".s")) << text;
    }

    benchmark::Initialize(&argc, argv);
    // One run of each side a round, the side that goes first changing from round to round, so that the
    // two runs of a pair meet the same load and neither side always follows the other; a fixed number
    // of runs, whatever minimum time is asked for.
    constexpr int kRounds = 25;
    for (int lines : kSizes) {
        for (int round = 0; round < kRounds; ++round) {
            for (int side = 0; side < 2; ++side) {
                if ((side + round) % 2 == 0) {
                    benchmark::RegisterBenchmark("BM_kqsingle_kqdouble", BM_kqsingle_kqdouble)
                        ->Arg(lines)
                        ->Iterations(1)
                        ->Unit(benchmark::kMillisecond);
                } else {
                    benchmark::RegisterBenchmark("BM_binutils", BM_binutils)
                        ->Arg(lines)
                        ->Iterations(1)
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(s.dir, ec);

    if (reporter.failed) {
        std::printf("FAIL: a run did not complete\n");
        return 1;
    }
    bool slower = false;
    for (int lines : kSizes) {
        const std::string n = std::to_string(lines);
        const auto& ours = reporter.times["BM_kqsingle_kqdouble/" + n + "/iterations:1"];
        const auto& theirs = reporter.times["BM_binutils/" + n + "/iterations:1"];
        const auto& oursCpu = cpuTimes()["ours/" + n];
        const auto& theirsCpu = cpuTimes()["theirs/" + n];
        if (ours.empty() || ours.size() != theirs.size() || oursCpu.size() != ours.size() ||
            theirsCpu.size() != theirs.size()) {
            std::printf("FAIL: the runs of %d lines do not pair up\n", lines);
            return 1;
        }
        const double wall = pairedRatio(ours, theirs);
        const double cpu = pairedRatio(oursCpu, theirsCpu);
        std::printf("%d lines: kqsingle + kqdouble %.2f ms wall, %.2f ms processor; avr-as + avr-ld + "
                    "avr-objcopy %.2f ms wall, %.2f ms processor (medians); median ratio of the pairs: "
                    "processor %.2f (limit 1), wall %.2f\n",
                    lines, median(ours), median(oursCpu) * 1000, median(theirs), median(theirsCpu) * 1000,
                    cpu, wall);
        if (cpu >= 1.0) {
            std::printf("FAIL: kqsingle + kqdouble are not faster than binutils at %d lines\n", lines);
            slower = true;
        }
    }
    return slower ? 1 : 0;
}
