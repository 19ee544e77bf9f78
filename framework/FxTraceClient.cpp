// The trace client: finding or making the trace window once, and sending it commands.
#include "framework/FxTraceClient.h"

#include "framework/FxStrings.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kq {

namespace {

// Commands to a window of another process: NUL-terminated texts on one loopback connection.
class SocketTraceTarget : public FxTraceTarget {
public:
    // Takes over the connected socket and closes it when the last shared pointer to the target
    // goes.
    explicit SocketTraceTarget(int fd) : fd_(fd) {}
    ~SocketTraceTarget() override { ::close(fd_); }
    bool isVisible() override { return !broken_; }
    void deliver(const std::string& message) override {
        // The cut comes before the NUL is added, so even the longest command arrives terminated;
        // the NUL is what parts commands on a byte stream.
        std::string bytes = message.substr(0, kTraceMaxMessage);
        bytes.push_back('\0');
        std::size_t sent = 0;
        while (!broken_ && sent < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of a SIGPIPE that would end the process.
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += static_cast<std::size_t>(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                broken_ = true; // the window went away: later lines are dropped
        }
    }

private:
    int fd_;
    bool broken_ = false;
};

// Stands in when no message host is given, so the client can report without testing for null.
class SilentHost : public FxMessageBoxHost {
public:
    void showMessage(const std::string&, const std::string&, unsigned) override {}
};
SilentHost silentHost;

} // namespace

FxRect FxParseTraceRect(const std::string& text) {
    StringArray fields;
    FxSplitByString(fields, text, ",", false, false);
    // Missing fields read as 0: "10,20" gives left 10, top 20, right 0 and bottom 0.
    auto field = [&fields](std::size_t i) { return i < fields.size() ? FxAtoi(fields[i]) : 0; };
    return {field(0), field(1), field(2), field(3)};
}

std::shared_ptr<FxTraceTarget> FxConnectTraceWindow(unsigned short port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        // Null means that nothing accepted the connection; the caller then tries to create a
        // window.
        return nullptr;
    }
    return std::make_shared<SocketTraceTarget>(fd);
}

std::shared_ptr<FxTraceTarget> FxTraceWindows::find() {
    return FxConnectTraceWindow();
}

std::shared_ptr<FxTraceTarget> FxTraceWindows::create(FxRect&) {
    return nullptr;
}

// Pointers passed in are not owned and must outlive their use here. m_windows may take its default
// from m_plainWindows only because that member is declared, and so initialised, before it.
FxTraceClient::FxTraceClient(DebugMarker* developerSwitch, FxMessageBoxHost* messages,
                             FxTraceWindows* windows)
    : m_switch(developerSwitch), m_messages(messages ? messages : &silentHost),
      m_plainWindows(std::make_unique<FxTraceWindows>()),
      m_windows(windows ? windows : m_plainWindows.get()) {}

FxTraceClient::~FxTraceClient() = default;

// Asked anew at each call, so tracing follows the switch while the program runs.
bool FxTraceClient::switchOn() {
    return m_switch ? m_switch->present() : FxIsDebugMarkerPresent();
}

void FxTraceClient::FxTraceSend(const char* text, bool timestamped) {
    if (!switchOn())
        return;
    FxEnsureTraceWindow();
    // The prefix tells the window which kind of line follows; a null text sends the prefix alone.
    FxTraceDeliver((timestamped ? "xta1t:" : "xta1:") + std::string(text ? text : ""));
}

void FxTraceClient::FxEnsureTraceWindow() {
    // While the switch is off the first use is not spent, so turning it on later still leads to a
    // search.
    if (!switchOn() || !m_firstUse)
        return;
    // Cleared before the search, so a trace sent from within find, create or the message box does
    // not start another. There is one attempt per client: after a failure the message is not
    // repeated and later lines are dropped.
    m_firstUse = false;
    m_target = m_windows->find();
    if (m_target)
        return;
    m_target = m_windows->create(m_rect);
    if (!m_target)
        FxMessageBox(*m_messages, "XTrace window could not be created", "", kMbOk);
}

// Neither checks the switch nor looks for a window; without an earlier FxEnsureTraceWindow that
// found one, the message is dropped.
void FxTraceClient::FxTraceDeliver(const std::string& message) {
    if (m_target && m_target->isVisible())
        m_target->deliver(message);
}

FxTraceClient& FxModuleTraceClient() {
    // Built at the first call, so code that runs during static initialisation can already trace
    // through it.
    static FxTraceClient client;
    return client;
}

void FxTraceSend(const char* text, bool timestamped) {
    FxModuleTraceClient().FxTraceSend(text, timestamped);
}

void FxEnsureTraceWindow() {
    FxModuleTraceClient().FxEnsureTraceWindow();
}

void FxTraceDeliver(const std::string& message) {
    FxModuleTraceClient().FxTraceDeliver(message);
}

} // namespace kq
