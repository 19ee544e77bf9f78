// The developer trace client: library code sends text lines to the one trace window of the
// desktop, found by its class in this process or listening on 127.0.0.1 port 8693, or made by the
// first module that traces. Everything is off unless the developer switch is on.
#pragma once

#include "framework/FxDeveloper.h"
#include "framework/FxMessageBox.h"
#include "framework/FxRect.h"

#include <memory>
#include <string>

namespace kq {

inline constexpr unsigned short kTracePort = 8693;
// The longest command the window takes; longer ones are cut there.
inline constexpr std::size_t kTraceMaxMessage = 65536;

// "left,top,right,bottom"; a missing, empty or non-numeric field is 0.
FxRect FxParseTraceRect(const std::string& text);

// One trace window as a sender sees it.
class FxTraceTarget {
public:
    virtual ~FxTraceTarget() = default;
    virtual bool isVisible() = 0;
    // The command text; the target adds the terminating NUL where it travels.
    virtual void deliver(const std::string& message) = 0;
};

// How trace windows are found and made. The plain one finds a window of another process on the
// loopback port and cannot make one; the window layer adds windows of this process.
class FxTraceWindows {
public:
    virtual ~FxTraceWindows() = default;
    virtual std::shared_ptr<FxTraceTarget> find();
    // A new window at the rectangle with the title, shown; null when it cannot be made.
    virtual std::shared_ptr<FxTraceTarget> create(FxRect& traceWindowRect);
};

// A trace window of another process, over a loopback connection.
std::shared_ptr<FxTraceTarget> FxConnectTraceWindow(unsigned short port = kTracePort);

class FxTraceClient {
public:
    // Null arguments: the framework's switch, loopback-only windows, a box host that shows nothing.
    explicit FxTraceClient(DebugMarker* developerSwitch = nullptr, FxMessageBoxHost* messages = nullptr,
                           FxTraceWindows* windows = nullptr);
    ~FxTraceClient();

    void SetWindows(FxTraceWindows* windows) { m_windows = windows ? windows : m_plainWindows.get(); }
    void SetMessageHost(FxMessageBoxHost* messages) { m_messages = messages; }

    void FxTraceSend(const char* text, bool timestamped);
    void FxEnsureTraceWindow();
    void FxTraceDeliver(const std::string& message);

    bool IsFirstUse() const { return m_firstUse; }
    bool HasTarget() const { return m_target != nullptr; }
    // Where a new window goes; "xtrect:" received by this module's window replaces it.
    FxRect& TraceWindowRect() { return m_rect; }

private:
    bool switchOn();
    DebugMarker* m_switch;
    FxMessageBoxHost* m_messages;
    std::unique_ptr<FxTraceWindows> m_plainWindows;
    FxTraceWindows* m_windows;
    bool m_firstUse = true;
    std::shared_ptr<FxTraceTarget> m_target;
    FxRect m_rect{0, 0, 200, 700};
};

// The client of this copy of the framework, and the calls the libraries make through it.
FxTraceClient& FxModuleTraceClient();
void FxTraceSend(const char* text, bool timestamped);
void FxEnsureTraceWindow();
void FxTraceDeliver(const std::string& message);

} // namespace kq
