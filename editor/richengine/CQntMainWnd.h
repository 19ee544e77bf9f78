// The engine window of the rich-text editor: a child window holding the visible rich edit beside
// a 20-pixel strip, the host operations (i_), and the notifications posted to the host window.
#pragma once

#include "editor/richengine/BackgroundDiversify.h"
#include "editor/richengine/CFxClauseColorStyle.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/CQntRichEditCtrl.h"
#include "editor/richengine/RichEngineServices.h"
#include "framework/qt/CFxMLEventWnd.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QPrinter;

namespace kq::edt {
class CEdtPrompts;
}

namespace kq::qnt {

class CQntFindReplaceDialog;
class CQntGotoLineDialog;
class CQntProgressDialog;
class CQntShtPreference;

class CQntMainWnd : public QWidget, public CFxClauseColorStyle, public RichEngineServices {
public:
    explicit CQntMainWnd(QWidget* parent = nullptr);
    ~CQntMainWnd() override;

    // EditorEngineApi
    int i_MakeText(const char* text);
    int i_LoadText(const char* path);
    // The text of `path` goes into `writeTo` when one is given (a temporary that the caller then
    // puts in path's place), else into `path`; either way the text is path's from now on.
    int i_SaveText(const char* path, const char* writeTo = nullptr);
    void i_ClearText();
    void i_Cut();
    void i_Copy();
    void i_Paste();
    void i_Undo();
    void i_Redo();
    void i_SelectAll();
    int i_CanUndo();
    int i_CanRedo();
    int i_IsSelected();
    void i_Find() override;
    void i_Replace() override;
    void i_GotoStr(const char* text, int matchCase);
    int i_GotoLine(int line);
    int i_GotoLineAsk() override;
    int i_GetCurrentLine();
    void i_SetTextFocus();
    void i_SetReadOnly(int readOnly);
    QWidget* i_GetEditorHWnd();
    void i_SetKeywordList(const char* list);
    void i_SetUserWordList(const char* list);
    void i_SetAutoCase(int on);
    void i_EnableColoring(int on);
    void i_SetDefaultColor(const char* name);
    void i_SetKeywordColor(const char* name);
    void i_SetRemarkColor(const char* name);
    void i_SetQuoteColor(const char* name);
    void i_SetHelpTooltip(const char* phrase, const char* help);
    void i_SetHelpTooltipEndChars(const char* chars);
    void i_SetHelpTooltipColor(const char* name);
    int i_SetDevice(const char* name);
    void i_RefreshScreen();
    std::string i_Preprocess(const char* outputPath, const char* sysLibPath);
    void i_PrintText();
    void i_Preference() override;
    void i_SetPreferencePath(const char* path);
    int i_SavePreference();
    int i_LoadPreference();

    void FireChangeLineIfNecessary() override;
    void FireChangeTextIfNecessary() override;
    int FindOneStep(int start, int end, const std::string& text, int matchCase, int wholeWord, int down,
                    int wrap, int quiet) override;
    int OnFindReplaceMessage(unsigned request, CQntFindReplaceDialog* dialog) override;
    void DiversifyFewLines(int firstLine, int lineCount, CQntRichEditCtrl* edit, bool suppressRedraw,
                           bool richVersionHigh, const CFxClauseColorVars& vars) override;
    void OnLoadEnd(int stoppedEarly);
    void OnProgress(int lines);

    const std::string& GetLastFindText() const override { return m_lastFindText; }
    int GetLastMatchCase() const override { return m_lastMatchCase; }
    int GetLastWholeWord() const override { return m_lastWholeWord; }
    int IsLoading() const { return m_loading; }
    CQntProgressDialog* GetProgressDialog() const { return m_progressDialog; }
    const std::string& GetPreferencePath() const { return m_preferencePath; }
    edt::CEdtPrompts& Prompts() override { return *m_prompts; }
    void PostToHost(unsigned message) override;
    FxClipboard& Clipboard() override { return *m_clipboard; }
    QWidget* OwnerWindow() override { return this; }
    CQntNoteEnvironment& Environment() override { return m_env; }
    CFxClauseColorStyle& ColorStyle() override { return *this; }

    // Public members the host reads and writes.
    QPointer<QObject> m_hostWindow;
    CQntShtPreference* m_openPreferenceSheet = nullptr;
    CQntGotoLineDialog* m_openGotoDialog = nullptr;
    CQntFindReplaceDialog* m_openFindDialog = nullptr;
    CQntRichEditCtrl* m_richEdit = nullptr;
    CQntNoteEnvironment m_env;
    CQntNoteEnvironment m_workEnv;
    // Message boxes, the colour and print dialogs, and the clipboard; tests put their own in.
    edt::CEdtPrompts* m_prompts;
    FxClipboard* m_clipboard;
    // How long each half of the blink before a wrapped search lasts.
    int m_blinkMs = 95;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int ReplaceText(const std::string& text, bool autoCase);
    void EndReplacedLoad();
    void ApplyCluster(const DiversifyCluster& cluster);
    void DrainClusters();
    void SetColor(const char* key, const char* name);
    void OpenFindDialog(bool replace);
    void CloseFindDialog(CQntFindReplaceDialog* dialog);

    int m_coloringEnabled = 1;
    int m_focusOnFirstPaint = 1;
    std::string m_lastFindText;
    int m_lastMatchCase = 0;
    int m_lastWholeWord = 0;
    int m_loading = 0;
    CQntProgressDialog* m_progressDialog = nullptr;
    int m_painted = 0;
    int m_findDialogFlags = 1; // search down
    std::string m_preferencePath;
    // The file the text was last loaded from or saved as; empty for a text of its own. A PDF
    // printout goes beside it.
    std::string m_textFile;
    int m_lastReportedLine = -1;
    QPointer<QWidget> m_disabledTopLevel;
    std::shared_ptr<FxDiversifyOutput> m_output;
    std::unique_ptr<FxPostTarget> m_loadTarget;
    std::intptr_t m_loadId = 0;
    bool m_jobRunning = false;
    std::unique_ptr<edt::CEdtPrompts> m_ownPrompts;
    std::unique_ptr<FxClipboard> m_ownClipboard;
};

} // namespace kq::qnt
