// The serial-port list over the platform's port mapping.
#include "benchaid/PortList.h"

#include "framework/FxFormatPaddedNumber.h"

namespace kq {

// Probes port numbers in ascending order and turns those found into a comma-joined text, each
// function feeding the next.
std::vector<int> EnumerateComPorts(FxPortProbe& probe) {
    std::vector<int> numbers;
    for (int n = 1; n <= 255; ++n)
        if (FxIsComPortAvailable(n, probe))
            numbers.push_back(n);
    return numbers;
}

StringArray PortNumbersToText(const std::vector<int>& numbers) {
    StringArray texts;
    for (int n : numbers)
        texts.push_back(FxFormatPaddedNumber(n, 10, -1));
    return texts;
}

std::string GetAvailablePortText(FxPortProbe& probe) {
    // Ports 1, 3 and 4 pass through as numbers, then as separate texts, then as "1,3,4".
    return FxJoinStringsToText(',', PortNumbersToText(EnumerateComPorts(probe)));
}

} // namespace kq
