// File writing shared by kqsingle and kqdouble: whole files through a temporary name and a rename.
#pragma once

#include <string>

namespace kq::assembler {

// Writes `bytes` to `path` so that a reader never sees half a file. Returns false on any failure.
bool writeWholeFile(const std::string& path, const std::string& bytes);
// Removes an output left by an earlier run, so that a failed run cannot pass off old output as new.
void removeStaleOutput(const std::string& path);

} // namespace kq::assembler
