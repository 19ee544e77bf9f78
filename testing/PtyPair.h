// A pseudo-terminal pair for serial tests: the IDE side opens slavePath() as its port,
// the test (or the simulated module) reads and writes the master side.
#pragma once

#include <chrono>
#include <string>

namespace kq::testing {

class PtyPair {
public:
    PtyPair(); // raw mode on the slave, so bytes pass untouched
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    void writeMaster(const std::string& bytes);
    // Reads until `count` bytes arrived or the time is up; returns what arrived.
    std::string readMaster(size_t count, std::chrono::milliseconds timeout);
    // Everything waiting right now on the master side, without waiting.
    std::string drainMaster();
    // Closes the far end, as a pulled adapter leaves the port: the near end's writes fail from then on.
    void hangUp();

private:
    int master_ = -1;
    int slaveKeeper_ = -1; // keeps the slave side open so the master never sees a hang-up
    std::string slavePath_;
};

} // namespace kq::testing
