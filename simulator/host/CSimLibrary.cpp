// The simulator host library's operations: creating the host, its port and its end.
#include "simulator/host/CSimLibrary.h"

#include "framework/FxDeveloper.h"
#include "framework/qt/CFxTraceWnd.h"
#include "framework/qt/FxQtMessageBox.h"
#include "simulator/host/CSimContainerWnd.h"
#include "simulator/host/CSimHostDlg.h"
#include "simulator/host/SimHostOptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace kq {

namespace {

// A caller's window that is closed (not deleted) takes the simulator with it, as closing a window
// ends it where the simulator was first written.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(CSimLibrary& library) : library_(library) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            QPointer<QWidget> window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [this, window] {
                if (window && !window->isVisible())
                    library_.OnRecordedWindowClosed(window);
            });
        }
        return false;
    }

private:
    CSimLibrary& library_;
};

// The library's boxes, the folder browser and the engine's boxes: each one a modal scope of the
// library while it is up.
class ScopedBoxes : public FxMessageBoxHost {
public:
    ScopedBoxes(SimHostOwner& owner, FxMessageBoxHost& boxes) : owner_(owner), boxes_(boxes) {}
    void showMessage(const std::string& text, const std::string& caption, unsigned type) override {
        SimModalScope box(owner_);
        boxes_.showMessage(text, caption, type);
    }

private:
    SimHostOwner& owner_;
    FxMessageBoxHost& boxes_;
};

class ScopedShell : public SimShellHost {
public:
    ScopedShell(SimHostOwner& owner, SimShellHost& shell) : owner_(owner), shell_(shell) {}
    std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title,
                                               const std::string& start) override {
        SimModalScope browser(owner_);
        return shell_.BrowseForFolder(owner, title, start);
    }
    void OpenFolder(const std::string& path) override { shell_.OpenFolder(path); }

private:
    SimHostOwner& owner_;
    SimShellHost& shell_;
};

// The engine's boxes go to the host given for them, else to the library's own.
class ScopedEngineMessages : public FxMessageHost {
public:
    ScopedEngineMessages(SimHostOwner& owner, FxMessageHost* given, FxQtMessageBoxHost& boxes)
        : owner_(owner), given_(given), boxes_(boxes) {}
    void messageBox(const std::string& text) override {
        SimModalScope box(owner_);
        if (given_)
            given_->messageBox(text);
        else
            boxes_.showMessage(text, "", kMbIconInformation);
    }
    void messageBoxUtf8(const std::string& text) override {
        SimModalScope box(owner_);
        if (given_)
            given_->messageBoxUtf8(text);
        else
            boxes_.showText(QString::fromStdString(text), QString(), kMbIconInformation);
    }

private:
    SimHostOwner& owner_;
    FxMessageHost* given_;
    FxQtMessageBoxHost& boxes_;
};

std::vector<QPointer<QWidget>> shownModalWindows() {
    std::vector<QPointer<QWidget>> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            shown.emplace_back(w);
    return shown;
}

} // namespace

CSimLibrary::CSimLibrary(FxMessageBoxHost* messages, SimShellHost* shell, platform::Clock* clock,
                         FxMessageHost* engineMessages)
    : qtBoxes_(std::make_unique<FxQtMessageBoxHost>()),
      ownShell_(shell ? nullptr : std::make_unique<SimDesktopShell>()),
      messages_(std::make_unique<ScopedBoxes>(*this, messages ? *messages : *qtBoxes_)),
      shell_(std::make_unique<ScopedShell>(*this, shell ? *shell : *ownShell_)), clock_(clock),
      engineMessages_(std::make_unique<ScopedEngineMessages>(*this, engineMessages, *qtBoxes_)),
      options_(messages_.get()), closeWatcher_(std::make_unique<CloseWatcher>(*this)) {}

CSimLibrary::~CSimLibrary() {
    // A host still open when the library goes saves its settings now, while its options still
    // exist; once the application object is gone its windows can no longer be touched.
    if (!QCoreApplication::instance())
        return;
    end(false);
    modalDepth_ = 0;
    releaseRetired();
    // The trace window that the simulator's engine opened goes with the library, whose code it runs.
    FxCloseTraceWindow();
}

std::string CSimLibrary::TitleText() const {
    return std::string(kSimCaption) + " v" + SimVersionText(kSimProductVersion);
}

