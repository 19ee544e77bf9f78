// The data-modify dialog.
#include "ide/monitor/frmModify.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kq::monitor {

namespace {

// Shows the data-modify dialog, which takes a register and a value and passes both to DataModify.
// Each showing fills in the requested register, if there is one, and OK closes the dialog when
// DataModify's outcome says so. However the dialog ends, it restarts the ladder monitor once, so
// the control it was given must outlive it.
int px(int twips) {
    return twips / 15;
}

// Hands the new edit field back through the reference; Qt's parent chain owns all three widgets.
QGroupBox* frame(QWidget* parent, const char* caption, QLineEdit*& edit, const char* hint, int top) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(px(120), px(top), px(4260), px(1000));
    edit = new QLineEdit(box);
    edit->setGeometry(px(150), px(330), px(1650), px(400));
    auto* label = new QLabel(hint, box);
    label->setGeometry(px(1950), px(330), px(2250), px(400));
    return box;
}

} // namespace

frmModify::frmModify(MonitorControl& control, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_(control),
      modify_(control.context()) {
    setObjectName("frmModify");
    setWindowTitle("Data Modify");
    setModal(true);
    // Sizes are given in twips, 15 to a pixel: 4500 by 3000 becomes 300 by 200.
    setFixedSize(px(4500), px(3000));
    frame(this, "Relay / Register", txtMadr, "Example)   D10", 60);
    frame(this, "Modify value", txtMdata, "Example)  100, 0123H", 1140);
    cmdOK = new QPushButton("Ok", this);
    cmdOK->setGeometry(px(900), px(2300), px(1200), px(450));
    cmdCanel = new QPushButton("Canel", this);
    cmdCanel->setGeometry(px(2400), px(2300), px(1200), px(450));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCanel, &QPushButton::clicked, this, [this] { cmdCanel_Click(); });
    txtMdata->installEventFilter(this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // On a 1920 by 1080 screen the 300 by 200 dialog lands at 810, 440.
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
}

frmModify::~frmModify() {
    Form_Unload();
}

void frmModify::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmModify::Form_Activate() {
    const std::string& request = m_.context().records.DataModifyRequest;
    // Without a request the cursor starts in the register field; with one, that field is filled
    // and the cursor goes to the value.
    if (request.empty()) {
        txtMadr->setFocus();
        return;
    }
    txtMadr->setText(QString::fromLatin1(request.c_str()));
    txtMdata->setFocus();
}

bool frmModify::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtMdata && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            // Swallows the key, or the dialog would go on to press its default button as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmModify::cmdOK_Click() {
    // The texts are ASCII by their forms; anything else is refused by the parse.
    const std::string address = txtMadr->text().toStdString();
    const std::string value = txtMdata->text().toStdString();
    // Any other outcome leaves the dialog open with both texts in place for another try.
    if (modify_.cmdOK_Click(address, value) == DataModify::Outcome::Close)
        done(QDialog::Accepted);
}

void frmModify::cmdCanel_Click() {
    done(QDialog::Rejected);
}

// Both buttons, Escape and the title bar's close button end here. The base call hides the dialog
// first, so a message from the monitor's start does not appear over it.
void frmModify::done(int result) {
    QDialog::done(result);
    Form_Unload();
}

void frmModify::Form_Unload() {
    // The destructor calls this again after done; a second start would begin a new session and
    // read the force mask once more.
    if (unloaded_)
        return;
    unloaded_ = true;
    m_.StartMonitoring();
}

} // namespace kq::monitor
