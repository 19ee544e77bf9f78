// The debug terminal window: the port hand-over, its placements, and the main window's commands.
#include "ide/monitor/frmDebug.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>

namespace kq::monitor {

namespace {

// Runs the debug terminal window and its claim on the serial port. Opening closes the IDE's own
// port, hands the port number and speed to the terminal control, raises the flag that keeps the
// monitor off the port, and places the window. Closing or destroying it lowers the flag. The
// docked state lives in the shared context, which must outlive the window.
constexpr int kBottomHeight = 615 / 15;

} // namespace

frmDebug::frmDebug(DebugTerminalContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), c_(context) {
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("Debug Terminal"));
    // Closing also deletes the window, so pointers to it go stale.
    setAttribute(Qt::WA_DeleteOnClose);
    TermView1 = new TermView(this);
    TermView1->Terminal().SetPortSettingsFile(c_.portSettingsFile);
    picBottom = new QWidget(this);
    chkFix = new QCheckBox(QStringLiteral("Fix Right Side"), picBottom);
    chkFix->setGeometry(8, 12, 140, 20);
    cmdClose = new QPushButton(QStringLiteral("Close"), picBottom);
    // clicked, unlike toggled, does not fire on setChecked, so the handler can correct the box
    // without calling itself.
    connect(chkFix, &QCheckBox::clicked, this, [this] { chkFix_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Sized before Form_Load, because the placement there starts from the window's current size.
    resize(kInitialWidth, kFloatingHeight);
    Form_Load();
}

frmDebug::~frmDebug() {
    Form_Unload();
}

void frmDebug::Form_Load() {
    // The IDE's own control lets go of the port first, or the terminal could not open it.
    if (c_.idePort.isOpen())
        c_.idePort.close();
    TermView1->SetPort(c_.link.PortNum + 1);
    TermView1->SetBaudRate(kBaudRate);
    c_.link.debugTerminalHoldsPort = true;
    place(PlaceAtOpening(facts(), c_.DebugTerminalDocked));
}

void frmDebug::Form_Activate() {
    chkFix->setChecked(c_.DebugTerminalDocked == -1);
}

void frmDebug::chkFix_Click() {
    place(PlaceOnFixClick(facts(), chkFix->isChecked(), c_.DebugTerminalDocked));
    // The box follows the stored state, which may differ from what was clicked.
    chkFix->setChecked(c_.DebugTerminalDocked == -1);
}

void frmDebug::Form_Resize() {
    // The bottom strip takes 41 pixels: a height of 400 leaves the terminal 359, and a window
    // lower than the strip leaves it 0.
    TermView1->setGeometry(0, 0, width(), std::max(0, height() - kBottomHeight));
    picBottom->setGeometry(0, height() - kBottomHeight, width(), kBottomHeight);
    cmdClose->setGeometry(width() - 100, 8, 88, 26);
}

void frmDebug::cmdClose_Click() {
    close();
}

void frmDebug::Form_Unload() {
    // Runs from closeEvent and again from the destructor, which Qt calls later. Without this guard
    // the second run could clear the flag of a terminal opened in between.
    if (unloaded_)
        return;
    unloaded_ = true;
    c_.link.debugTerminalHoldsPort = false;
}

void frmDebug::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmDebug::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Activate();
}

void frmDebug::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

PlacementFacts frmDebug::facts() const {
    PlacementFacts f;
    f.window = {x(), y(), width(), height()};
    if (c_.mainWindow) {
        const QRect m = c_.mainWindow->frameGeometry();
        f.main = {m.x(), m.y(), m.width(), m.height()};
        f.mainMaximised = c_.mainWindow->isMaximized();
    }
    // The main window's screen counts first, as docking is measured against that window.
    const QScreen* s = c_.mainWindow ? c_.mainWindow->screen() : screen();
    if (s) {
        f.screenWidth = s->geometry().width();
        f.screenHeight = s->geometry().height();
    }
    return f;
}

void frmDebug::place(const PlaceRect& r) {
    move(r.left, r.top);
    resize(r.width, r.height);
}

} // namespace kq::monitor
