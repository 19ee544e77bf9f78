// CQlwMWindow: the simulated panel's window: its timers drain the receive ring through the
// command pipeline, it paints the panel from its off-screen picture, turns touches and keys into
// event packets, shows the system-message popups and links to a serial port or the host's view.
#pragma once

#include "framework/FxDeveloper.h"
#include "framework/qt/CFxMemDC.h"
#include "simulator/panel/CQlwBitmapSlots.h"
#include "simulator/panel/CQlwGRWidget.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "simulator/panel/CQlwPanelOwner.h"
#include "simulator/panel/CQlwRecvWnd.h"
#include "simulator/panel/CQlwScreenList.h"
#include "simulator/panel/PanelColor.h"
#include "simulator/panel/PanelKeyJourney.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QTextEdit;
class QTimer;

namespace kq::platform {
class WavePlayer;
}

namespace kq {

class CQlwMWindow;
class CQlwTimedDlg;
class CQlwControlBoxDlg;

// The handlers that draw on the window's picture: shapes and clear, text, pictures.
void RegisterDrawingCommands(CQlwMWindow& window);
void RegisterTextCommands(CQlwMWindow& window);
void RegisterPictureCommands(CQlwMWindow& window);
// The widget commands: create, move, show, enable, delete, button looks, getctrl and setctrl.
void RegisterWidgetCommands(CQlwMWindow& window);
// A platform font of the description; its size is first kept within 0..500 points.
QFont MakePanelFont(CQlwFontSpec& spec);

// The full-screen hint of clearmax.
// UTF-8.
inline constexpr const char* kFullScreenHint = "전체화면 모드로부터 빠져 나오려면 Ctrl + Alt 키를 누르세요.";

class CQlwMWindow : public QWidget, public CQlwPanelEngine, public CQlwGRWidget, public CQlwPanelOwner {
public:
    // The host's receive view keeps at most this many characters, dropping its oldest lines down to
    // the second figure when it grows past it.
    static constexpr int kRxViewMaxChars = 262144;
    static constexpr int kRxViewKeepChars = 131072;
    // Timer ids; each is a QTimer of its own whose handler is OnTimer(id).
    enum TimerId : int {
        kTimerDrain = 1,
        kTimerRepeatStart = 10,
        kTimerRepeatStep = 11,
        kTimerRefresh = 12,
        kTimerSysMessage = 13,
        kTimerDemo = 50,
        kTimerSliders = 130,
        kTimerOverlay = 612,
        kTimerDumpLabel = 613,
    };
    // The "Dumping" label's two colours, switched at each tick of its timer.
    static constexpr COLORREF kDumpLabelColors[2] = {0xFF9696, 0xFFC8C8};
    // The status overlay's two colours, switched at each drawing, and how often it is drawn.
    static constexpr COLORREF kOverlayColors[2] = {0xDCFADC, 0x469646};
    static constexpr std::int64_t kOverlayRedrawMs = 300;

    // The clock and the message host default to the system's; tests pass their own.
    explicit CQlwMWindow(QWidget* parent = nullptr, platform::Clock* clock = nullptr,
                         FxMessageHost* messages = nullptr);
    ~CQlwMWindow() override;

    // Creation: the option file, the command table and demo, the timers and the serial link.
    // The constructor runs it; the option file is read from optionFile when one is given.
    void OnCreate(const std::string& optionFile);
    // The host's views and folder; mode 1 shows the engine's own cursor.
    void InitMWindow(int mode, QTextEdit* rxView, QAbstractButton* virtualCheck,
                     const std::string& storageFolder);
    void OnTimer(int id);
    void SetTimerOfSRInvalidate() override;
    bool UpdateSetCursor() override;
    // clear and clearmax: the background colour when given, full-screen mode for clearmax, the
    // picture filled, the style reset but for its background, every widget deleted.
    void ClearPanel(int backColour, bool fullScreenMode);
    // A slider widget was moved (its scroll notification).
    void NoteSliderMoved(QWidget* slider) override;
    static COLORREF InvertColor(COLORREF colour) { return FxInvertColor(colour); }
    // The release-folder tools of the developers: the panel's, and the simulator's own.
    void APPublish();
    void PublishSimulator();

