// The engine window: creation, timers, painting, touch and key input, popups and the link.
#include "simulator/panel/CQlwMWindow.h"

#include "framework/qt/CFxTraceWnd.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/qt/WavePlayer.h"
#include "simulator/panel/CQlwControlBoxCommands.h"
#include "simulator/panel/CQlwControlBoxDlg.h"
#include "simulator/panel/CQlwEngineOptions.h"
#include "simulator/panel/CQlwSysMsgDlg.h"
#include "simulator/panel/CQlwTimedDlg.h"
#include "simulator/panel/CQlwWndUtil.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace kq {

namespace {

// Hosts the panel engine in a Qt widget and carries events between the two. Timers parse received
// bytes, feed the demonstration, repaint what was drawn and poll for pending popups, while mouse
// and key events become engine calls such as OnTouch and OnKeyChar. The engine's picture lives in
// screenDC, an off-screen image made at the first paint, and paintEvent copies it to the screen
// with the labels laid over it. Code that can run before that paint must therefore accept a null
// screenDC. Timer and input work goes through guard, so that an exception becomes a report and
// does not escape into Qt's event loop.
platform::Clock& systemClock() {
    // Built at first use and kept until the program ends, so an engine may hold a reference to it
    // for its whole life.
    static platform::SystemClock clock;
    return clock;
}

// Message boxes of the engine for a person at the screen.
class QtMessageHost : public FxMessageHost {
public:
    void messageBox(const std::string& text) override { show(FxToQString(text)); }
    void messageBoxUtf8(const std::string& text) override { show(QString::fromStdString(text)); }

private:
    // The box is modal and runs its own event loop, so timers keep ticking while it is open. With
    // no active window the parent is null and the box stands alone.
    static void show(const QString& text) {
        QMessageBox::information(QApplication::activeWindow(), QString(), text);
    }
};

// What the developer tools ask of the developer at the screen.
class QtDeveloperHost : public CQlwDeveloperHost {
public:
    // Keeps a reference, so the message host must outlive this object; the callers here build it
    // on the stack for the length of one call.
    explicit QtDeveloperHost(FxMessageHost& messages) : messages_(messages) {}
    void Message(const std::string& text) override { messages_.messageBoxUtf8(text); }
    // Closing the box without an answer counts as No, since just the Yes button gives true.
    bool AskYesNo(const std::string& text, const std::string& title) override {
        return QMessageBox::question(QApplication::activeWindow(), QString::fromStdString(title),
                                     QString::fromStdString(text)) == QMessageBox::Yes;
    }
    void OpenFolder(const std::string& path) override {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    }

private:
    FxMessageHost& messages_;
};

// The fonts the display offers, for the demonstration's font page.
std::vector<std::string> displayFontFaces() {
    std::vector<std::string> faces;
    CQlwWndUtil::EnumDisplayFonts(faces, false, false, true);
    return faces;
}

// Named in the code page, as every path of the demonstration's command text is.
std::vector<std::string> demoSamplePictures() {
    std::vector<std::string> paths;
    for (const char* name : {"demo_sample1.bmp", "demo_sample2.bmp"}) {
        const std::string path = GetFlashDiskPath() + "/" + name;
        // With an error code, exists() reports a failure as false instead of throwing, so an
        // unreadable folder simply yields no pictures.
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            paths.push_back(platform::fromDiskName(path));
    }
    return paths;
}

} // namespace

// Both services are optional: a null clock selects the shared system clock, and null messages make
// the window create and own a Qt message host.
CQlwMWindow::CQlwMWindow(QWidget* parent, platform::Clock* clock, FxMessageHost* messages)
    : QWidget(parent), CQlwPanelEngine(clock ? *clock : systemClock()), messages_(messages) {
    if (!messages_) {
        ownMessages_ = std::make_unique<QtMessageHost>();
        messages_ = ownMessages_.get();
    }
    // With the developer switch on, the engine's first trace line finds or opens the trace window
    // (or says that it could not), as the IDE's does: the module's own client and the developer
    // facilities' one.
    FxUseTraceWindows();
    FxUseTraceWindows(developer->traceClient());
    // Qt no longer clears the background before a paint, which avoids flicker but leaves
    // paintEvent to cover the area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The window filters its own events too, so keys that arrive at the panel itself take the same
    // path as keys typed in its child widgets.
    installEventFilter(this);
    UpdateSetCursor();
    RegisterDrawingCommands(*this);
    RegisterTextCommands(*this);
    RegisterPictureCommands(*this);
    RegisterWidgetCommands(*this);
    // The screen list must exist before its commands are registered, because they take a reference
    // to it; the mouse handlers also use it without a null test.
    screens = std::make_unique<CQlwScreenList>(*this);
    RegisterScreenCommands(*this, *screens);
    widgetEngine_ = this;
    OnCreate(EngineOptionFileName());
}

