// The simulator host's options: the "GOPT." keys and their defaults, the settings file, the combo
// box lists, the start-up option string, and opening the engine's serial link from the options.
#pragma once

#include "framework/CFxAssignGroup.h"
#include "framework/FxStrings.h"

#include <string>

namespace kq {

inline constexpr const char* kOptPort = "GOPT.sport";
inline constexpr const char* kOptBaud = "GOPT.brate";
inline constexpr const char* kOptParity = "GOPT.bparity";
inline constexpr const char* kOptDataBits = "GOPT.dbits";
inline constexpr const char* kOptStorageFolder = "GOPT.osfdir";
inline constexpr const char* kOptTxContent = "GOPT.txcontent";

// The combo boxes' keys and labels, in the dialog's screen order, and their item lists.
inline constexpr const char* kComboKeys = "GOPT.sport,GOPT.brate,GOPT.bparity,GOPT.dbits";
inline constexpr const char* kComboLabels = "Port,Baud Rate,Parity,Data Bits";
inline constexpr const char* kBaudItems = "2400|4800|9600|19200|28800|38400|57600|76800|115200|230400";
inline constexpr const char* kParityItems = "NoParity|Odd|Even";
inline constexpr const char* kDataBitsItems = "7|8";
inline constexpr int kHostPortCount = 256;

// <application data>/Lumiscreen Simulator
std::string GetSimulatorDataPath();
// <application data>/Lumiscreen Simulator/settings.bin
std::string GetHostSettingsPath();
// The Storage Card folder a fresh installation starts with.
std::string DefaultStorageFolder();

// Sets the five defaults, overwriting what the options hold.
void SetHostOptionDefaults(CFxAssignGroup& options);
std::string GetStorageFolderOption(const CFxAssignGroup& options);
// "COM1" to "COM256", counted, not asked of the system.
StringArray HostPortNames();
// The four item lists, in the order of kComboKeys.
StringArray HostComboItemLists();

// "9600,N,8,1" from baud, parity and data bits; "" when one of them is empty.
std::string LineSettingsText(const CFxAssignGroup& options);
// The serial control's standard rates by their text; 0 for any other text.
int BaudFromText(const std::string& text);
// The decimal number after the first three characters of a port name ("COM12" gives 12).
int PortNumberFromName(const std::string& name);

// "key=value" pairs separated by "&": keys and values trimmed and in lower case; items that are not
// exactly one pair are ignored; the map is emptied first.
void ParseSimulatorOptionString(const std::string& text, StringMap& options);

// "2, 0, 0, 1" gives "2.00"; text that is not four numbers gives "0.00".
std::string SimVersionText(const std::string& productVersion);

// The engine's serial link as the options see it.
class SimSerialLink {
public:
    virtual ~SimSerialLink() = default;
    virtual bool OpenPort(int port, int baud) = 0;
    virtual void ClosePort() = 0;
    virtual bool IsOpen() const = 0;
    virtual int GetPortNumber() const = 0;
};

// Opens the link from the options; "" on success, else the message for the user.
std::string OpenSerialFromOptions(const CFxAssignGroup& options, SimSerialLink& link);

} // namespace kq
