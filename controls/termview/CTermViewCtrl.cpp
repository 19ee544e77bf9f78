// The terminal control: the embedded terminal window, the process's first-call flags, the hook
// and the Esc event.
#include "controls/termview/CTermViewCtrl.h"

#include "framework/FxDeveloper.h"
#include "framework/FxFormatPaddedNumber.h"
#include "framework/SharedVariable.h"
#include "framework/qt/FxQtMessageBox.h"
#include "platform/Folders.h"
#include "terminal/CDlgTerm.h"
#include "terminal/CTermKeyHook.h"

#include <QResizeEvent>

#include <memory>

namespace kq {

namespace {

// What the control keeps for the process, whichever instance is alive.
struct TermViewProcess {
    // Each constructor sets this, so it names the control created last. It is not owned, and only
    // that control's destructor clears it.
    CTermViewCtrl* current = nullptr;
    std::unique_ptr<CTermKeyHook> hook;
    // The flags belong to the process, not to a control: once the first call has cleared one, a
    // second control's first call is no longer silent.
    bool firstSetBaudRate = true;
    bool firstSetPort = true;
};

TermViewProcess& process() {
    static TermViewProcess p;
    return p;
}

} // namespace

// The first mark wins: the value is written only while the store still reads 0, and a later call
// leaves it as it is.
void FxMarkRealRelease(CFxSharedVars& store, int value, FxMessageBoxHost& messages) {
    if (FxIsRealRelease(store) == 0) {
        FxWriteSharedVariable(store, FxMakeSharedName("realrelease", "", store),
                              FxFormatPaddedNumber(value, 10, -1));
        return;
    }
    // Each constructor marks again, so a repeated mark is normal and is reported only when the
    // debug marker is present.
    if (FxIsDebugMarkerPresent())
        messages.showMessage(FxMakeSharedName("realrelease", "", store) + " Already Set", "");
}

std::string CTermViewCtrl::SettingsFile() {
    return (platform::appDataDir() / "DebugTerminal" / "settings.bin").string();
}

CTermKeyHook* CTermViewCtrl::Hook() {
    return process().hook.get();
}

void CTermViewCtrl::ResetFirstCallFlagsForTest() {
    process().firstSetBaudRate = process().firstSetPort = true;
}

CTermViewCtrl::CTermViewCtrl(QWidget* parent) : QWidget(parent) {
    process().current = this;
    FxQtMessageBoxHost messages;
    FxMarkRealRelease(FxModuleSharedVars(), 1, messages);
    m_term.i_SetPreferenceFile(SettingsFile(), 0);

    // Creation: the terminal window fills the control and reports Esc here.
    m_term.Create(this, FxRect{0, 0, 0, 0});
    m_term.show();
    m_term.m_hEscapeTarget = this;
    // A hook left by an earlier control is reused and pointed at this terminal's dialog, so the
    // process holds one at most.
    if (!process().hook)
        process().hook = std::make_unique<CTermKeyHook>();
    if (process().current == this)
        process().hook->Publish(m_term.m_pDlgTerm);
}

CTermViewCtrl::~CTermViewCtrl() {
    // The window goes: its hook goes with it, and a later control installs its own.
    process().hook.reset();
    if (process().current == this)
        process().current = nullptr;
}

void CTermViewCtrl::SetBaudRate(long nBaudRate) {
    // The flag is read before it is cleared: the first call passes silent = 1, later ones 0.
    const int silent = process().firstSetBaudRate ? 1 : 0;
    process().firstSetBaudRate = false;
    m_term.i_SetBaudRate(static_cast<int>(nBaudRate), silent);
}

void CTermViewCtrl::SetPort(long nPort) {
    const int silent = process().firstSetPort ? 1 : 0;
    process().firstSetPort = false;
    m_term.i_SetPort(static_cast<int>(nPort), silent);
}

void CTermViewCtrl::AboutBox() {
    m_term.Messages().showMessage("TermView Control, Version 1.0", "About TermView Control");
}

void CTermViewCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The terminal was created with an empty rectangle and is in no layout, so it takes its size
    // from here.
    m_term.setGeometry(0, 0, event->size().width(), event->size().height());
}

bool CTermViewCtrl::event(QEvent* event) {
    if (event->type() == kTerminalEscapeEvent) {
        OnTerminalEscape();
        // Returning true marks the event as handled; other types go on to QWidget.
        return true;
    }
    return QWidget::event(event);
}

void CTermViewCtrl::OnTerminalEscape() {
    // Calling an empty std::function throws, so a host that set no handler must be caught here.
    if (PressEscKey)
        PressEscKey();
}

} // namespace kq
