// The simulator host's options, its settings file and the serial link they open.
#include "simulator/host/SimHostOptions.h"

#include <cctype>
#include <map>

namespace kq {

// Turns the host's options, which are kept as text, into what their users need: paths, combo box
// lists and an open serial link. Port and baud become numbers only when OpenSerialFromOptions
// runs. That function uses LineSettingsText just to check that baud, parity and data bits are
// filled in.
std::string GetSimulatorDataPath() {
    return FxGetSpecialFolderPath(kCsidlAppData) + "/Lumiscreen Simulator";
}

std::string GetHostSettingsPath() {
    return GetSimulatorDataPath() + "/settings.bin";
}

std::string DefaultStorageFolder() {
    // The system drive's root of the original is no place to write to here; the simulated card
    // lives beside the engine's own flash disk and windows folders instead.
    return GetSimulatorDataPath() + "/Storage Card";
}

// The TX content key is not among these, so a value already held there stays.
void SetHostOptionDefaults(CFxAssignGroup& options) {
    options.SetString(kOptPort, "COM1");
    options.SetString(kOptBaud, "9600");
    options.SetString(kOptParity, "NoParity");
    options.SetString(kOptDataBits, "8");
    options.SetString(kOptStorageFolder, DefaultStorageFolder());
}

std::string GetStorageFolderOption(const CFxAssignGroup& options) {
    return options.GetString(kOptStorageFolder);
}

StringArray HostPortNames() {
    StringArray names;
    for (int n = 1; n <= kHostPortCount; ++n)
        names.push_back("COM" + std::to_string(n));
    return names;
}

StringArray HostComboItemLists() {
    // The port names are joined with the same '|' that separates the items in the constant lists.
    return {FxJoinStringsToText('|', HostPortNames()), kBaudItems, kParityItems, kDataBitsItems};
}

std::string LineSettingsText(const CFxAssignGroup& options) {
    const std::string baud = FxTrimText(options.GetString(kOptBaud));
    const std::string parity = FxTrimText(options.GetString(kOptParity));
    const std::string bits = FxTrimText(options.GetString(kOptDataBits));
    if (baud.empty() || parity.empty() || bits.empty())
        return {};
    // Only the first letter of the parity is used and the stop bit is fixed: "19200", "Even" and
    // "7" give "19200,E,7,1".
    return baud + "," + parity.substr(0, 1) + "," + bits + ",1";
}

int BaudFromText(const std::string& text) {
    static const std::map<std::string, int> rates = {
        {"110", 110},     {"300", 300},     {"600", 600},       {"1200", 1200},     {"2400", 2400},
        {"4800", 4800},   {"9600", 9600},   {"14400", 14400},   {"19200", 19200},   {"38400", 38400},
        {"56000", 56000}, {"57600", 57600}, {"115200", 115200}, {"128000", 128000}, {"256000", 256000}};
    const auto it = rates.find(text);
    return it == rates.end() ? 0 : it->second;
}

int PortNumberFromName(const std::string& name) {
    int n = 0;
    // The first three characters are skipped unchecked, and reading stops at the first non-digit.
    // A name of three characters or fewer gives 0.
    for (std::size_t i = 3; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        // Testing before the multiplication keeps n at 1000009 or less, so a long run of digits
        // cannot overflow the int.
        if (n > 100000)
            break; // no port has such a number; the serial control refuses it either way
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

void ParseSimulatorOptionString(const std::string& text, StringMap& options) {
    FxParsePairs(text, options, '=', '&', true, false, true, true);
}

std::string SimVersionText(const std::string& productVersion) {
    StringArray parts;
    FxSplitByChar(productVersion, parts, ',');
    if (parts.size() != 4)
        return "0.00";
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const std::string part = FxTrimText(parts[static_cast<std::size_t>(i)]);
        // Signs and inner spaces are rejected too, since only digits may remain after trimming.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            return "0.00";
        v[i] = FxAtoi(part);
    }
    // The first three numbers become the digits: "3, 1, 4, 7" gives 314 and then "3.14". The
    // fourth must be a number but is not shown.
    const int n = (v[0] % 100) * 100 + (v[1] % 10) * 10 + (v[2] % 10);
    return std::to_string(n / 100 % 100) + "." + std::to_string(n / 10 % 10) + std::to_string(n % 10);
}

std::string OpenSerialFromOptions(const CFxAssignGroup& options, SimSerialLink& link) {
    const std::string portName = options.GetString(kOptPort);
    if (LineSettingsText(options).empty())
        return "Cannot modify settings";
    const int port = PortNumberFromName(portName);
    // A port that is open is closed only after the settings check, so empty settings leave it
    // untouched. If the new port then fails to open, the earlier one is not reopened.
    if (link.IsOpen())
        link.ClosePort();
    const int baud = BaudFromText(options.GetString(kOptBaud));
    if (link.OpenPort(port, baud))
        return {};
    // The number in the message comes from the link, not from the option text.
    return "Cannot open COM" + std::to_string(link.GetPortNumber()) + " port.";
}

} // namespace kq
