// The system commands: sounds, the panel's clock and its date and time events, cursor, settings,
// dumping, touch repeat, buffer warning, drawing speed, the backlight library, the test set-up
// and the delay.
#include "platform/OptionalLibrary.h"
#include "platform/WholeFile.h"
#include "simulator/panel/CQlwHCArgs.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "simulator/panel/PanelStorage.h"

#include <array>
#include <ctime>

namespace kq {

namespace fs = std::filesystem;

namespace {

std::tm localTime(std::int64_t msSince1970) {
    const std::time_t seconds =
        static_cast<std::time_t>(msSince1970 / 1000 - (msSince1970 % 1000 < 0 ? 1 : 0));
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The panel's clock is set to that local moment, milliseconds 0. The computer's own clock is never
// touched: the engine keeps how far the panel's clock is from it. An impossible moment is ignored,
// as the computer would refuse it.
void setPanelClock(CQlwPanelEngine& e, const std::array<int, 6>& c) {
    if (!inRange(c[0], 1601, 30827) || !inRange(c[1], 1, 12) || !inRange(c[2], 1, 31) ||
        !inRange(c[3], 0, 23) || !inRange(c[4], 0, 59) || !inRange(c[5], 0, 59))
        return;
    std::tm tm{};
    tm.tm_year = c[0] - 1900;
    tm.tm_mon = c[1] - 1;
    tm.tm_mday = c[2];
    tm.tm_hour = c[3];
    tm.tm_min = c[4];
    tm.tm_sec = c[5];
    tm.tm_isdst = -1;
    const std::time_t target = std::mktime(&tm);
    if (target == static_cast<std::time_t>(-1) || tm.tm_mday != c[2])
        return;
    // Counted from the same millisecond the panel's clock reads, so that it shows the moment itself
    // at once and not the millisecond before it.
    e.timed.clockOffsetMs = static_cast<std::int64_t>(target) * 1000 - e.WallMs();
}

// Calls one function of the backlight library with one integer; false when the library is missing.
bool callBacklight(CQlwPanelEngine& e, const char* function, int argument) {
    const auto library = e.files.backlightFolder.empty()
                             ? platform::OptionalLibrary::open(kBacklightLibrary)
                             : platform::OptionalLibrary::open(kBacklightLibrary, e.files.backlightFolder);
    if (!library) {
        e.ShowSysMessage("The backlight feature is not supported.", kInfoNoticeMs, kInfoNoticeColor);
        return false;
    }
    using Function = int (*)(int);
    if (auto* call = reinterpret_cast<Function>(library->symbol(function)))
        call(argument);
    return true;
}

} // namespace

void RegisterSystemCommands(CQlwPanelEngine& e) {
    e.SetExecutor(kCmdSound, [&e](CQlwHCCommand& c) {
        const auto path = e.CardPath(c.fileName, CQlwPanelEngine::Access::kRead);
        std::error_code ec;
        if (path && !(fs::is_regular_file(*path, ec) && e.PlaySound(*path)))
            e.ShowSysMessage("Sound Fail : " + c.fileName, kErrorNoticeMs, kErrorNoticeColor);
        return true;
    });
    e.SetExecutor(kCmdStopSound, [&e](CQlwHCCommand&) {
        e.StopSound();
        return true;
    });
    e.SetExecutor(kCmdGetDate, [&e](CQlwHCCommand&) {
        const std::tm tm = localTime(e.PanelNowMs());
        const int year = tm.tm_year + 1900;
        e.SetVariable(sysvar::kYear, std::to_string(year));
        e.SetVariable(sysvar::kMonth, std::to_string(tm.tm_mon + 1));
        e.SetVariable(sysvar::kDay, std::to_string(tm.tm_mday));
        e.TCSend(kEventDate, DatePayload(e.BinaryPackets(), year, tm.tm_mon + 1, tm.tm_mday), 0);
        return true;
    });
    e.SetExecutor(kCmdGetTime, [&e](CQlwHCCommand&) {
        const std::tm tm = localTime(e.PanelNowMs());
        e.SetVariable(sysvar::kHour, std::to_string(tm.tm_hour));
        e.SetVariable(sysvar::kMinute, std::to_string(tm.tm_min));
        e.SetVariable(sysvar::kSecond, std::to_string(tm.tm_sec));
        e.TCSend(kEventTime, TimePayload(e.BinaryPackets(), tm.tm_hour, tm.tm_min, tm.tm_sec), 0);
        return true;
    });
    e.SetExecutor(kCmdSetClock, [&e](CQlwHCCommand& c) {
        setPanelClock(e, c.clock);
        return true;
    });
    const auto cursor = [&e](int system) {
        return [&e, system](CQlwHCCommand&) {
            e.drawing.systemCursor = system;
            e.UpdateSetCursor();
            return true;
        };
    };
    e.SetExecutor(kCmdShowCursor, cursor(1));
    e.SetExecutor(kCmdHideCursor, cursor(0));
    e.SetExecutor(kCmdEnableDemo, [&e](CQlwHCCommand& c) {
        // The switch holds for this run either way; a save that failed says so instead, as the next
        // run would not have it.
        e.settings.enable_demo = c.demoEnable;
        if (e.SaveSettings())
            e.ShowSysMessage(std::string("Demo ") + (c.demoEnable ? "Enabled" : "Disabled"), kInfoNoticeMs,
                             kInfoNoticeColor);
        return true;
    });
    e.SetExecutor(kCmdEnableSysMsg, [&e](CQlwHCCommand& c) {
        e.settings.enable_sysmsg = c.sysMsgEnable;
        e.SaveSettings();
        return true;
    });
    e.SetExecutor(kCmdSetRecvMode, [&e](CQlwHCCommand& c) {
        e.settings.recvmode = c.recvMode;
        e.SaveSettings();
        return true;
    });
    e.SetExecutor(kCmdDump, [&e](CQlwHCCommand& c) {
        e.stream.dumping = c.dumpEnable;
        e.RepaintAll();
        return true;
    });
    e.SetExecutor(kCmdTouchAutoRepeat, [&e](CQlwHCCommand& c) {
        e.input.autoRepeat.enable = c.repeatEnable;
        e.input.autoRepeat.delay = c.repeatDelay;
        e.input.autoRepeat.interval = c.repeatInterval;
        return true;
    });
    e.SetExecutor(kCmdSetBufferWarning, [&e](CQlwHCCommand& c) {
        e.stream.warningBytes = c.warningBytes;
        return true;
    });
    e.SetExecutor(kCmdSetDrawingSpeed, [&e](CQlwHCCommand& c) {
        e.drawing.drawInterval = c.drawingSpeed;
        e.SetTimerOfSRInvalidate();
        return true;
    });
    e.SetExecutor(kCmdBacklight,
                  [&e](CQlwHCCommand& c) { return callBacklight(e, "Backlight_Control", c.backlightLevel); });
    e.SetExecutor(kCmdBacklightMode, [&e](CQlwHCCommand& c) {
        return callBacklight(e, "Backlight_TouchOnEnable", c.backlightMode != 0 ? 1 : 0);
    });
    e.SetExecutor(kCmdMakeTestEnvironment, [&e](CQlwHCCommand&) {
        std::error_code ec;
        const fs::path card(PanelToHostSeparators(e.files.storageFolder));
        if (e.files.storageFolder.empty() || !fs::is_directory(card, ec))
            return true;
        for (const auto& [source, target] : {std::pair{"__sample__.wav", "brandel_sample.wav"},
                                             std::pair{"__sample__.bmp", "brandel_sample.bmp"}}) {
            std::string bytes;
            if (!fs::exists(card / target, ec) &&
                platform::readFile(fs::path(e.files.windowsFolder) / source, bytes))
                platform::writeFileAtomic(card / target, bytes); // a copy cut short would stay so for good
        }
        return true;
    });
    e.SetExecutor(kCmdDelay, [&e](CQlwHCCommand& c) {
        e.clock().sleepMs(c.delayMs);
        return true;
    });
}

} // namespace kq
