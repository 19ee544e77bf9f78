// CDlgTerm: the terminal's face inside the terminal window: port and line-setting boxes, the
// transmit pane, the receive pane, the activity lamps, clear, pause and open, and a splitter bar
// between the panes.
#pragma once

#include "framework/qt/CFxWindowsLayout.h"
#include "terminal/TermDialogOwner.h"
#include "terminal/TermLamp.h"
#include "terminal/TermLineBoxes.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QEvent;
class QLabel;
class QPlainTextEdit;

namespace kq {

class CFxButton;
class CSplitterBar;
class CTermRichEdit;

class CDlgTerm : public QWidget, public CFxWindowsLayout, public TermLineBoxes {
public:
    // The drag bar's id and the lowest the saved bar may stand.
    static constexpr int kSplitterId = 1811;
    static constexpr int kDefaultSplitterTop = 160;

    // The owner is the window the dialog sits in (its parent unless another is given).
    CDlgTerm(TermDialogOwner* owner, QWidget* parent);
    ~CDlgTerm() override;

    // The keyboard before the controls see it: typed characters in the transmit pane go out on an
    // open port (and still reach the pane); Esc is reported to the owner's escape target and
    // consumed. True when the event is consumed.
    bool PreTranslateMessage(QObject* receiver, QEvent* event);
    void DrawRxLamp(int setState, int state, int force);
    void DrawTxLamp(int setState, int state, int force);
    void UpdateOpenEnable() override;
    void FillPortList();

    // Handlers.
    int OnSettingChanged();
    void OnClearRx();
    void OnPauseResume();
    void UpdatePauseLook();
    void OnOpenCheck();
    void OnRefreshPortList();
    void OnTimer(int id);
    // The dialog's first paint: a host's early port or speed, the focus, the bar's saved place.
    void OnFirstPaint();

    bool IsPaused() const { return m_bPaused; }
    bool TxLampOn() const { return m_txLamp.IsOn(); }
    bool RxLampOn() const { return m_rxLamp.IsOn(); }
    // The milliseconds the lamps and timers count in; tests set their own clock.
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }
    QRect LampRect(bool tx) const;

    TermDialogOwner* m_pMainWnd;
    int m_bPaused = 0;
    int m_bFirstPaint = 1;
    CSplitterBar* m_splitter = nullptr;
    QCheckBox* m_btnOpen = nullptr;
    QLabel* m_stRx = nullptr;
    QLabel* m_stTx = nullptr;
    CFxButton* m_btnRefresh = nullptr;
    CFxButton* m_btnPause = nullptr;
    CFxButton* m_btnClear = nullptr;
    CTermRichEdit* m_reRx = nullptr;
    QPlainTextEdit* m_reTx = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawLamp(TermLamp& lamp, bool tx, int setState, int state, int force);
    void sendTyped(const std::string& bytes);
    std::int64_t now() const { return m_clock(); }

    TermLamp m_txLamp, m_rxLamp;
    QImage m_bmpLampOn, m_bmpLampOff;
    QTimer m_timer1, m_timer2;
    QElapsedTimer m_since;
    std::function<std::int64_t()> m_clock;
};

} // namespace kq