// The timers are stopped but not deleted here: they are children of this object, and Qt deletes
// them with it.
CQlwMWindow::~CQlwMWindow() {
    for (auto& [id, timer] : timers_)
        timer->stop();
    // The player may wait for a sound still loading: while the window is whole, not among its members.
    sound_.reset();
    if (recvWnd)
        recvWnd->ClosePort();
    RemoveGRWidget();
}

// Creates the timer for this id on first use and otherwise restarts the existing one, so a second
// call changes the interval and begins the wait again. The tick reaches timerWork through OnTimer.
void CQlwMWindow::armTimer(int id, int intervalMs, bool singleShot) {
    // The reference binds to the map's slot, which is null for a new id, so assigning to it below
    // stores the timer in the map.
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->setSingleShot(singleShot);
    timer->start(intervalMs);
}

// Gives null for an id that was never armed. It uses find() because operator[] would leave a null
// entry behind, and the destructor calls stop() on each entry.
QTimer* CQlwMWindow::Timer(int id) const {
    const auto it = timers_.find(id);
    return it == timers_.end() ? nullptr : it->second;
}

// Brings the engine up in a fixed order: options, the developer's steps, settings, command table,
// timers and finally the link. The Control Box and the link are created just when absent, and
// armTimer restarts existing timers, so a repeated call does not double them.
void CQlwMWindow::OnCreate(const std::string& optionFile) {
    // A path set beforehand is kept; otherwise the marker is looked for below the current working
    // directory.
    if (overlayMarkerPath.empty()) {
        std::error_code ec;
        overlayMarkerPath = std::filesystem::current_path(ec) / "Storage Card" / kOverlayMarkerName;
    }
    ReadOverlaySetting();
    // A message from the options is shown, but start-up goes on regardless.
    const std::string message = ApplyEngineOptions(stream, optionFile);
    if (!message.empty())
        messages_->messageBox(message);
    const CQlwDeveloperPaths developerPaths = CQlwDeveloperPaths::Load(CQlwDeveloperPaths::DefaultIniPath());
    if (developer->FxIsLogMarkerPresent()) {
        QtDeveloperHost host(*messages_);
        developer->RunVersionStep(developerPaths, host);
    }
    // One Control Box, hidden; a developer may have it shown.
    if (!controlBox) {
        controlBox = new CQlwControlBoxDlg(*this, *messages_);
        controlBox->move(0, 0);
        // Both the log marker and the ini setting are needed to show the box; with either missing
        // it exists but stays hidden.
        controlBox->setVisible(developer->FxIsLogMarkerPresent() && developerPaths.showControlBox);
    }
    settings.Load(files.settingsPath);
    DemoScriptInputs demo;
    // The settings must be loaded before this line, as the demonstration's language comes from
    // them.
    demo.language = settings.language;
    demo.fontFaces = displayFontFaces();
    demo.samplePictures = demoSamplePictures();
    InitCommandTable(demo);
    armTimer(kTimerDrain, 1);
    armTimer(kTimerDemo, 50);
    armTimer(kTimerSliders, 130);
    armTimer(kTimerDumpLabel, 500);
    SetTimerOfSRInvalidate();
    armTimer(kTimerSysMessage, 10);
    if (!recvWnd) {
        recvWnd = std::make_unique<CQlwRecvWnd>(this, *this);
        recvWnd->SetDTREnable(false);
        // A lost line is reported from outside the timer and input handlers, so this callback
        // brings its own guard.
        recvWnd->onLineLost = [this](const std::string& error) { guard([&] { PortLost(error); }); };
    }
}

int CQlwMWindow::GetFRColorToDraw() const {
    if (controlBox && controlBox->RandomColorChecked() && developer->FxIsLogMarkerPresent())
        return controlBox->RandomColour();
    return color;
}

