// CTctChannelDlg: the modal "Channel Setting" dialog that gives a lane its relay area and number,
// and can fill the following lanes with the numbers after it.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kq {

class ChartFrame;
class CTctDTLane;

// The highest relay number of each area in a device group, as "U=256&T=256&...".
std::string ChartRelayLimits(int group);

class CTctChannelDlg : public QDialog {
public:
    CTctChannelDlg(ChartFrame& owner, CTctDTLane& lane, QWidget* parent);

    void UpdateNumberLimit(bool readArea);
    void UpdateFillLabel();
    void OnOK();
    void reject() override;

    QComboBox* m_cmbRelay = nullptr;
    QLineEdit* m_edtNumber = nullptr;
    QCheckBox* m_chkFill = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;

private:
    ChartFrame& m_owner;
    CTctDTLane& m_lane;
    std::string m_oldArea;
    int m_oldNumber;
};

} // namespace kq
