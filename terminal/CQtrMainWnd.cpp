// The terminal window: creation, the host's port and speed, the settings file, receiving and the
// drain of received bytes into the receive pane.
#include "terminal/CQtrMainWnd.h"

#include "framework/FxVariant.h"
#include "framework/qt/CFxWndUtil.h"
#include "framework/qt/CMSComm.h"
#include "framework/qt/FxQtMessageBox.h"
#include "platform/CodePage.h"
#include "platform/qt/WavePlayer.h"
#include "terminal/CDlgTerm.h"
#include "terminal/CTermRichEdit.h"

#include <QApplication>
#include <QResizeEvent>

#include <vector>

namespace kq {

CQtrMainWnd::CQtrMainWnd() : m_bell([] { platform::beep(); }) {
    m_pref.SetDefaults();
    // Only the interval is set here; Create() starts the timer once there is a pane to drain into.
    m_drain.setInterval(kDrainMs);
    connect(&m_drain, &QTimer::timeout, this, [this] { ProcessBuffer(); });
}

CQtrMainWnd::~CQtrMainWnd() {
    // Left to Qt, the dialog would be deleted by the QWidget base, after m_pref and the other
    // members it uses are gone.
    m_drain.stop();
    // The dialog goes first: its handlers reach back into this window.
    delete m_pDlgTerm;
    m_pDlgTerm = nullptr;
}

FxMessageBoxHost& CQtrMainWnd::Messages() {
    // A host's message box takes precedence and stays the host's property; otherwise a Qt one is
    // made on first need and kept.
    if (m_messages)
        return *m_messages;
    if (!m_ownMessages)
        m_ownMessages = std::make_unique<FxQtMessageBoxHost>();
    return *m_ownMessages;
}

void CQtrMainWnd::ReportEscape() {
    // Posted rather than sent, so the target reacts after the key event has been dealt with. The
    // QPointer turns null when the target is destroyed.
    if (m_hEscapeTarget)
        QApplication::postEvent(m_hEscapeTarget, new QEvent(kTerminalEscapeEvent));
}

bool CQtrMainWnd::Create(QWidget* parent, const FxRect& rect) {
    // The serial control marks a finished creation: a second call succeeds but ignores its parent
    // and rectangle.
    if (m_comm)
        return true;
    CFxWndUtil::CreateClassWindow(this, "TermWnd", kWsChild | kWsVisible | kWsTabStop, parent, rect, 0);
    m_comm = new CMSComm(this);
    m_comm->SetOnComm([this] { OnCommEvent(); });
    m_comm->SetPortSettingsFile(m_portSettings);
    m_comm->SetDTREnable(false);
    m_pDlgTerm = new CDlgTerm(this, this);
    m_pDlgTerm->setGeometry(0, 0, width(), height());
    m_pDlgTerm->show();
    // The stream writes into the dialog's screen, so it can only be made after the dialog, and the
    // drain starts last because it needs both.
    m_stream = std::make_unique<TermStream>(m_pDlgTerm->m_reRx->Screen(), platform::ansiCodePage());
    m_drain.start();
    return true;
}

void CQtrMainWnd::SetPortSettingsFile(const std::string& file) {
    // Works before and after Create(): early on the path is only stored and handed over there,
    // later the control gets it at once and the port list is rebuilt with it.
    m_portSettings = file;
    if (m_comm)
        m_comm->SetPortSettingsFile(file);
    if (m_pDlgTerm)
        m_pDlgTerm->FillPortList();
}

void CQtrMainWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_pDlgTerm)
        m_pDlgTerm->setGeometry(0, 0, event->size().width(), event->size().height());
}

void CQtrMainWnd::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing may happen while Create() is still building, so the work waits for the event loop,
    // when the dialog exists.
    if (m_bFirstPaint)
        QTimer::singleShot(0, this, [this] { OnFirstPaint(); });
}

void CQtrMainWnd::OnFirstPaint() {
    // Several shows may each queue a call; the first one to find a dialog does the work and the
    // others return.
    if (!m_bFirstPaint || !m_pDlgTerm)
        return;
    m_bFirstPaint = 0;
    CRevolver data;
    if (!m_strPreferenceFile.empty())
        data.LoadFromFile(m_strPreferenceFile);
    // Shown but not yet applied to the port, because the host's early requests still have to go on
    // top.
    i_RevToPreference(data, 1, 0, m_bNoOpenPort);
    if (m_bPrefPending) {
        m_bPrefPending = 0;
        // With 9600 in the file and an earlier i_SetBaudRate(57600), 57600 wins; settings the host
        // did not touch keep the file's values.
        for (const std::string& key : m_prefPending.GetNames())
            m_pref.SetInt(key, m_prefPending.GetInt(key, 0));
        m_prefPending.RemoveAll();
    }
    // Applied once, with everything in place; the first failure is shown, whoever asked.
    const std::string reason = m_pref.ToCommCtrl(m_comm, 0, m_bNoOpenPort, m_portSettings);
    if (!reason.empty())
        Messages().showMessage(reason, "Error");
    // The boxes are filled again, now with the host's values, and the dialog follows last because
    // it reads the bar's place from the merged settings.
    m_pref.ToDialog(m_pDlgTerm);
    m_pDlgTerm->OnFirstPaint();
}

