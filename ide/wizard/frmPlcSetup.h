// frmPlcSetup: the modal PLC setup wizard: device, counters, pulse outputs, MODBUS, pins, A/D
// channels and aliases become a BASIC program for the editor.
#pragma once

#include "ide/wizard/MakeBasicCode.h"
#include "ide/wizard/WizardHost.h"
#include "ide/wizard/WizardImage.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace kq {

class CPinViewCtrl;

class frmPlcSetup : public QDialog {
public:
    // The image outlives the form: the main window keeps it for the whole run.
    frmPlcSetup(WizardImage& image, WizardHost& host, QWidget* parent = nullptr);

    // Event handlers.
    void Form_Load();
    void cboDevice_Click();
    void chkUseall_Click();
    void cmdInall_Click();
    void cmdOutall_Click();
    void tabPLCsetup_Click();
    void cmdLoad_Click();
    void cmdSaveAs_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

    void MakeImage();
    void ImageDisplay();
    // Builds the program from the controls; an error is shown and the result says so.
    GeneratedProgram MakeBasicCode();
    void SaveWizFile(const std::string& path);
    void LoadWizFile(const std::string& path);

    // The generated program kept until the next generation.
    const std::string& GeneratedText() const { return m_generated; }

    // Controls, by their names.
    QTabBar* tabPLCsetup;
    QGroupBox* fraDevice;
    QComboBox* cboDevice;
    QGroupBox* Frame3;
    QCheckBox* chkHcount1;
    QGroupBox* Frame2;
    QRadioButton* optHcount0;
    QRadioButton* optPWM0;
    QCheckBox* chkPWM3;
    QGroupBox* Frame4;
    QCheckBox* chkModbus1;
    QComboBox* cboBaud;
    QComboBox* cboProtocol;
    QGroupBox* Frame1;
    QCheckBox* chkUseall;
    QPushButton* cmdInall;
    QPushButton* cmdOutall;
    CPinViewCtrl* pinView;
    QGroupBox* Frame5;
    std::array<QCheckBox*, 8> chAD;
    QGroupBox* fra2;
    QPlainTextEdit* txtAlias;
    QPlainTextEdit* txtReview;
    QPushButton* cmdLoad;
    QPushButton* cmdSaveAs;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    static constexpr int kTwipsPerPixel = 15;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    WizardImage settingsFromControls() const;
    void runDeviceChange(int index);
    bool saveProjectCopy();
    static void setOption(QRadioButton* option, bool on);

    WizardImage& m_image;
    WizardHost& m_host;
    std::string m_generated;
    std::string m_wizFilePath;
    int m_shownDevice = -1;
};

} // namespace kq
