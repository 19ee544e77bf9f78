// The variable commands, their arithmetic and the raw sending commands.
#include "simulator/panel/CQlwHCArgs.h"
#include "simulator/panel/CQlwPanelEngine.h"

#include <cstdint>

namespace kq {

namespace {

// Registers on one engine the executors that change its variables or send bytes from it. Each
// executor holds the engine by reference, so the engine must outlive its registrations, and takes
// its operands from the command it is given. Variables are kept as text: arithmetic converts to
// 32-bit values, calculates and stores decimal text again. Deleting a system variable and dividing
// by zero show a message and return false before any variable is touched; the other commands
// return true.
bool isSystemVariable(const std::string& name) {
    return name.rfind(sysvar::kPrefix, 0) == 0;
}

// The engine's own number text: the magnitude's digits, padded with at most ten zeros and cut to
// the width (-1: as they are); a negative decimal value gets its "-" in front afterwards.
std::string formatSendNumber(int value, int radix, int width) {
    // Negating as unsigned gives INT32_MIN its magnitude 2147483648, which an int cannot hold.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::string digits;
    // The body runs before the test, so the value 0 still yields the digit "0".
    do {
        const std::uint32_t d = magnitude % static_cast<std::uint32_t>(radix);
        digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)));
        magnitude /= static_cast<std::uint32_t>(radix);
    } while (magnitude != 0);
    std::string text = digits;
    if (width != -1) {
        const std::string padded = "0000000000" + digits;
        // With 255 in radix 16 the padded text is "0000000000FF": width 4 keeps "00FF" and width 1
        // keeps only "F".
        text = width <= 0
                   ? std::string()
                   : padded.substr(padded.size() - std::min(padded.size(), static_cast<std::size_t>(width)));
    }
    // The sign comes after the cut and so is not counted in the width: -5 with width 3 gives
    // "-005". Hexadecimal text shows the magnitude alone.
    if (radix == 10 && value < 0)
        text.insert(text.begin(), '-');
    return text;
}

// a op b on 32-bit values, wrapping where the result leaves the range.
using Arithmetic = int (*)(int, int);

// A variable that does not exist counts as 0, so adding 5 to it stores "5".
void registerArithmetic(CQlwPanelEngine& e, int id, Arithmetic op) {
    e.SetExecutor(id, [&e, op](CQlwHCCommand& c) {
        const std::string* old = e.FindVariable(c.varName);
        const int a = old ? PanelAtoi(*old) : 0;
        e.SetVariable(c.varName, std::to_string(op(a, PanelAtoi(c.varValue))));
        return true;
    });
}

// Raw bytes go out as they are; nothing at all goes out for none.
void sendRaw(CQlwPanelEngine& e, const std::string& bytes) {
    if (!bytes.empty())
        e.XTCSend(bytes);
}

// Unsigned arithmetic wraps where signed overflow would be undefined: 2147483647 + 1 comes back as
// -2147483648.
std::uint32_t u(int v) {
    return static_cast<std::uint32_t>(v);
}

} // namespace

void RegisterVariableCommands(CQlwPanelEngine& e) {
    e.SetExecutor(kCmdSetVar, [&e](CQlwHCCommand& c) {
        e.SetVariable(c.varName, c.varValue);
        return true;
    });
    e.SetExecutor(kCmdDelVar, [&e](CQlwHCCommand& c) {
        if (isSystemVariable(c.varName)) {
            e.ShowSysMessage("System variable cannot be deleted", kErrorNoticeMs, kErrorNoticeColor);
            return false;
        }
        e.variables.erase(c.varName);
        return true;
    });
    e.SetExecutor(kCmdDelVarAll, [&e](CQlwHCCommand&) {
        std::erase_if(e.variables, [](const auto& entry) { return !isSystemVariable(entry.first); });
        return true;
    });
    e.SetExecutor(kCmdVarCmd, [&e](CQlwHCCommand& c) {
        e.JGHCMount1(c.varName);
        return true;
    });
    const auto attach = [&e](CQlwHCCommand& c) {
        const std::string* old = e.FindVariable(c.varName);
        // The joined text is complete before SetVariable runs, so the found pointer is not read
        // after the variable changes.
        e.SetVariable(c.varName, (old ? *old : std::string()) + c.attachText);
        return true;
    };
    e.SetExecutor(kCmdAttach, attach);
    e.SetExecutor(kCmdAttachChr, attach);

    registerArithmetic(e, kCmdAdd, [](int a, int b) { return static_cast<int>(u(a) + u(b)); });
    registerArithmetic(e, kCmdSub, [](int a, int b) { return static_cast<int>(u(a) - u(b)); });
    registerArithmetic(e, kCmdMul, [](int a, int b) { return static_cast<int>(u(a) * u(b)); });
    e.SetExecutor(kCmdDiv, [&e](CQlwHCCommand& c) {
        const int b = PanelAtoi(c.varValue);
        if (b == 0) {
            e.ShowSysMessage("You cannot divide by zero", kErrorNoticeMs, kErrorNoticeColor);
            return false;
        }
        const std::string* old = e.FindVariable(c.varName);
        const int a = old ? PanelAtoi(*old) : 0;
        // The one quotient outside the range wraps like the others.
        const int q = (a == INT32_MIN && b == -1) ? INT32_MIN : a / b;
        e.SetVariable(c.varName, std::to_string(q));
        return true;
    });

    e.SetExecutor(kCmdSendHex, [&e](CQlwHCCommand& c) {
        sendRaw(e, formatSendNumber(c.sendValue, 16, c.sendFormat));
        return true;
    });
    e.SetExecutor(kCmdSendDec, [&e](CQlwHCCommand& c) {
        sendRaw(e, formatSendNumber(c.sendValue, 10, c.sendFormat));
        return true;
    });
    e.SetExecutor(kCmdSendByte, [&e](CQlwHCCommand& c) {
        // Only the low byte goes out: 321 sends the byte 0x41. 256 sends one zero byte, because a
        // string of length one is not empty for sendRaw.
        sendRaw(e, std::string(1, static_cast<char>(c.sendValue & 0xFF)));
        return true;
    });
    e.SetExecutor(kCmdSendStr, [&e](CQlwHCCommand& c) {
        sendRaw(e, c.sendText);
        return true;
    });
}

} // namespace kq
