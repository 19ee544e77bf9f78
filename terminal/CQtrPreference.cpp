// The terminal settings: defaults, their application to the serial control and the dialog boxes.
#include "terminal/CQtrPreference.h"

#include "framework/FxPorts.h"
#include "framework/qt/CMSComm.h"
#include "framework/qt/FxControls.h"
#include "platform/SerialPort.h"
#include "terminal/TermLineBoxes.h"
#include "terminal/TerminalLists.h"

#include <QComboBox>

namespace kq {

// Holds the terminal's port and line settings as named integers and carries them between the
// store, the dialog and the serial control. FromDialog writes what the boxes show into the store,
// ToDialog does the reverse, and ToCommCtrl puts the stored values onto the control. A "port_num"
// of 0 means that no port is chosen, which the dialog shows as "None".
void CQtrPreference::SetDefaults() {
    SetInt("port_num", 1);
    SetInt("speed", 115200);
    SetInt("parity", 0);
    SetInt("data_bits", 8);
    SetInt("dtr", 0);
    SetInt("rts", 0);
}

std::string CQtrPreference::LineSettingsText() const {
    return std::to_string(GetInt("speed", 19200)) + "," + (GetInt("parity", 0) ? "E" : "N") + "," +
           std::to_string(GetInt("data_bits", 8)) + ",1";
}

// With noOpen set, the port number and line settings are put on the control but this call neither
// opens nor closes a port.
std::string CQtrPreference::ToCommCtrl(CMSComm* comm, int checkSame, int noOpen,
                                       const std::string& portSettings) {
    const int n = GetInt("port_num", 0);
    // No chosen port counts as success, even without a control, so this test comes before the one
    // for comm.
    if (n == 0)
        return {};
    if (!comm)
        return "CtrlNotCreated";
    const std::string portText = "COM" + std::to_string(n);
    if (comm->IsPortOpened() && !noOpen) {
        if (comm->GetPortNumber() == n) {
            if (checkSame)
                return portText + " port is already open.";
        } else {
            // The old port is closed first, so the test below finds the control closed and goes on
            // to open port n.
            comm->SetPortOpened(false);
        }
    }
    if (!(comm->IsPortOpened() && !noOpen && comm->GetPortNumber() == n)) {
        const std::string reason = "Cannot access " + portText + " port.";
        FxPlatformPortProbe probe(portSettings);
        if (!FxIsComPortAvailable(n, probe))
            return reason + " (" + "no serial device for " + portText + ")";
        try {
            comm->SetPortNumber(static_cast<short>(n));
            if (!noOpen)
                comm->SetPortOpened(true);
        } catch (const CMSCommError& e) {
            return reason + " (" + e.what() + ")";
        }
    }
    // Also reached when port n was already open and checkSame is 0, so a changed speed or parity
    // takes effect without reopening.
    try {
        comm->SetReceiveThreshold(1);
        comm->SetInputMode(kComInputModeBinary);
        comm->SetLineSettings(LineSettingsText());
    } catch (const CMSCommError&) {
        return "Cannot modify setting.";
    }
    return {};
}

int CQtrPreference::ToDialog(TermLineBoxes* dialog) {
    if (!dialog)
        return 0;
    const int n = GetInt("port_num", 0);
    // Whole names only: COM1 never selects COM10.
    const int port = FxComboFindText(dialog->m_comboPort, n == 0 ? "None" : "COM" + std::to_string(n));
    dialog->m_comboPort->setCurrentIndex(port < 0 ? 0 : port);
    dialog->m_comboParity->setCurrentIndex(GetInt("parity", 0));
    dialog->m_comboDataBits->setCurrentIndex(GetInt("data_bits", 8) == 8 ? 1 : 0);
    // A speed the box does not list leaves the box without a selection.
    dialog->m_comboBaud->setCurrentIndex(
        std::max(-1, FxBaudRateIndex(std::to_string(GetInt("speed", 0)), 0)));
    // Comes after the port box is set, because the transmit pane's state depends on the chosen
    // port.
    dialog->UpdateOpenEnable();
    return 1;
}

int CQtrPreference::FromDialog(TermLineBoxes* dialog) {
    if (!dialog)
        return 0;
    const std::string port = FxComboGetText(dialog->m_comboPort);
    // "COM12" gives 12; "None", or any text without the prefix, gives 0.
    SetInt("port_num", FxStartsWith(port, "COM") ? FxAtoi(port.substr(3)) : 0);
    SetInt("parity", dialog->m_comboParity->currentIndex());
    SetInt("data_bits", dialog->m_comboDataBits->currentIndex() == 0 ? 7 : 8);
    // A box without a selection keeps the speed in force rather than falling to 1200.
    const int baud = dialog->m_comboBaud->currentIndex();
    if (baud >= 0)
        SetInt("speed", FxAtoi(FxBaudRateText(baud, 0)));
    return 1;
}

} // namespace kq
