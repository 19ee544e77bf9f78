// CTctMainWnd: the time chart's main window: the signal zone with its lanes, the header zone, the
// control and cursor bars, the serial line, the sampling worker and the options. A host creates it,
// calls InitMainWnd and SetDeviceGroup, and answers WM_TCT_EXIT and WM_TCT_FINISHED.
#pragma once

#include "chart/ChartExport.h"
#include "chart/ChartFrame.h"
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

class ZORVCHART_API CTctMainWnd : public QWidget, public CFxWindowsLayout, public ChartFrame {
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
    const std::string& PortSettingsFile() const override { return m_portSettingsFile; }

    CTctSTZone* SignalZone() const { return m_signalZone; }
    CTctSHZone* HeaderZone() const { return m_headerZone; }
    CTctControlBar* ControlBar() const { return m_controlBar; }
    CTctCursorBar* CursorBar() const { return m_cursorBar; }
    CTctDTLaneSet& Lanes() const override;
    CFxAssignForm& Options() override { return m_options; }
    ChartSampler& Sampler() override { return m_sampler; }
    ChartLink& Link() override { return m_link; }
    FxMessageBoxHost& Messages() override { return m_messages; }
    FxPortProbe& Ports() override { return *m_ports; }
    CFxMLThreadManager& Threads() { return m_threads; }
    bool IsInitialised() const { return m_initialised; }
    // The lanes' relays and flags, the device group and the interval as the worker sees them.
    void ChannelsChanged() override;
    void IntervalChanged() override;

    // What the parts ask of the window.
    QWidget& FrameWidget() override { return *this; }
    QObject* HostWindow() const override { return m_hHostWnd; }
    int SignalState() const override;
    int SignalZoneHeight() const override;
    void AlterSignals(bool clearFirst) override;
    void PauseSignals() override;
    void RedrawSignals() override;
    void ShowLanes() override;
    void UpdateHeader() override;
    void UpdateStateMarks(bool force) override;
    void UpdateStartStop() override;
    void EnableStartStop(bool on) override;
    void MoveCursorLabels(const int screenX[3]) override;
    void SetCursorTimes(int ab, int as, int bs) override;
    int AcceptChannel(CTctDTLane& lane) override;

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
