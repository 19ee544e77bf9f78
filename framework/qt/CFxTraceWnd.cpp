// The developer trace window: commands in, panes out, and its loopback listener.
#include "framework/qt/CFxTraceWnd.h"

#include "framework/CFtSecond.h"
#include "framework/qt/CFxWndUtil.h"
#include "framework/qt/FxControls.h"
#include "framework/qt/FxQtMessageBox.h"

#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>

namespace kq {

namespace {

// Shows trace commands in a window with three panes of watched values and two running logs.
// Commands come directly from a LocalTraceTarget in the same process or as NUL-terminated text
// over a loopback socket, and both ways end in ParseCommand. Log lines are appended at once, while
// watched values go into a map that RefreshWatchPanes writes out. FxQtTraceWindows looks for a
// window in this process before it tries the port, and owns the window it creates. That window has
// to go before the application object and this module's code do, which the post routine and
// ModuleEnd arrange.
const char* const kTraceClass = "XTraceWindow";

// Commands to a window of this process are handled at once, as a sent message is.
class LocalTraceTarget : public FxTraceTarget {
public:
    explicit LocalTraceTarget(CFxTraceWnd* window) : window_(window) {}
    bool isVisible() override { return window_ && window_->isVisible(); }
    void deliver(const std::string& message) override {
        // Cut to the same limit as a command that arrives over the socket.
        if (window_)
            window_->ParseCommand(message.substr(0, kTraceMaxMessage));
    }

private:
    // Becomes null when the window is destroyed, so a target that a client still holds reports not
    // visible and drops its messages.
    QPointer<CFxTraceWnd> window_;
};

CFxTraceWnd* findTraceWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (CFxWndUtil::GetClassName(w, false) == kTraceClass)
            if (auto* trace = dynamic_cast<CFxTraceWnd*>(w))
                return trace;
    return nullptr;
}

QTextEdit* makePane(QWidget* parent, const QFont& font) {
    auto* pane = new QTextEdit(parent);
    pane->setLineWrapMode(QTextEdit::NoWrap);
    pane->setAcceptRichText(true);
    pane->setFont(font);
    return pane;
}

} // namespace

// The rectangle is kept by pointer and written by the xtrect command, so it must outlive the
// window.
CFxTraceWnd::CFxTraceWnd(FxRect* traceWindowRect)
    : m_rect(traceWindowRect), m_random([] { return std::rand(); }) {
    m_font = QFont("Tahoma", 8);
    m_font.setWeight(QFont::Bold);
    m_check = new QCheckBox("Display Log", this);
    m_check->setFont(m_font);
    for (auto*& pane : m_watch)
        pane = makePane(this, m_font);
    m_log1 = makePane(this, m_font);
    m_log2 = makePane(this, m_font);
    m_check->setChecked(true);
    m_timer.setInterval(50);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    m_timer.start();
}

CFxTraceWnd::~CFxTraceWnd() {
    // The connections end before the bookkeeping of what they sent goes away.
    for (auto& [socket, in] : m_incoming)
        QObject::disconnect(socket, nullptr, this, nullptr);
    // The accepted sockets are children of the server and are deleted with it. Without an earlier
    // Listen the pointer is null and nothing happens.
    delete m_server;
}

// May be called again: a server that already listens stays on its port and the new one is ignored,
// while a failed attempt can be retried.
bool CFxTraceWnd::Listen(unsigned short port) {
    if (!m_server) {
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
    }
    // The loopback address only: nothing outside this machine may write into the window.
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, port);
}

std::string CFxTraceWnd::ListeningAddress() const {
    return m_server && m_server->isListening() ? m_server->serverAddress().toString().toStdString()
                                               : std::string();
}

unsigned short CFxTraceWnd::ListeningPort() const {
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

void CFxTraceWnd::onConnection() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_incoming[socket] = {};
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_incoming.erase(socket);
            // The socket is still emitting this signal, so it may only be deleted later, from the
            // event loop.
            socket->deleteLater();
        });
    }
}

void CFxTraceWnd::onReadable(QTcpSocket* socket) {
    // A command can arrive in pieces, so the unfinished text and the discarding flag are kept per
    // socket between calls. Text without its NUL is lost when the connection ends.
    Incoming& in = m_incoming[socket];
    const QByteArray bytes = socket->readAll();
    for (char c : bytes) {
        if (c == '\0') {
            // After an over-long command its first part has been run already. Later bytes may
            // gather in the buffer again, but the flag keeps them from being parsed and the NUL
            // clears them.
            if (!in.discarding)
                ParseCommand(in.buffer);
            in.buffer.clear();
            in.discarding = false;
        } else if (in.buffer.size() < kTraceMaxMessage) {
            in.buffer.push_back(c);
        } else if (!in.discarding) {
            // An over-long command is taken up to the limit; the rest up to its NUL is dropped.
            ParseCommand(in.buffer);
            in.buffer.clear();
            in.discarding = true;
        }
    }
}

