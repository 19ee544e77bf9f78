// The port setup dialog: which serial port the IDE talks to a module through, with the device
// path of each port, and an echo test of the port with a loop-back plug.
#pragma once

#include "ide/shell/IdeRecords.h"
#include "ide/shell/PortList.h"
#include "ide/shell/ShellDialogs.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kq::shell {

// The present ports as the support library lists them ("1,3,17").
std::string availablePortText();

class frmPortSetup : public QDialog {
public:
    // `ports` gives the present ports as "1,3,17" (the support library's list).
    frmPortSetup(IdeRecords& records, ShellDialogs& dialogs, std::function<std::string()> ports,
                 QWidget* parent = nullptr);

    QComboBox* cboComport;
    QLabel* lblDevice;
    QPushButton* cmdPortCheck;
    QPushButton* Command1;
    QPushButton* Command2;

    const std::vector<PortEntry>& entries() const { return entries_; }

    void Form_Load();
    void Command1_Click();
    void cmdPortCheck_Click();

private:
    void showDevice();

    IdeRecords& r_;
    ShellDialogs& dialogs_;
    std::function<std::string()> ports_;
    std::vector<PortEntry> entries_;
};

} // namespace kq::shell
