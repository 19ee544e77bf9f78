// CTctMainWnd: the time chart's main window: the signal zone with its lanes, the header zone, the
// control and cursor bars, the serial line, the sampling worker and the options. A host creates it,
// calls InitMainWnd and SetDeviceGroup, and answers WM_TCT_EXIT and WM_TCT_FINISHED.
#pragma once

#include "chart/ChartExport.h"
#include "chart/ChartLink.h"
#include "chart/ChartSampler.h"
#include "framework/CFxMLThread.h"
#include "framework/FxPorts.h"
#include "framework/qt/CFxAssignForm.h"
#include "framework/qt/CFxWindowsLayout.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace kq {

inline constexpr unsigned WM_TCT_EXIT = 0x8610;
inline constexpr unsigned WM_TCT_FINISHED = 0xA41;

class CTctSTZone;
class CTctSHZone;
class CTctControlBar;
class CTctCursorBar;
class CTctDTLaneSet;

// The chart's message boxes go to whichever host is set (a Qt message box by default).
class ChartMessageHost : public FxMessageBoxHost {
public:
    void showMessage(const std::string& text, const std::string& caption, unsigned type = kMbOk) override;
    void SetTarget(FxMessageBoxHost* target) { m_target = target; }

private:
    FxMessageBoxHost* m_target = nullptr;
};

class ZORVCHART_API CTctMainWnd : public QWidget, public CFxWindowsLayout {
public:
    explicit CTctMainWnd(QWidget* parent = nullptr);
    ~CTctMainWnd() override;
    CTctMainWnd(const CTctMainWnd&) = delete;
    CTctMainWnd& operator=(const CTctMainWnd&) = delete;

    int InitMainWnd();
    void SetDeviceGroup(int group);
    void GClear();
    void GAlter();
    // Ends the sampling loop; WM_TCT_FINISHED follows as soon as no worker is busy.
    void WantClose();
    void OnTimer(int id);
    void WaitForThreadClean();

    // The host's window for WM_TCT_EXIT and WM_TCT_FINISHED, posted as FxWindowMessageEvent.
    QPointer<QObject> m_hHostWnd;
    // The event type those messages arrive with.
    static int HostMessageType();

    // Before InitMainWnd: where message boxes go, and the settings file that maps port numbers
    // to devices (the platform's own when empty).
    void SetMessageHost(FxMessageBoxHost* host) { m_messages.SetTarget(host); }
    void SetPortSettingsFile(const std::string& file);
    const std::string& PortSettingsFile() const { return m_portSettingsFile; }

    CTctSTZone* SignalZone() const { return m_signalZone; }
    CTctSHZone* HeaderZone() const { return m_headerZone; }
    CTctControlBar* ControlBar() const { return m_controlBar; }
    CTctCursorBar* CursorBar() const { return m_cursorBar; }
    CTctDTLaneSet& Lanes() const;
    CFxAssignForm& Options() { return m_options; }
    ChartSampler& Sampler() { return m_sampler; }
    ChartLink& Link() { return m_link; }
    FxMessageBoxHost& Messages() { return m_messages; }
    FxPortProbe& Ports() { return *m_ports; }
    CFxMLThreadManager& Threads() { return m_threads; }
    bool IsInitialised() const { return m_initialised; }
    // The lanes' relays and flags, the device group and the interval as the worker sees them.
    void ChannelsChanged();
    void IntervalChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSize();

    ChartMessageHost m_messages;
    CFxAssignForm m_options{&m_messages};
    ChartLink m_link;
    ChartSampler m_sampler{m_link};
    std::string m_portSettingsFile;
    std::unique_ptr<FxPortProbe> m_ports;
    CTctSTZone* m_signalZone = nullptr;
    CTctSHZone* m_headerZone = nullptr;
    CTctControlBar* m_controlBar = nullptr;
    CTctCursorBar* m_cursorBar = nullptr;
    QTimer m_closeTimer; // timer 500
    bool m_initialised = false;
    bool m_finishedPosted = false;
    CFxMLThreadManager m_threads; // last member: destroyed first, after the worker has ended
};

} // namespace kq
