// kqfakemodule: runs the simulated module on a pseudo-terminal for trying the IDE by hand.
#include "testing/simmodule/Fixtures.h"
#include "testing/simmodule/SimModule.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) {
    gStop = 1;
}

void usage() {
    std::puts("usage: kqfakemodule [--model CODE] [--version N] [--fuse-off] [--pace] [--page-write MS]\n"
              "                    [--fixtures FOLDER] [--chart [--toggle ADDR:MASK:PERIOD_MS]...]\n"
              "Prints the port to give the IDE, then answers as a module until Ctrl+C.\n"
              "--fixtures writes firmware images and utility programs for a program folder and exits.\n"
              "--chart answers the time chart's polls; each --toggle flips the MASK bits of RAM byte\n"
              "ADDR every PERIOD_MS (numbers in C notation, e.g. --toggle 0:0x01:200).");
}

} // namespace

int main(int argc, char** argv) {
    try {
        kq::testing::SimConfig cfg;
        std::vector<kq::testing::RelayToggle> toggles;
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
            else if (a == "--chart")
                cfg.chartPolls = true;
            else if (a == "--toggle" && hasValue) {
                kq::testing::RelayToggle t;
                const std::string spec = argv[++i];
                std::size_t at = 0;
                t.address = static_cast<std::uint16_t>(std::stoi(spec, &at, 0));
                std::size_t next = 0;
                t.mask = static_cast<std::uint8_t>(std::stoi(spec.substr(at + 1), &next, 0));
                t.periodMs = std::stoi(spec.substr(at + 1 + next + 1), nullptr, 0);
                toggles.push_back(t);
            } else if (a == "--fixtures" && hasValue) {
                for (const auto& name : kq::testing::writeProgramFolderFixtures(argv[++i]))
                    std::printf("%s\n", name.c_str());
                return 0;
            } else {
                usage();
                return a == "--help" ? 0 : 2;
            }
        }
        if (cfg.modelCode.size() != 3) {
            std::fprintf(stderr, "kqfakemodule: a model code has three characters\n");
            return 2;
        }
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        kq::testing::SimModule module(cfg);
        module.setRelaySchedule(toggles);
        std::printf("%s\n", module.portPath().c_str());
        std::fflush(stdout);
        while (!gStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kqfakemodule: %s\n", e.what());
        return 1;
    }
}
