// The source-editor control: engine choice and hosting, forwarding of the dispatch members to
// ZorvEdit (k_) or ZorvNote (i_), the engine's notifications as events, and the keyboard route to
// the engine's dialogs.
#include "controls/srcedit/CSrcEditCtrl.h"

#include "controls/srcedit/CSrcEditAboutBox.h"
#include "editor/engine/CEdtEView.h"
#include "editor/engine/CEdtFindDialog.h"
#include "editor/engine/CEdtHostMessage.h"
#include "editor/engine/CEdtQtFonts.h"
#include "editor/engine/CEdtShtPreference.h"
#include "editor/preprocessor/PreprocessMessage.h"
#include "editor/richengine/CQntFindReplaceDialog.h"
#include "editor/richengine/CQntGotoLineDialog.h"
#include "editor/richengine/CQntShtPreference.h"
#include "framework/FxDeveloper.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtGlobal>

#include <cstring>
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

// The letters each engine's editor takes with Ctrl alone: its commands and the clipboard.
constexpr const char* kEditCtrlLetters = "ACDFHLPRVXYZ";
constexpr const char* kNoteCtrlLetters = "ACEFHJLPRVXYZ"; // E and J are swallowed, not passed on

// Whether the editor translates the key itself (its own commands, editing, navigation and typing);
// the others (Ctrl+S, Alt with a letter, function keys) are left to the host's shortcuts.
bool editorTranslatesKey(const QKeyEvent& key, bool f3Finds, const char* ctrlLetters) {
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
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return std::strchr(ctrlLetters, k) != nullptr;
    switch (k) {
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

// The keys a dialog moves and answers by: its default button, its cancel and its focus chain.
bool isDialogKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace

CSrcEditCtrl::CSrcEditCtrl(QWidget* parent, edt::CEdtEnginePaths paths)
    : QWidget(parent), m_paths(std::move(paths)), m_korean(edt::UserLanguageIsKorean()) {
    FxIsDebugMarkerPresent(); // developer diagnostics are decided once, off unless marked
    g_currentControl = this;
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    m_engineChoice = ChooseEditorEngine(edt::CharsetOfCodePage(platform::ansiCodePage()), shift);
    // The engine learns its host before its window exists, so that no notification is lost.
    if (m_engineChoice == EditorEngine::ZorvNote) {
        m_note = new qnt::CQntMainWnd(this);
        m_note->m_hostWindow = this;
        m_note->setFocusPolicy(Qt::TabFocus);
        m_note->show();
    } else {
        m_edit = new edt::CEdtMWindow(this, m_paths);
        m_edit->SetHostWindow(this);
        m_edit->CreateAndInitMWindow(this);
    }
    EngineWindow().setGeometry(rect());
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

QWidget& CSrcEditCtrl::EngineWindow() const {
    if (m_note)
        return *m_note;
    return *m_edit;
}

void CSrcEditCtrl::resizeEvent(QResizeEvent*) {
    EngineWindow().setGeometry(0, 0, width(), height());
    EngineWindow().update();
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
    return m_note ? routeNoteKey(receiver, event) : routeEditKey(receiver, event);
}

bool CSrcEditCtrl::routeNoteKey(QObject* receiver, QEvent* event) {
    // The rich engine's windows handle their keys themselves; the hook only keeps the host's
    // shortcuts from taking the keys they are meant to see first.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const QKeyEvent& key = *static_cast<QKeyEvent*>(event);
    QWidget* dialog = m_note->m_openFindDialog;
    if (dialog == nullptr)
        dialog = m_note->m_openPreferenceSheet;
    if (dialog == nullptr)
        dialog = m_note->m_openGotoDialog;
    if (dialog != nullptr) {
        if (!isInside(receiver, dialog) || !isDialogKey(key))
            return false;
        event->accept();
        return true;
    }
    if (receiver != m_note->m_richEdit)
        return false;
    const bool f3Finds = m_note->m_env.GetInt(qnt::kEnvF3Find, 0) != 0 && !m_note->GetLastFindText().empty();
    event->setAccepted(editorTranslatesKey(key, f3Finds, kNoteCtrlLetters));
    return true;
}

bool CSrcEditCtrl::routeEditKey(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // Before the host's shortcuts see a key meant for the view, the view claims what it
    // translates; what it leaves goes to the host's menus and, when none takes it, to the view.
    edt::CEdtEView& view = m_edit->View();
    if (type == QEvent::ShortcutOverride) {
        if (receiver != &view)
            return false;
        const bool f3Finds =
            m_edit->MainOptionSet().GetInt(edt::kOptF3Find, 0) != 0 && !view.m_lastFindText.empty();
        event->setAccepted(editorTranslatesKey(*static_cast<QKeyEvent*>(event), f3Finds, kEditCtrlLetters));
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

// Properties. The rich engine keeps them as its preferences: a set writes the key, re-applies
// the preferences to the editor where the look changes, saves them and marks the control modified.

void CSrcEditCtrl::noteSaved(bool reapply) {
    if (reapply)
        m_note->m_env.EnvToRichEditCtrl(false, m_note->m_richEdit, true, 0, -1);
    m_note->i_SavePreference();
    m_modified = true;
}

void CSrcEditCtrl::noteSetInt(const char* key, int value, bool reapply) {
    m_note->m_env.SetInt(key, value);
    noteSaved(reapply);
}

COLORREF CSrcEditCtrl::GetForeColor() {
    return m_note ? m_note->m_env.m_colorVars.Color(qnt::kColBasis) : m_edit->k_GetForeColor();
}
void CSrcEditCtrl::SetForeColor(COLORREF value) {
    if (!m_note)
        return m_edit->k_SetForeColor(value);
    m_note->m_env.m_colorVars.SetInt(qnt::kColBasis, static_cast<int>(value));
    noteSaved(false);
}
COLORREF CSrcEditCtrl::GetBackColor() {
    return m_note ? static_cast<COLORREF>(m_note->m_env.GetInt(qnt::kEnvBackColor, 0xFFFFFF))
                  : m_edit->k_GetBackColor();
}
void CSrcEditCtrl::SetBackColor(COLORREF value) {
    m_note ? noteSetInt(qnt::kEnvBackColor, static_cast<int>(value), false) : m_edit->k_SetBackColor(value);
}
long CSrcEditCtrl::GetFontPixel() {
    return m_note ? m_note->m_env.GetInt(qnt::kEnvFontPixel, 9) : m_edit->k_GetFontPixel();
}
void CSrcEditCtrl::SetFontPixel(long value) {
    m_note ? noteSetInt(qnt::kEnvFontPixel, static_cast<int>(value), true) : m_edit->k_SetFontPixel(value);
}
long CSrcEditCtrl::GetTabSize() {
    return m_note ? m_note->m_env.GetInt(qnt::kEnvTabSize, 4) : m_edit->k_GetTBACount();
}
void CSrcEditCtrl::SetTabSize(long value) {
    m_note ? noteSetInt(qnt::kEnvTabSize, static_cast<int>(value), true) : m_edit->k_SetTBACount(value);
}
std::string CSrcEditCtrl::GetFontName() {
    return m_note ? m_note->m_env.GetString(qnt::kEnvFontFace) : m_edit->k_GetFontName();
}
void CSrcEditCtrl::SetFontName(const std::string& value) {
    if (!m_note)
        return m_edit->k_SetFontName(value.c_str());
    m_note->m_env.SetString(qnt::kEnvFontFace, value);
    noteSaved(true);
}
bool CSrcEditCtrl::GetAutoIndent() {
    return (m_note ? m_note->m_env.GetInt(qnt::kEnvAutoIndent, 1) : m_edit->k_GetAutoIndent()) != 0;
}
void CSrcEditCtrl::SetAutoIndent(bool value) {
    m_note ? noteSetInt(qnt::kEnvAutoIndent, value ? 1 : 0, false) : m_edit->k_SetAutoIndent(value ? 1 : 0);
}
bool CSrcEditCtrl::GetCharLevelUndo() {
    return (m_note ? m_note->m_env.GetInt(qnt::kEnvCharLevelUndo, 0) : m_edit->k_GetCharLevelUndo()) != 0;
}
void CSrcEditCtrl::SetCharLevelUndo(bool value) {
    m_note ? noteSetInt(qnt::kEnvCharLevelUndo, value ? 1 : 0, false)
           : m_edit->k_SetCharLevelUndo(value ? 1 : 0);
}

// Methods.

void CSrcEditCtrl::Find() {
    m_note ? m_note->i_Find() : m_edit->k_Find();
}
void CSrcEditCtrl::Replace() {
    m_note ? m_note->i_Replace() : m_edit->k_Replace();
}
void CSrcEditCtrl::Preference() {
    m_note ? m_note->i_Preference() : m_edit->k_Preference();
}
void CSrcEditCtrl::SetPreferencePath(const std::string& lpszFilePath) {
    m_note ? m_note->i_SetPreferencePath(lpszFilePath.c_str())
           : m_edit->k_SetPreferencePath(lpszFilePath.c_str());
}
long CSrcEditCtrl::SavePreference() {
    return m_note ? m_note->i_SavePreference() : m_edit->k_SavePreference();
}
long CSrcEditCtrl::LoadPreference() {
    return m_note ? m_note->i_LoadPreference() : m_edit->k_LoadPreference();
}
long CSrcEditCtrl::GetCurrentLine() {
    return m_note ? m_note->i_GetCurrentLine() : m_edit->k_GetCurrentLine();
}
void CSrcEditCtrl::Copy() {
    m_note ? m_note->i_Copy() : m_edit->k_Copy();
}
void CSrcEditCtrl::Cut() {
    m_note ? m_note->i_Cut() : m_edit->k_Cut();
}
void CSrcEditCtrl::Paste() {
    m_note ? m_note->i_Paste() : m_edit->k_Paste();
}
void CSrcEditCtrl::Undo() {
    m_note ? m_note->i_Undo() : m_edit->k_Undo();
}
void CSrcEditCtrl::Redo() {
    m_note ? m_note->i_Redo() : m_edit->k_Redo();
}
void CSrcEditCtrl::SelectAll() {
    m_note ? m_note->i_SelectAll() : m_edit->k_SelectAll();
}
bool CSrcEditCtrl::CanUndo() {
    return (m_note ? m_note->i_CanUndo() : m_edit->k_CanUndo()) != 0;
}
bool CSrcEditCtrl::CanRedo() {
    return (m_note ? m_note->i_CanRedo() : m_edit->k_CanRedo()) != 0;
}
bool CSrcEditCtrl::SaveText(const std::string& lpszFilePath, const std::string& writeTo) {
    const char* into = writeTo.empty() ? nullptr : writeTo.c_str();
    return (m_note ? m_note->i_SaveText(lpszFilePath.c_str(), into)
                   : m_edit->k_SaveText(lpszFilePath.c_str(), into)) != 0;
}
bool CSrcEditCtrl::LoadText(const std::string& lpszFilePath) {
    return (m_note ? m_note->i_LoadText(lpszFilePath.c_str()) : m_edit->k_LoadText(lpszFilePath.c_str())) !=
           0;
}
bool CSrcEditCtrl::IsSelected() {
    return (m_note ? m_note->i_IsSelected() : m_edit->k_IsSelected()) != 0;
}
bool CSrcEditCtrl::GotoLine(long nLine) {
    return (m_note ? m_note->i_GotoLine(static_cast<int>(nLine))
                   : m_edit->k_GotoLine(static_cast<int>(nLine))) != 0;
}
bool CSrcEditCtrl::GotoLineAsk() {
    return (m_note ? m_note->i_GotoLineAsk() : m_edit->k_GotoLineAsk()) != 0;
}
void CSrcEditCtrl::SetTextFocus() {
    m_note ? m_note->i_SetTextFocus() : m_edit->k_SetTextFocus();
}
void CSrcEditCtrl::SetKeywordList(const std::string& lpszKeywordsCommaSep) {
    m_note ? m_note->i_SetKeywordList(lpszKeywordsCommaSep.c_str())
           : m_edit->k_SetKeywordList(lpszKeywordsCommaSep.c_str());
}
void CSrcEditCtrl::SetDefaultColor(const std::string& lpszColor) {
    m_note ? m_note->i_SetDefaultColor(lpszColor.c_str()) : m_edit->k_SetDefaultColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetRemarkColor(const std::string& lpszColor) {
    m_note ? m_note->i_SetRemarkColor(lpszColor.c_str()) : m_edit->k_SetRemarkColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetQuoteColor(const std::string& lpszColor) {
    m_note ? m_note->i_SetQuoteColor(lpszColor.c_str()) : m_edit->k_SetQuoteColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetKeywordColor(const std::string& lpszColor) {
    m_note ? m_note->i_SetKeywordColor(lpszColor.c_str()) : m_edit->k_SetKeywordColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetAutoCase(long bVal) {
    m_note ? m_note->i_SetAutoCase(static_cast<int>(bVal)) : m_edit->k_SetAutoCase(static_cast<int>(bVal));
}
void CSrcEditCtrl::PrintText() {
    m_note ? m_note->i_PrintText() : m_edit->k_PrintText();
}
// The rich engine counts the lines of its editor itself.
long CSrcEditCtrl::GetLineCount() {
    return m_note ? m_note->m_richEdit->GetLineCount() : m_edit->k_GetLineCount();
}
void CSrcEditCtrl::ClearText() {
    m_note ? m_note->i_ClearText() : m_edit->k_ClearText();
}
void CSrcEditCtrl::SetHelpTooltip(const std::string& lpszPhrase, const std::string& lpszHelp) {
    m_note ? m_note->i_SetHelpTooltip(lpszPhrase.c_str(), lpszHelp.c_str())
           : m_edit->k_SetHelpTooltip(lpszPhrase.c_str(), lpszHelp.c_str());
}
void CSrcEditCtrl::SetHelpTooltipColor(const std::string& lpszColor) {
    m_note ? m_note->i_SetHelpTooltipColor(lpszColor.c_str())
           : m_edit->k_SetHelpTooltipColor(lpszColor.c_str());
}
void CSrcEditCtrl::SetHelpTooltipEndChars(const std::string& lpszEndChars) {
    m_note ? m_note->i_SetHelpTooltipEndChars(lpszEndChars.c_str())
           : m_edit->k_SetHelpTooltipEndChars(lpszEndChars.c_str());
}
long CSrcEditCtrl::MakeText(const std::string& Text) {
    return m_note ? m_note->i_MakeText(Text.c_str()) : m_edit->k_MakeText(Text.c_str());
}
bool CSrcEditCtrl::SetDevice(const std::string& DeviceName) {
    return (m_note ? m_note->i_SetDevice(DeviceName.c_str()) : m_edit->k_SetDevice(DeviceName.c_str())) != 0;
}
void CSrcEditCtrl::SetUserWordList(const std::string& lpszUserWordsCommaSep) {
    m_note ? m_note->i_SetUserWordList(lpszUserWordsCommaSep.c_str())
           : m_edit->k_SetUserWordList(lpszUserWordsCommaSep.c_str());
}
void CSrcEditCtrl::RefreshScreen() {
    m_note ? m_note->i_RefreshScreen() : m_edit->k_RefreshScreen();
}

std::string CSrcEditCtrl::Preprocess(const std::string& OutputPath, const std::string& SysLibPath) {
    const std::string record = m_note ? m_note->i_Preprocess(OutputPath.c_str(), SysLibPath.c_str())
                                      : m_edit->k_Preprocess(OutputPath.c_str(), SysLibPath.c_str());
    return edt::PreprocessMessage(record, m_korean);
}

void CSrcEditCtrl::EnableRefreshFont(long) {
    edt::CEdtPrompts& prompts = m_note ? m_note->Prompts() : m_edit->Prompts();
    prompts.Message("Do not call 'EnableRefreshFont' method", "");
}
void CSrcEditCtrl::GotoStr(const std::string& String, long MatchCase) {
    m_note ? m_note->i_GotoStr(String.c_str(), static_cast<int>(MatchCase))
           : m_edit->k_GotoStr(String, static_cast<int>(MatchCase));
}
void CSrcEditCtrl::EnableColoring(long Enable) {
    m_note ? m_note->i_EnableColoring(static_cast<int>(Enable))
           : m_edit->k_EnableColoring(static_cast<int>(Enable));
}
void CSrcEditCtrl::SetReadOnly(long ReadOnly) {
    m_note ? m_note->i_SetReadOnly(static_cast<int>(ReadOnly))
           : m_edit->k_SetReadOnly(static_cast<int>(ReadOnly));
}
QWidget* CSrcEditCtrl::GetEditorHWnd() {
    return m_note ? m_note->i_GetEditorHWnd() : m_edit->k_GetEditorHWnd();
}
void CSrcEditCtrl::SetIconLink(const std::string& lpszExtension, const std::string& lpszAlias,
                               const std::string& lpszExePath) {
    // The file-type link belongs to ZorvEdit; the rich engine has none.
    if (m_edit)
        m_edit->k_SetIconLink(lpszExtension, lpszAlias, lpszExePath);
}
void CSrcEditCtrl::OpenBackupDir() {
    if (m_edit)
        return m_edit->k_OpenBackupDir();
    // The backups are ZorvEdit's; opening their folder needs its engine object, not its window.
    edt::CEdtMWindow backups(nullptr, m_paths);
    backups.SetPrompts(&m_note->Prompts());
    backups.k_OpenBackupDir();
}

void CSrcEditCtrl::AboutBox() {
    CSrcEditAboutBox box(this);
    box.exec();
}

} // namespace kq