    // Developer facilities while the developer switch is on: the Control Box's random colours and its
    // Auto stop, the check of the widget table.
    int GetFRColorToDraw() const override;
    bool DeveloperStopsCommand() override;
    void DeveloperCheckAfterCommand() override;

    // What the engine asks of its window.
    bool IsVirtualLink() const override;
    void SendToSerial(const std::string& bytes) override;
    void AppendToRxView(const std::string& text, COLORREF colour) override;
    int PanelWidth() const override { return width(); }
    int PanelHeight() const override { return height(); }
    bool WidgetExists(int ctrlId) const override { return FindById(ctrlId) != nullptr; }
    bool ReadSlider(const void* handle, SliderReading& reading) const override;
    void SIInitialize() override;
    void RemoveWidgets() override { RemoveGRWidget(); }
    void RepaintAll() override { update(); }
    void PresentRect(const CQlwRect& rect) override;
    void InvalidateWhole() override { update(); }
    bool PlaySound(const std::filesystem::path& path) override;
    void StopSound() override;

    // What the window's parts ask of it.
    CQlwPanelEngine& Engine() override { return *this; }
    QWidget& PanelWidget() override { return *this; }
    CFxMemDC* ScreenDC() const override { return screenDC.get(); }
    const std::filesystem::path& OverlayMarkerPath() const override { return overlayMarkerPath; }
    QRect DumpLabelRect() const;
    QRect OverlayRect() const;
    int OverlayTextLeft() const { return width() - 127; }
    // The face in which the overlay draws its lines: "Tahoma" at 8 points, or smaller where the face
    // that stands in for it is wider, so that every line ends inside the box.
    const QFont& OverlayFont() const { return overlayFont_; }
    // The developers' status overlay: on only with the developer switch on and the overlay marker
    // present; read at creation, and again by whoever changed either. Timer 612 runs while it is on.
    void ReadOverlaySetting();
    void DTPrint();
    // Runs the work of an event handler, here or in a control of the panel: what it throws is shown
    // on the panel and goes no further.
    void guard(const std::function<void()>& work) override;
    bool OverlayOn() const { return overlayOn_; }
    QTimer* Timer(int id) const;

    QTextEdit* rxView = nullptr;
    QAbstractButton* virtualCheck = nullptr;
    QPointer<QWidget> hostWindow;
    std::unique_ptr<CFxMemDC> screenDC;
    std::unique_ptr<CQlwRecvWnd> recvWnd;
    CQlwBitmapSlots bitmapSlots;
    QPointer<CQlwTimedDlg> timedDlg;
    std::unique_ptr<CQlwScreenList> screens;
    QPointer<CQlwControlBoxDlg> controlBox;
    int dumpLabelPhase = 0;
    // The overlay marker: "overlay.marker" in the "Storage Card" folder below the current folder.
    std::filesystem::path overlayMarkerPath;
    // Called when a failed write or a hang-up of the line has closed the serial port, so that the
    // host shows it closed.
    std::function<void()> onPortClosed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void FirstErase();
    void LButtonDownProc(const QPoint& at);
    void ShowPendingSysMessage();
    void LeaveFullScreen();
    void EnterFullScreen();
    void armTimer(int id, int intervalMs, bool singleShot = false);
    void timerWork(int id);
    void mouseRelease(QMouseEvent* event);
    // The serial port closed under the panel: the notice says why, the host shows it closed.
    void PortLost(const std::string& error);
    QFont FitOverlayFont(const std::vector<std::string>& lines) const;

    FxMessageHost* messages_;
    std::unique_ptr<FxMessageHost> ownMessages_;
    std::map<int, QTimer*> timers_;
    QPoint lastTouch_;
    bool overlayOn_ = false;
    int overlayPhase_ = 0;
    std::optional<std::int64_t> lastOverlay_;
    std::vector<std::string> overlayLines_;
    QFont overlayFont_;
    PanelKeyJourney keyJourney_;
    std::unique_ptr<platform::WavePlayer> sound_;
};

} // namespace kq
