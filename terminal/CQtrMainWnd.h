// CQtrMainWnd: the terminal window a host embeds. It owns the serial control, the settings and
// the terminal dialog; received bytes wait in a ring buffer and every 50 ms go to the receive pane.
#pragma once

#include "framework/CRevolver.h"
#include "framework/FxMessageBox.h"
#include "framework/FxRect.h"
#include "terminal/CQtrPreference.h"
#include "terminal/TermControlCode.h"
#include "terminal/TermDialogOwner.h"
#include "terminal/TermStream.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace kq {

class CDlgTerm;
class CMSComm;

// WM_TERMINAL_ESCAPE as the event posted to the escape target.
inline const QEvent::Type kTerminalEscapeEvent = static_cast<QEvent::Type>(QEvent::User + WM_TERMINAL_ESCAPE);

class CQtrMainWnd : public QWidget, public TermDialogOwner {
public:
    static constexpr int kDrainMs = 50;
    // The most one drain hands to the pane before the window's events run again; the rest follows
    // at once after them.
    static constexpr int kDrainChunk = 64 * 1024;

    CQtrMainWnd();
    ~CQtrMainWnd() override;

    // The window as a child of the host (window class "TermWnd"): the serial control, the dialog
    // and the drain timer.
    bool Create(QWidget* parent, const FxRect& rect);

    void i_SetBaudRate(int baud, int silent);
    void i_SetPort(int port, int silent);
    void i_SetPreferenceFile(const std::string& path, int noOpenPort);
    int i_RevToPreference(CRevolver& data, int toDialog, int toPort, int noOpen);
    int i_PreferenceToRev(CRevolver& data);
    int ClosePortIfOpened();
    void OpenPort();
    void OnCommEvent();
    void ProcessBuffer();
    // The first paint: the settings file merged, a host's early port and speed on top, shown and
    // applied once; a port that cannot be opened is reported.
    void OnFirstPaint();

    void SetMessageHost(FxMessageBoxHost* host) { m_messages = host; }
    FxMessageBoxHost& Messages() override;
    void SetBell(std::function<void()> bell) { m_bell = std::move(bell); }
    CMSComm* Comm() const override { return m_comm; }
    // The settings file whose [Ports] section leads port numbers to devices (empty: the IDE's).
    void SetPortSettingsFile(const std::string& file);
    const std::string& PortSettingsFile() const override { return m_portSettings; }
    CQtrPreference& Preference() override { return m_pref; }
    void ReportEscape() override;

    QPointer<QObject> m_hEscapeTarget;
    int m_bPrefPending = 0;
    // What the host asked for before the settings were first applied.
    CQtrPreference m_prefPending;
    CRevolver m_rxBuffer;
    std::string m_strPreferenceFile;
    CQtrPreference m_pref;
    CDlgTerm* m_pDlgTerm = nullptr;
    int m_bFirstPaint = 1;
    int m_bNoOpenPort = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setSetting(const char* key, int value, int silent, int oldDefault, const char* failure);
    CMSComm* m_comm = nullptr;
    std::string m_portSettings;
    std::unique_ptr<TermStream> m_stream;
    QTimer m_drain;
    bool m_drainQueued = false;
    FxMessageBoxHost* m_messages = nullptr;
    std::unique_ptr<FxMessageBoxHost> m_ownMessages;
    std::function<void()> m_bell;
};

} // namespace kq
