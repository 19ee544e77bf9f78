// The speed table and the port list of the terminal.
#include "terminal/TerminalLists.h"

#include <array>

namespace kq {

namespace {

constexpr std::array<const char*, 12> kBaudTexts = {"600",   "1200",  "2400",  "4800",  "9600",   "19200",
                                                    "28800", "38400", "57600", "76800", "115200", "230400"};
// Index of the first table entry; position is index minus this, so "9600" at position 3 has index
// 1 and "2400" has index 0.
constexpr int kLowest = -2;
constexpr int kTerminalPorts = 16;

} // namespace

std::string FxBaudRateText(int index, int withLow) {
    // Counting from "600" makes index 0 the entry at -2, so the caller's index is shifted down
    // before the range check, which then accepts -2 to 9.
    if (withLow)
        index -= 2;
    if (index < kLowest || index > kLowest + static_cast<int>(kBaudTexts.size()) - 1)
        return {};
    return kBaudTexts[static_cast<std::size_t>(index - kLowest)];
}

int FxBaudRateIndex(const std::string& text, int withLow) {
    for (std::size_t i = 0; i < kBaudTexts.size(); ++i)
        if (text == kBaudTexts[i])
            return static_cast<int>(i) + kLowest + (withLow ? 2 : 0);
    return -1;
}

StringArray FxBaudRateBoxItems() {
    StringArray items;
    // Starting at 0 leaves "600" and "1200" out of the box, though both stay reachable by their
    // negative indexes.
    for (int i = 0; i <= 9; ++i)
        items.push_back(FxBaudRateText(i, 0));
    return items;
}

void FxListComPorts(StringArray& out, const std::string& prefix, FxPortProbe& probe) {
    // Earlier contents are dropped, so calling this again refreshes the list instead of adding to
    // it.
    out.clear();
    for (int n = 1; n <= kTerminalPorts; ++n)
        if (FxIsComPortAvailable(n, probe))
            out.push_back(prefix + std::to_string(n));
}

void FxListComPorts(StringArray& out, const std::string& prefix) {
    FxPlatformPortProbe probe;
    FxListComPorts(out, prefix, probe);
}

} // namespace kq
