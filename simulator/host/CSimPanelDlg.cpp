// The virtual communication panel.
#include "simulator/host/CSimPanelDlg.h"

#include "framework/qt/CFxButton.h"
#include "framework/qt/FxQtText.h"
#include "simulator/host/SimDialogLook.h"
#include "simulator/panel/CQlwMWindow.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kq {

namespace {

// Lets a user drive the engine by hand, without a serial line. The sample buttons and the Send
// button all end in SendToEngine, which appends the command bytes to the engine's receive ring.
// The sample handlers draw their numbers from the shared random_ source. SetDemoButton works out
// which buttons are enabled from two things, the TX text and the engine's demoState, so it has to
// run after either one changes. OnDemo switches between live operation and the demonstration.
QLabel* addLabel(QWidget* parent, const char* text, const QRect& at) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(at);
    label->setFont(SimDialogFont());
    FitSimCaption(*label);
    return label;
}

} // namespace

CSimPanelDlg::CSimPanelDlg(CQlwMWindow& engine, QWidget* parent, unsigned seed)
    : QWidget(parent), engine_(engine), random_(seed) {
    setFont(SimDialogFont());
    addLabel(this, "TX (Virtual)", SimDlu(4, 6, 44, 8));
    m_sweep = addButton(1015, "Sweep", SimDlu(141, 3, 32, 13), &CSimPanelDlg::OnSweep);
    m_send = addButton(1008, "Send", SimDlu(177, 3, 67, 13), &CSimPanelDlg::OnSend);
    addLabel(this, "RX (Virtual)", SimDlu(279, 6, 48, 8));

    m_tx = new QPlainTextEdit(this);
    m_tx->setObjectName(QStringLiteral("1005"));
    m_tx->setGeometry(SimDlu(4, 19, 241, 64));
    m_tx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No text may go into the box before the constructor has made the remaining buttons. A change
    // runs SetDemoButton, which dereferences them all, and they are null until then.
    connect(m_tx, &QPlainTextEdit::textChanged, this, [this] { OnTxChange(); });

    m_rx = new QTextEdit(this);
    m_rx->setObjectName(QStringLiteral("1006"));
    m_rx->setGeometry(SimDlu(249, 19, 236, 64));
    m_rx->setReadOnly(true);
    m_rx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_clear = addButton(1007, "Clear", SimDlu(4, 87, 24, 13), &CSimPanelDlg::OnClear);
    m_line = addButton(1004, "Line", SimDlu(37, 87, 24, 13), &CSimPanelDlg::OnLine);
    m_box = addButton(1009, "Box", SimDlu(64, 87, 25, 13), &CSimPanelDlg::OnBox);
    m_boxFill = addButton(1011, "BoxFill", SimDlu(92, 87, 25, 13), &CSimPanelDlg::OnBoxFill);
    m_roundBoxFill = addButton(1010, "RoundBoxFill", SimDlu(120, 87, 47, 13), &CSimPanelDlg::OnRoundBoxFill);
    m_print = addButton(1012, "Print", SimDlu(170, 87, 25, 13), &CSimPanelDlg::OnPrint);
    m_createCtrls = addButton(1013, "Create Ctrls", SimDlu(198, 87, 47, 13), &CSimPanelDlg::OnCreateCtrls);
    m_demo = addButton(1014, "Demo Start//End", SimDlu(249, 87, 72, 13), &CSimPanelDlg::OnDemo);
    addLabel(this, "See manual for more commands and events", SimDlu(351, 89, 140, 8));

    SetDemoButton();
}

CSimPanelDlg::~CSimPanelDlg() = default;

CFxButton* CSimPanelDlg::addButton(int id, const char* caption, const QRect& at,
                                   void (CSimPanelDlg::*handler)()) {
    auto* button = new CFxButton(QString::fromLatin1(caption), kBsPushButton, this);
    button->setObjectName(QString::number(id));
    button->setGeometry(at);
    SetSimButtonLook(*button);
    // One lambda serves all buttons by calling the member pointer it was given. With the panel as
    // context object, Qt drops the connection when the panel is destroyed.
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return button;
}

