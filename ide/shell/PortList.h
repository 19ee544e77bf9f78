// The serial ports the port dialog offers: the present ports as the support library reports them
// ("1,3,17"), cut into list entries by the compiler's token scanner.
#pragma once

#include "ide/compiler/CompilerState.h"

#include <string>
#include <vector>

namespace kq::shell {

struct PortEntry {
    std::string text; // the COM number, "3"
    int index = 0;    // PortNum, the number less one
};

// Tokens that begin with a digit and name COM 1 to 15; the commas and higher ports are dropped.
std::vector<PortEntry> parsePortList(CompilerState& scanner, const std::string& ports);

} // namespace kq::shell
