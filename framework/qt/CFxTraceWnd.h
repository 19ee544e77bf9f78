// CFxTraceWnd: the developer trace window: two logs of coloured lines and three panes of watched
// values, fed by trace commands from this process or, over the loopback port, from others.
#pragma once

#include "framework/FxRect.h"
#include "framework/FxStrings.h"
#include "framework/FxTraceClient.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QFont>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace kq {

inline constexpr int kTraceTrimAbove = 800 * 1024;
inline constexpr int kTraceKeepChars = 10240;

class CFxTraceWnd : public QWidget {
public:
    // traceWindowRect: the module's rectangle that "xtrect:" replaces (may be null).
    explicit CFxTraceWnd(FxRect* traceWindowRect = nullptr);
    ~CFxTraceWnd() override;

    // Listens on 127.0.0.1 only; port 0 picks a free one (tests). False when the port is taken.
    bool Listen(unsigned short port = kTracePort);
    unsigned short ListeningPort() const;
    std::string ListeningAddress() const;

    // One command text as it arrived (untrusted: any bytes, any length).
    void ParseCommand(const std::string& text);
    void RefreshWatchPanes();
    void TrimPane(QTextEdit* pane);
    void OnTimer() { RefreshWatchPanes(); }

    // The C library generator unless a test gives its own; the clock of the time stamps.
    void SetRandom(std::function<int()> random) { m_random = std::move(random); }
    void SetClock(platform::Clock* clock) { m_clock = clock; }

    QTextEdit* m_log2;
    QTextEdit* m_log1;
    QTextEdit* m_watch[3];
    QCheckBox* m_check;
    const StringMap& Watched() const { return m_watched; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void appendLine(QTextEdit* pane, const std::string& argument, bool timestamped);
    void onConnection();
    void onReadable(QTcpSocket* socket);

    QFont m_font;
    StringMap m_watched;
    FxRect* m_rect;
    QTimer m_timer;
    std::function<int()> m_random;
    platform::Clock* m_clock = nullptr;
    QTcpServer* m_server = nullptr;
    struct Incoming {
        std::string buffer;
        bool discarding = false;
    };
    std::map<QTcpSocket*, Incoming> m_incoming;
};

// Trace windows for the client: one of this process by its class, else one of another process on
// the loopback port; a new one is made here and listens on that port.
class FxQtTraceWindows : public FxTraceWindows {
public:
    explicit FxQtTraceWindows(unsigned short port = kTracePort) : m_port(port) {}
    ~FxQtTraceWindows() override;
    std::shared_ptr<FxTraceTarget> find() override;
    std::shared_ptr<FxTraceTarget> create(FxRect& traceWindowRect) override;
    CFxTraceWnd* OwnWindow() const { return m_own.get(); }
    // Destroys the window made here, if it is still there; the senders drop their lines from then on.
    void CloseOwnWindow() { m_own.reset(); }

private:
    unsigned short m_port;
    std::unique_ptr<CFxTraceWnd> m_own;
};

// Lets this module's trace client find and make trace windows (call once the QApplication exists).
// A window this module makes is closed when the module ends and before the application object goes.
void FxUseTraceWindows(FxTraceClient& client = FxModuleTraceClient());
// Closes the trace window that this module made, if it is still there. A window that another module
// or program made stays: its code is that module's.
void FxCloseTraceWindow();

} // namespace kq
