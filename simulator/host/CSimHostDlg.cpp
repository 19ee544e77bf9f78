// The simulator's host dialog.
#include "simulator/host/CSimHostDlg.h"

#include "framework/FxDeveloper.h"
#include "framework/FxSaveFailure.h"
#include "framework/FxSystemUtil.h"
#include "framework/qt/CFxButton.h"
#include "framework/qt/FxQtText.h"
#include "platform/Folders.h"
#include "simulator/host/CSimOptions.h"
#include "simulator/host/SimDialogLook.h"
#include "simulator/host/SimHostOptions.h"
#include "simulator/host/SimHostOwner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>

namespace kq {

namespace {

// The engine's serial window as the options open it.
class RecvWndLink : public SimSerialLink {
public:
    // The adapter borrows the engine's serial window and forwards each call to it. OpenPort builds
    // one on its stack for a single OpenSerialFromOptions call, so it must not be kept beyond
    // that.
    explicit RecvWndLink(CQlwRecvWnd& wnd) : wnd_(wnd) {}
    bool OpenPort(int port, int baud) override { return wnd_.OpenPort(port, baud); }
    void ClosePort() override { wnd_.ClosePort(); }
    bool IsOpen() const override { return wnd_.IsOpen(); }
    int GetPortNumber() const override { return wnd_.GetPortNumber(); }

private:
    CQlwRecvWnd& wnd_;
};

// The height in the given rectangle is ignored: every combo is 12 dialog units high, whatever the
// 92 in the callers' rectangles says.
QComboBox* addCombo(QWidget* parent, int id, const QRect& at) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setGeometry(at.x(), at.y(), at.width(), SimDlu(0, 0, 0, 12).height());
    combo->setFont(SimDialogFont());
    combo->setMaxVisibleItems(12);
    return combo;
}

CFxButton* addButton(QWidget* parent, int id, const char* caption, const QRect& at) {
    auto* button = new CFxButton(QString::fromLatin1(caption), kBsPushButton, parent);
    button->setObjectName(QString::number(id));
    button->setGeometry(at);
    button->setFont(SimDialogFont());
    return button;
}

// A folder that exists already is no error, and a failure is dropped with ec, so callers go on
// without knowing whether the folder is there.
void ensureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path), ec);
}

} // namespace

// The panel takes the engine, so m_engine must stay declared before m_panel. The owner hears of
// the host before its controls exist, because OnInitDialog may already show boxes from which the
// simulator can be ended.
CSimHostDlg::CSimHostDlg(SimHostOwner& owner, QWidget* parent, unsigned seed)
    : QWidget(parent), owner_(owner), m_engine(this, owner.clock(), owner.engineMessages()),
      m_panel(m_engine, this, seed) {
    owner_.OnHostCreated(this);
    buildControls();
    OnInitDialog();
}

// Ending here, in the destructor's body, still finds the engine, the panel and the controls alive,
// which saving the settings needs. After an earlier EndHost this does nothing.
CSimHostDlg::~CSimHostDlg() {
    EndHost();
}

void CSimHostDlg::EndHost() {
    if (ended_)
        return;
    // Set before the work starts: saving can show a failure box, and a second end arriving from
    // that box's event loop must find the host already ended.
    ended_ = true;
    if (IsPortOpen())
        m_engine.recvWnd->ClosePort();
    // The settings are read from this dialog's controls, so they are saved before the owner drops
    // its pointers to the host.
    OnDestroy();
    owner_.OnHostDestroyed(this);
}

