// The wizard's device, baud and protocol tables.
#include "ide/wizard/WizardDevices.h"

namespace kq {

namespace {

// Pin 1 and pins 56 to 87. Blanks after the commas are irregular, so whatever splits the list has
// to accept both forms.
constexpr const char* kQm590In =
    "1,56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68,69, 70, 71, 72, 73, 74, 75, "
    "76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87";
// Pins 24 to 55, which end just before the 56 of the input list; the two lists share no pin.
constexpr const char* kQm590Out =
    "24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, "
    "44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55";
// Pins 0 to 31; with 32 to 63 in the output list they make up the 64 pins of the QRB rows.
constexpr const char* kQrbIn =
    "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31";
// The modules' list repeats 50 to 59; the set is the same either way.
constexpr const char* kQrbOut =
    "32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,"
    "59,50,51,52,53,54,55,56,57,58,59,60,61,62,63";

} // namespace

// The row position is the device index of the settings, and kLoadDeviceIndex 1 means QM520, so a
// row inserted in between would shift the later devices. A row left out at the end would have a
// null name.
const std::array<WizardDevice, kWizardDeviceCount> kWizardDevices = {{
    {"QM510", nullptr, nullptr, "14,15", 22, false, 3, 16, nullptr, nullptr},
    {"QM520", "1", nullptr, nullptr, 24, false, 19, 0, "15", "14"},
    {"QM580", "1", nullptr, nullptr, 49, false, 19, 24, "15", "14"},
    {"QM590", kQm590In, kQm590Out, "88", 92, true, 89, 8, "23", "22"},
    {"QM620", "1", nullptr, nullptr, 24, false, 19, 0, "0", "14"},
    {"QM680", "1", nullptr, nullptr, 49, false, 19, 24, "0", "14"},
    {"QM700", "1,2,3", nullptr, nullptr, 83, false, -1, 0, "47", "46"},
    {"QM705", "1,2,3", nullptr, nullptr, 64, false, 27, 0, "47", "46"},
    {"QRB5XX", kQrbIn, kQrbOut, nullptr, 64, false, -1, 0, "0", "0"},
    {"QRB8XX", kQrbIn, kQrbOut, nullptr, 64, false, -1, 0, "0", "0"},
}};

// Kept as text because the rate goes unchanged into the Opencom line. The position is the baud
// index: kLoadBaudIndex 9 is "38400".
const std::array<const char*, 13> kWizardBauds = {"300",   "600",   "1200",  "2400",  "4800",
                                                  "9600",  "14400", "19200", "28800", "38400",
                                                  "57600", "76800", "115200"};

// "Even,7,2" carries 28, not 22: the modules read 28 for it.
const std::array<WizardProtocol, 9> kWizardProtocols = {{
    {"None,8,1", 3},
    {"Even,8,1", 19},
    {"Odd,8,1", 27},
    {"None,7,1", 2},
    {"Even,7,1", 18},
    {"Odd,7,1", 26},
    {"None,7,2", 6},
    {"Even,7,2", 28},
    {"Odd,7,2", 30},
}};

} // namespace kq
