// What one run of the assembler is given and what it gives back.
#pragma once

#include "tools/kqsingle/ObjectFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kq::assembler {

struct AssemblerOptions {
    std::string sourcePath;               // the file to assemble, as found on disk
    std::vector<std::string> includeDirs; // searched after the including file's own folder
    bool listing = false;                 // build the listing text
    std::string moduleName;               // used when the source has no NAME line
    // Most lines one run processes, counting every line of every include and every macro expansion:
    // nesting limits stop a recursion, this stops expansions that multiply without recursing.
    std::size_t maxLines = 20'000'000;
};

struct AssemblyResult {
    int errorCount = 0;
    ObjectModule module;
    std::string listing;               // empty unless asked for
    std::vector<std::string> messages; // "file(line): error: text", one per error, for the console
};

} // namespace kq::assembler