void CSimHostDlg::buildControls() {
    setFont(SimDialogFont());
    setAutoFillBackground(false);
    m_port = addCombo(this, 203, SimDlu(4, 3, 46, 92));
    m_baud = addCombo(this, 204, SimDlu(53, 3, 42, 92));
    m_openClose = addButton(this, 1001, "SPAlter", SimDlu(99, 3, 36, 12));
    m_virtual = new QCheckBox(QStringLiteral("Virtual Communication (Without serial communication)"), this);
    m_virtual->setObjectName(QStringLiteral("1003"));
    m_virtual->setGeometry(SimDlu(140, 5, 184, 10));
    m_virtual->setFont(SimDialogFont());
    FitSimCaption(*m_virtual);
    m_apPublish = new QPushButton(QStringLiteral("F/W APPublish after EVC compile"), this);
    m_apPublish->setObjectName(QStringLiteral("1002"));
    m_apPublish->setGeometry(SimDlu(334, 2, 113, 12));
    m_app = new QPushButton(QStringLiteral("APP"), this);
    m_app->setObjectName(QStringLiteral("1004"));
    m_app->setGeometry(SimDlu(451, 2, 24, 12));
    m_exit = addButton(this, 1009, "Exit", SimDlu(526, 3, 41, 12));
    auto* label = new QLabel(QStringLiteral("Virtual 'Storage Card' Dir :"), this);
    label->setGeometry(SimDlu(5, 21, 83, 8));
    label->setFont(SimDialogFont());
    FitSimCaption(*label);
    m_explore = addButton(this, 1011, "Explore ..", SimDlu(91, 19, 38, 13));
    m_reset = addButton(this, 1012, "Reset ..", SimDlu(133, 19, 33, 13));
    m_folderText = new QLabel(QStringLiteral("Static"), this);
    m_folderText->setObjectName(QStringLiteral("1010"));
    m_folderText->setGeometry(SimDlu(170, 19, 288, 13));
    m_folderText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_folderText->setFont(SimDialogFont());
    m_parity = addCombo(this, 205, SimDlu(141, 248, 43, 92));
    // Parity and data bits stay hidden, yet UpdatePortControls enables and disables them together
    // with the port and baud rate.
    m_parity->hide();
    m_dataBits = addCombo(this, 206, SimDlu(187, 248, 29, 92));
    m_dataBits->hide();

    connect(m_openClose, &QPushButton::clicked, this, [this] { OnOpenClose(); });
    // clicked comes from the user only, not from setChecked, so code that sets the box itself, as
    // OnTimer does, must call the handler too.
    connect(m_virtual, &QCheckBox::clicked, this, [this] { OnVirtualCommunication(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { OnExit(); });
    connect(m_explore, &QPushButton::clicked, this, [this] { OnExplore(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { OnChooseStorageFolder(); });
    // The developer facilities: shown only with the developer switch on (ShowDeveloperButtons), and
    // doing nothing with it off.
    connect(m_apPublish, &QPushButton::clicked, this, [this] { OnAPPublish(); });
    connect(m_app, &QPushButton::clicked, this, [this] { OnPublishSimulator(); });
}

void CSimHostDlg::ShowDeveloperButtons() {
    const bool on = m_engine.developer->FxIsLogMarkerPresent();
    m_apPublish->setVisible(on);
    m_app->setVisible(on);
}

// The developer facilities ask their questions in boxes of the engine's own.
void CSimHostDlg::OnAPPublish() {
    // While the scope lives the library retires an ended host instead of deleting it, so the
    // engine still exists when its box returns here.
    SimModalScope asking(owner_);
    m_engine.APPublish();
}

void CSimHostDlg::OnPublishSimulator() {
    SimModalScope asking(owner_);
    m_engine.PublishSimulator();
}

// The order matters: settings are loaded before they fill the controls, and the controls exist
// before the engine is initialised with them. The panel is placed last, since its position follows
// from the engine's.
void CSimHostDlg::OnInitDialog() {
    CSimOptions& options = owner_.options();
    options.LoadSettings();
    portNames_ = HostPortNames();
    options.SetDialog(this);
    options.BindComboTexts(kComboKeys, kComboLabels, HostComboItemLists());
    for (CFxButton* button : {m_openClose, m_exit, m_explore, m_reset})
        SetSimButtonLook(*button);
    options.VariablesToControls(this);

    m_engine.setObjectName(QStringLiteral("KqWinWnd"));
    m_engine.show();
    m_engine.hostWindow = this;
    // The engine can close the port without the dialog's button; this callback keeps the controls
    // in step with it.
    m_engine.onPortClosed = [this] { UpdatePortControls(); };
    m_engine.setGeometry(7, m_folderText->geometry().y() + m_folderText->height() + 7, kEngineWidth,
                         kEngineHeight);
    const std::string folder = GetStorageFolderOption(options);
    m_engine.InitMWindow(2, m_panel.m_rx, m_virtual, folder);

    const int panelHeight = m_panel.m_line->y() + m_panel.m_line->height() + 5;
    // The engine covers x 7 to 806; the panel, from 6 to 807, stands out one pixel on either side.
    m_panel.setGeometry(6, m_engine.y() + m_engine.height() + 8, 802, panelHeight);
    m_panel.show();
    m_panel.SetTxText(options.GetString(kOptTxContent));
    QTextEdit* rx = m_panel.m_rx;
    // Stretches the receive box to 7 pixels from the panel's right edge, so the panel must have
    // its final width first.
    rx->resize(m_panel.width() - rx->x() - 7, rx->height());

    ensureFolder(folder);
    ensureFolder(GetSimulatorDataPath() + "/Windows");
    ensureFolder(GetSimulatorDataPath() + "/Flash Disk");

    // Hides the panel shown above again unless the virtual box is checked.
    UpdatePortControls();
    // The tick comes only after the constructor has returned to the event loop, which gives
    // CreateSimulator time to fill startupOptions_. With this as context, the call is dropped if
    // the host is destroyed first.
    QTimer::singleShot(1, this, [this] { OnTimer(); });
    m_folderText->setText(FxToQString(platform::fromDiskName(folder)));
    ShowDeveloperButtons();
    resize(m_panel.x() + m_panel.width() + 10, m_panel.y() + m_panel.height() + 10);
}

void CSimHostDlg::OnDestroy() {
    CSimOptions& options = owner_.options();
    options.ControlsToVariables(false, false, this, "Error");
    options.SetString(kOptTxContent, m_panel.TxText());
    std::string reason;
    if (!options.SaveSettings(reason))
        owner_.messages().showMessage(FxSaveFailureText(GetHostSettingsPath(), reason), "Error");
}

void CSimHostDlg::OnTimer() {
    CSimOptions& options = owner_.options();
    // Gives null for an option that was not passed, so the loaded setting stays in force.
    const auto value = [this](const char* key) -> const std::string* {
        const auto it = startupOptions_.find(key);
        return it == startupOptions_.end() ? nullptr : &it->second;
    };
    if (const std::string* port = value("port"))
        options.SetString(kOptPort, "COM" + *port);
    if (const std::string* baud = value("baudrate"))
        options.SetString(kOptBaud, *baud);
    // OpenPort reads the controls back into the options, so the start-up port and baud rate must
    // reach the controls first or they would be overwritten there.
    options.VariablesToControls(this);
    if (const std::string* v = value("virtual"); v && *v == "true") {
        m_virtual->setChecked(true);
        OnVirtualCommunication();
    }
    if (const std::string* open = value("openport"); open && *open == "true")
        OpenPort(true);
    // Set last, so StartupApplied stays false while OpenPort shows an error box.
    startupApplied_ = true;
}

// Answers false as well while the engine has no serial window, so a true result also allows the
// use of recvWnd.
bool CSimHostDlg::IsPortOpen() const {
    return m_engine.recvWnd && m_engine.recvWnd->IsOpen();
}

void CSimHostDlg::OpenPort(bool updateControls) {
    CSimOptions& options = owner_.options();
    // What the controls show wins over the stored options.
    options.ControlsToVariables(false, false, this, "Error");
    if (m_engine.recvWnd) {
        RecvWndLink link(*m_engine.recvWnd);
        // An empty text means the port opened; anything else is the message for the user.
        const std::string error = OpenSerialFromOptions(options, link);
        if (!error.empty())
            owner_.messages().showMessage(error, "Communication Error");
        if (ended_)
            return; // the simulator was ended while the box was up
    }
    if (updateControls)
        UpdatePortControls();
}

// An open port locks the combos and the virtual box, and virtual mode locks the combos and the
// Open button, so the user must leave one mode before entering the other.
void CSimHostDlg::UpdatePortControls() {
    const bool isVirtual = m_virtual->isChecked();
    const bool open = IsPortOpen();
    m_panel.setVisible(isVirtual);
    for (QComboBox* combo : {m_port, m_baud, m_parity, m_dataBits})
        combo->setEnabled(!open && !isVirtual);
    m_openClose->setEnabled(!isVirtual);
    m_openClose->setText(open ? QStringLiteral("Close") : QStringLiteral("Open"));
    m_virtual->setEnabled(!open);
}

void CSimHostDlg::OnOpenClose() {
    if (IsPortOpen())
        m_engine.recvWnd->ClosePort();
    else
        OpenPort(false);
    // OpenPort was told not to update the controls, so this one call serves both branches.
    UpdatePortControls();
}

void CSimHostDlg::OnVirtualCommunication() {
    // Leaving virtual mode resets the engine through the panel before the panel is hidden.
    if (!m_virtual->isChecked())
        m_panel.ResetEngine(false);
    UpdatePortControls();
    LayoutToEngine(true);
    m_panel.SetDemoButton();
}

void CSimHostDlg::LayoutToEngine(bool resizeHost) {
    QWidget* recorded = owner_.recordedWindow();
    if (!recorded)
        return;
    // Screen rectangles, right and bottom exclusive, as the window's outer frame counts them.
    const QPoint panelAt = m_panel.mapToGlobal(QPoint(0, 0));
    const QRect outer = recorded->isWindow() ? recorded->frameGeometry()
                                             : QRect(recorded->mapToGlobal(QPoint(0, 0)), recorded->size());
    // The frame's share of the size, zero when the recorded window is a child widget.
    const int frameWidth = outer.width() - recorded->width();
    const int frameHeight = outer.height() - recorded->height();
    // Measured from the outer frame's left edge. With the frame at 100, an 8 pixel border and the
    // panel 6 further in, this is 114 + 802 - 100 + 10 = 826.
    const int width = panelAt.x() + m_panel.width() - outer.left() + 10;
    const int height = m_virtual->isChecked() ? panelAt.y() + m_panel.height() - outer.top() + 10
                                              : panelAt.y() - outer.top() + 2;
    // resize sets the size without the frame, so the frame is taken off: with 16 pixels of border,
    // 826 becomes 810.
    recorded->resize(width - frameWidth, height - frameHeight);
    recorded->update();
    if (resizeHost) {
        move(0, 0);
        resize(width, height);
    }
}

void CSimHostDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize may arrive before buildControls has made the button.
    if (!m_exit)
        return;
    m_exit->move(width() - m_exit->width() - 12, m_exit->y());
    // The folder line ends where the Exit button ends, so the button must be moved first.
    m_folderText->resize(m_exit->x() + m_exit->width() - m_folderText->x(), m_folderText->height());
}

void CSimHostDlg::OnExit() {
    // Queued, so the button's click handler has returned before the close, which can delete the
    // host and the button with it.
    if (QWidget* recorded = owner_.recordedWindow())
        QMetaObject::invokeMethod(recorded, &QWidget::close, Qt::QueuedConnection);
}

// The card folder is kept in the disk's form, as the engine opens files below it; it passes between
// the disk, the folder browser and the file manager in that form, and only the folder line shows it
// as code-page text.
void CSimHostDlg::OnExplore() {
    owner_.shell().OpenFolder(GetStorageFolderOption(owner_.options()));
}

void CSimHostDlg::OnChooseStorageFolder() {
    const std::optional<std::string> chosen = owner_.shell().BrowseForFolder(
        this, "Specify Virtual 'Storage Card' Folder", FxGetParentFolder(FxGetModulePath()));
    // No value means the user cancelled; an ended host has already saved its settings and must not
    // change them.
    if (!chosen || ended_)
        return;
    const std::string& folder = *chosen;
    owner_.options().SetString(kOptStorageFolder, folder);
    // The engine holds its own copy of the folder, so it is set along with the option; the
    // settings file follows only in OnDestroy.
    m_engine.files.storageFolder = folder;
    m_folderText->setText(FxToQString(platform::fromDiskName(folder)));
    ensureFolder(folder);
}

void CSimHostDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawSimBackground(painter, rect(), kSimBackColor, kSimFramePercent, true);
    painter.setPen(QColor(170, 170, 170));
    // drawRect draws its right and bottom lines at x + width and y + height, so this outline runs
    // from x 6 to 807, just outside the engine.
    painter.drawRect(m_engine.geometry().adjusted(-1, -1, 0, 0));
}

void CSimHostDlg::keyPressEvent(QKeyEvent* event) {
    // Esc and Enter neither close the simulator nor press a button.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepting the key stops it here; an ignored key would pass on to the parent widget.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kq
