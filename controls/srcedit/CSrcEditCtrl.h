// SrcEdit: the source-editor control the IDE hosts as its BASIC view. It owns one editor engine,
// ZorvEdit or the rich-text ZorvNote, forwards the members of its dispatch interface to it and
// turns the engine's notifications into its three events. Texts are byte strings in the ANSI code
// page.
#pragma once

#include "controls/srcedit/EditorEngineChoice.h"
#include "editor/engine/CEdtMWindow.h"
#include "editor/richengine/CQntMainWnd.h"

#include <QWidget>

#include <functional>
#include <string>

namespace kq {

class CSrcEditCtrl : public QWidget {
public:
    // `paths` says where the engine keeps its settings and backups (the user's folders by
    // default). The engine is chosen here, once, from the display's character set and Shift.
    explicit CSrcEditCtrl(QWidget* parent = nullptr, edt::CEdtEnginePaths paths = {});
    ~CSrcEditCtrl() override;

    // _DSrcEdit properties.
    COLORREF GetForeColor();
    void SetForeColor(COLORREF value);
    COLORREF GetBackColor();
    void SetBackColor(COLORREF value);
    long GetFontPixel();
    void SetFontPixel(long value);
    long GetTabSize();
    void SetTabSize(long value);
    std::string GetFontName();
    void SetFontName(const std::string& value);
    bool GetAutoIndent();
    void SetAutoIndent(bool value);
    bool GetCharLevelUndo();
    void SetCharLevelUndo(bool value);

    // _DSrcEdit methods, in the order of their dispatch identifiers.
    void Find();
    void Replace();
    void Preference();
    void SetPreferencePath(const std::string& lpszFilePath);
    long SavePreference();
    long LoadPreference();
    long GetCurrentLine(); // 0-based caret line
    void Copy();
    void Cut();
    void Paste();
    void Undo();
    void Redo();
    void SelectAll();
    bool CanUndo();
    bool CanRedo();
    // With `writeTo`, the text of lpszFilePath goes into that temporary, which the caller then puts
    // in the file's place.
    bool SaveText(const std::string& lpszFilePath, const std::string& writeTo = {});
    bool LoadText(const std::string& lpszFilePath);
    bool IsSelected();
    bool GotoLine(long nLine); // 1-based
    bool GotoLineAsk();
    void SetTextFocus();
    void SetKeywordList(const std::string& lpszKeywordsCommaSep);
    void SetDefaultColor(const std::string& lpszColor);
    void SetRemarkColor(const std::string& lpszColor);
    void SetQuoteColor(const std::string& lpszColor);
    void SetKeywordColor(const std::string& lpszColor);
    void SetAutoCase(long bVal);
    void PrintText();
    long GetLineCount();
    void ClearText();
    void SetHelpTooltip(const std::string& lpszPhrase, const std::string& lpszHelp);
    void SetHelpTooltipColor(const std::string& lpszColor);
    void SetHelpTooltipEndChars(const std::string& lpszEndChars);
    long MakeText(const std::string& Text);
    bool SetDevice(const std::string& DeviceName);
    void SetUserWordList(const std::string& lpszUserWordsCommaSep);
    void RefreshScreen();
    // The empty text on success, else the preprocessor's message in the user's language.
    std::string Preprocess(const std::string& OutputPath, const std::string& SysLibPath);
    void EnableRefreshFont(long Enable);
    void GotoStr(const std::string& String, long MatchCase);
    void EnableColoring(long Enable);
    void SetReadOnly(long ReadOnly);
    QWidget* GetEditorHWnd();
    void SetIconLink(const std::string& lpszExtension, const std::string& lpszAlias,
                     const std::string& lpszExePath);
    void OpenBackupDir();
    void AboutBox();

    // _DSrcEditEvents: the caret moved to another line, the text changed, Ctrl+R was pressed.
    std::function<void()> ChangeLine;
    std::function<void()> ChangeText;
    std::function<void()> PressRKey;

    // The engine this control chose and its window; EditEngine and NoteEngine are valid for
    // their own choice only.
    EditorEngine EngineChoice() const { return m_engineChoice; }
    QWidget& EngineWindow() const;
    edt::CEdtMWindow& EditEngine() const { return *m_edit; }
    qnt::CQntMainWnd& NoteEngine() const { return *m_note; }
    // Whether a property set changed the rich engine's preferences since construction.
    bool IsModified() const { return m_modified; }
    // Whether the user interface counts as Korean for the preprocessor's messages; the user's
    // locale decides unless a host says otherwise.
    void SetKoreanMessages(bool korean) { m_korean = korean; }

    // Keyboard forwarding: what the application's key hook does with a key or input-method
    // event on its way to `receiver`; true when the event is consumed.
    bool RouteKey(QObject* receiver, QEvent* event);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static void fire(const std::function<void()>& handler);
    bool routeEditKey(QObject* receiver, QEvent* event);
    bool routeNoteKey(QObject* receiver, QEvent* event);
    // The rich engine's preferences: a property set writes, perhaps re-applies, saves, and marks.
    void noteSetInt(const char* key, int value, bool reapply);
    void noteSaved(bool reapply);

    EditorEngine m_engineChoice;
    edt::CEdtEnginePaths m_paths;
    // Exactly one of the two exists; both are children of this window and go with it.
    edt::CEdtMWindow* m_edit = nullptr;
    qnt::CQntMainWnd* m_note = nullptr;
    bool m_korean;
    bool m_modified = false;
};

// The coclass name hosts know the control by.
using SrcEdit = CSrcEditCtrl;

} // namespace kq