void CFxTraceWnd::appendLine(QTextEdit* pane, const std::string& argument, bool timestamped) {
    std::string line = argument + "\r\n";
    if (timestamped) {
        CFtSecond now;
        if (m_clock)
            now.SetNow(*m_clock);
        const std::string digits = now.Format(false);
        // The time is read from positions 8 to 13: 094507 there becomes 09:45:07. substr throws if
        // the string has fewer than 12 characters.
        line = digits.substr(8, 2) + ":" + digits.substr(10, 2) + ":" + digits.substr(12, 2) + " " + line;
    }
    // Indents the line by 0 to 9 spaces.
    line = std::string(static_cast<std::size_t>(m_random() % 10), ' ') + line;
    // With the box unchecked the line is dropped, not kept for later.
    if (m_check->isChecked()) {
        // Each channel stays between 0 and 149, which keeps the text dark. COLORREF holds red in
        // the lowest byte: red 10, green 20, blue 30 give 0x001E140A.
        const int blue = m_random() % 150, green = m_random() % 150, red = m_random() % 150;
        const COLORREF colour = static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 |
                                static_cast<COLORREF>(blue) << 16;
        FxRichEditAppend(pane, line.c_str(), colour, false);
    }
    TrimPane(pane);
}

void CFxTraceWnd::ParseCommand(const std::string& received) {
    // The text ends at its first NUL, as the window reads it.
    const std::string text = received.substr(0, received.find('\0'));
    // Sets the argument only on a match. The prefixes are case-sensitive, and a text that matches
    // none of them is ignored.
    auto starts = [&text](const char* prefix, std::string& argument) {
        const std::string p(prefix);
        if (text.compare(0, p.size(), p) != 0)
            return false;
        argument = text.substr(p.size());
        return true;
    };
    std::string arg;
    if (starts("xts:", arg)) {
        // Splits at the first equals sign, so "xts:a=b=c" stores "b=c" under "a". Without one the
        // command does nothing.
        const auto eq = arg.find('=');
        if (eq != std::string::npos)
            m_watched[arg.substr(0, eq)] = arg.substr(eq + 1);
    } else if (starts("xtd:", arg)) {
        m_watched.erase(arg);
    } else if (starts("xta1:", arg)) {
        appendLine(m_log1, arg, false);
    } else if (starts("xtc", arg)) {
        m_log1->clear();
        m_log2->clear();
    } else if (starts("xta2:", arg)) {
        appendLine(m_log2, arg, false);
    } else if (starts("xta1t:", arg)) {
        appendLine(m_log1, arg, true);
    } else if (starts("xta2t:", arg)) {
        appendLine(m_log2, arg, true);
    } else if (starts("xtrect:", arg)) {
        // The caller's rectangle gets the values as parsed, before the clamping below.
        const FxRect r = FxParseTraceRect(arg);
        if (m_rect)
            *m_rect = r;
        // A negative width or height cannot be given to a window; it ends up as small as it goes.
        setGeometry(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
        update();
    }
}

void CFxTraceWnd::TrimPane(QTextEdit* pane) {
    // Past the limit only the last kTraceKeepChars characters stay, so the text may begin in
    // mid-line. Setting it as plain text also gives up the colours of the single lines.
    const QString text = pane->toPlainText();
    if (text.size() > kTraceTrimAbove)
        pane->setPlainText(text.right(kTraceKeepChars));
}

void CFxTraceWnd::RefreshWatchPanes() {
    std::string texts[3];
    for (const auto& [name, value] : m_watched) {
        // The byte sum of the name picks the pane, so a name keeps its pane whatever else is
        // watched. "a" (97) and "d" (100) both leave 1 and share the second pane, as "a=1,  d=2";
        // the map keeps names sorted.
        unsigned sum = 0;
        for (unsigned char c : name)
            sum += c;
        std::string& t = texts[sum % 3];
        if (!t.empty())
            t += ",  ";
        t += name + "=" + value;
    }
    // Unchanged panes are not rewritten, since setting the text would reset the reader's scroll
    // position and selection.
    for (int i = 0; i < 3; ++i)
        if (CFxWndUtil::GetWindowText(m_watch[i], false) != texts[i])
            CFxWndUtil::SetWindowText(m_watch[i], texts[i]);
}

void CFxTraceWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int W = width(), H = height();
    m_check->setGeometry(0, 2, 200, 13);
    const int b = 2 + 13 + 2;
    FxRect watch, log1, log2;
    // A wide window puts the watch area and the logs side by side, any other stacks them, in
    // shares of 40, 30 and 30 percent. At a width of 1000 the watch area spans 1 to 399, the logs
    // 401 to 699 and 701 to 999.
    if (W > H) {
        const int x1 = static_cast<int>(W * 0.4), x2 = static_cast<int>(W * 0.7);
        watch = {1, 1, x1 - 1, H - 1};
        log1 = {x1 + 1, 0, x2 - 1, H};
        log2 = {x2 + 1, 1, W - 1, H - 1};
    } else {
        const int y1 = static_cast<int>(H * 0.4), y2 = static_cast<int>(H * 0.7);
        watch = {1, 1, W - 1, y1 - 1};
        log1 = {1, y1, W - 1, y2};
        log2 = {1, y2 + 1, W - 1, H - 1};
    }
    const int t = watch.top, u = watch.bottom, h = u - t;
    // The first pane starts b lower to leave room for the check box, while the thirds are taken
    // from the full height. For a wide window 302 high, the panes run from 18 to 100, 100 to 201
    // and 200 to 301.
    const int bounds[4] = {t + b, static_cast<int>(t + h * 0.3333), static_cast<int>(u - h * 0.3333), u};
    const int starts[3] = {bounds[0], bounds[1], static_cast<int>(t + h * 0.6666)};
    const int ends[3] = {bounds[1], bounds[2], bounds[3]};
    for (int i = 0; i < 3; ++i)
        m_watch[i]->setGeometry(watch.left, starts[i], watch.width(), ends[i] - starts[i]);
    m_log1->setGeometry(log1.left, log1.top, log1.width(), log1.height());
    m_log2->setGeometry(log2.left, log2.top, log2.width(), log2.height());
}

