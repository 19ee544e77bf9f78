// The port dialog's list of ports.
#include "ide/shell/PortList.h"

#include "ide/compiler/SourceReader.h"

#include <cctype>

namespace kq::shell {

namespace {
// Cuts the port text into tokens with the compiler's scanner and keeps the usable numbers, in the
// order given.
constexpr int kHighestPortIndex = 14;
} // namespace

std::vector<PortEntry> parsePortList(CompilerState& scanner, const std::string& ports) {
    std::vector<PortEntry> out;
    // Overwrites the scanner's current line without restoring it.
    scanner.LineText = ports;
    scanner.LinePos = 1;
    scanner.LineLen = static_cast<std::int32_t>(ports.size()) + 1;
    for (;;) {
        Compile::NextToken(scanner);
        const std::string token = scanner.Token;
        if (token.empty())
            break;
        if (!std::isdigit(static_cast<unsigned char>(token[0])))
            continue;
        const long value = std::strtol(token.c_str(), nullptr, 10);
        // "3" is kept with index 2; "17" would give 16, above 14, and is dropped, as is "0".
        if (value >= 1 && value - 1 <= kHighestPortIndex)
            out.push_back({token, static_cast<int>(value - 1)});
    }
    return out;
}

} // namespace kq::shell
