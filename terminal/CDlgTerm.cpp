// The terminal dialog: its controls and layout, the setting boxes, sending, lamps, pause and the
// splitter's saved place.
#include "terminal/CDlgTerm.h"

#include "framework/FxMessageBox.h"
#include "framework/FxVariant.h"
#include "framework/SharedVariable.h"
#include "framework/qt/CFxButton.h"
#include "framework/qt/CMSComm.h"
#include "framework/qt/FxControls.h"
#include "framework/qt/FxQtText.h"
#include "terminal/CQtrPreference.h"
#include "terminal/CSplitterBar.h"
#include "terminal/CTermRichEdit.h"
#include "terminal/TermIcons.h"
#include "terminal/TerminalLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

namespace kq {

namespace {

// Dialog units of the template ("Arial" 8 pt) in pixels.
QRect du(int x, int y, int w, int h) {
    // Multiplying before dividing keeps the fraction until the last step, and each result is cut
    // to a whole pixel: du(4, 12, 43, 90) gives 28/4 = 7, 156/8 = 19, 301/4 = 75 and 1170/8 = 146.
    return QRect(x * 7 / 4, y * 13 / 8, w * 7 / 4, h * 13 / 8);
}

// One byte on the serial control.
void SendTerminalByte(CMSComm& comm, unsigned char byte) {
    comm.SendData(FxVariant::FromBytes(CByteArray{byte}));
}

constexpr int kComboHeight = 22;
// Compared with the document's characterCount(), which includes the closing paragraph separator,
// so the pane holds one character less than this.
constexpr int kPaneLimit = 1048576;
constexpr int kTimer1FirstMs = 100, kTimer1Ms = 200, kTimer2Ms = 500;

// The height in r is ignored: the template's 90 or 140 units never reach the box, which is always
// kComboHeight pixels high.
QComboBox* makeCombo(QWidget* parent, const QRect& r, const StringArray& items) {
    auto* box = new QComboBox(parent);
    box->setGeometry(r.x(), r.y(), r.width(), kComboHeight);
    FxFillComboBox(box, items);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* text, const QRect& r) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(r);
    return label;
}

CFxButton* makeButton(QWidget* parent, const QRect& r) {
    auto* button = new CFxButton(parent);
    button->setGeometry(r);
    // A click must not take the keyboard away from the transmit pane, or typing would stop after
    // each use of a button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// True for root itself and for anything nested in it, which matters for the text panes, whose
// viewport is a child widget. A null object or one that is not a widget gives false.
bool inside(QObject* o, QWidget* root) {
    auto* w = qobject_cast<QWidget*>(o);
    return w && (w == root || root->isAncestorOf(w));
}

} // namespace

CDlgTerm::CDlgTerm(TermDialogOwner* owner, QWidget* parent)
    : QWidget(parent), m_pMainWnd(owner), m_bmpLampOn(TermLampBitmap(true)),
      m_bmpLampOff(TermLampBitmap(false)) {
    // Started before m_clock can be called, since the clock reads it; the clock begins at 1, never
    // at 0.
    m_since.start();
    m_clock = [this] { return m_since.elapsed() + 1; };
    setObjectName("CDlgTerm");
    QFont dialogFont("Arial", 8);
    setFont(dialogFont);
    // 347 by 216 units become 607 by 351 pixels. The widget is still hidden, so Qt holds the
    // resize event back until just before it is shown, when the controls that resizeEvent() uses
    // exist.
    resize(du(0, 0, 347, 216).size());

    makeLabel(this, "Port", du(5, 1, 14, 8));
    m_comboPort = makeCombo(this, du(4, 12, 43, 90), {});
    m_btnRefresh = makeButton(this, du(33, 1, 13, 11));
    makeLabel(this, "Baud-Rate", du(52, 1, 38, 8));
    m_comboBaud = makeCombo(this, du(51, 12, 43, 140), FxBaudRateBoxItems());
    makeLabel(this, "Parity", du(99, 1, 19, 8));
    m_comboParity = makeCombo(this, du(98, 12, 37, 90), {"None", "Even"});
    makeLabel(this, "Data Bits", du(140, 1, 38, 8));
    m_comboDataBits = makeCombo(this, du(139, 12, 37, 90), {"7", "8"});
    m_stTx = makeLabel(this, "TX", du(189, 6, 10, 8));
    m_stRx = makeLabel(this, "RX", du(189, 17, 10, 8));
    m_btnClear = makeButton(this, du(202, 5, 13, 11));
    m_btnPause = makeButton(this, du(216, 5, 13, 11));
    m_btnOpen = new QCheckBox("Open", this);
    m_btnOpen->setGeometry(du(206, 18, 33, 8).adjusted(0, 0, 0, 4));

    m_reTx = new QPlainTextEdit(this);
    m_reTx->setGeometry(du(4, 28, 59, 84));
    m_reRx = new CTermRichEdit(this);
    m_reRx->setGeometry(du(65, 105, 244, 47));
    m_splitter = new CSplitterBar(this);
    m_splitter->setObjectName(QString::number(kSplitterId));
    m_splitter->Attach(this, 0, 0, 0x000000);
    m_splitter->SetPaneBefore(m_reTx, 10);
    m_splitter->SetPaneAfter(m_reRx, 10);
    // The bar has no width yet; resizeEvent() stretches it across the dialog and keeps only its
    // top.
    m_splitter->setGeometry(0, kDefaultSplitterTop, 0, 5);

    m_timer1.setInterval(kTimer1FirstMs);
    m_timer2.setInterval(kTimer2Ms);
    connect(&m_timer1, &QTimer::timeout, this, [this] { OnTimer(1); });
    connect(&m_timer2, &QTimer::timeout, this, [this] { OnTimer(2); });
    m_timer1.start();
    m_timer2.start();

    // Initialisation.
    Attach(this, 3, 3, 5, 5, true);
    // The default is written only when nothing is set, so a language chosen earlier stays.
    if (FxReadSharedVariableByKey("pvlanguage").empty())
        FxWriteSharedVariableByKey(FxModuleSharedVars(), "pvlanguage", "eng");
    QFont paneFont("Courier New", 9);
    paneFont.setStyleHint(QFont::Monospace);
    m_reTx->setFont(paneFont);
    // Zero means no limit on lines; the pane is bounded by characters in the textChanged handler
    // below.
    m_reTx->document()->setMaximumBlockCount(0);
    FillPortList();
    UpdateOpenEnable();
    UpdatePauseLook();
    m_btnClear->SetIconHandles(TermIcon(kIconClear), QImage());
    m_btnClear->SetTooltipText("Clear RX screen", true);
    m_btnPause->SetTooltipText("Pause", true);
    m_btnRefresh->SetIconHandles(TermIcon(kIconRefresh), QImage());
    m_btnRefresh->SetTooltipText("Refresh Port List", true);
    m_timer1.setInterval(kTimer1Ms);

    // activated comes only from the user's choice, so filling or selecting in code never applies
    // settings. UpdateOpenEnable() runs second because a refused change puts the old port back in
    // the box, and the pane must follow what the box finally shows.
    connect(m_comboPort, &QComboBox::activated, this, [this] {
        OnSettingChanged();
        UpdateOpenEnable();
    });
    for (QComboBox* box : {m_comboBaud, m_comboParity, m_comboDataBits})
        connect(box, &QComboBox::activated, this, [this] { OnSettingChanged(); });
    connect(m_btnClear, &QPushButton::clicked, this, [this] { OnClearRx(); });
    connect(m_btnPause, &QPushButton::clicked, this, [this] { OnPauseResume(); });
    connect(m_btnRefresh, &QPushButton::clicked, this, [this] { OnRefreshPortList(); });
    connect(m_btnOpen, &QCheckBox::clicked, this, [this] { OnOpenCheck(); });
    // Typed text longer than the pane's limit is cut, as the pane refuses more.
    connect(m_reTx, &QPlainTextEdit::textChanged, this, [this] {
        // undo() takes back the last undo step as a whole and raises textChanged again, so the
        // check repeats on the shorter text.
        if (m_reTx->document()->characterCount() > kPaneLimit)
            m_reTx->undo();
    });
}

CDlgTerm::~CDlgTerm() = default;

void CDlgTerm::FillPortList() {
    // Read before the refill, which replaces the items and with them the selection.
    const std::string selected = FxComboGetText(m_comboPort);
    StringArray ports;
    FxPlatformPortProbe probe(m_pMainWnd->PortSettingsFile());
    FxListComPorts(ports, "COM", probe);
    // "None" has to stay at index 0: UpdateOpenEnable() takes every index from 1 up as a real
    // port.
    ports.insert(ports.begin(), "None");
    FxFillComboBox(m_comboPort, ports);
    // The same port by its whole name; a port that has gone leaves the box without a selection.
    m_comboPort->setCurrentIndex(FxComboFindText(m_comboPort, selected));
}

void CDlgTerm::UpdateOpenEnable() {
    // This switches the transmit pane, not the Open box. Both "None" (0) and no selection (-1)
    // disable it, which also stops PreTranslateMessage() from sending.
    m_reTx->setEnabled(m_comboPort->currentIndex() >= 1);
}

// Applies the boxes as a transaction: the settings are copied, overwritten from the dialog and
// handed to the serial control. An empty reason is success and returns 1; a reason or an exception
// shows a message, puts both settings and boxes back and returns 0.
int CDlgTerm::OnSettingChanged() {
    CQtrPreference& pref = m_pMainWnd->Preference();
    CQtrPreference backup;
    backup.Assign(pref);
    pref.FromDialog(this);
    std::string reason;
    try {
        reason = pref.ToCommCtrl(m_pMainWnd->Comm(), 0, 0, m_pMainWnd->PortSettingsFile());
        if (reason.empty())
            return 1;
    } catch (const std::exception&) {
        reason = "Unknown error";
    }
    m_pMainWnd->Messages().showMessage(reason, "Error");
    pref.Assign(backup);
    pref.ToDialog(this);
    return 0;
}

// The owner calls this after loading the settings, since the saved bar position is read from them;
// the flag makes later calls do nothing.
void CDlgTerm::OnFirstPaint() {
    if (!m_bFirstPaint)
        return;
    m_bFirstPaint = 0;
    m_reTx->setFocus();
    int y = 0;
    const bool saved = m_pMainWnd->Preference().GetIntAt("splitter1_top", y);
    // Keeps both panes reachable when the window is smaller than it was at saving: at a height of
    // 351 a top from 40 to 301 is accepted, while 302 falls back to 160.
    if (!saved || y < 40 || y > height() - 50)
        y = kDefaultSplitterTop;
    m_splitter->setGeometry(0, y, 0, 5);
    // The panes take their edges from the bar in resizeEvent(), so a layout pass has to follow the
    // move.
    FxResendSize(this, false);
}

void CDlgTerm::resizeEvent(QResizeEvent*) {
    const int right = width() - 3;
    const int portBottom = m_comboPort->geometry().bottom() + 1;
    QRect bar = m_splitter->geometry();
    bar.setLeft(3);
    bar.setRight(right - 1);
    m_splitter->setGeometry(bar);
    // QRect's right and bottom are inclusive, hence the -1 terms. With the port box at 19 to 40
    // and the bar at 160 to 164, the transmit pane covers rows 46 to 158 and the receive pane
    // starts at 165. The bar's top is kept, so a change in height goes to the receive pane.
    m_reTx->setGeometry(QRect(QPoint(3, portBottom + 5), QPoint(right - 1, bar.top() - 2)));
    m_reRx->setGeometry(QRect(QPoint(3, bar.bottom() + 1), QPoint(right - 1, height() - 4)));
}

QRect CDlgTerm::LampRect(bool tx) const {
    // The lamp stands left of its label: the TX label at (330, 9) puts it at (318, 11), four
    // pixels clear of the text.
    const QRect label = (tx ? m_stTx : m_stRx)->geometry();
    return QRect(label.left() - 12, label.top() + 2, 8, 8);
}

void CDlgTerm::drawLamp(TermLamp& lamp, bool tx, int setState, int state, int force) {
    // With setState zero, state is ignored and the lamp only decides whether it needs drawing.
    // Nothing is painted here: update() schedules paintEvent(), which reads IsOn().
    const bool draw = setState ? lamp.Set(state != 0, now(), force != 0) : lamp.Draw(now(), force != 0);
    if (draw)
        update(LampRect(tx));
}

void CDlgTerm::DrawRxLamp(int setState, int state, int force) {
    drawLamp(m_rxLamp, false, setState, state, force);
}

void CDlgTerm::DrawTxLamp(int setState, int state, int force) {
    drawLamp(m_txLamp, true, setState, state, force);
}

void CDlgTerm::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    for (bool tx : {true, false}) {
        const bool on = tx ? m_txLamp.IsOn() : m_rxLamp.IsOn();
        // A copy with an alpha channel, so that magenta pixels can be made transparent below
        // without touching the stored bitmaps.
        QImage lamp =
            (on ? m_bmpLampOn : m_bmpLampOff).copy(0, 0, 8, 8).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < lamp.height(); ++y)
            for (int x = 0; x < lamp.width(); ++x)
                if ((lamp.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                    lamp.setPixel(x, y, 0);
        dc.drawImage(LampRect(tx).topLeft(), lamp);
    }
}

void CDlgTerm::OnTimer(int id) {
    if (id == 1) {
        if (m_txLamp.Tick(now()))
            update(LampRect(true));
        if (m_rxLamp.Tick(now()))
            update(LampRect(false));
    } else if (id == 2) {
        // The bar's place is polled into the settings twice a second, so settings exported by the
        // owner are at most about half a second behind a drag.
        m_pMainWnd->Preference().SetInt("splitter1_top", m_splitter->y());
    }
}

void CDlgTerm::OnClearRx() {
    // Empties only the screen; bytes still waiting in the owner's receive buffer appear with the
    // next drain.
    m_reRx->Screen().clear();
    m_reRx->ScreenChanged(true);
}

void CDlgTerm::OnPauseResume() {
    // The owner reads this flag as bytes arrive and drops them while it is set. Bytes buffered
    // before the pause are still drained to the pane.
    m_bPaused = !m_bPaused;
    if (!m_bPaused) {
        // What arrives after the pause follows the text it missed, never over it.
        m_reRx->Screen().caretToEnd();
        m_reRx->ScreenChanged(true);
    }
    m_btnPause->SetTooltipText(m_bPaused ? "Resume" : "Pause", true);
    UpdatePauseLook();
}

void CDlgTerm::UpdatePauseLook() {
    m_btnPause->setText(QString());
    m_reRx->SetBackground(m_bPaused ? QColor(80, 80, 80) : QColor(0, 0, 140));
    // The icon shows what the next click will do, whereas the background shows the present state.
    m_btnPause->SetIconHandles(TermIcon(m_bPaused ? kIconResume : kIconPause), QImage());
}

void CDlgTerm::OnOpenCheck() {
    CMSComm* comm = m_pMainWnd->Comm();
    if (!comm)
        return;
    try {
        // clicked arrives after the box has toggled, so isChecked() is already the state the user
        // asked for.
        comm->SetPortOpened(m_btnOpen->isChecked());
    } catch (const CMSCommError& e) {
        m_pMainWnd->Messages().showMessage(e.what(), "Error");
    }
}

void CDlgTerm::OnRefreshPortList() {
    FillPortList();
}

void CDlgTerm::sendTyped(const std::string& bytes) {
    CMSComm* comm = m_pMainWnd->Comm();
    if (bytes.empty() || !comm || !comm->IsPortOpened())
        return;
    DrawTxLamp(1, 1, 0);
    try {
        // Each byte is its own SendData call; the first one to throw ends the loop, so the rest is
        // not sent and one message appears.
        for (char c : bytes)
            SendTerminalByte(*comm, static_cast<unsigned char>(c));
    } catch (const CMSCommError& e) {
        m_pMainWnd->Messages().showMessage(e.what(), "Error");
    }
}

bool CDlgTerm::PreTranslateMessage(QObject* receiver, QEvent* event) {
    if (!inside(receiver, this))
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc is taken from every control in the dialog, not just the transmit pane, and is the
        // one key that goes no further.
        if (key->key() == Qt::Key_Escape) {
            m_pMainWnd->ReportEscape();
            return true;
        }
        // Keys without text, such as Shift alone, give an empty string, which sendTyped() ignores.
        // The event is not consumed, so the pane shows the character as well.
        if (inside(receiver, m_reTx) && m_reTx->isEnabled())
            sendTyped(FxFromQString(key->text()));
    } else if (event->type() == QEvent::InputMethod && inside(receiver, m_reTx) && m_reTx->isEnabled()) {
        // Only committed text is sent; what an input method is still composing stays local until
        // the user accepts it.
        sendTyped(FxFromQString(static_cast<QInputMethodEvent*>(event)->commitString()));
    }
    return false;
}

} // namespace kq
