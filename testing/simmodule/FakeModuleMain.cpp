// kqfakemodule: runs the simulated module on a pseudo-terminal for trying the IDE by hand.
#include "testing/simmodule/Fixtures.h"
#include "testing/simmodule/SimModule.h"
#include "testing/simmodule/SimRam.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Turns the command line into a module configuration, a list of relay toggles and an optional scan
// model, then keeps a simulated module answering on its own thread while the main thread only
// waits. The port name is printed last, once the module and the optional ladder scan exist, so
// whoever reads it can connect at once. The wait ends when a signal handler sets the flag below.
// Bad usage ends with status 2 and an exception with status 1.
volatile std::sig_atomic_t gStop = 0;
// Only sets the flag, because a signal handler may do very little. The main loop sees it within
// about 100 ms, and the locals are then destroyed normally.
void onSignal(int) {
    gStop = 1;
}

void usage() {
    std::puts("usage: kqfakemodule [--model CODE] [--version N] [--fuse-off] [--pace] [--page-write MS]\n"
              "                    [--fixtures FOLDER] [--chart [--toggle ADDR:MASK:PERIOD_MS]...]\n"
              "                    [--scan MODEL]\n"
              "Prints the port to give the IDE, then answers as a module until Ctrl+C.\n"
              "--fixtures writes firmware images and utility programs for a program folder and exits.\n"
              "--chart answers the time chart's polls; each --toggle flips the MASK bits of RAM byte\n"
              "ADDR every PERIOD_MS (numbers in C notation, e.g. --toggle 0:0x01:200).\n"
              "--scan runs a ladder scan on the RAM areas of MODEL (e.g. QM520) for the ladder monitor:\n"
              "forced P relays follow their force values, P0 flips every second, D0 and T0 count up.");
}

} // namespace

int main(int argc, char** argv) {
    try {
        kq::testing::SimConfig cfg;
        std::vector<kq::testing::RelayToggle> toggles;
        std::string scanModel;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            const bool hasValue = i + 1 < argc;
            if (a == "--model" && hasValue)
                cfg.modelCode = argv[++i];
            else if (a == "--version" && hasValue)
                cfg.firmwareVersion = std::stoi(argv[++i], nullptr, 0);
            else if (a == "--fuse-off")
                cfg.writeEnabled = false;
            else if (a == "--pace")
                cfg.pace = true;
            else if (a == "--page-write" && hasValue)
                cfg.pageWriteMs = std::stoi(argv[++i]);
            else if (a == "--scan" && hasValue)
                scanModel = argv[++i];
            else if (a == "--chart")
                cfg.chartPolls = true;
            else if (a == "--toggle" && hasValue) {
                // Each stoi reports how many characters it used, which locates the next field. For
                // 0:0x01:200, at is 1, so the mask is read from index 2; next is 4, so the period
                // is read from index 7. Base 0 accepts decimal, 0x and octal numbers. A missing
                // field makes substr or stoi throw, which ends in the catch below.
                kq::testing::RelayToggle t;
                const std::string spec = argv[++i];
                std::size_t at = 0;
                t.address = static_cast<std::uint16_t>(std::stoi(spec, &at, 0));
                std::size_t next = 0;
                t.mask = static_cast<std::uint8_t>(std::stoi(spec.substr(at + 1), &next, 0));
                t.periodMs = std::stoi(spec.substr(at + 1 + next + 1), nullptr, 0);
                toggles.push_back(t);
            } else if (a == "--fixtures" && hasValue) {
                // Writes the files and leaves at once, so options after this one are not read and
                // no module is started.
                for (const auto& name : kq::testing::writeProgramFolderFixtures(argv[++i]))
                    std::printf("%s\n", name.c_str());
                return 0;
            } else {
                // An option that needs a value but stands last on the line also ends here, since
                // hasValue is false.
                usage();
                return a == "--help" ? 0 : 2;
            }
        }
        // The identify answer puts the code in its first three bytes, so another length would
        // shift the version and the bytes after it.
        if (cfg.modelCode.size() != 3) {
            std::fprintf(stderr, "kqfakemodule: a model code has three characters\n");
            return 2;
        }
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        kq::testing::SimModule module(cfg);
        // Flips are applied when a chart poll is answered, so --toggle needs --chart to show an
        // effect.
        module.setRelaySchedule(toggles);
        // Declared after the module and in this order so that the scan is destroyed first, then
        // the RAM view it uses, then the module.
        std::unique_ptr<kq::testing::SimRam> ram;
        std::unique_ptr<kq::testing::SimScan> scan;
        if (!scanModel.empty()) {
            const auto layout = kq::testing::ramLayoutForModel(kq::testing::scanTableFolder(), scanModel);
            if (!layout) {
                std::fprintf(stderr, "kqfakemodule: no scan table names the model %s\n", scanModel.c_str());
                return 2;
            }
            ram = std::make_unique<kq::testing::SimRam>(module, *layout);
            scan = std::make_unique<kq::testing::SimScan>(
                *ram, std::chrono::milliseconds(50), [](kq::testing::SimRam& m, int n) {
                    // n / 20 changes every 20 steps, one second at 50 ms each: P0 is off for n 0
                    // to 19 and on for 20 to 39. D0 wraps to 0 after 65535.
                    m.setBit(m.layout().P, 0, n / 20 % 2 == 1);
                    m.setWord(m.layout().D, 0, static_cast<std::uint16_t>(n));
                    m.setWord(m.layout().TValue, 0, static_cast<std::uint16_t>(n / 2));
                });
        }
        std::printf("%s\n", module.portPath().c_str());
        // Output to a pipe is buffered, so without the flush a script would not see the port while
        // the program runs.
        std::fflush(stdout);
        while (!gStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kqfakemodule: %s\n", e.what());
        return 1;
    }
}
