// The serial control over the termios port and a socket notifier for the comm event.
#include "framework/qt/CMSComm.h"

#include "platform/SerialPort.h"
#include "platform/qt/SerialReceiveNotifier.h"

#include <QTimer>

namespace kq {

namespace {

// Control errors, by the numbers hosts may test.
enum : int {
    kErrInvalidValue = 380,
    kErrInvalidPort = 8002,
    kErrPortOpen = 8005,
    kErrPortBusy = 8010,
    kErrNotOpen = 8012,
    kErrWrite = 8020
};

} // namespace

// The notifier is built from *m_port, so m_port must be declared before it in the class: members
// are initialised in declaration order. The control itself stays hidden.
CMSComm::CMSComm(QWidget* parent)
    : QWidget(parent), m_port(std::make_unique<platform::SerialPort>()),
      m_notifier(std::make_unique<platform::SerialReceiveNotifier>(*m_port)) {
    m_port->setReceiveHandler([this] { onReceive(); });
    m_port->setHangUpHandler([this] { onHangUp(); });
    setVisible(false);
}

CMSComm::~CMSComm() {
    // The notifier works on the port, so it is stopped while the port is still open.
    m_notifier->stop();
    m_port->close();
}

bool CMSComm::Create(const char*, const char* windowName, unsigned, const FxRect& rect, QWidget* parent,
                     int) {
    setParent(parent);
    setGeometry(rect.left, rect.top, rect.width(), rect.height());
    setWindowTitle(QString::fromUtf8(windowName ? windowName : ""));
    setVisible(false);
    return true;
}

// The open port is tested first: setting 0 while open reports 8005, not 8002. Numbers start at 1.
void CMSComm::SetPortNumber(short n) {
    if (m_port->isOpen())
        throw CMSCommError(kErrPortOpen, "Port already open");
    if (n < 1)
        throw CMSCommError(kErrInvalidPort, "Invalid port number");
    m_portNumber = n;
}

void CMSComm::SetPortOpened(bool open) {
    if (!open) {
        m_port->close();
        // With the port closed, this stops the notifier, or does so later when a comm event
        // handler made the call.
        rearm();
        return;
    }
    if (m_port->isOpen())
        throw CMSCommError(kErrPortOpen, "Port already open");
    // Port numbers count from 1 and the lookup from 0, so port 3 asks for index 2. An empty path
    // means there is no such port.
    const std::string device = platform::serialDevicePath(m_portNumber - 1, m_settingsFile);
    if (device.empty())
        throw CMSCommError(kErrInvalidPort, "Invalid port number");
    m_port->setDevicePath(device);
    if (!m_port->open())
        throw CMSCommError(kErrPortBusy, m_port->lastError());
    // Reached only after a successful open; the failures above throw before the notifier is
    // touched.
    rearm();
}

bool CMSComm::IsPortOpened() const {
    return m_port->isOpen();
}

// Zero switches receive events off, and rearm() then stops the notifier. A positive count takes
// effect at once on an open port.
void CMSComm::SetReceiveThreshold(short count) {
    if (count < 0)
        throw CMSCommError(kErrInvalidValue, "Invalid property value");
    m_threshold = count;
    rearm();
}

void CMSComm::SetLineSettings(const std::string& settings) {
    if (!m_port->setSettings(settings))
        throw CMSCommError(kErrInvalidValue, "Invalid property value");
}

void CMSComm::SetDTREnable(bool on) {
    m_port->setDtr(on);
}

void CMSComm::SendData(const FxVariant& data) {
    if (!m_port->isOpen())
        throw CMSCommError(kErrNotOpen, "Port is not open");
    // A variant that is neither bytes nor text becomes an empty string, which is not written and
    // raises no error.
    std::string bytes = data.kind == FxVariant::kBytes  ? std::string(data.bytes.begin(), data.bytes.end())
                        : data.kind == FxVariant::kText ? data.text
                                                        : std::string();
    if (!bytes.empty() && !m_port->output(bytes))
        throw CMSCommError(kErrWrite, m_port->lastError());
}

FxVariant CMSComm::ReadData() {
    if (!m_port->isOpen())
        throw CMSCommError(kErrNotOpen, "Port is not open");
    std::string in = m_port->input();
    if (m_inputMode == kComInputModeBinary)
        return FxVariant::FromBytes(CByteArray(in.begin(), in.end()));
    return FxVariant::FromText(std::move(in));
}

void CMSComm::rearm() {
    // The notifier may be the very caller (a host changing the port in its comm event): it is
    // replaced once its signal has returned.
    if (m_inHandler) {
        // Passing this as the context drops the pending call if the control is destroyed first.
        QTimer::singleShot(0, this, [this] { rearm(); });
        return;
    }
    if (m_port->isOpen() && m_threshold > 0)
        m_notifier->start();
    else
        m_notifier->stop();
}

std::string CMSComm::GetLastError() const {
    return m_port->lastError();
}

// The code is stored before the host is called so that the host can read it there. While
// m_inHandler is set, onReceive() returns at once and rearm() postpones itself.
void CMSComm::raiseComm(short code) {
    m_eventCode = code;
    m_inHandler = true;
    if (m_onComm)
        m_onComm();
    m_inHandler = false;
}

void CMSComm::onHangUp() {
    if (!m_inHandler)
        raiseComm(kComEvCD);
}

void CMSComm::onReceive() {
    if (m_paused || m_inHandler)
        return;
    // Counted before the host runs, to be compared with what is left afterwards.
    const int waiting = m_port->inBufferCount();
    if (waiting >= m_threshold && m_threshold > 0)
        raiseComm(kComEvReceive);
    // Bytes left waiting (below the threshold, or a host that did not read) would wake the notifier
    // at once again: look again a little later instead.
    if (m_port->isOpen() && m_port->inBufferCount() >= (waiting > 0 ? waiting : 1)) {
        // With 10 bytes waiting, a host that reads 4 leaves 6 and no pause follows; one that reads
        // nothing leaves 10 and it does. With threshold 5 and 3 waiting, no event is raised and
        // the pause starts too.
        m_paused = true;
        // The stop waits for the event loop because this code may be running inside the notifier's
        // own signal.
        QTimer::singleShot(0, this, [this] {
            if (m_paused)
                m_notifier->stop();
        });
        // After 20 ms rearm() tests port and threshold afresh, so a port closed during the pause
        // stays unwatched.
        QTimer::singleShot(20, this, [this] {
            m_paused = false;
            rearm();
        });
    }
}

} // namespace kq
