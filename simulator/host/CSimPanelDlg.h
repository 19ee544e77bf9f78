// CSimPanelDlg: the virtual communication panel under the engine window: a TX box whose text and
// sample commands go straight into the engine's receive ring, the RX view where the engine writes
// what it would have sent, and the demonstration's start and stop.
#pragma once

#include "simulator/host/SampleCommands.h"

#include <QWidget>

#include <string>

class QPlainTextEdit;
class QTextEdit;

namespace kq {

class CFxButton;
class CQlwMWindow;

class CSimPanelDlg : public QWidget {
public:
    CSimPanelDlg(CQlwMWindow& engine, QWidget* parent, unsigned seed = std::random_device{}());
    ~CSimPanelDlg() override;

    // The bytes of the text go to the end of the engine's receive ring; with echo the TX box shows
    // the text as well.
    void SendToEngine(const std::string& text, bool echo);
    // Back to live operation with an empty ring, default style, a clear picture and no widgets.
    void ResetEngine(bool refresh);
    void SetDemoButton();

    std::string TxText() const;
    void SetTxText(const std::string& text);

    // Commands.
    void OnLine();
    void OnClear();
    void OnBox();
    void OnRoundBoxFill();
    void OnBoxFill();
    void OnSend();
    void OnTxChange();
    void OnPrint();
    void OnCreateCtrls();
    void OnDemo();
    void OnSweep();

    // The controls, by the template's ids.
    CFxButton* m_sweep = nullptr;        // 1015
    CFxButton* m_print = nullptr;        // 1012
    CFxButton* m_roundBoxFill = nullptr; // 1010
    CFxButton* m_boxFill = nullptr;      // 1011
    CFxButton* m_box = nullptr;          // 1009
    CFxButton* m_clear = nullptr;        // 1007
    CFxButton* m_createCtrls = nullptr;  // 1013
    CFxButton* m_demo = nullptr;         // 1014
    CFxButton* m_send = nullptr;         // 1008
    QPlainTextEdit* m_tx = nullptr;      // 1005
    CFxButton* m_line = nullptr;         // 1004
    QTextEdit* m_rx = nullptr;           // 1006

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CFxButton* addButton(int id, const char* caption, const QRect& at, void (CSimPanelDlg::*handler)());
    CQlwMWindow& engine_;
    SampleRandom random_;
};

} // namespace kq