// True when the auto box is ticked, the pointer is over it and Shift is held. It then clears the
// tick, so the next call returns false until someone ticks the box again.
bool CQlwMWindow::DeveloperStopsCommand() {
    if (!controlBox || !controlBox->autoCheck->isChecked())
        return false;
    // QCursor::pos() gives screen coordinates, so the box's rectangle is mapped to the screen
    // before the two are compared.
    const QRect box(controlBox->autoCheck->mapToGlobal(QPoint(0, 0)), controlBox->autoCheck->size());
    if (!box.contains(QCursor::pos()) || !(QApplication::keyboardModifiers() & Qt::ShiftModifier))
        return false;
    controlBox->autoCheck->setChecked(false);
    return true;
}

void CQlwMWindow::DeveloperCheckAfterCommand() {
    if (WidgetCount() != WindowCount())
        messages_->messageBox("NM97");
}

// The developer paths are loaded anew at each call and are not kept from start-up, so changes to
// them count without a restart.
void CQlwMWindow::APPublish() {
    QtDeveloperHost host(*messages_);
    developer->APPublish(CQlwDeveloperPaths::Load(CQlwDeveloperPaths::DefaultIniPath()), host);
}

void CQlwMWindow::PublishSimulator() {
    QtDeveloperHost host(*messages_);
    developer->PublishSimulator(CQlwDeveloperPaths::Load(CQlwDeveloperPaths::DefaultIniPath()), host);
}

// Can be called again to follow a change of the marker file. Switching on arms the tick; switching
// off stops it, if it was ever armed.
void CQlwMWindow::ReadOverlaySetting() {
    std::error_code ec;
    overlayOn_ = developer->FxIsLogMarkerPresent() && std::filesystem::exists(overlayMarkerPath, ec);
    if (overlayOn_) {
        armTimer(kTimerOverlay, 10);
    } else if (QTimer* timer = Timer(kTimerOverlay)) {
        timer->stop();
        // Without this repaint the last overlay would stay visible, since no tick is left to
        // refresh its rectangle.
        update(OverlayRect());
    }
}

// The tick comes every 10 ms, but the overlay is refreshed no more often than kOverlayRedrawMs.
// The first call passes at once because lastOverlay_ is still empty, and the monotonic clock keeps
// changes of the wall clock out of the measure.
void CQlwMWindow::DTPrint() {
    const std::int64_t now = clock().monotonicMs();
    if (!overlayOn_ || (lastOverlay_ && now - *lastOverlay_ < kOverlayRedrawMs))
        return;
    lastOverlay_ = now;
    // Flips between 0 and 1, the index paintEvent uses to pick the background colour.
    overlayPhase_ ^= 1;
    // Most ticks only blink: the size is fitted again only when a line changes.
    std::vector<std::string> lines = OverlayLines();
    if (lines != overlayLines_) {
        overlayFont_ = FitOverlayFont(lines);
        overlayLines_ = std::move(lines);
    }
    update(OverlayRect());
}

// Connects the window to its surroundings and marks it initialized, which ends the "Not
// Initialized" text. Both rx and check may be null: AppendToRxView and IsVirtualLink test for
// that.
void CQlwMWindow::InitMWindow(int mode, QTextEdit* rx, QAbstractButton* check, const std::string& folder) {
    rxView = rx;
    virtualCheck = check;
    files.storageFolder = folder;
    drawing.initialized = 1;
    // Mode 1 leaves the cursor choice as it was; any other mode selects the system cursor, which
    // UpdateSetCursor then applies.
    if (mode != 1)
        drawing.systemCursor = 1;
    UpdateSetCursor();
    update();
}

// The refresh period is one more than the draw interval but at least 20 ms: an interval of 10
// gives 20, and one of 50 gives 51. A changed drawInterval takes effect when this is called again.
void CQlwMWindow::SetTimerOfSRInvalidate() {
    armTimer(kTimerRefresh, std::max(drawing.drawInterval + 1, 20));
}

// Returns true when the panel shows its own cross cursor and false when it leaves the cursor to
// the system.
bool CQlwMWindow::UpdateSetCursor() {
    if (drawing.systemCursor) {
        unsetCursor();
        return false;
    }
    setCursor(Qt::CrossCursor);
    return true;
}

