// The simulated module's RAM areas and its scan.
#include "testing/simmodule/SimRam.h"

#include "testing/TempDir.h"

#include <fstream>
#include <map>
#include <regex>

namespace kq::testing {

// Reads a model's RAM addresses from its table file, then moves bits, words and double words
// through the byte reads and writes of the simulated module. A layout comes from
// ramLayoutForModel, which picks the table by its first line and hands it to ramLayoutFromTable;
// the areas' addresses then serve as the bases passed to SimRam. SimScan runs a thread that works
// on the same SimRam as the test, so the SimRam must outlive it.
std::filesystem::path scanTableFolder() {
    return sourceDir() / "data";
}

std::optional<SimRamLayout> ramLayoutFromTable(const std::filesystem::path& tableFile) {
    std::ifstream in(tableFile);
    if (!in)
        return std::nullopt;
    // "D0 EQU LADDERRAM+572": the module RAM address is the offset from LADDERRAM.
    static const std::regex symbol(R"(^(\w+) EQU LADDERRAM\+(\d+)\s*$)");
    std::map<std::string, int> first;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        // emplace keeps the first address when a symbol occurs twice; later duplicates are
        // ignored.
        if (std::regex_match(line, m, symbol))
            first.emplace(m[1].str(), std::stoi(m[2].str()));
    }
    auto at = [&](const char* name) {
        const auto it = first.find(name);
        return it == first.end() ? -1 : it->second;
    };
    SimRamLayout l;
    l.P = at("P0");
    l.F = at("F0");
    l.M = at("M0");
    l.S = at("S0");
    l.K = at("K0");
    l.TValue = at("T0");
    l.TState = at("U0");
    l.CValue = at("C0");
    l.CState = at("CC0");
    l.ForceMask = at("FPM0");
    l.ForceValue = at("FPD0");
    l.D = at("D0");
    l.Y = at("Y0");
    l.A = at("A0");
    l.B = at("B0");
    // P, D and the force mask are required; any other area may stay at -1.
    if (l.P < 0 || l.D < 0 || l.ForceMask < 0)
        return std::nullopt;
    return l;
}

std::optional<SimRamLayout> ramLayoutForModel(const std::filesystem::path& dataFolder,
                                              const std::string& model) {
    // The first line names the models a table serves: "; Ladder tables of the QM520, QM580 and QM510: ..."
    static const std::regex modelName(R"(Q[A-Z0-9]+)");
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("TBL", 0) != 0 || entry.path().extension() != ".INC")
            continue;
        std::ifstream in(entry.path());
        std::string head;
        std::getline(in, head);
        // Only names ahead of the colon count. Without a colon, find gives npos and the whole line
        // is kept.
        head = head.substr(0, head.find(':'));
        for (std::sregex_iterator it(head.begin(), head.end(), modelName), end; it != end; ++it)
            if (it->str() == model)
                return ramLayoutFromTable(entry.path());
    }
    return std::nullopt;
}

void SimRam::setBit(int base, int n, bool on) {
    const int address = base + n / 8;
    // For n = 13 this is mask 0x20 in byte base + 1.
    const auto mask = static_cast<unsigned char>(1u << (n % 8));
    const unsigned char b = byte(address);
    setByte(address, static_cast<unsigned char>(on ? b | mask : b & ~mask));
}

bool SimRam::bit(int base, int n) const {
    return (byte(base + n / 8) >> (n % 8) & 1) != 0;
}

void SimRam::setWord(int base, int n, std::uint16_t value) {
    setByte(base + 2 * n, static_cast<unsigned char>(value & 0xFF));
    setByte(base + 2 * n + 1, static_cast<unsigned char>(value >> 8));
}

std::uint16_t SimRam::word(int base, int n) const {
    return static_cast<std::uint16_t>(byte(base + 2 * n) | byte(base + 2 * n + 1) << 8);
}

void SimRam::setDword(int base, int n, std::uint32_t value) {
    // 0x12345678 is stored as 78 56 34 12.
    setWord(base + 4 * n, 0, static_cast<std::uint16_t>(value & 0xFFFF));
    setWord(base + 4 * n, 1, static_cast<std::uint16_t>(value >> 16));
}

void SimRam::applyForces() {
    for (int i = 0; i < 16; ++i) {
        const unsigned char mask = byte(l_.ForceMask + i);
        if (mask == 0)
            continue;
        const unsigned char value = byte(l_.ForceValue + i);
        // Only masked bits change: P 1010 with mask 0110 and value 0100 becomes 1100.
        setByte(l_.P + i, static_cast<unsigned char>((byte(l_.P + i) & ~mask) | (value & mask)));
    }
}

SimScan::SimScan(SimRam& ram, std::chrono::milliseconds period, Step step)
    : ram_(ram), period_(period), step_(std::move(step)) {
    thread_ = std::thread([this] {
        auto next = std::chrono::steady_clock::now();
        while (!stop_) {
            if (step_)
                step_(ram_, scans_);
            // Forces come after the step, so a forced relay overrides what the step wrote to it.
            ram_.applyForces();
            ++scans_;
            // Deadlines advance by whole periods, so a slow step does not shift the later ones.
            next += period_;
            std::this_thread::sleep_until(next);
        }
    });
}

SimScan::~SimScan() {
    stop_ = true;
    // The join can wait out the rest of a period, since the thread checks stop_ only between
    // scans.
    if (thread_.joinable())
        thread_.join();
}

} // namespace kq::testing
