// Helpers for tests that run the tools as programs: a process runner and the IDE's HEX read-back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kq::linker::testing {

struct Ran {
    bool started = false;
    int status = -1;    // exit status
    std::string output; // stdout and stderr
};

// Runs `program` with `args` in `folder` (no shell) and waits for it.
Ran runIn(const std::string& folder, const std::string& program, const std::vector<std::string>& args);

// Finds a program on PATH; empty when absent.
std::string onPath(const std::string& name);

// Reads an Intel HEX text the way the IDE appends linked ladder code to its object image: records in
// file order, data bytes appended, checksum over length, address and data, stop at the first record of
// length 0. Returns false with `error` on a format or checksum failure.
bool readHexLikeTheIde(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace kq::linker::testing
