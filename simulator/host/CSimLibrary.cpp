// The simulator host library's operations: creating the host, its port and its end.
#include "simulator/host/CSimLibrary.h"

#include "framework/qt/FxQtMessageBox.h"
#include "simulator/host/CSimContainerWnd.h"
#include "simulator/host/CSimHostDlg.h"
#include "simulator/host/SimHostOptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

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
                if (window && !window->isVisible() && window == library_.recordedWindow())
                    delete library_.currentHost();
            });
        }
        return false;
    }

private:
    CSimLibrary& library_;
};

} // namespace

CSimLibrary::CSimLibrary(FxMessageBoxHost* messages, SimShellHost* shell, platform::Clock* clock,
                         FxMessageHost* engineMessages)
    : messages_(messages), shell_(shell), clock_(clock), engineMessages_(engineMessages), options_(messages) {
    if (!messages_) {
        ownMessages_ = std::make_unique<FxQtMessageBoxHost>();
        messages_ = ownMessages_.get();
    }
    if (!shell_) {
        ownShell_ = std::make_unique<SimDesktopShell>();
        shell_ = ownShell_.get();
    }
    closeWatcher_ = std::make_unique<CloseWatcher>(*this);
}

CSimLibrary::~CSimLibrary() {
    // A host still open when the library goes saves its settings now, while its options still
    // exist; once the application object is gone its windows can no longer be touched.
    if (!QCoreApplication::instance())
        return;
    if (container_)
        delete container_.data();
    else if (activeHost_)
        delete activeHost_;
}

std::string CSimLibrary::TitleText() const {
    return std::string(kSimCaption) + " v" + SimVersionText(kSimProductVersion);
}

int CSimLibrary::CreateSimulator(QWidget* parent, int virtualMode) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0; // no windows without the host program's application object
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

    activeHost_ = new CSimHostDlg(*this, parent);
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
    QWidget* window = recorded_;
    if (!window)
        return 0;
    if (window == container_) {
        delete window; // the host goes with it
    } else {
        // The caller's own window is the caller's to delete: the simulator leaves it and it closes.
        delete activeHost_;
        window->close();
    }
    return 1;
}

void CSimLibrary::OnHostDestroyed(CSimHostDlg* host) {
    if (activeHost_ == host)
        activeHost_ = nullptr;
    if (currentHost_ == host)
        currentHost_ = nullptr;
}

} // namespace kq
