// The list of the machine's serial ports as the port dialog reads it: "1,3,4".
#pragma once

#include "framework/FxPorts.h"

#include <string>
#include <vector>

namespace kq {

// Port numbers n (COM n) whose device exists, 1..255, ascending: each is asked in turn.
std::vector<int> EnumerateComPorts(FxPortProbe& probe);
// Decimal texts without leading zeros.
StringArray PortNumbersToText(const std::vector<int>& numbers);
// The numbers joined by ","; empty when there is none.
std::string GetAvailablePortText(FxPortProbe& probe);

} // namespace kq