int CSimLibrary::CreateSimulator(QWidget* parent, int virtualMode) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0; // no windows without the host program's application object
    // Building the host may show the engine's boxes; what SimExit ends meanwhile stays until then.
    SimModalScope building(*this);
    if (activeHost_) {
        messages_->showMessage("Simulator Window Already Running !", kSimCaption);
        return 0;
    }
    // A handle that is no window of this process is refused before anything uses it.
    if (parent && !QApplication::allWidgets().contains(parent)) {
        recorded_ = nullptr;
        messages_->showMessage("Invalid Parent Window", "");
        return 0;
    }
    if (!parent) {
        auto* container = new CSimContainerWnd();
        container->setWindowTitle(QString::fromStdString(TitleText()));
        container_ = container;
        parent = container;
    }
    recorded_ = parent;
    parent->removeEventFilter(closeWatcher_.get());
    parent->installEventFilter(closeWatcher_.get());

    const int exitsBefore = exits_;
    auto* host = new CSimHostDlg(*this, parent);
    if (exits_ != exitsBefore) {
        // Ended while it was being built (from a box of its engine): it never becomes active.
        if (parent == container_)
            host->EndHost(); // SimExit retired the container, and the host goes with it
        else
            endIn(parent, host);
        return 0;
    }
    activeHost_ = host;
    activeHost_->LayoutToEngine(true);
    centre(parent);

    std::string optionText;
    if (virtualMode)
        optionText += "&virtual=true";
    ParseSimulatorOptionString(optionText, activeHost_->startupOptions());

    parent->show();
    activeHost_->show();
    // A window's frame is known only once it is shown; fit it again with the frame counted.
    activeHost_->LayoutToEngine(true);
    return 1;
}

void CSimLibrary::centre(QWidget* window) {
    if (window->isWindow()) {
        const QWidget* owner = window->parentWidget();
        const QRect area = owner              ? owner->frameGeometry()
                           : window->screen() ? window->screen()->availableGeometry()
                                              : QRect();
        if (area.isValid())
            window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    } else if (QWidget* owner = window->parentWidget()) {
        window->move((owner->width() - window->width()) / 2, (owner->height() - window->height()) / 2);
    }
}

void CSimLibrary::SimOpenPort(int port, int baud) {
    if (!currentHost_)
        return;
    if (port > 0) {
        options_.SetString(kOptPort, "COM" + std::to_string(port));
        options_.SetString(kOptBaud, std::to_string(baud));
        options_.VariablesToControls(currentHost_);
    }
    currentHost_->OpenPort(true);
}

void CSimLibrary::SimClosePort() {
    if (!currentHost_)
        return;
    if (currentHost_->IsPortOpen())
        currentHost_->engine().recvWnd->ClosePort();
    currentHost_->UpdatePortControls();
}

int CSimLibrary::SimExit() {
    return end(true);
}

int CSimLibrary::end(bool closeCallersWindow) {
    closeOwnDialogs();
    QPointer<QWidget> window = recorded_;
    if (!window)
        return 0;
    recorded_ = nullptr; // a second SimExit, also from a box shown below, finds nothing to end
    ++exits_;
    CSimHostDlg* host = currentHost_;
    if (window == container_) {
        window->hide();
        if (host)
            host->EndHost();
        retire(window); // the host goes with it
    } else {
        endIn(window, host);
        // The caller's own window is the caller's to delete: the simulator leaves it and it closes.
        if (window && closeCallersWindow)
            window->close();
    }
    return 1;
}

void CSimLibrary::OnRecordedWindowClosed(QWidget* window) {
    if (window != recorded_ || window == container_)
        return; // the container deletes itself, and the host with it
    recorded_ = nullptr;
    ++exits_;
    endIn(window, currentHost_);
}

// Ends the host inside the caller's window and takes it out of that window.
void CSimLibrary::endIn(QWidget* window, CSimHostDlg* host) {
    if (!host)
        return;
    QPointer<CSimHostDlg> alive = host;
    host->EndHost();
    if (!alive)
        return;
    if (window && alive->parentWidget() == window) {
        alive->hide();
        alive->setParent(nullptr);
    }
    retire(alive);
}

void CSimLibrary::OnHostDestroyed(CSimHostDlg* host) {
    if (activeHost_ == host)
        activeHost_ = nullptr;
    if (currentHost_ == host)
        currentHost_ = nullptr;
}

void CSimLibrary::BeginModal() {
    if (modalDepth_++ == 0)
        modalBefore_ = shownModalWindows();
}

void CSimLibrary::EndModal() {
    if (--modalDepth_ > 0 || retired_.empty())
        return;
    // The code that opened the last box has yet to return to the event loop; the windows go then.
    QTimer::singleShot(0, closeWatcher_.get(), [this] { releaseRetired(); });
}

// The boxes and dialogs that came up while the library had one up: the library's own. Each one's
// loop ends, and the code that opened it goes on as after a Cancel.
void CSimLibrary::closeOwnDialogs() {
    if (modalDepth_ == 0)
        return;
    for (const QPointer<QWidget>& shown : shownModalWindows()) {
        const bool before = std::find(modalBefore_.begin(), modalBefore_.end(), shown) != modalBefore_.end();
        if (auto* dialog = qobject_cast<QDialog*>(shown.data()); dialog && !before)
            dialog->reject();
    }
}

void CSimLibrary::retire(QWidget* window) {
    if (!window)
        return;
    if (modalDepth_ == 0)
        delete window;
    else
        retired_.emplace_back(window);
}

void CSimLibrary::releaseRetired() {
    if (modalDepth_ > 0)
        return; // another box came up meanwhile; its end releases them
    std::vector<QPointer<QWidget>> retired;
    retired.swap(retired_);
    for (const QPointer<QWidget>& window : retired)
        delete window.data();
}

} // namespace kq
