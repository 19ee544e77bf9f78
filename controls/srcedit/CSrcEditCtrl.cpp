// The source-editor control: engine choice and hosting, forwarding of the dispatch members,
// the engine's notifications as events, and the keyboard route to the engine's dialogs.
#include "controls/srcedit/CSrcEditCtrl.h"

#include "controls/srcedit/CSrcEditAboutBox.h"
#include "editor/engine/CEdtEView.h"
#include "editor/engine/CEdtFindDialog.h"
#include "editor/engine/CEdtHostMessage.h"
#include "editor/engine/CEdtQtFonts.h"
#include "editor/engine/CEdtShtPreference.h"
#include "editor/preprocessor/PreprocessMessage.h"
#include "framework/FxDeveloper.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtGlobal>

#include <exception>

namespace kq {

namespace {

// The application's key hook: it sees every key and input-method event before the widget it is
// meant for, as the hosting program's own event loop gives the engine no earlier look.
class CSrcEditKeyHook : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override;
};

// One control per process is served: the latest one constructed takes the hook over.
CSrcEditCtrl* g_currentControl = nullptr;
CSrcEditKeyHook* g_keyHook = nullptr;

bool CSrcEditKeyHook::eventFilter(QObject* receiver, QEvent* event) {
    return g_currentControl != nullptr && g_currentControl->RouteKey(receiver, event);
}

// Whether the editor's view translates the key itself (its own commands, editing, navigation and
// typing); the others (Ctrl+S, Alt with a letter, function keys) are left to the host's shortcuts.
bool viewTranslatesKey(const QKeyEvent& key, bool f3Finds) {
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int k = key.key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        return k == Qt::Key_F3 && f3Finds && mods == Qt::NoModifier;
    if (mods == Qt::NoModifier)
        return true;
    if (mods == (Qt::ControlModifier | Qt::AltModifier))
        return !key.text().isEmpty(); // AltGr types a character
    if (mods != Qt::ControlModifier)
        return false;
    switch (k) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_F:
    case Qt::Key_H:
    case Qt::Key_L:
    case Qt::Key_P:
    case Qt::Key_R:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Y:
    case Qt::Key_Z:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Insert:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool isInside(QObject* object, const QWidget* window) {
    for (; object != nullptr; object = object->parent())
        if (object == window)
            return true;
    return false;
}

} // namespace

CSrcEditCtrl::CSrcEditCtrl(QWidget* parent, edt::CEdtEnginePaths paths)
    : QWidget(parent), m_korean(edt::UserLanguageIsKorean()) {
    FxIsDebugMarkerPresent(); // developer diagnostics are decided once, off unless marked
    g_currentControl = this;
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    m_engineChoice = ChooseEditorEngine(edt::CharsetOfCodePage(platform::ansiCodePage()), shift);
    // Both choices create ZorvEdit until the rich-text engine is built; its engineer switches the
    // ZorvNote choice over to it.
    m_edit = new edt::CEdtMWindow(this, std::move(paths));
    m_edit->SetHostWindow(this);
    m_edit->CreateAndInitMWindow(this);
    m_edit->setGeometry(rect());
    if (g_keyHook == nullptr && QCoreApplication::instance() != nullptr) {
        g_keyHook = new CSrcEditKeyHook;
        QCoreApplication::instance()->installEventFilter(g_keyHook);
    }
}

CSrcEditCtrl::~CSrcEditCtrl() {
    if (g_currentControl != this)
        return;
    g_currentControl = nullptr;
    if (g_keyHook != nullptr) {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeEventFilter(g_keyHook);
        delete g_keyHook;
        g_keyHook = nullptr;
    }
}

// Hosting.

void CSrcEditCtrl::resizeEvent(QResizeEvent*) {
    m_edit->setGeometry(0, 0, width(), height());
    m_edit->update();
}

void CSrcEditCtrl::fire(const std::function<void()>& handler) {
    if (!handler)
        return;
    try {
        handler();
    } catch (const std::exception& e) {
        qWarning("SrcEdit: an event handler failed: %s", e.what());
    }
}

bool CSrcEditCtrl::event(QEvent* event) {
    if (event->type() != edt::CEdtHostMessage::EventType())
        return QWidget::event(event);
    switch (static_cast<edt::CEdtHostMessage*>(event)->m_message) {
    case edt::WM_EDT_CHANGELINE:
        fire(ChangeLine);
        break;
    case edt::WM_EDT_CHANGETEXT:
        fire(ChangeText);
        break;
    case edt::WM_EDT_PRESSRKEY:
        fire(PressRKey);
        break;
    default:
        break;
    }
    return true;
}

bool CSrcEditCtrl::RouteKey(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // Before the host's shortcuts see a key meant for the view, the view claims what it
    // translates; what it leaves goes to the host's menus and, when none takes it, to the view.
    edt::CEdtEView& view = m_edit->View();
    if (type == QEvent::ShortcutOverride) {
        if (receiver != &view)
            return false;
        const bool f3Finds =
            m_edit->MainOptionSet().GetInt(edt::kOptF3Find, 0) != 0 && !view.m_lastFindText.empty();
        event->setAccepted(viewTranslatesKey(*static_cast<QKeyEvent*>(event), f3Finds));
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod)
        return false;
    const bool escape = type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    // Enter and Tab in the dialogs reach their default buttons and focus chains by the ordinary
    // dispatch; only Esc needs the hook, since it closes the find dialog from anywhere.
    if (edt::CEdtFindDialog* find = m_edit->FindDialog()) {
        if (!escape)
            return false;
        const bool mine = isInside(receiver, find);
        m_edit->CloseFindDialog();
        view.ICMove_(1, 1, edt::kScrollNone, 1, 1);
        view.activateWindow();
        view.setFocus();
        // The closed dialog takes nothing more; a key meant for another window goes on.
        return mine;
    }
    if (edt::CEdtShtPreference* sheet = m_edit->PreferenceSheet()) {
        if (!escape)
            return false;
        sheet->reject();
        return true;
    }
    // The view itself takes every editor key ahead of the host's shortcuts.
    return false;
}

// Properties.

COLORREF CSrcEditCtrl::GetForeColor() {
    return m_edit->k_GetForeColor();
}
void CSrcEditCtrl::SetForeColor(COLORREF value) {
    m_edit->k_SetForeColor(value);
}
COLORREF CSrcEditCtrl::GetBackColor() {
    return m_edit->k_GetBackColor();
}
void CSrcEditCtrl::SetBackColor(COLORREF value) {
    m_edit->k_SetBackColor(value);
}
long CSrcEditCtrl::GetFontPixel() {
    return m_edit->k_GetFontPixel();
}
void CSrcEditCtrl::SetFontPixel(long value) {
    m_edit->k_SetFontPixel(value);
}
long CSrcEditCtrl::GetTabSize() {
    return m_edit->k_GetTBACount();
}
void CSrcEditCtrl::SetTabSize(long value) {
    m_edit->k_SetTBACount(value);
}
std::string CSrcEditCtrl::GetFontName() {
    return m_edit->k_GetFontName();
}
void CSrcEditCtrl::SetFontName(const std::string& value) {
    m_edit->k_SetFontName(value.c_str());
}
bool CSrcEditCtrl::GetAutoIndent() {
    return m_edit->k_GetAutoIndent() != 0;
}
void CSrcEditCtrl::SetAutoIndent(bool value) {
    m_edit->k_SetAutoIndent(value ? 1 : 0);
}
bool CSrcEditCtrl::GetCharLevelUndo() {
    return m_edit->k_GetCharLevelUndo() != 0;
}
void CSrcEditCtrl::SetCharLevelUndo(bool value) {
    m_edit->k_SetCharLevelUndo(value ? 1 : 0);
}

// Methods.

void CSrcEditCtrl::Find() {
    m_edit->k_Find();
}
void CSrcEditCtrl::Replace() {
    m_edit->k_Replace();
}
void CSrcEditCtrl::Preference() {
    m_edit->k_Preference();
}
void CSrcEditCtrl::SetPreferencePath(const std::string& lpszFilePath) {
    m_edit->k_SetPreferencePath(lpszFilePath.c_str());
}
long CSrcEditCtrl::SavePreference() {
    return m_edit->k_SavePreference();
}
long CSrcEditCtrl::LoadPreference() {
    return m_edit->k_LoadPreference();
}
long CSrcEditCtrl::GetCurrentLine() {
    return m_edit->k_GetCurrentLine();
}
void CSrcEditCtrl::Copy() {
    m_edit->k_Copy();
}
void CSrcEditCtrl::Cut() {
    m_edit->k_Cut();
}
void CSrcEditCtrl::Paste() {
    m_edit->k_Paste();
}
void CSrcEditCtrl::Undo() {
    m_edit->k_Undo();
}
void CSrcEditCtrl::Redo() {
    m_edit->k_Redo();
}
void CSrcEditCtrl::SelectAll() {
    m_edit->k_SelectAll();
}
bool CSrcEditCtrl::CanUndo() {
    return m_edit->k_CanUndo() != 0;
}
bool CSrcEditCtrl::CanRedo() {
    return m_edit->k_CanRedo() != 0;
}
bool CSrcEditCtrl::SaveText(const std::string& lpszFilePath) {
    return m_edit->k_SaveText(lpszFilePath.c_str()) != 0;
}
bool CSrcEditCtrl::LoadText(const std::string& lpszFilePath) {
    return m_edit->k_LoadText(lpszFilePath.c_str()) != 0;
}
bool CSrcEditCtrl::IsSelected() {
    return m_edit->k_IsSelected() != 0;
}
bool CSrcEditCtrl::GotoLine(long nLine) {
    return m_edit->k_GotoLine(static_cast<int>(nLine)) != 0;
}
bool CSrcEditCtrl::GotoLineAsk() {
    return m_edit->k_GotoLineAsk() != 0;
}
void CSrcEditCtrl::SetTextFocus() {
    m_edit->k_SetTextFocus();
}
void CSrcEditCtrl::SetKeywordList(const std::string& lpszKeywordsCommaSep) {
    m_edit->k_SetKeywordList(lpszKeywordsCommaSep.c_str());
}
void CSrcEditCtrl::SetDefaultColor(const std::string& lpszColor) {
    m_edit->k_SetDefaultColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetRemarkColor(const std::string& lpszColor) {
    m_edit->k_SetRemarkColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetQuoteColor(const std::string& lpszColor) {
    m_edit->k_SetQuoteColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetKeywordColor(const std::string& lpszColor) {
    m_edit->k_SetKeywordColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetAutoCase(long bVal) {
    m_edit->k_SetAutoCase(static_cast<int>(bVal));
}
void CSrcEditCtrl::PrintText() {
    m_edit->k_PrintText();
}
long CSrcEditCtrl::GetLineCount() {
    return m_edit->k_GetLineCount();
}
void CSrcEditCtrl::ClearText() {
    m_edit->k_ClearText();
}
void CSrcEditCtrl::SetHelpTooltip(const std::string& lpszPhrase, const std::string& lpszHelp) {
    m_edit->k_SetHelpTooltip(lpszPhrase.c_str(), lpszHelp.c_str());
}
void CSrcEditCtrl::SetHelpTooltipColor(const std::string& lpszColor) {
    m_edit->k_SetHelpTooltipColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetHelpTooltipEndChars(const std::string& lpszEndChars) {
    m_edit->k_SetHelpTooltipEndChars(lpszEndChars.c_str());
}
long CSrcEditCtrl::MakeText(const std::string& Text) {
    return m_edit->k_MakeText(Text.c_str());
}
bool CSrcEditCtrl::SetDevice(const std::string& DeviceName) {
    return m_edit->k_SetDevice(DeviceName.c_str()) != 0;
}
void CSrcEditCtrl::SetUserWordList(const std::string& lpszUserWordsCommaSep) {
    m_edit->k_SetUserWordList(lpszUserWordsCommaSep.c_str());
}
void CSrcEditCtrl::RefreshScreen() {
    m_edit->k_RefreshScreen();
}

std::string CSrcEditCtrl::Preprocess(const std::string& OutputPath, const std::string& SysLibPath) {
    return edt::PreprocessMessage(m_edit->k_Preprocess(OutputPath.c_str(), SysLibPath.c_str()), m_korean);
}

void CSrcEditCtrl::EnableRefreshFont(long) {
    m_edit->Prompts().Message("Do not call 'EnableRefreshFont' method", "");
}
void CSrcEditCtrl::GotoStr(const std::string& String, long MatchCase) {
    m_edit->k_GotoStr(String, static_cast<int>(MatchCase));
}
void CSrcEditCtrl::EnableColoring(long Enable) {
    m_edit->k_EnableColoring(static_cast<int>(Enable));
}
void CSrcEditCtrl::SetReadOnly(long ReadOnly) {
    m_edit->k_SetReadOnly(static_cast<int>(ReadOnly));
}
QWidget* CSrcEditCtrl::GetEditorHWnd() {
    return m_edit->k_GetEditorHWnd();
}
void CSrcEditCtrl::SetIconLink(const std::string& lpszExtension, const std::string& lpszAlias,
                               const std::string& lpszExePath) {
    m_edit->k_SetIconLink(lpszExtension, lpszAlias, lpszExePath);
}
void CSrcEditCtrl::OpenBackupDir() {
    m_edit->k_OpenBackupDir();
}

void CSrcEditCtrl::AboutBox() {
    CSrcEditAboutBox box(this);
    box.exec();
}

} // namespace kq