// Qt does not support exceptions passing through its event loop, so handlers run their work in
// here. The report can itself throw, hence the inner try. Exceptions not derived from
// std::exception are not caught.
void CQlwMWindow::guard(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        try {
            ReportHandlerFailure(e.what());
        } catch (const std::exception&) {
            // no memory left even for the notice; the next event tries again
        }
    }
}

void CQlwMWindow::OnTimer(int id) {
    guard([this, id] { timerWork(id); });
}

void CQlwMWindow::timerWork(int id) {
    switch (id) {
    case kTimerDrain:
        SHCMParseMBCSTimeOut(stream.receiveRing, 1);
        break;
    // Auto-repeat begins here once the press has been held for the delay. The first release ends
    // the press sent by LButtonDownProc, then one full press and release follow. State 2 thus
    // starts with the touch released, and each later step sends a complete pair.
    case kTimerRepeatStart:
        if (QTimer* t = Timer(kTimerRepeatStart))
            t->stop();
        // State 1 means held and waiting for the delay; state 0, set on release, makes a late tick
        // do nothing.
        if (input.autoRepeat.state == 1) {
            OnTouch(0, lastTouch_.x(), lastTouch_.y());
            OnTouch(1, lastTouch_.x(), lastTouch_.y());
            OnTouch(0, lastTouch_.x(), lastTouch_.y());
            input.autoRepeat.state = 2;
            armTimer(kTimerRepeatStep, input.autoRepeat.interval);
        }
        break;
    case kTimerRepeatStep:
        if (input.autoRepeat.state == 2) {
            OnTouch(1, lastTouch_.x(), lastTouch_.y());
            OnTouch(0, lastTouch_.x(), lastTouch_.y());
        }
        break;
    case kTimerRefresh:
        // All four edges at kNoDirtyRect mean that nothing waits to be shown. Before the first
        // paint there is no image, so the rectangle is kept until a later tick.
        if (!(drawing.dirtyRect == CQlwRect{kNoDirtyRect, kNoDirtyRect, kNoDirtyRect, kNoDirtyRect}) &&
            screenDC) {
            // A QRect made from two points includes both corners, so edges 10 and 20 cover 11
            // pixels.
            update(QRect(QPoint(drawing.dirtyRect.left, drawing.dirtyRect.top),
                         QPoint(drawing.dirtyRect.right, drawing.dirtyRect.bottom)));
            drawing.dirtyRect = {kNoDirtyRect, kNoDirtyRect, kNoDirtyRect, kNoDirtyRect};
        }
        break;
    case kTimerSysMessage:
        ShowPendingSysMessage();
        break;
    case kTimerDemo:
        FeedDemo();
        break;
    case kTimerSliders:
        EvenSTCSend();
        // The way out of full screen is polled: queryKeyboardModifiers() reads the keys as they
        // are now, so Ctrl+Alt works without a key event reaching the panel. It must still be held
        // when a tick comes, 130 ms apart. Other modifiers held along with them do not matter, as
        // the mask drops them.
        if (drawing.fullScreen &&
            (QApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)) ==
                (Qt::ControlModifier | Qt::AltModifier))
            LeaveFullScreen();
        break;
    case kTimerOverlay:
        DTPrint();
        break;
    case kTimerDumpLabel:
        // Blinks the label while a dump runs; paintEvent uses the phase as its colour index.
        if (stream.dumping) {
            dumpLabelPhase ^= 1;
            update(DumpLabelRect());
        }
        break;
    default:
        break;
    }
}

// Measured from the right edge so that it follows the width: at 480 pixels wide it spans x 419 to
// 477 and y 3 to 25, both ends included.
QRect CQlwMWindow::DumpLabelRect() const {
    return QRect(QPoint(width() - 61, 3), QPoint(width() - 3, 25));
}

// Lies below the dump label, whose last row is 25, so both can show at once. At a width of 480 it
// spans x 350 to 475. The same rectangle serves for repainting, filling and clipping, which must
// agree.
QRect CQlwMWindow::OverlayRect() const {
    return QRect(QPoint(width() - 130, 30), QPoint(width() - 5, 90));
}

