// The Channel Setting dialog: the lane's form bound to the area and number, the number's range by
// device group, the fill label, and OK with its checks and the filling of the following lanes.
#include "chart/CTctChannelDlg.h"

#include "chart/CTctDTLane.h"
#include "chart/ChartFrame.h"
#include "chart/ChartGeometry.h"
#include "framework/FxStrings.h"
#include "framework/qt/CFxWndUtil.h"
#include "framework/qt/FxQtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <climits>

namespace kq {

std::string ChartRelayLimits(int group) {
    switch (group) {
    case 0:
        return "U=256&T=256&C=256&D=512&CC=256&P=128&M=2048&F=128&S=128";
    case 1:
        return "U=100&T=100&C=50&D=50&CC=50&P=128&M=512&F=128&S=128";
    case 2:
        return "U=100&T=100&C=50&D=256&CC=50&P=128&M=2048&F=128&S=128&Y=50&A=50&B=50&K=2048";
    case 3:
        return "U=256&T=256&C=100&D=256&CC=100&P=128&M=4096&F=128&S=128&Y=100&A=100&B=100&K=2048";
    default:
        return {};
    }
}

CTctChannelDlg::CTctChannelDlg(ChartFrame& owner, CTctDTLane& lane, QWidget* parent)
    : QDialog(parent), m_owner(owner), m_lane(lane), m_oldArea(lane.GetString("pldomain")),
      m_oldNumber(lane.GetInt("bikey", 0)) {
    setFont(QFont("Gulim", 9));
    resize(ChartDluX(159), ChartDluY(59));
    auto* relay = new QLabel("Relay", this);
    relay->setGeometry(ChartDluRect(7, 9, 30, 8));
    m_cmbRelay = new QComboBox(this);
    m_cmbRelay->setGeometry(ChartDluRect(40, 7, 40, 13));
    auto* number = new QLabel("Number", this);
    number->setGeometry(ChartDluRect(82, 9, 35, 8));
    m_edtNumber = new QLineEdit(this);
    m_edtNumber->setGeometry(ChartDluRect(118, 7, 33, 12));
    m_chkFill = new QCheckBox("Fill Rest To P4", this);
    m_chkFill->setGeometry(ChartDluRect(7, 25, 145, 10));
    m_btnOK = new QPushButton("OK", this);
    m_btnOK->setGeometry(ChartDluRect(46, 40, 50, 14));
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton("Cancel", this);
    m_btnCancel->setGeometry(ChartDluRect(102, 40, 50, 14));

    m_lane.SetDialog(this, &m_owner.Options().GetTemplates());
    m_lane.BindComboTexts("pldomain", "Relay", {"T|C|P|M|F|X"});
    // The lane's own area, not the list's first item, decides the first limit.
    UpdateNumberLimit(false);
    m_lane.VariablesToControls(this);
    UpdateFillLabel();
    setWindowTitle("Channel " + QString::number(m_lane.GetIndex()));

    QObject::connect(m_cmbRelay, &QComboBox::activated, this, [this] {
        UpdateNumberLimit(true);
        UpdateFillLabel();
    });
    QObject::connect(m_edtNumber, &QLineEdit::textChanged, this, [this] { UpdateFillLabel(); });
    QObject::connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CTctChannelDlg::reject() {
    // The controls write into the lane as they change; a cancelled dialog leaves the lane as it
    // found it, rather than with a number that may have been refused.
    m_lane.SetString("pldomain", m_oldArea);
    m_lane.SetInt("bikey", m_oldNumber);
    QDialog::reject();
}

void CTctChannelDlg::UpdateNumberLimit(bool readArea) {
    if (readArea)
        m_lane.ControlToVariable(m_cmbRelay, false, false, "", false, true);
    StringMap limits;
    FxParsePairs(ChartRelayLimits(m_owner.Options().GetInt("dvthrong", 0)), limits, '=', '&');
    const auto entry = limits.find(m_lane.GetString("pldomain"));
    m_lane.BindEdits("bikey", "Number");
    if (entry != limits.end())
        m_lane.SetEditRange("bikey", 0, FxAtoi(entry->second), false);
    else
        m_lane.SetEditRange("bikey", INT_MIN, INT_MAX, false); // no limit for this area
}

void CTctChannelDlg::UpdateFillLabel() {
    // The controls are read quietly: the range is checked only at OK.
    m_lane.ControlsToVariables(false, false, this);
    const int last = 8 + m_lane.GetInt("bikey", 0) - m_lane.GetIndex() - 1;
    m_chkFill->setText(
        FxToQString("Fill the rest increased to ~" + m_lane.GetString("pldomain") + std::to_string(last)));
}

void CTctChannelDlg::OnOK() {
    FxMessageBoxHost& messages = m_owner.Messages();
    if (CFxWndUtil::GetWindowText(m_edtNumber, true).empty()) {
        messages.showMessage("Input number", "Input");
        return;
    }
    if (!m_lane.ControlsToVariables(true, false, this, "Error").empty())
        return;
    if (m_lane.GetString("pldomain").empty()) {
        messages.showMessage("Select a relay", "Input");
        return;
    }
    if (m_chkFill->isChecked()) {
        const std::string area = m_lane.GetString("pldomain");
        const int number = m_lane.GetInt("bikey", 0);
        for (int j = m_lane.GetIndex() + 1; j < 8; ++j) {
            // An area without a limit takes any number: the fill stops where numbers end.
            const long long filled = static_cast<long long>(number) + (j - m_lane.GetIndex());
            if (filled > INT_MAX)
                break;
            if (CTctDTLane* next = m_owner.Lanes().LaneAt(j)) {
                next->SetString("pldomain", area);
                next->SetInt("bikey", static_cast<int>(filled));
            }
        }
    }
    m_owner.ShowLanes();
    accept();
}

} // namespace kq
