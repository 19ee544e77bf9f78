// The simulated module's RAM as the scan engine lays it out: the areas of a model read from the
// scan engine's per-model table file, typed access to relays and registers, and a scan thread
// that applies the forced P relays and lets a test change values over time.
#pragma once

#include "testing/simmodule/SimModule.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace kq::testing {

// Module RAM addresses of the first element of each area (-1: the model has no such area).
struct SimRamLayout {
    int P = -1, F = -1, M = -1, S = -1, K = -1;
    int TValue = -1, TState = -1, CValue = -1, CState = -1;
    int ForceMask = -1, ForceValue = -1;
    int D = -1, Y = -1, A = -1, B = -1;
};

// The layout of the model as the table file that names it in its first line gives it; nothing
// when no table of the folder names the model.
std::optional<SimRamLayout> ramLayoutForModel(const std::filesystem::path& dataFolder,
                                              const std::string& model);
// The layout one table file gives.
std::optional<SimRamLayout> ramLayoutFromTable(const std::filesystem::path& tableFile);
// The source tree's data folder, where the scan engine's tables lie.
std::filesystem::path scanTableFolder();

class SimRam {
public:
    SimRam(SimModule& module, SimRamLayout layout) : m_(module), l_(layout) {}

    const SimRamLayout& layout() const { return l_; }
    // Bit n of the area: byte base + n/8, bit n mod 8.
    void setBit(int base, int n, bool on);
    bool bit(int base, int n) const;
    // Word n of the area, little-endian at base + 2n (double words: base + 4n, low word first).
    void setWord(int base, int n, std::uint16_t value);
    std::uint16_t word(int base, int n) const;
    void setDword(int base, int n, std::uint32_t value);
    void setByte(int address, unsigned char value) { m_.setRam(static_cast<std::uint16_t>(address), value); }
    unsigned char byte(int address) const { return m_.ram(static_cast<std::uint16_t>(address)); }

    // One scan of the module's own: forced P relays take their force value.
    void applyForces();

private:
    SimModule& m_;
    SimRamLayout l_;
};

// A running ladder scan: every period it applies the forces and calls the test's step with the
// scan number, so that values change while the IDE watches.
class SimScan {
public:
    using Step = std::function<void(SimRam&, int scan)>;
    SimScan(SimRam& ram, std::chrono::milliseconds period, Step step = {});
    ~SimScan();
    SimScan(const SimScan&) = delete;
    SimScan& operator=(const SimScan&) = delete;
    int scans() const { return scans_; }

private:
    SimRam& ram_;
    std::chrono::milliseconds period_;
    Step step_;
    std::atomic<bool> stop_{false};
    std::atomic<int> scans_{0};
    std::thread thread_;
};

} // namespace kq::testing
