// The port setup dialog and the echo test.
#include "ide/shell/frmPortSetup.h"

#include "benchaid/BenchAid.h"
#include "ide/wizard/PickList.h"
#include "platform/SerialPort.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kq::shell {

// The buffer starts zeroed, so a call that writes nothing yields an empty string, which Form_Load
// treats as no ports.
std::string availablePortText() {
    char buffer[kBnhTextBufferSize] = {};
    kq::bnhGetAvailablePorts(buffer, sizeof buffer);
    return buffer;
}

// The port list comes from a function passed in, so the dialog can be given any source of text
// that parsePortList understands.
frmPortSetup::frmPortSetup(IdeRecords& records, ShellDialogs& dialogs, std::function<std::string()> ports,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), r_(records), dialogs_(dialogs),
      ports_(std::move(ports)) {
    setObjectName(QStringLiteral("frmPortSetup"));
    setWindowTitle(QStringLiteral("Port Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Com Port"), this);
    auto* row = new QHBoxLayout(frame);
    cboComport = new PickList(frame);
    cboComport->setObjectName(QStringLiteral("cboComport"));
    cboComport->setMinimumWidth(80);
    lblDevice = new QLabel(frame);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));
    lblDevice->setMinimumWidth(160);
    row->addWidget(cboComport);
    row->addWidget(lblDevice, 1);
    layout->addWidget(frame);
    cmdPortCheck = new QPushButton(QStringLiteral("RS232 Port Echo Test"), this);
    // Enter confirms the choice: it never starts the test, wherever the focus is.
    cmdPortCheck->setAutoDefault(false);
    layout->addWidget(cmdPortCheck);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);

    // Runs before the connections, because adding the first item already changes the current
    // index; Form_Load calls showDevice once itself when the list is complete.
    Form_Load();
    connect(cboComport, &QComboBox::currentIndexChanged, this, [this] { showDevice(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdPortCheck, &QPushButton::clicked, this, [this] { cmdPortCheck_Click(); });
}

// An empty port function and an empty text lead to the same state: a disabled list showing "none"
// and no echo test.
void frmPortSetup::Form_Load() {
    const std::string text = ports_ ? ports_() : std::string();
    if (text.empty()) {
        // Edit text has an effect only on an editable box. No item is added, so the current index
        // stays -1.
        cboComport->setEditable(true);
        cboComport->setEditText(QStringLiteral("none"));
        cboComport->setEnabled(false);
        cmdPortCheck->setEnabled(false);
        return;
    }
    // entries_ and the rows of the list share their order; showDevice and Command1_Click use the
    // row number as an index into entries_.
    entries_ = parsePortList(r_.compiler, text);
    // If the current port is not in the list the first row is selected, and Ok would then take
    // that port.
    int selected = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        cboComport->addItem(QString::fromStdString(entries_[i].text));
        if (entries_[i].index == r_.linkState.PortNum)
            selected = static_cast<int>(i);
    }
    cboComport->setCurrentIndex(entries_.empty() ? -1 : selected);
    showDevice();
}

void frmPortSetup::showDevice() {
    const int i = cboComport->currentIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= entries_.size()) {
        lblDevice->clear();
        return;
    }
    lblDevice->setText(QString::fromStdString(
        platform::serialDevicePath(entries_[static_cast<std::size_t>(i)].index, r_.settings.file())));
}

// Ok stores the port number even when it has not changed. With the list disabled, or with no valid
// row, the current number is kept and written again.
void frmPortSetup::Command1_Click() {
    const int i = cboComport->currentIndex();
    if (cboComport->isEnabled() && i >= 0 && static_cast<std::size_t>(i) < entries_.size()) {
        // The entry's own port number, not its row: the first row may well hold port 3.
        const int chosen = entries_[static_cast<std::size_t>(i)].index;
        // The link's port is the chosen one from its next open on.
        if (chosen != r_.linkState.PortNum)
            r_.port.close();
        r_.linkState.PortNum = chosen;
    }
    r_.setup.portNum = r_.linkState.PortNum;
    r_.settings.WriteSetting("Setup", "PortNum", std::to_string(r_.linkState.PortNum));
    close();
}

// Sends four bytes and expects them back through the bridged pins 2 and 3. The row selected in the
// list is not read here; it reaches PortNum only through Ok.
void frmPortSetup::cmdPortCheck_Click() {
    const bool korean = r_.profile.korean();
    const std::string question =
        korean
            ? "PC의 RS232포트를 체크합니다. RS232포트의 2,3번 핀을 쇼트시켜주세요!\r\n\r\nKELDAR 모듈 (또는 "
              "QuinPLC)와 상관없이 PC의 RS232포트가 제대로 작동하고 있는지 체크합니다. 계속하시겠습니까?"
            : "This operation will check COM port status. Please short pin2 & 3 at RS232 PORT\r\nAre you "
              "ready? ";
    const std::string asked = " " + r_.profile.Title;
    if (dialogs_.message(question, asked, link::MsgIcon::None, link::MsgButtons::YesNo) !=
        link::MsgResult::Yes)
        return;
    link::Rs232& rs = r_.rs232;
    // Nonzero means the port did not open; the test ends without a message of its own.
    if (rs.OpenPort() != 0)
        return;
    // On the first use since start-up the port is closed, opened again and given 500 ms before
    // anything is sent. The flag is cleared first, so this happens once even if the second open
    // fails.
    if (r_.linkState.firstUse) {
        r_.linkState.firstUse = false;
        rs.closePort();
        if (rs.OpenPort() != 0)
            return;
        rs.SleepMs(500);
    }
    // Taken before sending and used only as the number at the end of the English failure text.
    const std::size_t before = rs.receiveBuffer().size();
    // Three letters and the escape byte; the length of 4 matches the count waited for below, so
    // change both together.
    r_.port.output(std::string("ABC\x1b", 4));
    const std::string errorTitle = r_.profile.Title + " Error !";
    if (rs.WaitForBytes(4) != 0) {
        dialogs_.message(
            korean ? "RS232포트가 잘못되었습니다.송신된 데이터가 들어오지 않았습니다. \r\n2,3번 핀이 "
                     "쇼트되어 있지 않거나, PC의 RS232포트에 문제가 있습니다."
                   : "RS232C Port Error !!  Check Cable or Power " + std::to_string(before),
            korean ? "ERROR !" : errorTitle, link::MsgIcon::Information, link::MsgButtons::Ok);
        rs.closePort();
        return;
    }
    // Only the first byte is compared; the test for an empty buffer must stay in front of the
    // index.
    if (rs.receiveBuffer().empty() || rs.receiveBuffer()[0] != 'A') {
        dialogs_.message(
            korean ? "RS232수신이 되었지만, 잘못된 데이터가 수신되었습니다.\r\n\r\n모듈이 연결되어 있거나,"
                     "접속불량으로 인해 노이즈가 발생한것 같습니다."
                   : "Wrong Data received !! ",
            korean ? "ERROR !" : errorTitle, link::MsgIcon::Information, link::MsgButtons::Ok);
        rs.closePort();
        return;
    }
    // Success leaves the port open, while both failure branches close it.
    dialogs_.message(korean ? "이상없습니다." : "Good", asked, link::MsgIcon::None, link::MsgButtons::Ok);
}

} // namespace kq::shell
