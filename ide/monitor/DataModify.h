// Data modify: writes one D register of the module from the texts of the dialog.
#pragma once

#include "ide/monitor/MonitorContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kq::monitor {

// A value text as a 16-bit pattern: decimal from -32768 to 32767, or one to four hexadecimal digits
// behind "0x", "0X", "&H" or "&h" or before "H" or "h". Blanks around the text do not count. Any
// other text is no value: it is refused, never written as 0.
std::optional<std::uint16_t> ParseDataValue(std::string_view text);

// The register number behind the area letter: decimal digits only.
std::optional<int> ParseRegisterNumber(std::string_view digits);

class DataModify {
public:
    explicit DataModify(MonitorContext& ctx) : c_(ctx) {}

    enum class Outcome { Close, KeepOpen };
    // frmModify.cmdOK_Click: Close when the dialog is done (written, or nothing to write).
    Outcome cmdOK_Click(const std::string& address, const std::string& value);

private:
    MonitorContext& c_;
};

} // namespace kq::monitor
