// The terminal's own lists: the baud rates of its speed box by index, and the ports it offers.
#pragma once

#include "framework/FxPorts.h"
#include "framework/FxStrings.h"

#include <string>

namespace kq {

// Index -2 is "600", -1 "1200", 0 "2400" ... 9 "230400"; with withLow the index counts from "600".
// Outside the table: the empty text.
std::string FxBaudRateText(int index, int withLow);
// The index of the text, -1 when it is not in the table (plus 2 with withLow).
int FxBaudRateIndex(const std::string& text, int withLow);
// The texts of the speed box, indexes 0 to 9.
StringArray FxBaudRateBoxItems();

// prefix + n for the ports COM1 to COM16 that exist, in ascending order.
void FxListComPorts(StringArray& out, const std::string& prefix, FxPortProbe& probe);
void FxListComPorts(StringArray& out, const std::string& prefix);

} // namespace kq