// Tries sizes from 11 pixels downward and stops at the first where all lines fit. No lines at all
// gives 11, and if nothing fits the font stays at 1 pixel.
QFont CQlwMWindow::FitOverlayFont(const std::vector<std::string>& lines) const {
    // 8 points on the panel's 96 dots to the inch. A cut line would show another number, so a
    // wider face steps down until the longest line ends at the box's edge.
    constexpr int kOverlayPixels = 11;
    const int room = OverlayRect().right() - OverlayTextLeft();
    QFont font("Tahoma");
    for (int pixels = kOverlayPixels; pixels >= 1; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return metrics.horizontalAdvance(QString::fromStdString(line)) <= room;
            }))
            break;
    }
    return font;
}

void CQlwMWindow::PresentRect(const CQlwRect& rect) {
    update(QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)));
}

// One player is created on first use and kept. Stopping it first means a new sound replaces the
// one still playing.
bool CQlwMWindow::PlaySound(const std::filesystem::path& path) {
    if (!sound_)
        sound_ = std::make_unique<platform::WavePlayer>();
    sound_->stop();
    return sound_->play(path.string());
}

void CQlwMWindow::StopSound() {
    if (sound_)
        sound_->stop();
}

// Passing NotGivenNumber keeps the present background colour. The colour is set before
// SIInitialize, which fills the image with it, and the widgets are removed along with the picture.
void CQlwMWindow::ClearPanel(int backColour, bool fullScreenMode) {
    if (backColour != NotGivenNumber)
        backColor = backColour;
    if (fullScreenMode)
        EnterFullScreen();
    SIInitialize();
    InitGRStyle(0);
    RemoveGRWidget();
    update();
}

// Turns the panel into a frameless top-level window over the screen it is on, and shows a hint in
// its centre.
void CQlwMWindow::EnterFullScreen() {
    // Without a host window set, the window goes back to where it was.
    if (!hostWindow)
        hostWindow = parentWidget();
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, width(), height());
    setParent(nullptr);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setGeometry(screen);
    // Changing the parent or the window flags hides a widget, so it has to be shown again.
    show();
    drawing.fullScreen = 1;
    if (!timedDlg) {
        timedDlg = new CQlwTimedDlg(this, QString::fromUtf8(kFullScreenHint));
        const QPoint centre = mapToGlobal(rect().center());
        timedDlg->move(centre.x() - timedDlg->width() / 2, centre.y() - timedDlg->height() / 2);
        timedDlg->show();
    }
}

// Without a host there is nothing to return to: the flag is cleared and the hint closed, but the
// window stays top-level.
void CQlwMWindow::LeaveFullScreen() {
    drawing.fullScreen = 0;
    if (timedDlg)
        timedDlg->close();
    if (!hostWindow)
        return;
    setParent(hostWindow);
    // Clears the frameless and stay-on-top flags; with them the panel would remain a separate
    // window despite having a parent.
    setWindowFlags(Qt::Widget);
    show();
    // The host's size has not changed, so Qt would send no resize event by itself. This one lets
    // the host lay out its contents again with the panel back inside; the event queue owns and
    // deletes it.
    QApplication::postEvent(hostWindow, new QResizeEvent(hostWindow->size(), hostWindow->size()));
    // The picture and the widgets do not survive the return: the image is refilled and the widgets
    // are removed.
    SIInitialize();
    RemoveGRWidget();
    hostWindow->update();
}

// Takes at most one waiting message per tick. The dialog is centred on the panel and moved down by
// its own height for each row.
void CQlwMWindow::ShowPendingSysMessage() {
    const std::optional<SysMessagePopup> popup = TakePendingSysMessage();
    if (!popup)
        return;
    auto* dialog = new CQlwSysMsgDlg(this, popup->colour, popup->timeMs, popup->text);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int w = dialog->width();
    const int h = dialog->height();
    // With a panel 240 high at screen y 100 and a dialog 40 high, row 0 puts the top at 120 + 100
    // - 20 = 200 and row 1 at 240.
    dialog->move(width() / 2 + origin.x() - w / 2, height() / 2 + popup->row * h + origin.y() - h / 2);
    dialog->show();
}

// Runs once, from the first paint, because the widget has its real size by then. The image and the
// screen size variables take that size.
void CQlwMWindow::FirstErase() {
    screenDC = std::make_unique<CFxMemDC>(width(), height(), nullptr);
    SIInitialize();
    // The information strip is never shown; what it leaves behind are these variables. The version
    // step of a developer's engine has run by now.
    SetVariable(sysvar::kFwVer, developer->VersionText("", 3));
    SetVariable(sysvar::kScreenWidth, std::to_string(width()));
    SetVariable(sysvar::kScreenHeight, std::to_string(height()));
    // Set after SIInitialize, so the first fill uses the idle colour and later ones use backColor.
    drawing.backgroundReady = 1;
}

