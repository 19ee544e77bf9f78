// The control bar: its controls bound to the options, Start/Stop, the edits and sliders that
// follow each other, and the cursor labels.
#include "chart/CTctControlBar.h"

#include "chart/ChartFrame.h"
#include "chart/ChartGeometry.h"
#include "chart/ChartIcons.h"
#include "framework/FxPorts.h"
#include "framework/qt/CFxAssignForm.h"
#include "framework/qt/CFxWndUtil.h"
#include "framework/qt/FxControls.h"
#include "framework/qt/FxQtText.h"
#include "platform/SerialPort.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cstdlib>

namespace kq {

namespace {

// Places a caption at dialog units, not pixels. The label inherits the parent's font and is fitted
// to it once, so the parent's setFont must come before the first call.
QLabel* staticText(const char* text, int x, int y, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(ChartDluX(x), ChartDluY(y));
    label->adjustSize();
    return label;
}

} // namespace

// The order matters: the controls are made, bound to the options and filled, and the signals are
// connected last. The filling itself changes edits and sliders, and with handlers already
// connected it would be taken for user input.
CTctControlBar::CTctControlBar(ChartFrame& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {
    // A child dialog of the chart, not a window of its own (QDialog makes itself one by default).
    setWindowFlags(Qt::Widget);
    setFont(QFont("Arial", 8));
    m_btnStartStop = new CFxButton(this);
    m_btnStartStop->setGeometry(ChartDluRect(0, 0, 41, 13));
    m_btnStartStop->setProperty("controlId", 20013);
    staticText("Port", 47, 2, this);
    m_cmbPort = new QComboBox(this);
    m_cmbPort->setGeometry(ChartDluX(63), 0, ChartDluX(43), ChartDluY(13));
    staticText("Device", 111, 2, this);
    m_cmbDevice = new QComboBox(this);
    m_cmbDevice->setGeometry(ChartDluX(136), 0, ChartDluX(170), ChartDluY(13));
    staticText("Time (ms)", 1, 20, this);
    m_edtTime = new QLineEdit(this);
    m_edtTime->setGeometry(ChartDluRect(36, 18, 24, 12));
    m_sldTime = new QSlider(Qt::Horizontal, this);
    m_sldTime->setGeometry(ChartDluRect(61, 17, 289, 16));
    staticText("Zoom(px)", 1, 38, this);
    m_edtZoom = new QLineEdit(this);
    m_edtZoom->setGeometry(ChartDluRect(36, 37, 24, 12));
    m_sldZoom = new QSlider(Qt::Horizontal, this);
    m_sldZoom->setGeometry(ChartDluRect(61, 36, 289, 15));
    const char* names[3] = {"A", "B", "S"};
    // Starting places in dialog units. MoveCursorLabels later changes x and keeps y, and it takes
    // the cursors in this same order: A, B, S.
    const int xs[3] = {365, 385, 409};
    for (int i = 0; i < 3; ++i) {
        m_lblCursor[i] = new QLabel(names[i], this);
        m_lblCursor[i]->setAlignment(Qt::AlignCenter);
        m_lblCursor[i]->setGeometry(ChartDluRect(xs[i], 45, 10, 8));
    }

    CFxAssignForm& form = m_owner.Options();
    form.SetDialog(this);
    // The names, labels and ranges are matched by position: ztime takes 40 to 500 and tsewidth
    // takes 4 to 50. The sliders' setRange calls below must use the same limits, or a slider would
    // clamp a value that its edit accepts.
    form.BindEdits("ztime,tsewidth", "Scan Interval,Zoom Level", {{40, 500}, {4, 50}});
    StringArray ports;
    FxGetAllAvailablePorts(ports, "COM", m_owner.Ports());
    const std::string portList = FxJoinStringsToText('|', ports);
    // The device is kept as a number, and ChartRelayLimits switches on that number for cases 0 to
    // 3. Moving or inserting an item here would give a saved option another device's limits.
    form.BindComboIndexes("*,dvthrong", "Device",
                          {"QV2721, QM590, QM705|QM520, QM580, QM620, QM680, QM700|QXP41A|QXP43A, QXP42A"});
    form.BindComboTexts("portnum", "Port Number", {portList});
    // Each port shows the device it opens, as "COM1  /dev/ttyUSB0".
    for (int i = 0; i < m_cmbPort->count(); ++i) {
        const std::string port = FxComboItemText(m_cmbPort, i);
        // The number after the three letters of "COM" is taken, so "COM12" gives 12. A shorter
        // name gives 0 and so gets no device. Port numbers start at 1 and the path lookup at 0, so
        // COM1 asks for index 0.
        const int n = port.size() > 3 ? std::atoi(port.c_str() + 3) : 0;
        const std::string device =
            n >= 1 ? platform::serialDevicePath(n - 1, m_owner.PortSettingsFile()) : "";
        if (!device.empty())
            FxComboShowItemAs(m_cmbPort, i, port + "  " + device);
    }
    m_sldTime->setRange(40, 500);
    m_sldZoom->setRange(4, 50);
    ShowVariables();
    Attach(this, 5, 5, 5, 5, false);
    m_btnStartStop->SetFlatStyle(false, true);
    UpdateStartStop();

    QObject::connect(m_btnStartStop, &QPushButton::clicked, this, [this] { OnStartStop(); });
    // textEdited comes from typing and not from setText, so the text that OnSliderMoved writes
    // does not come back here as an entry. editingFinished comes on Enter or when the focus
    // leaves.
    QObject::connect(m_edtTime, &QLineEdit::textEdited, this, [this] { OnTimeEdited(false); });
    QObject::connect(m_edtTime, &QLineEdit::editingFinished, this, [this] { OnTimeEdited(true); });
    QObject::connect(m_edtZoom, &QLineEdit::textEdited, this, [this] { OnZoomEdited(false); });
    QObject::connect(m_edtZoom, &QLineEdit::editingFinished, this, [this] { OnZoomEdited(true); });
    // activated is sent for a user's choice, not when ShowVariables selects an item. The option is
    // written first because ChannelsChanged reads the group from it.
    QObject::connect(m_cmbDevice, &QComboBox::activated, this, [this] {
        m_owner.Options().ControlToVariable(m_cmbDevice, false, false, "", false, true);
        m_owner.ChannelsChanged();
    });
    QObject::connect(m_cmbPort, &QComboBox::activated, this, [this] {
        m_owner.Options().ControlToVariable(m_cmbPort, false, false, "", false, true);
    });
    // valueChanged is also sent when code sets the slider, so OnSliderMoved relies on
    // m_copyingSliders to tell such a change from a drag.
    QObject::connect(m_sldTime, &QSlider::valueChanged, this, [this] { OnSliderMoved(m_sldTime); });
    QObject::connect(m_sldZoom, &QSlider::valueChanged, this, [this] { OnSliderMoved(m_sldZoom); });
}

CTctControlBar::~CTctControlBar() {
    // An edit that loses the focus as the bar goes must not report to a bar half destroyed.
    for (QObject* control : {static_cast<QObject*>(m_edtTime), static_cast<QObject*>(m_edtZoom)})
        control->disconnect(this);
}

// CTctMainWnd::OnSize takes the height from here and the width from the window.
QSize CTctControlBar::sizeHint() const {
    return {ChartDluX(428), ChartDluY(60)};
}

// The flag holds OnSliderMoved back. That handler copies both sliders into both edits, so setting
// the time slider would otherwise overwrite the zoom edit with the zoom slider's old position.
void CTctControlBar::ShowVariables() {
    m_copyingSliders = true;
    m_owner.Options().VariablesToControls(this);
    m_sldTime->setValue(m_owner.Options().GetInt("ztime", 40));
    m_sldZoom->setValue(m_owner.Options().GetInt("tsewidth", 5));
    m_copyingSliders = false;
}

// The button names what a click will do, not the present state. Every state other than
// kZoneStopped shows Stop.
void CTctControlBar::UpdateStartStop() {
    const bool stopped = m_owner.SignalState() == kZoneStopped;
    m_btnStartStop->SetIconHandles(ChartIcon(stopped ? kIconStart : kIconStop), QImage());
    m_btnStartStop->setText(stopped ? "Start   " : "Stop   ");
}

void CTctControlBar::EnableStartStop(bool on) {
    m_btnStartStop->setEnabled(on);
}

// The state is read back after the switch rather than assumed, so the caption stays right if the
// signals did not change state.
void CTctControlBar::OnStartStop() {
    m_owner.AlterSignals(true);
    UpdateStartStop();
}

// Brings both sliders to the edits' numbers. The flag keeps the resulting valueChanged from
// writing the edits again while the user is typing in one.
void CTctControlBar::copyEditsToSliders() {
    if (m_copyingSliders)
        return;
    m_copyingSliders = true;
    m_sldTime->setValue(CFxWndUtil::GetWindowInt(m_edtTime));
    m_sldZoom->setValue(CFxWndUtil::GetWindowInt(m_edtZoom));
    m_copyingSliders = false;
}

// While the user types, a number out of range is only held back; the message comes when the
// edit is left, so that typing "120" does not stop at "1". The message box takes the focus from
// the edit, which finishes the edit once more: that is no second entry. After the message the edit
// shows the value in force again.
bool CTctControlBar::readEdit(QLineEdit* edit, bool finished) {
    if (m_refusing)
        return false;
    CFxAssignForm& form = m_owner.Options();
    const std::string name = form.GetBoundName(edit);
    // This check shows no message. With a zoom of "12", the "1" is below 4 and is ignored, and the
    // 2 then makes a number that is read at once.
    if (!finished && !form.CheckRange(name, CFxWndUtil::GetWindowInt(edit)).empty())
        return false;
    // Set around the call because the nested editingFinished arrives while the message is open,
    // before ControlToVariable has returned.
    m_refusing = true;
    const bool refused = !form.ControlToVariable(edit, true, false, "Error", false, false).empty();
    m_refusing = false;
    if (refused) {
        form.VariableToControl(edit);
        // With the restored value selected, the next key typed replaces it.
        edit->selectAll();
        return false;
    }
    copyEditsToSliders();
    return true;
}

void CTctControlBar::OnTimeEdited(bool finished) {
    if (readEdit(m_edtTime, finished))
        m_owner.IntervalChanged();
}

void CTctControlBar::OnZoomEdited(bool finished) {
    // readEdit must stand first in the condition: the new zoom is stored even while sampling runs,
    // and just the redraw depends on the stopped state.
    if (readEdit(m_edtZoom, finished) && m_owner.SignalState() == kZoneStopped)
        m_owner.RedrawSignals();
}

// Both edits are rewritten, but only the moved slider's option is stored. The text has to be set
// before ControlToVariable, which reads the number from the edit.
void CTctControlBar::OnSliderMoved(QSlider* slider) {
    if (m_copyingSliders)
        return;
    m_copyingSliders = true;
    m_edtTime->setText(QString::number(m_sldTime->value()));
    m_edtZoom->setText(QString::number(m_sldZoom->value()));
    CFxAssignForm& form = m_owner.Options();
    if (slider == m_sldTime) {
        form.ControlToVariable(m_edtTime, true, false, "Error", false, true);
        m_owner.IntervalChanged();
    } else {
        form.ControlToVariable(m_edtZoom, true, false, "Error", false, true);
        if (m_owner.SignalState() == kZoneStopped)
            m_owner.RedrawSignals();
    }
    m_copyingSliders = false;
}

void CTctControlBar::MoveCursorLabels(const int screenX[3]) {
    for (int i = 0; i < 3; ++i) {
        QLabel* label = m_lblCursor[i];
        // Centres the label under the cursor. With the bar's left edge at screen x 100, a cursor
        // at 460 and a label 20 wide, x becomes 460 - 100 - 10 = 350.
        const int x = mapFromGlobal(QPoint(screenX[i], 0)).x() - label->width() / 2;
        if (label->x() != x)
            label->move(x, label->y());
    }
}

void CTctControlBar::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Stretches the sliders to 5 pixels from the right edge, never narrower than 10. A slider at x
    // 120 in a bar 900 wide gets 775.
    for (QSlider* s : {m_sldTime, m_sldZoom})
        s->resize(std::max(10, width() - 5 - s->x()), s->height());
}

// QDialog would hide the bar on Esc and could click a button on Enter. An edit handles Enter
// before the key gets here, so its entry is still taken.
void CTctControlBar::keyPressEvent(QKeyEvent* event) {
    // A child bar never closes: Enter and Esc do nothing here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace kq