void CQtrMainWnd::setSetting(const char* key, int value, int silent, int oldDefault, const char* failure) {
    if (m_bFirstPaint || !m_pDlgTerm) {
        // Kept until the settings are first applied.
        m_bPrefPending = 1;
        // A second early request for the same key replaces the first. Nothing can fail yet; errors
        // surface in OnFirstPaint(), even for silent calls.
        m_prefPending.SetInt(key, value);
        return;
    }
    const int old = m_pref.GetInt(key, oldDefault);
    m_pref.SetInt(key, value);
    std::string reason;
    try {
        reason = m_pref.ToCommCtrl(m_comm, 0, 0, m_portSettings);
    } catch (const std::exception&) {
        reason = "Unknown error";
    }
    if (!reason.empty()) {
        // The dialog has not been touched yet, so restoring the one key is enough to make settings
        // and boxes agree. The silent flag suppresses only the message.
        m_pref.SetInt(key, old);
        if (!silent)
            Messages().showMessage(failure + reason, "Error");
        return;
    }
    m_pref.ToDialog(m_pDlgTerm);
}

void CQtrMainWnd::i_SetBaudRate(int baud, int silent) {
    setSetting("speed", baud, silent, 115200, "Cannot change baud rate : ");
}

void CQtrMainWnd::i_SetPort(int port, int silent) {
    setSetting("port_num", port, silent, 0, "Cannot change port : ");
}

void CQtrMainWnd::i_SetPreferenceFile(const std::string& path, int noOpenPort) {
    // Only remembered: OnFirstPaint() reads the file, so a path given after that loads nothing by
    // itself.
    m_strPreferenceFile = path;
    m_bNoOpenPort = noOpenPort;
}

int CQtrMainWnd::i_RevToPreference(CRevolver& data, int toDialog, int toPort, int noOpen) {
    // The steps run in order and stop at the first failure, so a result of 0 can still leave the
    // settings changed.
    if (!m_pref.FromRevolver(data, nullptr, true))
        return 0;
    if (toDialog && !m_pref.ToDialog(m_pDlgTerm))
        return 0;
    if (toPort && !m_pref.ToCommCtrl(m_comm, 0, noOpen, m_portSettings).empty())
        return 0;
    return 1;
}

int CQtrMainWnd::i_PreferenceToRev(CRevolver& data) {
    return m_pref.ToRevolver(data) ? 1 : 0;
}

int CQtrMainWnd::ClosePortIfOpened() {
    if (!m_comm || !m_comm->IsPortOpened())
        return 0;
    m_comm->SetPortOpened(false);
    return 1;
}

void CQtrMainWnd::OpenPort() {
    if (m_comm)
        m_comm->SetPortOpened(true);
}

void CQtrMainWnd::OnCommEvent() {
    if (!m_comm)
        return;
    // A line that hung up counts as closed: the device behind it is dead, and the next setting
    // applied opens the port afresh (on the module's new line, once it is back).
    if (m_comm->GetEventCode() == kComEvCD) {
        ClosePortIfOpened();
        return;
    }
    if (m_comm->GetEventCode() != kComEvReceive)
        return;
    FxVariant input;
    try {
        // Read even while paused, so that the bytes leave the control instead of turning up after
        // the pause.
        input = m_comm->ReadData();
    } catch (const CMSCommError&) {
        return;
    }
    // Bytes that arrive while the pane is paused are not shown later either.
    if (m_pDlgTerm && m_pDlgTerm->IsPaused())
        return;
    CByteArray bytes;
    if (FxVariantToBytes(&input, &bytes) <= 0)
        return;
    if (m_pDlgTerm)
        m_pDlgTerm->DrawRxLamp(1, 1, 0);
    // Bytes are only queued here; the drain feeds and redraws, so many small arrivals share one
    // repaint.
    m_rxBuffer.Append(bytes.data(), static_cast<int>(bytes.size()));
}

void CQtrMainWnd::ProcessBuffer() {
    m_drainQueued = false;
    const int waiting = m_rxBuffer.GetCount();
    if (waiting == 0 || !m_pDlgTerm || !m_stream)
        return;
    // With 150000 bytes waiting, the passes take 65536, 65536 and 18928 bytes.
    const int n = std::min(waiting, kDrainChunk);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(n));
    m_rxBuffer.Peek(bytes.data(), n, 0);
    // The bytes leave the buffer before they are fed, so a bell callback that ran events could not
    // have them fed twice.
    if (n == waiting)
        m_rxBuffer.Clear();
    else
        m_rxBuffer.Remove(n, nullptr);
    // One ring at most for each chunk, however high the count that feed() returns.
    if (m_stream->feed(bytes.data(), bytes.size()) > 0 && m_bell)
        m_bell();
    m_pDlgTerm->m_reRx->ScreenChanged(true);
    if (m_rxBuffer.GetCount() > 0 && !m_drainQueued) {
        m_drainQueued = true;
        QTimer::singleShot(0, this, [this] { ProcessBuffer(); });
    }
}

} // namespace kq
