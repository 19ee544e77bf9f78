// Builds one instruction file of 200,000 lines into Intel HEX with kqsingle + kqdouble and with binutils'
// avr-as + avr-ld + avr-objcopy, in turns. The goal: our pair takes at most 0.9 of binutils' processor
// time (the median of the paired rounds' ratios; other work on a shared machine moves processor time
// least) and writes byte for byte the same code. Wall time is reported beside it: it also holds the flush
// to the disk that each of our outputs gets (binutils' do not), and under the write load of other builds
// one flush can take tens of milliseconds.
#include "testing/BenchmarkLimits.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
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

constexpr int kSizes[] = {200000};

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

using kq::testing::median;

// The code an Intel HEX file holds, as one run of bytes from its first address. kqdouble writes the
// standard format, whose 16-bit record addresses wrap past 64 KiB, and binutils the extended one, so
// the records must follow each other without a gap (on the low 16 bits of their addresses) and the
// data bytes are taken in record order. Empty when the file cannot be read, a record is malformed or
// the code has a gap.
struct HexCode {
    std::uint32_t start = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const HexCode&) const = default;
};

HexCode hexCode(const std::string& path) {
    HexCode code;
    std::ifstream in(path);
    std::string line;
    std::uint32_t base = 0, next = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0)
            return {};
        std::vector<std::uint8_t> record;
        for (std::size_t i = 1; i + 1 < line.size(); i += 2)
            record.push_back(static_cast<std::uint8_t>(std::stoul(line.substr(i, 2), nullptr, 16)));
        if (record.size() != record[0] + 5u)
            return {};
        const std::uint32_t address = base + ((record[1] << 8) | record[2]);
        const std::uint8_t type = record[3];
        if (type == 0) {
            if (code.bytes.empty())
                code.start = address;
            else if ((address & 0xFFFF) != (next & 0xFFFF))
                return {};
            code.bytes.insert(code.bytes.end(), record.begin() + 4, record.end() - 1);
            next = address + record[0];
        } else if (type == 2 && record[0] == 2) {
            base = static_cast<std::uint32_t>((record[4] << 8) | record[5]) << 4;
        } else if (type == 4 && record[0] == 2) {
            base = static_cast<std::uint32_t>((record[4] << 8) | record[5]) << 16;
        } else if (type == 1) {
            break;
        }
    }
    return code;
}

// The median of the ratios of the pairs: the k-th run of ours against the k-th of theirs.
double pairedRatio(const std::vector<double>& ours, const std::vector<double>& theirs) {
    std::vector<double> ratios;
    for (std::size_t k = 0; k < ours.size(); ++k) {
        ratios.push_back(ours[k] / theirs[k]);
    }
    return median(ratios);
}

} // namespace

int main(int argc, char** argv) {
    kq::testing::BenchVerdict verdict;
    using kq::testing::format;
    Setup& s = setup();
    s.kqsingle = toolPath("kqsingle");
    s.kqdouble = toolPath("kqdouble");
    s.avrAs = findOnPath("avr-as");
    s.avrLd = findOnPath("avr-ld");
    s.avrObjcopy = findOnPath("avr-objcopy");
    if (s.avrAs.empty() || s.avrLd.empty() || s.avrObjcopy.empty()) {
        verdict.check(false, "binutils-avr is not installed: nothing to compare with");
        return verdict.exitCode();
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
    const int kRounds = verdict.runs(25, 5);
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

    verdict.check(!reporter.failed, "a run did not complete");
    for (int lines : kSizes) {
        const std::string n = std::to_string(lines);
        const auto ourCode = hexCode(file(lines, ".hex"));
        const auto theirCode = hexCode(file(lines, ".ihex"));
        verdict.check(!ourCode.bytes.empty(), "kqdouble wrote no code");
        const bool identical = !ourCode.bytes.empty() && ourCode == theirCode;
        const auto& ours = reporter.times["BM_kqsingle_kqdouble/" + n + "/iterations:1"];
        const auto& theirs = reporter.times["BM_binutils/" + n + "/iterations:1"];
        const auto& oursCpu = cpuTimes()["ours/" + n];
        const auto& theirsCpu = cpuTimes()["theirs/" + n];
        if (ours.empty() || ours.size() != theirs.size() || oursCpu.size() != ours.size() ||
            theirsCpu.size() != theirs.size()) {
            verdict.check(false, format("the runs of %d lines do not pair up", lines));
            break;
        }
        const double wall = pairedRatio(ours, theirs);
        const double cpu = pairedRatio(oursCpu, theirsCpu);
        std::printf("%d lines: kqsingle + kqdouble %.2f ms wall, %.2f ms processor; avr-as + avr-ld + "
                    "avr-objcopy %.2f ms wall, %.2f ms processor (medians); median ratio of the pairs: "
                    "processor %.2f, wall %.2f; %zu bytes of code, %s\n",
                    lines, median(ours), median(oursCpu) * 1000, median(theirs), median(theirsCpu) * 1000,
                    cpu, wall, ourCode.bytes.size(), identical ? "identical" : "DIFFERENT");
        verdict.goal(format("kqsingle + kqdouble against avr-as + avr-ld + avr-objcopy, %d lines", lines),
                     format("%.1f ms vs %.1f ms processor, ratio %.2f", median(oursCpu) * 1000,
                            median(theirsCpu) * 1000, cpu),
                     "ratio <= 0.9", cpu <= 0.9);
        verdict.goal(
            format("kqsingle + kqdouble: code of %d lines against binutils'", lines),
            format("%zu bytes, %s", ourCode.bytes.size(), identical ? "byte-identical" : "different"),
            "byte-identical", identical);
        verdict.check(identical, "the code differs from binutils'");
        verdict.check(cpu <= 1.8, format("our pair takes %.2f of binutils' processor time (bound 1.8)", cpu));
    }
    std::error_code ec;
    fs::remove_all(s.dir, ec);
    return verdict.exitCode();
}
