// The terminal dialog's four line-settings boxes, which the settings fill and read back.
#pragma once

class QComboBox;

namespace kq {

class TermLineBoxes {
public:
    QComboBox* m_comboBaud = nullptr;
    QComboBox* m_comboDataBits = nullptr;
    QComboBox* m_comboParity = nullptr;
    QComboBox* m_comboPort = nullptr;

    // The transmit pane takes input only while a port is chosen.
    virtual void UpdateOpenEnable() = 0;

protected:
    ~TermLineBoxes() = default;
};

} // namespace kq