// The box keeps its lines as the edit control of a serial terminal does: ended by CR LF.
std::string CSimPanelDlg::TxText() const {
    // Qt returns lines split by LF alone, so "a\nb" leaves here as "a\r\nb". SetTxText makes the
    // opposite change.
    QString text = m_tx->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FxFromQString(text);
}

void CSimPanelDlg::SetTxText(const std::string& text) {
    QString shown = FxToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Setting the text emits textChanged, so OnTxChange runs before this call returns.
    m_tx->setPlainText(shown);
}

void CSimPanelDlg::SendToEngine(const std::string& text, bool echo) {
    engine_.stream.receiveRing.Append(reinterpret_cast<const BYTE*>(text.data()),
                                      static_cast<int>(text.size()));
    // Samples are echoed so that the user sees what was sent. OnSend passes false because its text
    // is already in the box.
    if (echo) {
        SetTxText(text);
        SetDemoButton();
    }
}

void CSimPanelDlg::ResetEngine(bool refresh) {
    // State 1 means live operation. Leaving any other state this way enables the sample buttons
    // again at the next SetDemoButton.
    engine_.stream.demoState = 1;
    engine_.ResetEngine();
    engine_.stream.demoPosition = 0;
    if (refresh)
        SetDemoButton();
}

// The demo button's caption names what a click will do, not the present state. With text in the
// box during a demonstration, Send is disabled but Sweep stays enabled, as it touches only the
// box.
void CSimPanelDlg::SetDemoButton() {
    const bool hasText = !m_tx->toPlainText().isEmpty();
    const bool live = engine_.stream.demoState == 1;
    m_send->setEnabled(hasText && live);
    m_sweep->setEnabled(hasText);
    m_demo->setText(live ? QStringLiteral("Start Demo") : QStringLiteral("End Demo"));
    for (CFxButton* sample : {m_clear, m_line, m_box, m_boxFill, m_roundBoxFill, m_print, m_createCtrls})
        sample->setEnabled(live);
}

void CSimPanelDlg::OnClear() {
    SendToEngine(ClearSample(), true);
}

void CSimPanelDlg::OnLine() {
    SendToEngine(LineSample(random_), true);
}

void CSimPanelDlg::OnBox() {
    SendToEngine(BoxSample(random_), true);
}

void CSimPanelDlg::OnBoxFill() {
    SendToEngine(BoxFillSample(random_), true);
}

void CSimPanelDlg::OnRoundBoxFill() {
    SendToEngine(RoundBoxFillSample(random_), true);
}

void CSimPanelDlg::OnPrint() {
    SendToEngine(PrintSample(random_), true);
}

void CSimPanelDlg::OnCreateCtrls() {
    SendToEngine(CreateCtrlsSample(random_), true);
}

void CSimPanelDlg::OnSend() {
    SendToEngine(TxText(), false);
}

void CSimPanelDlg::OnSweep() {
    // Only the box is emptied; bytes already appended to the receive ring are not taken back.
    m_tx->clear();
    SetDemoButton();
    m_tx->setFocus();
}

void CSimPanelDlg::OnTxChange() {
    SetDemoButton();
    // This runs for echoed samples as well as for typing, so a click on a sample button also moves
    // the focus to the TX box.
    m_tx->setFocus();
}

// Starting only changes the state to 2 and leaves the ring alone. Ending goes through the full
// engine reset, with refresh off because the buttons are updated here.
void CSimPanelDlg::OnDemo() {
    if (engine_.stream.demoState == 1) {
        engine_.stream.demoState = 2;
        SetDemoButton();
    } else {
        ResetEngine(false);
        SetDemoButton();
    }
}

void CSimPanelDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawSimBackground(painter, rect(), kSimBackColor, kSimFramePercent, false);
}

} // namespace kq
