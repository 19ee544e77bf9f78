// What the chart's parts (the signal and header zones, the control and cursor bars, a lane and its
// channel dialog) ask of the main window that holds them: the shared options, line, sampler and
// lanes, and what they tell one another, which the window passes on to the part concerned. The
// window implements it, so the parts use neither the window's class nor each other.
#pragma once

#include <string>

class QObject;
class QWidget;

namespace kq {

// What the chart posts to its host window.
inline constexpr unsigned WM_TCT_EXIT = 0x8610;
inline constexpr unsigned WM_TCT_FINISHED = 0xA41;

// The signal zone's sampling states.
enum : int { kZonePending = 1, kZoneStopped = 2, kZoneRunning = 3 };

class CFxAssignForm;
class ChartLink;
class ChartSampler;
class CTctDTLane;
class CTctDTLaneSet;
class FxMessageBoxHost;
class FxPortProbe;

class ChartFrame {
public:
    virtual CFxAssignForm& Options() = 0;
    virtual FxMessageBoxHost& Messages() = 0;
    virtual CTctDTLaneSet& Lanes() const = 0;
    virtual FxPortProbe& Ports() = 0;
    virtual const std::string& PortSettingsFile() const = 0;
    virtual ChartLink& Link() = 0;
    virtual ChartSampler& Sampler() = 0;
    // The lanes' relays and flags, the device group and the interval as the worker sees them.
    virtual void ChannelsChanged() = 0;
    virtual void IntervalChanged() = 0;
    // The window itself, and the host's window for WM_TCT_EXIT (null when no host listens).
    virtual QWidget& FrameWidget() = 0;
    virtual QObject* HostWindow() const = 0;

    // The signal zone.
    virtual int SignalState() const = 0;
    virtual int SignalZoneHeight() const = 0;
    virtual void AlterSignals(bool clearFirst) = 0;
    virtual void PauseSignals() = 0;
    virtual void RedrawSignals() = 0;
    // The header zone; nothing while it is not there.
    virtual void ShowLanes() = 0;
    virtual void UpdateHeader() = 0;
    virtual void UpdateStateMarks(bool force) = 0;
    // The control and cursor bars; nothing while they are not there.
    virtual void UpdateStartStop() = 0;
    virtual void EnableStartStop(bool on) = 0;
    virtual void MoveCursorLabels(const int screenX[3]) = 0;
    virtual void SetCursorTimes(int ab, int as, int bs) = 0;
    // The channel dialog of a lane: 1 when the user accepted it.
    virtual int AcceptChannel(CTctDTLane& lane) = 0;

protected:
    ~ChartFrame() = default;
};

} // namespace kq