void CQlwMWindow::SIInitialize() {
    if (!screenDC)
        return;
    const COLORREF back =
        drawing.backgroundReady ? static_cast<COLORREF>(backColor) : CQlwCommandTable::GetIdleBackColor();
    screenDC->dc().fillRect(0, 0, screenDC->GetWidth(), screenDC->GetHeight(), FxQColor(back));
}

void CQlwMWindow::paintEvent(QPaintEvent*) {
    if (!screenDC)
        FirstErase();
    QPainter p(this);
    p.drawImage(QPoint(0, 0), screenDC->bitmap());
    if (!drawing.initialized) {
        p.setPen(Qt::black);
        // drawText() places the baseline, so the ascent is added to put the top of the text at y
        // 50.
        p.drawText(QPoint(0, 50 + p.fontMetrics().ascent()), "Not Initialized");
    }
    if (stream.dumping) {
        // Over the panel's top right corner, never into the picture itself.
        const QRect label = DumpLabelRect();
        p.fillRect(label, FxQColor(kDumpLabelColors[dumpLabelPhase]));
        QFont font("Tahoma");
        font.setPointSize(10);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(width() - 57, 6 + QFontMetrics(font).ascent()), "Dumping");
    }
    if (overlayOn_ && !overlayLines_.empty()) {
        // Over the panel as the dump label is, never into its picture.
        p.fillRect(OverlayRect(), FxQColor(kOverlayColors[overlayPhase_]));
        p.setFont(overlayFont_);
        // Keeps text inside the box. A refresh repaints just this rectangle, so anything drawn
        // beyond it would be left behind.
        p.setClipRect(OverlayRect());
        p.setPen(Qt::black);
        const int ascent = QFontMetrics(overlayFont_).ascent();
        for (std::size_t i = 0; i < overlayLines_.size(); ++i)
            p.drawText(QPoint(OverlayTextLeft(), 31 + 11 * static_cast<int>(i) + ascent),
                       QString::fromStdString(overlayLines_[i]));
    }
}

// Offers the press to the current screen first, then to the child widgets, and treats what is left
// as a touch on the panel.
void CQlwMWindow::LButtonDownProc(const QPoint& at) {
    if (screens->ScreenMode() && screens->OnTouchDown(at.x(), at.y()))
        return;
    // A control that leaves the press unused (a static, a progress bar) hands it on to the panel;
    // the press still belongs to the control.
    if (childAt(at))
        return;
    input.mouseDown = 1;
    // Auto-repeat sends its touches at this point, wherever the pointer has moved since.
    lastTouch_ = at;
    OnTouch(1, at.x(), at.y());
    if (input.autoRepeat.enable) {
        // The delay runs as a single shot. If the button is still down when it ends, timerWork
        // moves on to state 2.
        input.autoRepeat.state = 1;
        armTimer(kTimerRepeatStart, input.autoRepeat.delay, true);
    }
}

void CQlwMWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        guard([this, at = event->position().toPoint()] { LButtonDownProc(at); });
    QWidget::mousePressEvent(event);
}

// Qt delivers the second press of a quick pair as a double click instead of a press, so without
// this handler fast tapping would lose every other touch.
void CQlwMWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        guard([this, at = event->position().toPoint()] { LButtonDownProc(at); });
    QWidget::mouseDoubleClickEvent(event);
}

void CQlwMWindow::mouseReleaseEvent(QMouseEvent* event) {
    guard([this, event] { mouseRelease(event); });
    QWidget::mouseReleaseEvent(event);
}

// Ends a press in one of two ways. In state 2 the repeat steps have already sent a release after
// each press, so stopping their timer is enough. Otherwise the press is still open, and the
// release is sent at the pointer's present position.
void CQlwMWindow::mouseRelease(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && screens->ScreenMode() &&
        screens->OnTouchUp(event->position().toPoint().x(), event->position().toPoint().y()))
        return;
    // A release whose press did not reach the panel, for instance one that began on a child
    // widget, leaves mouseDown at 0 and is ignored.
    if (event->button() == Qt::LeftButton && input.mouseDown) {
        input.mouseDown = 0;
        if (input.autoRepeat.state == 2) {
            if (QTimer* t = Timer(kTimerRepeatStep))
                t->stop();
        } else {
            if (QTimer* t = Timer(kTimerRepeatStart))
                t->stop();
            const QPoint at = event->position().toPoint();
            OnTouch(0, at.x(), at.y());
        }
        input.autoRepeat.state = 0;
    }
}

