// Parsing the dialog's texts and writing the register.
#include "ide/monitor/DataModify.h"

#include "ide/link/DeviceCommands.h"
#include "ide/monitor/MonitorMessages.h"

#include <cctype>

namespace kq::monitor {

namespace {

// Turns the two texts of the modify dialog into a register number and a 16-bit word and sends them
// to the module. cmdOK_Click claims and opens the port, then checks area, range and value in that
// order, and shows a message for the first check that fails. The dialog closes after an answered
// write or when there was nothing to write.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Four digits at most fill 16 bits, so the final cast loses nothing. Leading zeros count: 00012 is
// refused.
std::optional<std::uint16_t> hexDigits(std::string_view s) {
    if (s.empty() || s.size() > 4)
        return std::nullopt;
    unsigned v = 0;
    for (char ch : s) {
        if (!std::isxdigit(static_cast<unsigned char>(ch)))
            return std::nullopt;
        // For "1a", v goes from 1 to 1 * 16 + 10 = 26.
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(ch))
                                               ? ch - '0'
                                               : std::toupper(static_cast<unsigned char>(ch)) - 'A' + 10);
    }
    return static_cast<std::uint16_t>(v);
}

bool allDigits(std::string_view s) {
    // Refusing empty text keeps a lone "-" away from std::stol, which would throw.
    if (s.empty())
        return false;
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return false;
    return true;
}

} // namespace

// The prefix is tested before the suffix and each form returns at once, so "0x12H" fails on its H
// and "&H" for want of digits.
std::optional<std::uint16_t> ParseDataValue(std::string_view text) {
    text = trimmed(text);
    if (text.size() >= 2) {
        const std::string_view head = text.substr(0, 2);
        if (head == "0X" || head == "0x" || head == "&H" || head == "&h")
            return hexDigits(text.substr(2));
    }
    if (!text.empty() && (text.back() == 'H' || text.back() == 'h'))
        return hexDigits(text.substr(0, text.size() - 1));
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    // Six digits fit in a long, so std::stol cannot overflow before the range check.
    if (!allDigits(digits) || digits.size() > 6)
        return std::nullopt;
    long v = std::stol(std::string(digits));
    if (negative)
        v = -v;
    // 40000 is refused as a decimal, though the same pattern can be entered as 0x9C40.
    if (v < -32768 || v > 32767)
        return std::nullopt;
    // Negative values keep their two's complement pattern: -1 becomes 0xFFFF.
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
}

std::optional<int> ParseRegisterNumber(std::string_view digits) {
    digits = trimmed(digits);
    if (!allDigits(digits) || digits.size() > 5)
        return std::nullopt;
    return std::stoi(std::string(digits));
}

DataModify::Outcome DataModify::cmdOK_Click(const std::string& address, const std::string& value) {
    // A lone area letter counts as nothing to write, and the port is left alone.
    if (value.empty() || address.empty() || address.size() == 1)
        return Outcome::Close;
    const char area = static_cast<char>(std::toupper(static_cast<unsigned char>(address[0])));
    const std::optional<int> n = ParseRegisterNumber(std::string_view(address).substr(1));
    link::PortClaim claim(c_.link, link::PortClaim::Monitor::Stop);
    if (!claim)
        return Outcome::KeepOpen;
    if (c_.rs.OpenPort() != 0) {
        c_.host.showMessage(link::messages::cannotOpenPort(c_.profile()));
        return Outcome::KeepOpen;
    }
    if (area != 'D') {
        c_.host.showMessage(messages::dRegisterOnly(c_.profile()));
        return Outcome::KeepOpen;
    }
    // A register outside the module's D area would land on whatever RAM lies behind it.
    const int dCount = c_.map().DCount;
    // The missing number is tested first, since *n may not be read without one. Valid numbers run
    // from 0 to dCount - 1.
    if (!n || *n >= dCount) {
        c_.host.showMessage(messages::registerOutOfRange(c_.profile(), dCount));
        return Outcome::KeepOpen;
    }
    const std::optional<std::uint16_t> word = ParseDataValue(value);
    if (!word) {
        c_.host.showMessage(messages::badValue(c_.profile()));
        return Outcome::KeepOpen;
    }
    // A register takes two bytes, so D10 lies 20 bytes behind DBase.
    c_.rs.SendWriteWord(ramAddress(c_.map().DBase, 2 * *n), *word);
    // One byte has to arrive; its value is not looked at here.
    if (c_.rs.WaitForBytes(1) != 0) {
        c_.host.showMessage(messages::noAck(c_.profile()));
        return Outcome::KeepOpen;
    }
    return Outcome::Close;
}

} // namespace kq::monitor
