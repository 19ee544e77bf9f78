// Output files of kqsingle and kqdouble; each is written whole through platform::writeFileAtomic.
#pragma once

#include <string>

namespace kq::assembler {

// Removes an output left by an earlier run, so that a failed run cannot pass off old output as new.
void removeStaleOutput(const std::string& path);

} // namespace kq::assembler
