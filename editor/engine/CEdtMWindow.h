// The engine window a host embeds: it holds the main editing view, paints the line-number bar,
// owns the find/replace dialog and answers the host operations (the k_ methods). Notifications
// reach the host window as posted CEdtHostMessage events.
#pragma once

#include "editor/engine/CEdtGOption.h"
#include "editor/engine/CEdtKCData.h"
#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/CEdtQtFonts.h"
#include "editor/engine/EngineServices.h"
#include "editor/engine/FileTypeLink.h"
#include "editor/engine/FindText.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace kq::edt {

class CDlgGotoLine;
class CEdtEView;
class CEdtFindDialog;
class CEdtShtPreference;

// Where the engine keeps its files; the defaults are the user's application-data folders.
struct CEdtEnginePaths {
    std::string settingsFile = GetSettingsFilePath();
    std::string backupFolder = GetBackupFolderPath();
    std::string dataHome = XdgDataHome(); // for the file-type link
};

class CEdtMWindow : public QWidget, public EngineServices {
    Q_OBJECT
public:
    explicit CEdtMWindow(QWidget* parent = nullptr, CEdtEnginePaths paths = {});
    ~CEdtMWindow() override;

    // The window that receives the notifications; set before CreateAndInitMWindow.
    void SetHostWindow(QObject* host) { m_hostWindow = host; }
    QObject* HostWindow() const { return m_hostWindow; }
    // Loads the options, places the view and shows it; 0 on failure.
    BOOL CreateAndInitMWindow(QWidget* parent);

    CEdtEView& View() const { return *m_view; }
    CEdtGOption& MainOptionSet() override { return m_options.main; }
    CEdtGOption& PreviewOptionSet() override { return m_options.preview; }
    CEdtQtFonts& PreviewFonts() override { return m_previewFonts; }
    CEdtSuggestHint& SuggestHint() override { return m_hint; }
    const CEdtEnginePaths& Paths() const { return m_paths; }
    // Message boxes and desktop dialogs; a test may put its own in place (not owned).
    CEdtPrompts& Prompts() const override { return *m_prompts; }
    void SetPrompts(CEdtPrompts* prompts) { m_prompts = prompts ? prompts : &m_qtPrompts; }
    // Runs the mime and desktop database tools after the file-type link changed.
    void SetLinkToolRunner(LinkToolRunner runner) { m_linkRunner = std::move(runner); }

    void PostToHost(unsigned message) override;
    bool IsDialogOpen() const override;
    CEdtFindDialog* FindDialog() const { return m_findDialog; }
    CEdtShtPreference* PreferenceSheet() const { return m_preferenceSheet; }
    CDlgGotoLine* GotoDialog() const { return m_gotoDialog; }
    // Closes the find dialog from the host (Esc routed by the control).
    void CloseFindDialog();
    void UpdateBar() override;
    // The bar's cells for `count` lines from `first`, the first at client y.
    void LBLDraw(QPainter& painter, int first, int count, int y);
    void OnFindReplaceMessage(unsigned flags, const std::string& what,
                              const std::string& replaceWith) override;
    void OpenBackupFolder(bool create) override;
    int& LastPreferencePage() override { return m_lastPreferencePage; }

    // Host operations.
    void k_ClearText();
    BOOL k_LoadText(const char* path);
    // The text of `path` goes into `writeTo` when one is given (a temporary that the caller then
    // puts in path's place), else into `path`; either way the text is path's from now on.
    BOOL k_SaveText(const char* path, const char* writeTo = nullptr);
    int k_MakeText(const char* text);
    long k_GetLineCount();
    int k_GetCurrentLine();
    int k_SetDevice(const char* deviceName);
    std::string k_Preprocess(const char* outputPath, const char* sysLibPath);
    void k_Copy();
    void k_Cut();
    void k_Paste();
    void k_SelectAll();
    BOOL k_IsSelected();
    void k_Undo();
    void k_Redo();
    BOOL k_CanUndo();
    BOOL k_CanRedo();
    void k_Find() override;
    void k_Replace() override;
    void k_GotoStr(const std::string& text, int matchCase);
    BOOL k_GotoLine(int line) override;
    BOOL k_GotoLineAsk() override;
    void k_SetTextFocus();
    QWidget* k_GetEditorHWnd();
    void k_RefreshScreen();
    void k_SetForeColor(COLORREF colour);
    COLORREF k_GetForeColor();
    void k_SetDefaultColor(const char* name);
    void k_SetKeywordColor(const char* name);
    void k_SetRemarkColor(const char* name);
    void k_SetQuoteColor(const char* name);
    void k_SetBackColor(COLORREF colour);
    COLORREF k_GetBackColor();
    void k_SetTBACount(long count);
    long k_GetTBACount();
    void k_SetFontPixel(long points);
    long k_GetFontPixel();
    void k_SetFontName(const char* face);
    std::string k_GetFontName();
    void k_SetAutoIndent(int on);
    int k_GetAutoIndent();
    void k_SetCharLevelUndo(int on);
    int k_GetCharLevelUndo();
    void k_SetKeywordList(const char* words);
    void k_Preference() override;
    int k_LoadPreference();
    int k_SavePreference();
    void k_SetHelpTooltip(const char* phrase, const char* help);
    void k_SetHelpTooltipEndChars(const char* chars);
    void k_SetHelpTooltipColor(const char* name);
    void k_PrintText();
    void k_OpenBackupDir();
    // The program's path in the disk's form (FileTypeLink.h).
    void k_SetIconLink(const std::string& extension, const std::string& alias,
                       const std::string& programPath);
    void k_EnableColoring(int) {}
    void k_SetAutoCase(int) {}
    void k_SetPreferencePath(const char*) {}
    void k_SetReadOnly(int) {}
    void k_SetUserWordList(const char*) {}

    int m_findMode = 0;
    CEdtFCState m_savedSelection;
    // The preference page looked at last (0 Appearance, 1 Phrase/etc); the sheet opens on it.
    int m_lastPreferencePage = 0;
    // The find dialog speaks Korean when the interface does: the user's language decides, never the
    // code page of the text (a Korean text under an English interface keeps English dialogs).
    bool m_korean = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void openFindDialog(int mode);
    void setClassColor(int cls, COLORREF colour);
    void reapply();

    CEdtEnginePaths m_paths;
    // The file the text was last loaded from or saved as; empty for a text of its own. A PDF
    // printout goes beside it.
    std::string m_textFile;
    CEdtOptionSets m_options;
    CEdtQtFonts m_mainFonts;
    CEdtQtFonts m_previewFonts;
    CEdtSuggestHint m_hint;
    CEdtQtPrompts m_qtPrompts;
    CEdtPrompts* m_prompts = &m_qtPrompts;
    LinkToolRunner m_linkRunner = RunLinkToolIfPresent;
    QObject* m_hostWindow = nullptr;
    CEdtEView* m_view = nullptr;
    CEdtFindDialog* m_findDialog = nullptr;
    CEdtFindDialogState m_findState;
    CEdtShtPreference* m_preferenceSheet = nullptr;
    CDlgGotoLine* m_gotoDialog = nullptr;
    QFont m_barFont;
};

} // namespace kq::edt
