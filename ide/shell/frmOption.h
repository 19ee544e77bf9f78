// The ladder options dialog: line space, board colours, 8 or 16 columns, monitor speed and the
// two download options; every change takes effect and is stored at once.
#pragma once

#include "ide/shell/IdeRecords.h"
#include "ide/shell/ShellDialogs.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kq::shell {

// What the options change on the main window.
struct OptionTargets {
    std::function<void()> redrawBoard;
    std::function<void(int)> setMonitorInterval; // milliseconds
    std::function<void(int)> applyColorScheme;   // [Setup] "Color"
};

class frmOption : public QDialog {
public:
    frmOption(IdeRecords& records, ShellDialogs& dialogs, OptionTargets targets, QWidget* parent = nullptr);

    QSlider* SliderSpace;
    QRadioButton* optcolor[2];
    QRadioButton* optColumns[2];
    QSlider* SliderMonSpeed;
    QCheckBox* chkAutoRun;
    QCheckBox* chkAutoSave;
    QPushButton* Command1;

    void Form_Load();
    void optcolor_Click(int index);
    void optColumns_Click(int index);
    void SliderMonSpeed_Change();
    void SliderSpace_Change();
    void chkAutoRun_Click();
    void chkAutoSave_Click();

private:
    IdeRecords& r_;
    ShellDialogs& dialogs_;
    OptionTargets targets_;
};

} // namespace kq::shell
