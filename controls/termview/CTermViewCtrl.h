// TermView: the terminal control. It embeds one terminal window, passes the host's port and speed
// on to it, feeds it the keyboard through a hook while it has the focus, and raises PressEscKey
// when Esc is pressed in it.
#pragma once

#include "terminal/CQtrMainWnd.h"

#include <QWidget>

#include <functional>

namespace kq {

class CTermKeyHook;

class CTermViewCtrl : public QWidget {
public:
    explicit CTermViewCtrl(QWidget* parent = nullptr);
    ~CTermViewCtrl() override;

    // _DTermView, in the order of its dispatch identifiers.
    void SetBaudRate(long nBaudRate);
    void SetPort(long nPort);
    void AboutBox();

    // _DTermViewEvents: event 1.
    std::function<void()> PressEscKey;

    CQtrMainWnd& Terminal() { return m_term; }
    // The process's keyboard hook, null when none is installed.
    static CTermKeyHook* Hook();
    // The "\DebugTerminal\settings.bin" file of the user's application-data folder.
    static std::string SettingsFile();
    // Only the process's first SetBaudRate and first SetPort are silent; tests start the process over.
    static void ResetFirstCallFlagsForTest();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTerminalEscape();
    CQtrMainWnd m_term;
};

// The coclass name hosts know the control by.
using TermView = CTermViewCtrl;

// Marks the process a released product for the framework's developer diagnostics; a mark already
// set is left and, with the diagnostics on, reported.
void FxMarkRealRelease(CFxSharedVars& store, int value, FxMessageBoxHost& messages);

} // namespace kq