bool CQlwMWindow::eventFilter(QObject* watched, QEvent* event) {
    // Characters typed on the panel or any of its widgets become key packets; the widgets still
    // receive them. A key a control leaves unused travels on to its parent, through this filter once
    // more: it counts where it first arrived only.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyJourney_.IsNewPress(static_cast<QWidget*>(watched), *key)) {
            guard([this, key] {
                // The text is converted to bytes first, so one character can give several calls,
                // and keys without text, such as the arrows, give none. The cast keeps bytes from
                // 0x80 up from turning negative where char is signed.
                for (char c : FxFromQString(key->text()))
                    OnKeyChar(static_cast<unsigned char>(c));
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the key filter on each widget as it becomes a direct child. Qt may send this event before
// the child is fully constructed, so nothing beyond its being a widget is asked. Installing the
// filter again on a returning child does not double it.
void CQlwMWindow::childEvent(QChildEvent* event) {
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

// The slider is recorded before EvenSTCSend runs, so that this call can already see it; the slider
// timer calls the same method again later.
void CQlwMWindow::NoteSliderMoved(QWidget* slider) {
    input.movedSliders.insert(slider);
    EvenSTCSend();
}

// Looks the handle up among the panel's entries and accepts it just when the entry is a slider and
// its control really is a QAbstractSlider. When it returns false, reading is left untouched.
bool CQlwMWindow::ReadSlider(const void* handle, SliderReading& reading) const {
    const CQlwWidgetEntry* entry = FindByControl(static_cast<const QWidget*>(handle));
    const auto* slider = entry && entry->kind == kWidgetSlider
                             ? qobject_cast<const QAbstractSlider*>(entry->control)
                             : nullptr;
    if (!slider)
        return false;
    reading.ctrlId = entry->ctrlId;
    reading.position = slider->value();
    reading.maximum = slider->maximum();
    reading.vertical = slider->orientation() == Qt::Vertical;
    return true;
}

// The virtual link needs the box ticked and a receive view present; either one alone gives false.
bool CQlwMWindow::IsVirtualLink() const {
    return virtualCheck && virtualCheck->isChecked() && rxView;
}

// Without a receiver the bytes are dropped silently. A failed send comes back as text and is
// handled like a lost line.
void CQlwMWindow::SendToSerial(const std::string& bytes) {
    if (!recvWnd)
        return;
    const std::string error = recvWnd->Send(bytes);
    if (!error.empty())
        PortLost(error);
}

// Shared by failed sends and by the receiver's own notice. The failure is reported before
// onPortClosed runs, and that callback may be unset.
void CQlwMWindow::PortLost(const std::string& error) {
    ReportHandlerFailure(error);
    if (onPortClosed)
        onPortClosed();
}

// Writes through a cursor of its own, so the view's cursor and any selection in it are not used
// for the insertion.
void CQlwMWindow::AppendToRxView(const std::string& text, COLORREF colour) {
    if (!rxView)
        return;
    QTextCursor cursor(rxView->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(FxQColor(colour));
    QString shown = FxToQString(text);
    // The line feed alone starts a new line in the document, so the carriage return of a CR LF
    // pair is dropped.
    shown.remove('\r');
    cursor.insertText(shown, format);
    // A bounded history: past the limit the oldest lines go, down to about half of it.
    QTextDocument* document = rxView->document();
    if (document->characterCount() > kRxViewMaxChars) {
        QTextCursor oldest(document);
        // Selects from the start up to the last kRxViewKeepChars characters. The two moves below
        // extend that to the end of the line and past its break, so the kept history begins with a
        // whole line.
        oldest.setPosition(document->characterCount() - kRxViewKeepChars, QTextCursor::KeepAnchor);
        oldest.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        oldest.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
    // Follows the newest text, even if the reader had scrolled up.
    if (QScrollBar* bar = rxView->verticalScrollBar())
        bar->setValue(bar->maximum());
}

} // namespace kq
