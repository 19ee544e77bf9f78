// The chart's main window: building its parts, the worker's life, the layout and the way out.
#include "chart/CTctMainWnd.h"

#include "chart/CTctChannelDlg.h"
#include "chart/CTctControlBar.h"
#include "chart/CTctCursorBar.h"
#include "chart/CTctSHZone.h"
#include "chart/CTctSTZone.h"
#include "chart/ChartOptionsFile.h"
#include "framework/FxDeveloper.h"
#include "framework/FxSaveFailure.h"
#include "framework/qt/CFxMLEventWnd.h"
#include "framework/qt/FxQtMessageBox.h"

#include <QApplication>
#include <QResizeEvent>

#include <thread>

namespace kq {

namespace {

// The developer message box of the framework, shown through the chart's message host.
class DeveloperMessages : public FxMessageHost {
public:
    explicit DeveloperMessages(FxMessageBoxHost& host) : m_host(host) {}
    void messageBox(const std::string& text) override { m_host.showMessage(text, ""); }

private:
    FxMessageBoxHost& m_host;
};

} // namespace

// The options' lanes are given this host rather than its target, so the target can change without
// binding them again.
void ChartMessageHost::showMessage(const std::string& text, const std::string& caption, unsigned type) {
    if (m_target) {
        m_target->showMessage(text, caption, type);
        return;
    }
    FxQtMessageBoxHost().showMessage(text, caption, type);
}

int CTctMainWnd::HostMessageType() {
    return FxWindowMessageEvent::type();
}

CTctMainWnd::CTctMainWnd(QWidget* parent)
    : QWidget(parent), m_ports(std::make_unique<FxPlatformPortProbe>()), m_threads(CFxMLEventWnd::Factory()) {
    // The zone is made here, before InitMainWnd, because it holds the lanes: Lanes() and
    // SignalState() go through it. The header and the two bars stay null until InitMainWnd.
    m_signalZone = new CTctSTZone(*this, this);
    m_signalZone->setObjectName("szone");
    m_signalZone->hide();
    m_closeTimer.setInterval(10);
    QObject::connect(&m_closeTimer, &QTimer::timeout, this, [this] { OnTimer(500); });
    // Rows reach the window's thread as a queued call; the worker ends before the zone goes, and
    // a call still queued then is dropped with it.
    CTctSTZone* zone = m_signalZone;
    m_sampler.SetNotify([zone] {
        QMetaObject::invokeMethod(
            zone, [zone] { zone->OnSamples(); }, Qt::QueuedConnection);
    });
    // The sampling loop lives as long as the window and idles until sampling starts.
    m_threads.CreateEventWindow(30, 10, 10);
    // Run occupies its worker until EndLoop is called. CountBusy therefore tells OnTimer and
    // WaitForThreadClean whether the loop has ended.
    m_threads.RunJob([this](CFxAssignGroup*) { m_sampler.Run(); }, {}, nullptr, nullptr, 0, 0, 4500);
}

CTctMainWnd::~CTctMainWnd() {
    m_closeTimer.stop();
    // The worker must be finished before anything is taken down, as it uses the sampler and its
    // notification points at the signal zone.
    WaitForThreadClean();
    // Without InitMainWnd there are no lanes and no loaded options, and saving would replace the
    // user's file with that empty state.
    if (m_initialised) {
        // The old file stays as it was; the user learns that this session's options are not kept.
        const std::string path = ChartOptionsPath();
        std::string reason;
        // Saving has to come before the deletes below, because Lanes() reads through the signal
        // zone.
        if (!ChartSaveOptions(m_options, Lanes().Groups(), path, reason))
            m_messages.showMessage(FxSaveFailureText(path, reason), "Error");
    }
    // The parts go before the members they use.
    delete m_controlBar;
    delete m_cursorBar;
    delete m_headerZone;
    delete m_signalZone;
}

CTctDTLaneSet& CTctMainWnd::Lanes() const {
    return m_signalZone->Lanes();
}

// Call this before InitMainWnd: the control bar reads the port list and the device paths once, in
// its constructor.
void CTctMainWnd::SetPortSettingsFile(const std::string& file) {
    m_portSettingsFile = file;
    m_ports = std::make_unique<FxPlatformPortProbe>(file);
}

// To be called once, since each call adds eight lanes and builds the header and bars. The lanes
// come before the loading that fills them, and the options before the control bar that shows them.
int CTctMainWnd::InitMainWnd() {
    m_initialised = true;
    // Defaults first, then the file is loaded over them.
    ChartSetOptionDefaults(m_options, *m_ports);
    for (int i = 0; i < 8; ++i) {
        auto lane = std::make_unique<CTctDTLane>(i, &m_messages);
        lane->SetOwner(this);
        Lanes().Add(std::move(lane));
    }
    ChartLoadOptions(m_options, Lanes().Groups(), ChartOptionsPath());
    // The $ words are filled in when an entry is refused. A scan interval of 20, for example, is
    // reported against its range as 40~500.
    m_options.SetMessageTemplate("range_invalid", "$name must be $range_min~$range_max.");
    m_options.SetMessageTemplate("chars_invalid", "The length of characters must be $chars_min~$chars_max.");

    m_signalZone->show();
    m_headerZone = new CTctSHZone(*this, this);
    m_headerZone->setObjectName("hzone");
    m_headerZone->show();
    m_controlBar = new CTctControlBar(*this, this);
    m_controlBar->show();
    m_cursorBar = new CTctCursorBar(*this, this);
    m_cursorBar->show();
    Attach(this, 5, 5, 5, 5, false);
    // A link that failed is reported, and the setup goes on so that the window still opens.
    if (!m_link.IsValid()) {
        DeveloperMessages developer(m_messages);
        FxMessageBoxUnlessReleased(developer, "Failed to create comm object");
    }
    // The sampler has its own settings, so the loaded options must be handed to it here.
    ChannelsChanged();
    IntervalChanged();
    // Earlier resize events returned at once because parts were still null. The layout is done
    // now, before the zone is reset and drawn at its real size.
    OnSize();
    m_signalZone->ZPReset();
    m_signalZone->DrawDTZone(true, true, true, true);
    return 1;
}

// Setting the combo from code does not send activated, so the sampler is told here and not through
// the control bar.
void CTctMainWnd::SetDeviceGroup(int group) {
    m_options.SetInt("dvthrong", group);
    if (m_controlBar)
        m_controlBar->ShowVariables();
    ChannelsChanged();
}

void CTctMainWnd::ChannelsChanged() {
    m_sampler.SetChannels(Lanes().Channels());
    m_sampler.SetGroup(m_options.GetInt("dvthrong", 0));
}

void CTctMainWnd::IntervalChanged() {
    m_sampler.SetInterval(m_options.GetInt("ztime", 40));
}

void CTctMainWnd::GClear() {
    m_signalZone->GClear(true, true, true);
}

void CTctMainWnd::GAlter() {
    m_signalZone->GAlter(true);
}

// Returns without waiting. The timer then looks every 10 ms whether the worker has ended, and
// OnTimer posts WM_TCT_FINISHED once for each call made here.
void CTctMainWnd::WantClose() {
    m_sampler.EndLoop();
    // A poll waiting for its reply ends now rather than at its time-out.
    m_link.Close();
    m_finishedPosted = false;
    m_closeTimer.start();
}

void CTctMainWnd::OnTimer(int id) {
    // 500 is the id that the close timer's connection passes.
    if (id != 500 || m_threads.CountBusy() != 0 || m_finishedPosted)
        return;
    m_closeTimer.stop();
    m_finishedPosted = true;
    // Without a host window the message goes to the application, where an event filter sees it.
    QObject* target = m_hHostWnd ? m_hHostWnd.data() : static_cast<QObject*>(QCoreApplication::instance());
    // postEvent takes ownership of the event, so it must be made with new.
    if (target)
        QCoreApplication::postEvent(target, new FxWindowMessageEvent(WM_TCT_FINISHED, 0, 0));
}

// Blocks the calling thread until no job is busy, repeating both requests on each pass. Unlike
// WantClose it posts no message, which suits the destructor.
void CTctMainWnd::WaitForThreadClean() {
    while (m_threads.CountBusy() != 0) {
        m_sampler.EndLoop();
        m_link.Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CTctMainWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize();
}

// With bars 120 and 46 high, a window of 800 x 600 puts the cursor bar at 600 - 5 - 46 = 549. The
// signal zone starts at (90, 127) and is 705 x 420, and the header starts at (5, 130) and is 80 x
// 414. The std::max calls keep a very small window from giving negative sizes.
void CTctMainWnd::OnSize() {
    if (!m_controlBar || !m_cursorBar || !m_headerZone)
        return;
    const int margin = 5, w = width(), h = height();
    const int barHeight = m_controlBar->sizeHint().height();
    const int cursorHeight = m_cursorBar->sizeHint().height();
    m_controlBar->setGeometry(margin, margin, std::max(0, w - 2 * margin), barHeight);
    const int cursorTop = h - margin - cursorHeight;
    m_cursorBar->setGeometry(margin, cursorTop, std::max(0, w - 2 * margin), cursorHeight);
    const int zoneTop = margin + barHeight + 2;
    const int zoneLeft = 90;
    m_signalZone->setGeometry(zoneLeft, zoneTop, std::max(0, w - margin - zoneLeft),
                              std::max(0, cursorTop - 2 - zoneTop));
    const int headerTop = margin + barHeight + margin;
    m_headerZone->setGeometry(margin, headerTop, std::max(0, zoneLeft - margin - margin),
                              std::max(0, cursorTop - margin - headerTop));
}

int CTctMainWnd::SignalState() const {
    return m_signalZone->GetState();
}

int CTctMainWnd::SignalZoneHeight() const {
    return m_signalZone->height();
}

void CTctMainWnd::AlterSignals(bool clearFirst) {
    m_signalZone->GAlter(clearFirst);
}

void CTctMainWnd::PauseSignals() {
    m_signalZone->GPause();
}

void CTctMainWnd::RedrawSignals() {
    m_signalZone->DrawDTZone(true, true, true, true);
}

// The header and the bars are missing before InitMainWnd, so the calls passed on to them do
// nothing until then. Those to the signal zone need no test, as the constructor made it.
void CTctMainWnd::ShowLanes() {
    if (m_headerZone)
        m_headerZone->ShowLanes();
}

void CTctMainWnd::UpdateHeader() {
    if (m_headerZone)
        m_headerZone->update();
}

void CTctMainWnd::UpdateStateMarks(bool force) {
    if (m_headerZone)
        m_headerZone->UpdateStateMarks(force);
}

void CTctMainWnd::UpdateStartStop() {
    if (m_controlBar)
        m_controlBar->UpdateStartStop();
}

void CTctMainWnd::EnableStartStop(bool on) {
    if (m_controlBar)
        m_controlBar->EnableStartStop(on);
}

void CTctMainWnd::MoveCursorLabels(const int screenX[3]) {
    if (m_controlBar)
        m_controlBar->MoveCursorLabels(screenX);
}

void CTctMainWnd::SetCursorTimes(int ab, int as, int bs) {
    if (m_cursorBar)
        m_cursorBar->SetTimes(ab, as, bs);
}

// exec runs its own event loop, so queued sample rows still reach the zone while the dialog is
// open. The dialog writes into the lane itself, and its reject puts the old area and number back.
int CTctMainWnd::AcceptChannel(CTctDTLane& lane) {
    CTctChannelDlg dialog(*this, lane, this);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

} // namespace kq