FxQtTraceWindows::~FxQtTraceWindows() = default;

std::shared_ptr<FxTraceTarget> FxQtTraceWindows::find() {
    if (CFxTraceWnd* window = findTraceWindow())
        return std::make_shared<LocalTraceTarget>(window);
    return FxConnectTraceWindow(m_port);
}

std::shared_ptr<FxTraceTarget> FxQtTraceWindows::create(FxRect& traceWindowRect) {
    // A window that still exists is reused, and the rectangle passed in is then not looked at.
    if (m_own && CFxWndUtil::HasWindow(m_own.get()))
        return std::make_shared<LocalTraceTarget>(m_own.get());
    m_own = std::make_unique<CFxTraceWnd>(&traceWindowRect);
    // On failure m_own keeps an object without a window, so the next call fails the test above and
    // starts afresh.
    if (!CFxWndUtil::CreateClassWindow(m_own.get(), kTraceClass, kWsOverlappedWindow, nullptr, {0, 0, 0, 0},
                                       kWsExToolWindow))
        return nullptr;
    const FxRect& r = traceWindowRect;
    m_own->setGeometry(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
    m_own->show();
    m_own->setWindowTitle("VudarORaror");
    // The result is not needed here: if the port is taken, the window still serves this process
    // through the local target.
    m_own->Listen(m_port);
    return std::make_shared<LocalTraceTarget>(m_own.get());
}

namespace {

// This module's trace windows. The object stays to the end of the process, as the clients keep a
// pointer to it; the window it makes goes at the module's end (below) or before the application
// object, whichever comes first: neither its code nor the application may be gone under it.
FxQtTraceWindows& moduleWindows() {
    static FxQtTraceWindows* windows = new FxQtTraceWindows();
    return *windows;
}

void closeModuleTraceWindow() {
    moduleWindows().CloseOwnWindow();
}

struct ModuleEnd {
    ~ModuleEnd() {
        // Removed first, so that the application cannot call into this module after it has been
        // unloaded. If the application object is already gone, its end has run the routine.
        qRemovePostRoutine(closeModuleTraceWindow);
        if (QCoreApplication::instance())
            closeModuleTraceWindow();
    }
} moduleEnd;

} // namespace

void FxUseTraceWindows(FxTraceClient& client) {
    static FxQtMessageBoxHost boxes;
    client.SetWindows(&moduleWindows());
    client.SetMessageHost(&boxes);
    // Removing before adding keeps the routine registered once, however many clients are set up.
    qRemovePostRoutine(closeModuleTraceWindow);
    qAddPostRoutine(closeModuleTraceWindow);
}

void FxCloseTraceWindow() {
    closeModuleTraceWindow();
}

} // namespace kq
