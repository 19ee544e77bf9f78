// SimHostOwner: what the host dialog asks of whoever owns it (the library): the options, the
// desktop services, the caller's window, word of the host's own start and end, and of the boxes it
// runs.
#pragma once

#include "simulator/host/SimShellHost.h"

class QWidget;

namespace kq {

namespace platform {
class Clock;
}

class CSimHostDlg;
class CSimOptions;
class FxMessageBoxHost;
class FxMessageHost;

class SimHostOwner {
public:
    virtual ~SimHostOwner() = default;

    virtual CSimOptions& options() = 0;
    virtual FxMessageBoxHost& messages() = 0;
    virtual SimShellHost& shell() = 0;
    // Null means the system clock and the desktop's own messages for the engine.
    virtual platform::Clock* clock() const = 0;
    virtual FxMessageHost* engineMessages() const = 0;
    // The window the host lives in, as the caller gave it; null once it is gone.
    virtual QWidget* recordedWindow() const = 0;
    // The host's first step, before it builds its controls, and its last when it goes.
    virtual void OnHostCreated(CSimHostDlg* host) = 0;
    virtual void OnHostDestroyed(CSimHostDlg* host) = 0;
    // Around every box or dialog the simulator runs: while one is up, the code that opened it waits
    // on the stack for it to return.
    virtual void BeginModal() = 0;
    virtual void EndModal() = 0;
};

class SimModalScope {
public:
    explicit SimModalScope(SimHostOwner& owner) : owner_(owner) { owner_.BeginModal(); }
    ~SimModalScope() { owner_.EndModal(); }
    SimModalScope(const SimModalScope&) = delete;
    SimModalScope& operator=(const SimModalScope&) = delete;

private:
    SimHostOwner& owner_;
};

} // namespace kq
